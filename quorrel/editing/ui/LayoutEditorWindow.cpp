/*
 * Edits a slideshow's layout through ten lists, a few text boxes and a miniature of the page. The
 * widgets work straight on the shared ProjectValues: a choice in a list changes the value, redraws
 * its part of the miniature and is stored at once. The constructor builds the widgets, fills the
 * lists and then loads the values, in that order, with m_loading set meanwhile. Clicks, keys and
 * focus changes of the child widgets come together in eventFilter(). Saving writes the layout
 * settings and updates the system files, while Exit puts back the gradient recorded at opening.
 */
#include "quorrel/editing/ui/LayoutEditorWindow.h"

#include "common/Dialogs.h"
#include "common/Palette.h"
#include "common/ui/SymbolNames.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/editing/ui/ImagePropertiesWindow.h"
#include "quorrel/editing/ui/PathLabel.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/Gradients.h"
#include "quorrel/project/LocalServer.h"
#include "quorrel/project/Preview.h"
#include "quorrel/project/Protection.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/project/Templates.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace quorrel {
namespace {

// This table and the two below share one index, which build() also turns into a List value. An
// entry moved in one of them must move in the others, in the List enumeration and in the starting
// entries of fillLists().
const char* kListNames[10] = {"cmbNumColumns",         "cmbMaximumImgHeight", "cmbMaximumImgWidth",
                              "cmbBackgroundGradient", "cmbLegendWidth",      "cmbLegendColor",
                              "cmbLegendFontSize",     "cmbTitleColor",       "cmbNavigationColor",
                              "cmbDisplayTimePerSlide"};
// Shown in the status line when the list with the same index gets the focus. The texts are read as
// Latin-1, so keep them to plain characters.
const char* kListHelp[10] = {
    " Sets the Number (1-6) of Thumbnail Columns in left part of the slideshow...",
    " Sets the Largest Height in pixels of the images in the slideshow...",
    " Sets the Largest Width in pixels of the images and legends in the slideshow...",
    " Sets Background Color Gradient the slideshow. Click 'Normal' / 'Reverse' to change.",
    " Set the Width of the text field for the Legends of all images in the slideshow...",
    " Sets the Font Color of the Legends for the images in the slideshow...",
    " Sets the Font Size of the Legends for the images in the slideshow...",
    " Sets Font Color of the SubTitle displayed below each image...",
    " Sets the Font Color for Auto/Stop in the upper right corner of the slideshow...",
    " Sets the number of seconds each image is shown when slideshow is in Auto mode."};
// The gradient's label stops at an open bracket because build() sets the VIEW ALL link and the
// closing bracket after it as separate labels.
const char* kListLabels[10] = {"COLUMNS Thumbnails :", "HEIGHT Largest Picture :", "WIDTH Largest Picture :",
                               "BACKGROUND    (",      "LEGEND Width :",           "LEGEND Font Color :",
                               "LEGEND Font Size :",   "SUBTITLE Font Color :",    "AUTO / STOP Font Color :",
                               "DISPLAY INTERVAL :"};

// Gives the option table behind a list, or nullptr for the gradient list, whose entries are
// captions without a table. fillLists() dereferences the result, so it has to step over that list
// first.
const QList<LayoutOption>* tableOf(int which) {
    switch (which) {
    case LayoutEditorWindow::Columns:
        return &layout::columns();
    case LayoutEditorWindow::Height:
        return &layout::imageHeights();
    case LayoutEditorWindow::Width:
        return &layout::imageWidths();
    case LayoutEditorWindow::LegendWidth:
        return &layout::legendWidths();
    case LayoutEditorWindow::LegendColour:
        return &layout::legendColours();
    case LayoutEditorWindow::LegendSize:
        return &layout::legendFontSizes();
    case LayoutEditorWindow::SubtitleColour:
        return &layout::subtitleColours();
    case LayoutEditorWindow::AutoStop:
        return &layout::navigationColours();
    case LayoutEditorWindow::Time:
        return &layout::displayTimes();
    default:
        return nullptr;
    }
}

// setStyleSheet() replaces the label's whole sheet, so a second style rule given to one of these
// labels would be lost at the next change of colour.
void colourLabel(QLabel* l, const QString& colour) {
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
}

} // namespace

// The template's path is made into a file URL because the result goes to openAddress(), which is
// given an address and not a plain path.
QString gradientsPageAddress(const common::Services& services) {
    return setting(Setting::GradientsPageAddress,
                   QUrl::fromLocalFile(templatePath(services, QStringLiteral("gradients.htm"))).toString());
}

// The window flags leave a title bar without a close button, so the window is left by its buttons,
// its menu or Esc. The body has a fixed order: widgets, list entries, stored values, the copies
// kept for Exit, and last the size, which depends on the texts just filled in.
LayoutEditorWindow::LayoutEditorWindow(QuorrelState& state, LocalServer& server, PictureWindows& pictures,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_server(server), m_pictures(pictures) {
    setObjectName(QStringLiteral("frmPHP"));
    // Closing deletes the window, so it must be created with new. It is also why close() is the
    // last call in saveAndClose() and exitWithoutSaving().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Edit Slideshow Layout"));
    build();

    // opening
    m_loading = true;
    // While m_loading is set, listChosen() returns at once and a lost focus does not rewrite the
    // status line.
    fillLists();
    checkGradientFiles();
    ProjectValues& v = m_state.values;
    // Comes before SelectedGradientIndex is read for the list below, as it is handed the stored
    // preview file and the values to work on.
    Gradient_IndexFromFile(v.BackgroundGradientImageJpg, v);
    m_lists[Gradient]->setCurrentIndex(v.SelectedGradientIndex);
    m_direction->setText(v.ReverseGradientSetting == 1 ? QStringLiteral("Reverse")
                                                       : QStringLiteral("Normal"));
    colourLabel(m_direction, v.ReverseGradientSetting == 1
                                 ? common::palette::css(common::palette::RedDarkG)
                                 : common::palette::css(common::palette::GreenDarkG));
    // The stored index may lie outside the list, and the next line uses the current entry to index
    // the table. A stored 12 becomes 8, the ninth entry, and a stored -1 becomes 0.
    m_lists[Time]->setCurrentIndex(std::clamp(v.DisplayTimePerSlideIndex, 0, 8));
    m_time->setText(layout::displayTimes()[m_lists[Time]->currentIndex()].preview);
    showPreviewPicture(v.BackgroundGradientImageJpg);
    // Runs before comboBoxesUpdate(), so that whatever it changes in the state is what the lists
    // and boxes then show. It is skipped when a read is already under way or no PHP text is
    // loaded.
    if (!v.ReadingSystemFiles && !m_state.ss.PHPtext.isEmpty())
        SystemFiles_Read(m_state);
    comboBoxesUpdate();
    // From here on both values are bare file names. showPreviewPicture() puts the template folder
    // in front itself, so a name with a path must not be left in them.
    v.BackgroundGradientJpg = FileName_FromPath(v.BackgroundGradientJpg);
    v.BackgroundGradientImageJpg = FileName_FromPath(v.BackgroundGradientImageJpg);
    GradientChoice_Save(v);
    // Kept for exitWithoutSaving(). They are taken after the names were shortened, so what is put
    // back later has the same form as what applyGradient() stores.
    m_openGradientIndex = v.SelectedGradientIndex;
    m_openBackground = v.BackgroundGradientJpg;
    m_openPreview = v.BackgroundGradientImageJpg;
    m_status->setText(QStringLiteral("  Background gradient file = ") + v.BackgroundGradientImageJpg);
    m_loading = false;

    // its usual size, or what its texts need at the desktop's font; the path's lines counted
    layout()->activate();
    // The layout is activated first so that the hints reflect the texts just set. Each side takes
    // the largest candidate: if tw(7380) gave 492 and the texts needed 520, the width would be
    // 520. The height is then asked for that final width, because a wrapped path takes more lines
    // in a narrow window.
    const int wide = std::max(common::tw(7380), minimumSizeHint().width());
    const int high = std::max({common::tw(9255), sizeHint().height(),
                               layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wide) : 0});
    setFixedSize(wide, high);
    common::nameSymbolControls(this);
}

// Esc goes through the Exit button, so it restores the opening gradient just as a click does. With
// a modifier held, the key is left to QWidget.
void LayoutEditorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_exit->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LayoutEditorWindow::placeCopyrightSign() {
    QLineEdit* box = m_boxes[2];
    const int w = m_copyright->fontMetrics().horizontalAdvance(m_copyright->text()) + 6;
    m_copyright->setGeometry(box->width() - w - 3, 2, w, box->height() - 4);
}

// Child windows are deleted by the QWidget base destructor, when the members of this class are
// already gone. Without the disconnect, the handler set in toggleImageInfo() would still run then
// and use m_imageInfo.
LayoutEditorWindow::~LayoutEditorWindow() {
    // the image information window is a child: its end must not reach back into a window half gone
    if (m_properties)
        m_properties->disconnect(this);
}

// Creates and connects the widgets but loads no project values. The other methods use the member
// pointers without testing them, so this has to run before any of them. Widgets made here without
// a parent get one when their layout is attached to the window.
void LayoutEditorWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    auto* bar = new QMenuBar(this);
    QMenu* functions = bar->addMenu(QStringLiteral("Functions"));
    connect(functions->addAction(QStringLiteral("Save Changes and Close")), &QAction::triggered, this,
            &LayoutEditorWindow::saveAndClose);
    connect(functions->addAction(QStringLiteral("Close Without Saving")), &QAction::triggered, this,
            &QWidget::close);
    QMenu* protection = bar->addMenu(QStringLiteral("Protection"));
    m_protect = protection->addAction(QStringLiteral("Protect PHP File"));
    m_unprotect = protection->addAction(QStringLiteral("Unprotect PHP File"));
    // Protecting can fail, and the box and the menu are then left as they were.
    connect(m_protect, &QAction::triggered, this, [this] {
        if (Protection_Protect(m_state))
            showProtection();
    });
    connect(m_unprotect, &QAction::triggered, this, [this] {
        Protection_Unprotect(m_state);
        showProtection();
    });
    QAction* prefs = bar->addAction(QStringLiteral("Preferences"));
    prefs->setObjectName(QStringLiteral("mnuPreferences"));
    connect(prefs, &QAction::triggered, this, &LayoutEditorWindow::preferencesRequested);
    QAction* help = bar->addAction(QStringLiteral("Help"));
    connect(help, &QAction::triggered, this, [this] {
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" ABOUT SYSTEM FILES !"),
            QStringLiteral(
                "The layout of each Slideshow is controlled by files contained in a local System Folder:  "
                "'\\_layout\\'  located in the folder.\r\n\r\nSetting Protected = ON requires a 'login.txt' "
                "and a 'login.php' file - and protects the slideshow by a password."));
    });
    outer->setMenuBar(bar);

    // the page's texts
    auto* top = new QGridLayout;
    m_path = new PathLabel;
    m_path->setObjectName(QStringLiteral("lblphpFilePath"));
    m_path->setToolTip(QStringLiteral(" Full Path to the Slideshow "));
    top->addWidget(new QLabel(QStringLiteral("FULL PATH :")), 0, 0, Qt::AlignTop);
    top->addWidget(m_path, 0, 1);
    // The position in this table is also the index into m_boxes and txtReplace and the number in
    // the object name. The place on the page comes from rowOf instead, so the rows can be
    // rearranged without touching the stored order.
    const struct {
        const char* label;
        const char* tip;
        bool editable;
    } boxes[8] = {{"SLIDESHOW Title :", " HTML: Title of slideshow ", true},
                  {"SLIDESHOW SubTitle :", " The SubTitle is shown below images ", true},
                  {"COPYRIGHT Information :", " Year and name of copyright holder ", true},
                  {"CSS File Name :", " Name of the selected css file ", false},
                  {"JS File Name :", " Name of the Javascript file ", false},
                  {"CSS Folder Name :", " Folder containing various system components ", false},
                  {"Page Character Set :", " The character set is UTF-8, and cannot be changed ", false},
                  {"PROTECTION, Web Page : ", " Toggle Protection On/Off", false}};
    // Grid row for each box; row 0 holds the path. Box 7, the protection, goes to row 1 right
    // under the path, and box 5 goes to row 5, above boxes 3 and 4.
    const int rowOf[8] = {2, 3, 4, 6, 7, 5, 8, 1};
    for (int i = 0; i < 8; ++i) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("txtReplace_%1").arg(i));
        e->setToolTip(QString::fromLatin1(boxes[i].tip));
        e->setReadOnly(!boxes[i].editable);
        e->installEventFilter(this);
        m_boxes[size_t(i)] = e;
        top->addWidget(new QLabel(QString::fromLatin1(boxes[i].label)), rowOf[i], 0);
        top->addWidget(e, rowOf[i], 1);
        // textEdited is sent for typing but not for setText(), so filling the boxes while loading
        // writes nothing back. Typing in box 1 goes to txtReplace[1].
        if (boxes[i].editable)
            connect(e, &QLineEdit::textEdited, this,
                    [this, i](const QString& t) { m_state.values.txtReplace[size_t(i)] = t; });
    }
    // the protection box shows its whole text
    const QFontMetrics fm(m_boxes[7]->font());
    // Measured with the longer of the two texts that showProtection() sets, so both fit. If the
    // wording there changes, change it here too.
    m_boxes[7]->setMinimumWidth(
        fm.horizontalAdvance(QStringLiteral(" Slideshow is NOT PROTECTED (DoubleClick to change)")) + 16);
    // the copyright sign sits inside the copyright box, at its right end
    m_copyright = new QLabel(QStringLiteral("\u00A9"), m_boxes[2]);
    // The sign is a child of the text box and belongs to no layout, so placeCopyrightSign() has to
    // position it.
    m_copyright->setObjectName(QStringLiteral("lblAddCopyright"));
    m_copyright->setToolTip(QStringLiteral(" Add or Remove \u00A9  in front "));
    m_copyright->setAlignment(Qt::AlignCenter);
    m_copyright->setCursor(Qt::PointingHandCursor);
    m_copyright->setAccessibleName(m_copyright->toolTip().trimmed()); // clicked like a button
    // A QLabel has no clicked signal; eventFilter() turns the mouse release into
    // toggleCopyright().
    m_copyright->installEventFilter(this);
    // Keeps the typed text from running underneath the sign.
    m_boxes[2]->setTextMargins(0, 0, fm.horizontalAdvance(QStringLiteral("\u00A9")) + 8, 0);
    outer->addLayout(top);

    // the lists and the preview
    auto* middle = new QHBoxLayout;
    auto* lists = new QGridLayout;
    // List i sits in grid row i. That is why Gradient and Time can serve as row numbers further
    // down, where the direction labels and the word Seconds are added in column 2.
    for (int i = 0; i < 10; ++i) {
        auto* c = new QComboBox;
        c->setObjectName(QString::fromLatin1(kListNames[i]));
        c->installEventFilter(this);
        c->view()->installEventFilter(this); // the open list takes typed keys as well
        m_lists[size_t(i)] = c;
        QLabel* label = new QLabel(QString::fromLatin1(kListLabels[i]));
        if (i == LegendSize)
            label->setToolTip(QStringLiteral(" Note that font size of FileInfo is set in Preferences "));
        if (i == Gradient) {
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            m_viewAll = new QLabel(QStringLiteral("<a href=\"#\">VIEW ALL</a>"));
            m_viewAll->setObjectName(QStringLiteral("lblViewBackground"));
            // The link's own target is a dummy that makes the text clickable. The real address is
            // looked up at each click, so a setting changed in the meantime counts.
            connect(m_viewAll, &QLabel::linkActivated, this,
                    [this] { m_state.services().openAddress(gradientsPageAddress(m_state.services())); });
            row->addWidget(label);
            row->addWidget(m_viewAll);
            row->addWidget(new QLabel(QStringLiteral(" ) :")));
            row->addStretch(1);
            lists->addLayout(row, i, 0);
        } else {
            lists->addWidget(label, i, 0);
        }
        lists->addWidget(c, i, 1); // each list beside the label that names it
        // activated is sent when the user picks an entry, not when setCurrentIndex() is called.
        // Loading the values, or moving the legend width along with the picture width, therefore
        // does not come back into listChosen().
        connect(c, &QComboBox::activated, this, [this, i](int index) { listChosen(List(i), index); });
    }
    auto* direction = new QHBoxLayout;
    m_direction = new QLabel(QStringLiteral("Normal"));
    m_direction->setObjectName(QStringLiteral("lblReverseGradient"));
    m_arrows = new QLabel(QStringLiteral("\u25B6\u25B6"));
    m_arrows->setObjectName(QStringLiteral("lblRightArrows"));
    // The word and the arrows are two targets for the same action, and eventFilter() treats a
    // click on either alike.
    for (QLabel* l : {m_direction, m_arrows}) {
        l->setToolTip(QStringLiteral(" Toggles between Normal and Reverse gradient "));
        if (l == m_arrows) // two triangles: say what a click on them does
            l->setAccessibleName(l->toolTip().trimmed());
        l->installEventFilter(this);
        direction->addWidget(l);
    }
    direction->addStretch(1);
    lists->addLayout(direction, Gradient, 2);
    lists->addWidget(new QLabel(QStringLiteral("Seconds")), Time, 2);
    middle->addLayout(lists, 1);

    // The preview: a miniature of the page over the background's preview picture. Its
    // labels are drawn in fixed small sizes, as the page itself would be at this scale,
    // so a large desktop font never pushes them over each other.
    const QSize area(common::tw(1155), common::tw(1605));
    // The labels of the miniature are children of this picture, placed by hand and measured from
    // its top left corner. The size is fixed because those positions are worked out once, here,
    // and would not follow a resize.
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("ImgGradient"));
    m_picture->setScaledContents(true);
    m_picture->setFixedSize(area);
    QFont small = font();
    small.setPointSizeF(6.5);
    small.setBold(false);
    const QFontMetrics sm(small);
    const int lineH = sm.height() + 1;
    const int strip = 5; // the invisible strips along the bottom and right edges
    m_time = new QLabel(m_picture);
    m_time->setObjectName(QStringLiteral("lblTimePerSlide"));
    m_auto = new QLabel(QStringLiteral("auto"), m_picture);
    m_auto->setObjectName(QStringLiteral("lblAuto"));
    m_columns = new QLabel(QStringLiteral("|"), m_picture);
    m_columns->setObjectName(QStringLiteral("lblNumColumns"));
    m_subtitle = new QLabel(QStringLiteral("Subtitle..."), m_picture);
    m_subtitle->setObjectName(QStringLiteral("lblSubTitleX"));
    m_legend = new QLabel(QStringLiteral("Legend"), m_picture);
    m_legend->setObjectName(QStringLiteral("lblLegend"));
    m_legend->setFrameStyle(QFrame::Box);
    m_legend->setAlignment(Qt::AlignCenter);
    m_widthStrip = new QLabel(m_picture);
    m_widthStrip->setObjectName(QStringLiteral("lblWidthDummy"));
    m_heightStrip = new QLabel(m_picture);
    m_heightStrip->setObjectName(QStringLiteral("lblHeightDummy"));
    for (QLabel* l : {m_time, m_auto, m_columns, m_subtitle})
        l->setFont(small);
    // Each width is measured from a sample text rather than from what the label holds now, because
    // the time and the column bars change with the lists while their places stay.
    const int timeW = sm.horizontalAdvance(QStringLiteral(" 9 sec")) + 2;
    const int autoW = sm.horizontalAdvance(QStringLiteral("auto")) + 2;
    const int columnsW = sm.horizontalAdvance(QStringLiteral("||||||")) + 2;
    m_time->setGeometry(1, 1, timeW, lineH);
    m_auto->setGeometry(area.width() - autoW - 1, 1, autoW, lineH);
    // Centred, unless that would run into the time label. In an area 77 wide with bars 20 wide,
    // the centre gives 28; a time label 20 wide leaves it there, while one 30 wide pushes the bars
    // to 32.
    m_columns->setGeometry(std::max(timeW + 2, (area.width() - columnsW) / 2), 1, columnsW, lineH);
    // Position and height hold; the width is a start value that comboBoxesUpdate() replaces with
    // the stored legend width.
    m_legend->setGeometry(3, common::tw(300), common::tw(950), common::tw(280));
    // Its height on the page stands for the largest picture height, so the label is moved up and
    // down when that list changes.
    m_subtitle->setGeometry(3, common::tw(1300), sm.horizontalAdvance(m_subtitle->text()) + 2, lineH);
    // The two strips meet at the corner without overlapping, so a click belongs to one of them. In
    // an area of 77 by 107 the lower one covers x 0 to 72 from y 102 down. The right one starts at
    // x 72, below the top row of labels, and ends at y 102.
    m_widthStrip->setGeometry(0, area.height() - strip, area.width() - strip, strip);
    m_heightStrip->setGeometry(area.width() - strip, lineH + 2, strip, area.height() - strip - lineH - 2);
    for (QLabel* l :
         {m_picture, m_legend, m_columns, m_auto, m_time, m_subtitle, m_widthStrip, m_heightStrip})
        l->installEventFilter(this);
    QWidget* preview = m_picture;
    middle->addWidget(preview, 0, Qt::AlignTop);
    outer->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    // toggleImageInfo() compares this text to tell whether the information window is open. The
    // same wording has to stand here, in that test, in closeImageInfo() and in the handler for the
    // window's end.
    m_imageInfo = new QPushButton(QStringLiteral("Show Image Info"));
    m_imageInfo->setObjectName(QStringLiteral("cmdImageInfo"));
    m_imageInfo->setToolTip(QStringLiteral(" Show Height and Width of all images in slideshow "));
    m_preview = new QPushButton(QStringLiteral("Preview Slideshow"));
    m_preview->setObjectName(QStringLiteral("cmdTestRunSlideshow"));
    m_preview->setToolTip(QStringLiteral(" NB! Does NOT reflect other settings "));
    // The doubled ampersand shows as one; a single one would be taken as the mark of a shortcut
    // letter.
    m_save = new QPushButton(QStringLiteral("Save && Close"));
    m_save->setObjectName(QStringLiteral("cmdAccept"));
    m_save->setToolTip(QStringLiteral(" Implement changes in the LOCAL System Folder (_layout) "));
    m_exit = new QPushButton(QStringLiteral("Exit"));
    m_exit->setObjectName(QStringLiteral("cmdCancel"));
    m_exit->setToolTip(QStringLiteral(" Cancel changes and close without saving "));
    for (QPushButton* b : {m_imageInfo, m_preview, m_save, m_exit}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
        buttons->addWidget(b);
    }
    connect(m_imageInfo, &QPushButton::clicked, this, &LayoutEditorWindow::toggleImageInfo);
    connect(m_preview, &QPushButton::clicked, this, &LayoutEditorWindow::previewBackground);
    connect(m_save, &QPushButton::clicked, this, &LayoutEditorWindow::saveAndClose);
    connect(m_exit, &QPushButton::clicked, this, &LayoutEditorWindow::exitWithoutSaving);
    outer->addLayout(buttons);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("InfoLine"));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // the longer help texts take a second line rather than being cut
    m_status->setWordWrap(true);
    // The width of the text is ignored, otherwise a long help text would widen the whole window
    // through its minimum size.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Room for two lines, the frame above and below and 2 pixels to spare: a line spacing of 15
    // and a frame of 1 give 34.
    m_status->setFixedHeight(2 * m_status->fontMetrics().lineSpacing() + 2 * m_status->frameWidth() + 2);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(m_status);
}

// Entries are added in table order, so an entry's index in the list is also its index in the
// table. The other methods rely on this, and the lists must not be sorted.
void LayoutEditorWindow::fillLists() {
    for (int i = 0; i < 10; ++i) {
        // tableOf() returns nullptr for this list, so it has to be handled before the loop below.
        if (i == Gradient) {
            m_lists[Gradient]->addItems(layout::gradientCaptions());
            continue;
        }
        for (const LayoutOption& o : *tableOf(i))
            m_lists[size_t(i)]->addItem(o.caption);
    }
    // the starting entries before the stored values are shown
    const int start[10] = {0, 1, 1, 0, 1, 0, 3, 7, 4, 1};
    // comboBoxesUpdate() later replaces these from the stored values, but leaves the height list
    // alone when the stored height is not in its table. The second height entry, index 1, then
    // stays selected.
    for (int i = 0; i < 10; ++i)
        m_lists[size_t(i)]->setCurrentIndex(start[i]);
}

// Stops at the first file that is missing, so the user sees one pair of messages, the path and
// then the explanation, however many files are gone. The window opens regardless.
void LayoutEditorWindow::checkGradientFiles() {
    for (const QString& f : Gradient_AllFiles()) {
        const QString path = templatePath(m_state.services(), f);
        if (!QFileInfo(path).isFile()) {
            m_state.services().dialogs().inform(common::MsgIcon::None, QString(), path);
            m_state.services().dialogs().inform(
                common::MsgIcon::Error, QStringLiteral(" ERROR LOADING BACKGROUNT FILES !"),
                QStringLiteral("One or more image files for slideshow background are missning!"));
            return;
        }
    }
}

// Carries the stored values into the lists, the miniature and the text boxes. A stored text is
// looked up in its table, and the last argument of indexOf() is the entry to use when it is not
// found there.
void LayoutEditorWindow::comboBoxesUpdate() {
    ProjectValues& v = m_state.values;
    // Empty values are filled in the project itself and not just on screen, so the defaults are
    // also what a later save writes.
    if (v.TitleColorHexValue.isEmpty())
        v.TitleColorHexValue = common::palette::css(common::palette::BlueBrightG);
    if (v.LegendColorHexValue.isEmpty())
        v.LegendColorHexValue = QStringLiteral("0");
    if (v.LegendFontSizeValue.isEmpty())
        v.LegendFontSizeValue = QStringLiteral("12px");
    if (v.LegendWidthValue.isEmpty())
        v.LegendWidthValue = QStringLiteral("720px");
    if (v.MaximumImageWidth.isEmpty())
        v.MaximumImageWidth = QStringLiteral("720px");
    if (v.NavigationColorHexValue.isEmpty())
        v.NavigationColorHexValue = QStringLiteral("150");
    // The number of columns counts from 1 and the list from 0. A stored 3 selects index 2, a 0 is
    // raised to 1 and selects index 0, and a 9 is cut to 7 and selects index 6.
    m_lists[Columns]->setCurrentIndex(std::clamp(v.NumberOfColumns, 1, 7) - 1);
    m_columns->setText(layout::columns()[m_lists[Columns]->currentIndex()].preview);
    const int st = layout::indexOf(layout::subtitleColours(), v.TitleColorHexValue, 1);
    m_lists[SubtitleColour]->setCurrentIndex(st);
    colourLabel(m_subtitle, layout::subtitleColours()[st].preview);
    const int lc = layout::indexOf(layout::legendColours(), v.LegendColorHexValue, 1);
    m_lists[LegendColour]->setCurrentIndex(lc);
    colourLabel(m_legend, layout::legendColours()[lc].preview);
    const int fs = layout::indexOf(layout::legendFontSizes(), v.LegendFontSizeValue, 3);
    m_lists[LegendSize]->setCurrentIndex(fs);
    QFont f = m_legend->font();
    // What the preview text means depends on the table: here it is a point size, for the colours a
    // style sheet colour, and for widths and heights a length that goes through tw().
    f.setPointSize(layout::legendFontSizes()[fs].preview.toInt());
    m_legend->setFont(f);
    const int lw = layout::indexOf(layout::legendWidths(), v.LegendWidthValue, 1);
    m_lists[LegendWidth]->setCurrentIndex(lw);
    // Just the width follows the stored value; the height is passed back as it is.
    m_legend->resize(common::tw(layout::legendWidths()[lw].preview.toInt()), m_legend->height());
    m_lists[Width]->setCurrentIndex(layout::indexOf(layout::imageWidths(), v.MaximumImageWidth, 1));
    const int nav = layout::indexOf(layout::navigationColours(), v.NavigationColorHexValue, 0);
    m_lists[AutoStop]->setCurrentIndex(nav);
    colourLabel(m_auto, layout::navigationColours()[nav].preview);
    // The height has no default above and no fallback entry. With -1, an unknown or empty value
    // leaves both the list and the subtitle where they were.
    const int h = layout::indexOf(layout::imageHeights(), v.MaximumImageHeight, -1);
    if (h >= 0) {
        m_lists[Height]->setCurrentIndex(h);
        // On loading, the position comes from previewOnLoad; a later choice in listChosen() takes
        // it from preview, a separate column of the same table.
        m_subtitle->move(m_subtitle->x(), common::tw(layout::imageHeights()[h].previewOnLoad));
    }
    m_path->setText(m_state.ss.PHPfile); // as it is: another case is another file here
    // Stops before box 7, whose text is made from the Protected flag and not from txtReplace.
    for (int i = 0; i < 7; ++i)
        m_boxes[size_t(i)]->setText(v.txtReplace[size_t(i)]);
    showProtection();
}

// Derives the box's text and colour and the two menu entries from the Protected flag, so that one
// of the entries is enabled at a time. Call it after anything that may have changed the flag.
void LayoutEditorWindow::showProtection() {
    const bool on = m_state.values.Protected;
    m_boxes[7]->setText(on ? QStringLiteral(" Slideshow is PROTECTED (DoubleClick to change)")
                           : QStringLiteral(" Slideshow is NOT PROTECTED (DoubleClick to change)"));
    m_boxes[7]->setStyleSheet(
        on ? QStringLiteral("color: %1;").arg(common::palette::css(common::palette::RedLightG))
           : QStringLiteral("color: %1;").arg(common::palette::css(common::palette::BlueDarkG)));
    m_protect->setEnabled(!on);
    m_unprotect->setEnabled(on);
}

// Handles a choice by the user; index is the position in the list and so in its table. Apart from
// the gradient, each case sets the project value, changes the matching part of the miniature and
// stores the setting straight away.
void LayoutEditorWindow::listChosen(List which, int index) {
    if (m_loading || index < 0)
        return;
    ProjectValues& v = m_state.values;
    switch (which) {
    case Columns:
        v.NumberOfColumns = index + 1;
        m_columns->setText(layout::columns()[index].preview);
        // The style sheet depends on the number of columns: the third entry gives 3, and the name
        // for 3 goes into slot 3 with a blank in front. The box is read-only, so it must be
        // refreshed from here.
        v.txtReplace[3] = u' ' + styleFileName(v.NumberOfColumns);
        m_boxes[3]->setText(v.txtReplace[3]);
        saveSetting(Setting::NumberOfColumns, QString::number(v.NumberOfColumns));
        break;
    case Height:
        v.MaximumImageHeight = layout::imageHeights()[index].stored;
        m_subtitle->move(m_subtitle->x(), common::tw(layout::imageHeights()[index].preview.toInt()));
        saveSetting(Setting::MaximumImageHeight, v.MaximumImageHeight);
        break;
    case Width:
        // The legend takes the width of the largest picture. The same index is then selected in
        // the legend's list, so the two width tables need matching entries in the same order: the
        // third picture width has to sit beside the third legend width.
        v.MaximumImageWidth = v.LegendWidthValue = layout::imageWidths()[index].stored;
        m_lists[LegendWidth]->setCurrentIndex(index);
        m_legend->resize(common::tw(layout::imageWidths()[index].preview.toInt()), m_legend->height());
        saveSetting(Setting::MaximumImageWidth, v.MaximumImageWidth);
        saveSetting(Setting::LegendWidthValue, v.LegendWidthValue);
        break;
    case Gradient:
        // The index is not passed on: applyGradient() reads the list itself, because
        // toggleDirection() and previewBackground() call it without a new choice.
        applyGradient();
        break;
    case LegendWidth:
        v.LegendWidthValue = layout::legendWidths()[index].stored;
        m_legend->resize(common::tw(layout::legendWidths()[index].preview.toInt()), m_legend->height());
        saveSetting(Setting::LegendWidthValue, v.LegendWidthValue);
        break;
    case LegendColour:
        v.LegendColorHexValue = layout::legendColours()[index].stored;
        colourLabel(m_legend, layout::legendColours()[index].preview);
        saveSetting(Setting::LegendColorHexValue, v.LegendColorHexValue);
        break;
    case LegendSize: {
        v.LegendFontSizeValue = layout::legendFontSizes()[index].stored;
        QFont f = m_legend->font();
        f.setPointSize(layout::legendFontSizes()[index].preview.toInt());
        m_legend->setFont(f);
        // Sets the legend back to its fixed height, the one given in build(), so another font size
        // does not change the size of its frame.
        m_legend->resize(m_legend->width(), common::tw(280));
        saveSetting(Setting::LegendFontSizeValue, v.LegendFontSizeValue);
        break;
    }
    case SubtitleColour:
        v.TitleColorHexValue = layout::subtitleColours()[index].stored;
        colourLabel(m_subtitle, layout::subtitleColours()[index].preview);
        saveSetting(Setting::TitleColorHexValue, v.TitleColorHexValue);
        break;
    case AutoStop:
        v.NavigationColorHexValue = layout::navigationColours()[index].stored;
        colourLabel(m_auto, layout::navigationColours()[index].preview);
        saveSetting(Setting::NavigationColorHexValue, v.NavigationColorHexValue);
        break;
    case Time:
        // Both the interval and its index are kept in the project, but the index alone is stored
        // as a setting, since the constructor selects the entry by index.
        v.DisplayInterval = layout::displayTimes()[index].stored;
        v.DisplayTimePerSlideIndex = index;
        m_time->setText(layout::displayTimes()[index].preview);
        saveSetting(Setting::DisplayTimePerSlideIndex, QString::number(index));
        break;
    }
    // Sent after any handled choice. For a gradient, showPreviewPicture() has already sent it
    // once, so a receiver has to accept the same file twice in a row.
    Q_EMIT previewChanged(v.BackgroundGradientImageJpg);
}

// Takes a bare file name and looks for it among the templates. If the picture cannot be loaded the
// pixmap is null, and the miniature shows its labels without a background.
void LayoutEditorWindow::showPreviewPicture(const QString& file) {
    m_picture->setPixmap(QPixmap(templatePath(m_state.services(), file)));
    Q_EMIT previewChanged(file);
}

// Works out the background and preview files from the chosen caption and the direction, then
// stores, shows and saves them. It reads ReverseGradientSetting, so a caller that changes the
// direction must set that first.
void LayoutEditorWindow::applyGradient() {
    ProjectValues& v = m_state.values;
    // In this mode the stored file counts and not the list: the picture is drawn again, and
    // nothing is changed or saved.
    if (v.SyncLayoutEditor) {
        showPreviewPicture(v.BackgroundGradientImageJpg);
        return;
    }
    // The pair is found by the caption's text, so the captions in the list must be ones that
    // Gradient_PairFor() knows.
    const GradientPair pair =
        Gradient_PairFor(m_lists[Gradient]->currentText(), v.ReverseGradientSetting == 1);
    v.SelectedGradientIndex = m_lists[Gradient]->currentIndex();
    v.BackgroundGradientJpg = FileName_FromPath(pair.background);
    v.BackgroundGradientImageJpg = FileName_FromPath(pair.preview);
    showPreviewPicture(v.BackgroundGradientImageJpg);
    GradientChoice_Save(v);
    m_status->setText(QStringLiteral("  Background gradient file = ") + v.BackgroundGradientImageJpg);
}

// The label's own text is the switch: Normal turns to Reverse with setting 1, and Reverse turns to
// Normal with setting 0. The constructor sets the text from the stored value, which keeps the two
// in step from the start.
void LayoutEditorWindow::toggleDirection() {
    ProjectValues& v = m_state.values;
    if (m_direction->text() == QLatin1String("Normal")) {
        m_direction->setText(QStringLiteral("Reverse"));
        colourLabel(m_direction, common::palette::css(common::palette::RedDarkG));
        v.ReverseGradientSetting = 1;
        m_status->setText(QStringLiteral(
            " Sets Background Color Gradient of the slideshow. Click 'Reverse' to change to 'Normal'."));
    } else {
        m_direction->setText(QStringLiteral("Normal"));
        colourLabel(m_direction, common::palette::css(common::palette::GreenDarkG));
        v.ReverseGradientSetting = 0;
        m_status->setText(QStringLiteral(
            " Sets Background Color Gradient of the slideshow. Click 'Normal' to change to 'Reverse'."));
    }
    saveSetting(Setting::ReverseGradientSetting, QString::number(v.ReverseGradientSetting));
    m_lists[Gradient]->setFocus();
    // applyGradient() writes the file name into the status line, so the text standing there is
    // kept and put back afterwards.
    const QString status = m_status->text();
    applyGradient();
    m_status->setText(status);
}

void LayoutEditorWindow::toggleCopyright() {
    const QString t = Copyright_Toggle(m_boxes[2]->text());
    m_boxes[2]->setText(t);
    // setText() does not send textEdited, so the connection made in build() would miss this
    // change.
    m_state.values.txtReplace[2] = t;
}

// Reached by a double click on the protection box. The flag is read again afterwards, so the
// display follows the actual result of the toggle.
void LayoutEditorWindow::toggleProtection() {
    Protection_Toggle(m_state);
    showProtection();
}

// May be called with no information window open; then it just resets the button's text.
void LayoutEditorWindow::closeImageInfo() {
    if (m_properties)
        m_properties->close();
    m_imageInfo->setText(QStringLiteral("Show Image Info"));
}

// The information window goes first, as it works on the same state. The layout settings are
// written before the system files are updated, and the modified flag is set in the shared state,
// where it outlives this window.
void LayoutEditorWindow::saveAndClose() {
    closeImageInfo();
    LayoutSettings_Save(m_state.values);
    SystemFiles_Update(m_state);
    m_state.SlideshowModified = true;
    close();
}

// applyGradient() has saved each gradient that was tried, so putting the old values back in memory
// is not enough: they are saved again as well. Showing the old picture also sends previewChanged,
// which brings any receiver back to the opening background.
void LayoutEditorWindow::exitWithoutSaving() {
    closeImageInfo();
    ProjectValues& v = m_state.values;
    v.SelectedGradientIndex = m_openGradientIndex;
    v.BackgroundGradientJpg = m_openBackground;
    v.BackgroundGradientImageJpg = m_openPreview;
    GradientChoice_Save(v);
    showPreviewPicture(v.BackgroundGradientImageJpg);
    close();
}

void LayoutEditorWindow::toggleImageInfo() {
    if (m_imageInfo->text() == QLatin1String("Show Image Info")) {
        m_imageInfo->setText(QStringLiteral("Exit Image Info"));
        // Made a child of this window, so it cannot outlive it.
        m_properties = new ImagePropertiesWindow(m_state, m_pictures, this);
        // Covers the case where the information window ends by itself and not through this button;
        // without it the button would go on offering to close a window that is gone.
        connect(m_properties, &QObject::destroyed, this,
                [this] { m_imageInfo->setText(QStringLiteral("Show Image Info")); });
        m_properties->show();
    } else {
        closeImageInfo();
    }
}

void LayoutEditorWindow::previewBackground() {
    m_state.services().dialogs().inform(
        common::MsgIcon::Information, QStringLiteral(" BACKGROUND COLOR PREVIEW"),
        QStringLiteral("Please note that the background preview function does not handle other "
                       "elements correctly."));
    // Brings BackgroundGradientJpg into line with the list and the direction before it is passed
    // to the test run, unless SyncLayoutEditor keeps the stored file.
    applyGradient();
    const QString opened = m_openBackground;
    Slideshow_TestRun(m_state, m_server, true, m_state.values.BackgroundGradientJpg);
    m_state.values.BackgroundGradientJpg = opened;
}

void LayoutEditorWindow::focusList(List which) {
    m_lists[size_t(which)]->setFocus();
}

// One filter serves the lists, their open views, the text boxes, the labels and the buttons, and
// tells them apart by comparing pointers. Returning true ends the event here; everything else goes
// on to QWidget and then to the widget itself.
bool LayoutEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The lists are chosen from, never typed into: a typed character would jump to
        // the entry it begins, and every entry begins with its number. The arrow keys,
        // Space, Enter, Tab and Esc still work.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys carry no text, and Enter and Esc carry characters that do not print, so they
        // pass. A typed 3 prints and is held back; with Ctrl, Alt or Meta it passes as a shortcut.
        // Shift is not exempt, since a capital letter is still typing.
        const QString typed = key->text();
        const bool character =
            !typed.isEmpty() && typed.at(0).isPrint() && key->key() != Qt::Key_Space &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // With character false the loop does not run at all. A character typed in a text box
        // matches no list, so it falls through and is entered as usual.
        for (int i = 0; character && i < 10; ++i) {
            QComboBox* list = m_lists[size_t(i)];
            if (watched != list && watched != list->view())
                continue;
            if (i == Time)
                m_status->setText(
                    QStringLiteral(" Sets the number of seconds each image is shown in Auto mode."));
            return true;
        }
    }
    // This is the one place that positions the sign, so it also depends on the first resize, when
    // the layout gives the box its size.
    if (event->type() == QEvent::Resize && watched == m_boxes[2])
        placeCopyrightSign();
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_direction || watched == m_arrows) {
            toggleDirection();
            return true;
        }
        if (watched == m_copyright) {
            toggleCopyright();
            return true;
        }
        // Links each part of the miniature to the list that controls it. Focusing the list also
        // brings up its help text through the FocusIn branch below.
        const QList<QPair<QObject*, List>> parts = {{m_picture, Gradient}, {m_legend, LegendWidth},
                                                    {m_columns, Columns},  {m_auto, AutoStop},
                                                    {m_time, Time},        {m_subtitle, SubtitleColour},
                                                    {m_widthStrip, Width}, {m_heightStrip, Height}};
        for (const auto& [part, list] : parts)
            if (watched == part) {
                // The event must end here: a label that ignores the mouse passes the event to its
                // parent, the picture, and a click on the legend would then move on to the
                // gradient list.
                focusList(list);
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 8; ++i)
            if (watched == m_boxes[size_t(i)]) {
                // Box 7 switches the protection. In the others a double click selects the whole
                // line, and returning true keeps the text box from selecting a single word
                // instead.
                if (i == 7)
                    toggleProtection();
                else
                    m_boxes[size_t(i)]->selectAll();
                return true;
            }
    }
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 10; ++i)
            if (watched == m_lists[size_t(i)])
                m_status->setText(QString::fromLatin1(kListHelp[i]));
        // Help for widgets other than the lists. A widget missing from this table leaves the
        // status line as it is when it gets the focus.
        const QList<QPair<QObject*, const char*>> helps = {
            {m_save, " This Saves the changes you have made to the slideshow and Closes the editor..."},
            {m_exit,
             " This Closes the php editor without saving the changes you may have made to the layout..."},
            {m_preview,
             " This enables you to display the selected background for the images in the slideshow..."},
            {m_boxes[0],
             " The slideshow title is placed in the <head>...</head> section of the html code..."},
            {m_boxes[1],
             " The sub title is placed below the images. The vertical position is set in maximum image "
             "height..."},
            {m_boxes[2], " Click the copyright character: \u00A9 to ad/remove it at the begining of the "
                         "copyright line..."},
            {m_boxes[7],
             " Note that activation this option require some manual editing of the html codes..."}};
        for (const auto& [w, text] : helps)
            if (watched == w)
                m_status->setText(QString::fromUtf8(text));
    } else if (event->type() == QEvent::FocusOut && !m_loading) {
        // When the focus moves, the old widget's FocusOut comes before the new one's FocusIn. The
        // file name is written first, and the new widget's help, if it has one, replaces it.
        m_status->setText(QStringLiteral("  Background gradient file = ") +
                          m_state.values.BackgroundGradientImageJpg);
    }
    return QWidget::eventFilter(watched, event);
}

// A window is shown again after being hidden or minimised, so m_placed keeps it from jumping back
// to the centre. Without a parent, centreWindow() is given a null pointer.
void LayoutEditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_placed) { // where it first opens; the user may move it afterwards
        m_placed = true;
        common::centreWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
}

} // namespace quorrel
