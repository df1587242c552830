#include "quorrel/shell/ui/MainWindow.h"

#include "common/ui/SelectableListView.h"
#include "quorrel/shell/ui/FolderListWidget.h"
#include "common/ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quorrel {
namespace {

QPushButton* button(const QString& name, const QString& caption, const QString& tip = QString()) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& text, const QString& name = QString()) {
    auto* l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

void paintButton(QPushButton* b, const QString& colour, double pointSize = 0) {
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; padding: 1px 4px; }").arg(colour));
    if (pointSize > 0) {
        QFont f = b->font();
        f.setPointSizeF(pointSize);
        b->setFont(f);
    }
}

} // namespace

QString MainWindow::caption() { return QStringLiteral("Quorrel   version ") + QStringLiteral(QUORREL_VERSION); }

MainWindow::MainWindow(QuorrelState& state, QWidget* parent) : QMainWindow(parent), m_state(state) {
    setObjectName(QStringLiteral("frmMain"));
    buildUi();
    buildMenus();
    buildPopups();
    buildEditingConnections();
    connect(&m_state.InfoLine, &common::StatusLine::textChanged, InfoLine, &QLabel::setText);
    connect(&m_state, &QuorrelState::projectStateChanged, this, [this] { paintProjectState(); });
    connect(&m_state, &QuorrelState::listColorRequested, this,
            [this](QRgb color) { List1->setBackgroundColor(QColor(color)); });
    connect(&m_state, &QuorrelState::closeProgramRequested, this, [this] {
        // after the messages of the repair: close as the user would
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    connect(&m_state, &QuorrelState::endProgramNowRequested, this, &MainWindow::endProgramNow);
    loadWindow();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildUi() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(6);

    // left half: drive, folders, mode button, status, tool panel
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    Drive1 = new QComboBox;
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new FolderListWidget(m_state.services());
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setFixedHeight(common::tw(3240));
    cmdImageMode = button(QStringLiteral("cmdImageMode"), QStringLiteral("Image Mode On"),
                          QStringLiteral(" Toggel between image and batch mode "));
    InfoLine = label(QString(), QStringLiteral("InfoLine"));
    InfoLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    InfoLine->setMinimumHeight(20);
    left->addWidget(Drive1);
    left->addWidget(Dir1);
    left->addWidget(cmdImageMode);
    left->addWidget(InfoLine);
    panelImg = buildImagePanel();
    panelBatch = buildBatchPanel();
    panelDateTime = buildDateTimePanel();
    left->addWidget(panelImg);
    left->addWidget(panelBatch);
    left->addWidget(panelDateTime);
    left->addStretch(1);
    columns->addLayout(left, 1);

    // right half: the two lists, the Java-list buttons, the legend box
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    auto* lists = new QHBoxLayout;
    auto* fileColumn = new QVBoxLayout;
    lblFileList = label(QStringLiteral("Image File List :"), QStringLiteral("lblFileList"));
    File1 = new common::SelectableListView;
    File1->setObjectName(QStringLiteral("File1"));
    File1->setList(&m_state.File1);
    File1->setBackgroundColor(QColor(colors::YellowLightG));
    File1->setFixedSize(common::tw(3480), common::tw(5295));
    fileColumn->addWidget(lblFileList);
    fileColumn->addWidget(File1);
    fileColumn->addStretch(1);
    lists->addLayout(fileColumn);

    javaColumn = new QWidget;
    auto* javaLayout = new QVBoxLayout(javaColumn);
    javaLayout->setContentsMargins(0, 0, 0, 0);
    javaLayout->setSpacing(3);
    lblJavaList = label(QStringLiteral("Java File List :"), QStringLiteral("lblJavaList"));
    List1 = new common::SelectableListView;
    List1->setObjectName(QStringLiteral("List1"));
    List1->setList(&m_state.List1);
    List1->setFixedHeight(common::tw(5295));
    List1->setToolTip(QStringLiteral(
        " Double-click to show picture and the current legend. Use the Thumbnail Java option to edit legend."));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    List1->setFont(verdana);
    auto* functions = new QHBoxLayout;
    functions->setSpacing(2);
    const struct {
        const char* caption;
        const char* tip;
        double size;
    } fn[7] = {{"\u25B2", " Move the selected file-block UP ", 12},
               {"\u25BC", " Move the selected file block DOWN ", 12},
               {"Sort List", " Sort List ", 0},
               {"\u21BB", " Invert List ", 12},
               {"\u25B6", " Horizontal Thumbnails ", 12},
               {"\u2715", " Clear Thumbnails ", 11.25},
               {"\u25BC", " Vertical  Thumbnails ", 12}};
    for (int i = 0; i < 7; ++i) {
        cmdList1Function[i] = button(QStringLiteral("cmdList1Function_%1").arg(i), QString::fromUtf8(fn[i].caption),
                                     QString::fromLatin1(fn[i].tip));
        paintButton(cmdList1Function[i], QStringLiteral("#CFE2F9"), fn[i].size);
        connect(cmdList1Function[i], &QPushButton::clicked, this, [this, i] { cmdList1Function_Click(i); });
        functions->addWidget(cmdList1Function[i]);
    }
    javaLayout->addWidget(lblJavaList);
    javaLayout->addWidget(List1);
    javaLayout->addLayout(functions);
    lists->addWidget(javaColumn, 1);
    right->addLayout(lists);

    auto* legendRow = new QHBoxLayout;
    txtJaSLegend = new QTextEdit;
    txtJaSLegend->setObjectName(QStringLiteral("txtJaSLegend"));
    txtJaSLegend->setToolTip(QStringLiteral(" Read and Edit figure legends "));
    txtJaSLegend->setAcceptRichText(false);
    QFont legendFont(QStringLiteral("Verdana"));
    legendFont.setPointSize(8);
    txtJaSLegend->setFont(legendFont);
    txtJaSLegend->setFixedHeight(56);
    cmdInsertBreak = button(QStringLiteral("cmdInsertBreak"), QString(),
                            QStringLiteral(" Click to insert a break in legend at the cursor position "));
    cmdInsertBreak->setFixedSize(14, 14);
    paintButton(cmdInsertBreak, QStringLiteral("#3CB043"));
    legendRow->addWidget(txtJaSLegend);
    legendRow->addWidget(cmdInsertBreak, 0, Qt::AlignBottom);
    right->addLayout(legendRow);

    bottomRow = new QWidget;
    auto* bottom = new QHBoxLayout(bottomRow);
    bottom->setContentsMargins(0, 0, 0, 0);
    cmdValidateTitles[0] = button(QStringLiteral("cmdValidateTitles_0"), QStringLiteral("Correct Illegal File Names"));
    cmdValidateTitles[1] = button(QStringLiteral("cmdValidateTitles_1"), QStringLiteral("Change File Name"));
    cmdColor = button(QStringLiteral("cmdColor"), QStringLiteral("Open Color Editor"),
                      QStringLiteral(" Open advanced editors for colors "));
    cmdCreateSeparator = button(QStringLiteral("cmdCreateSeparator"), QStringLiteral("Create Slideshow Separator"));
    bottom->setSpacing(3);
    for (QPushButton* b : {cmdValidateTitles[0], cmdValidateTitles[1], cmdColor, cmdCreateSeparator}) {
        // four captions share half the window: a compact font keeps them whole
        QFont small = b->font();
        small.setPointSizeF(7.5);
        b->setFont(small);
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 3px; }"));
        bottom->addWidget(b);
    }
    right->addWidget(bottomRow);
    right->addStretch(1);
    columns->addLayout(right, 1);

    connect(cmdImageMode, &QPushButton::clicked, this, [this] { cmdImageMode_Click(); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, &MainWindow::onDriveIndexChanged);
    connect(Dir1, &FolderListWidget::pathChanged, this, &MainWindow::onFolderChanged);
    connect(Dir1, &FolderListWidget::mousePressed, this, &MainWindow::onFolderListPressed);
    connect(Dir1, &QListWidget::itemClicked, this, [this] { showFolderCounts(); });
    connect(cmdColor, &QPushButton::clicked, this,
            [this] { startCompanionOrSay(QStringLiteral("varnel"), {QStringLiteral("/silent")}); });
    connect(List1, &common::SelectableListView::mousePressed, this, [this](Qt::MouseButton b, const QPoint& at) {
        if (m_state.NoImageFiles || !m_state.ImageModeOn)
            return;
        if (!m_state.List1.isEmpty()) {
            lblImgDateTime->clear();
            lblCurrentDateTime->clear();
        }
        if (b == Qt::RightButton)
            m_popupJava->popup(at);
    });
    connect(List1, &common::SelectableListView::mouseReleased, this, [this] {
        if (!m_state.NoImageFiles)
            m_state.InfoLine.setText(QStringLiteral(" %1 JavaScript files selected...").arg(m_state.List1.selectedCount()));
    });
    connect(File1, &common::SelectableListView::mousePressed, this, [this](Qt::MouseButton b, const QPoint& at) {
        if (b == Qt::RightButton && m_state.ImageModeOn && !m_state.JavaScriptResetMode)
            m_popupFile1->popup(at);
    });

    for (QObject* item : {static_cast<QObject*>(cmdValidateTitles[0]), static_cast<QObject*>(cmdValidateTitles[1]),
                          static_cast<QObject*>(cmdCreateSeparator)})
        markPending(item);
}

QFrame* MainWindow::buildImagePanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panelImg"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);

    grid->addWidget(label(QStringLiteral("Functions :")), 0, 0, 1, 3);
    grid->addWidget(label(QStringLiteral("Image List :")), 1, 0, 1, 3);
    const char* fileCaptions[3] = {"Add New Files", "Detete Files", "Not Used Files"};
    const char* fileTips[3] = {" Import new image file(s) to project ", " Delete highlighted image file(s) from project ",
                               " Highlight image file(s) not included in JavaScript "};
    for (int i = 0; i < 3; ++i) {
        cmdFile1Actions[i] = button(QStringLiteral("cmdFile1Actions_%1").arg(i), QString::fromLatin1(fileCaptions[i]),
                                    QString::fromLatin1(fileTips[i]));
        paintButton(cmdFile1Actions[i], QStringLiteral("#FFFFE5"));
        grid->addWidget(cmdFile1Actions[i], 2, i);
        if (i < 2) // importing and deleting image files come with their own work
            markPending(cmdFile1Actions[i]);
    }
    grid->addWidget(label(QStringLiteral("Java List :")), 3, 0, 1, 3);
    const char* javaCaptions[6] = {"Add Images", "Remove Images", "Show Legends",
                                   "Upload Slideshow", "Preview Slideshow", "Save Project Path"};
    for (int i = 0; i < 6; ++i) {
        cmdList1Actions[i] = button(QStringLiteral("cmdList1Actions_%1").arg(i), QString::fromLatin1(javaCaptions[i]));
        paintButton(cmdList1Actions[i], QStringLiteral("#CFE2F9"));
        grid->addWidget(cmdList1Actions[i], 4 + i / 3, i % 3);
        connect(cmdList1Actions[i], &QPushButton::clicked, this, [this, i] { list1ActionClicked(i); });
        if (i == 3) // the upload comes with its own work
            markPending(cmdList1Actions[i]);
    }
    cmdList1Actions[0]->setToolTip(QStringLiteral(" Add selected image(s)  to JavaScript "));
    cmdList1Actions[1]->setToolTip(QStringLiteral(" Remove selected image(s)  from JavaScript "));

    const char* thumbCaptions[3] = {"Close Thumbnails", "Show Thumbnails", "Show Thumbnails"};
    for (int i = 0; i < 3; ++i) {
        cmdImgThumbnails[i] = button(QStringLiteral("cmdImgThumbnails_%1").arg(i), QString::fromLatin1(thumbCaptions[i]));
        grid->addWidget(cmdImgThumbnails[i], 6, i);
        connect(cmdImgThumbnails[i], &QPushButton::clicked, this, [this, i] { cmdImgThumbnails_Click(i); });
    }

    auto* iconRow = new QHBoxLayout;
    Favicon = label(QString(), QStringLiteral("Favicon"));
    Favicon->setFixedSize(16, 16);
    Favicon->setScaledContents(true);
    Favicon->hide();
    lblIcon = label(QString(), QStringLiteral("lblIcon"));
    ImgGradient_main = label(QString(), QStringLiteral("ImgGradient_main"));
    ImgGradient_main->setFixedSize(48, 32);
    ImgGradient_main->setFrameStyle(QFrame::Box | QFrame::Plain);
    ImgGradient_main->setToolTip(QStringLiteral(" Slideshow layout "));
    lblImgDateTime = label(QString(), QStringLiteral("lblImgDateTime"));
    iconRow->addWidget(Favicon);
    iconRow->addWidget(lblIcon);
    iconRow->addStretch(1);
    iconRow->addWidget(lblImgDateTime);
    iconRow->addWidget(ImgGradient_main);
    grid->addLayout(iconRow, 7, 0, 1, 3);
    auto* label2 = label(QString(), QStringLiteral("Label2"));
    grid->addWidget(label2, 8, 0, 1, 3);
    return panel;
}

QFrame* MainWindow::buildBatchPanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panelBatch"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);

    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    const char* opts[3] = {"Modify from LEFT", "Modify from RIGHT", "Remove WORD"};
    for (int i = 0; i < 3; ++i) {
        optFront[i] = new QRadioButton(QString::fromLatin1(opts[i]));
        optFront[i]->setObjectName(QStringLiteral("optFront_%1").arg(i));
        frameLayout->addWidget(optFront[i]);
    }
    txtEditFileTitle = new QLineEdit;
    txtEditFileTitle->setObjectName(QStringLiteral("txtEditFileTitle"));
    txtEditFileTitle->setMaxLength(20);
    frameLayout->addWidget(txtEditFileTitle);
    grid->addWidget(frame, 0, 0, 4, 1);

    const char* actions[4] = {"Add", "Remove", "Undo", "Format"};
    for (int i = 0; i < 4; ++i) {
        cmdAction[i] = button(QStringLiteral("cmdAction_%1").arg(i), QString::fromLatin1(actions[i]));
        grid->addWidget(cmdAction[i], i, 1);
        markPending(cmdAction[i]);
    }
    cmdDateTime_DT = button(QStringLiteral("cmdDateTime_DT"), QStringLiteral("Date && Time"));
    grid->addWidget(cmdDateTime_DT, 4, 1);
    progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    progress->setMaximumHeight(10);
    grid->addWidget(progress, 4, 0);
    lblHelp = label(QString(), QStringLiteral("lblHelp"));
    grid->addWidget(lblHelp, 5, 0, 1, 2);
    cmdPlaySelected = button(QStringLiteral("cmdPlaySelected"), QStringLiteral("Play Selected Audio Files"));
    Slider1 = new QSlider(Qt::Horizontal);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    grid->addWidget(cmdPlaySelected, 6, 0);
    grid->addWidget(Slider1, 6, 1);
    for (QObject* item : {static_cast<QObject*>(frame), static_cast<QObject*>(cmdPlaySelected),
                          static_cast<QObject*>(Slider1)})
        markPending(item);

    connect(cmdDateTime_DT, &QPushButton::clicked, this, [this] {
        m_state.File1.setAllSelected(false);
        panelBatch->hide();
        panelDateTime->show();
    });
    return panel;
}

QFrame* MainWindow::buildDateTimePanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panelDateTime"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    txtNewDate = new QLineEdit;
    txtNewDate->setObjectName(QStringLiteral("txtNewDate"));
    txtNewTime = new QLineEdit;
    txtNewTime->setObjectName(QStringLiteral("txtNewTime"));
    grid->addWidget(label(QStringLiteral("New Date :")), 0, 0);
    grid->addWidget(txtNewDate, 0, 1);
    grid->addWidget(label(QStringLiteral("New Time :")), 1, 0);
    grid->addWidget(txtNewTime, 1, 1);
    cmdDateTimeAction = button(QStringLiteral("cmdDateTimeAction"), QStringLiteral("Action"));
    cmdDateTimeSelAll = button(QStringLiteral("cmdDateTimeSelAll"), QStringLiteral("Select All"));
    cmdDateTimeClear = button(QStringLiteral("cmdDateTimeClear"), QStringLiteral("Clear"));
    cmdModeBatch_DT = button(QStringLiteral("cmdModeBatch_DT"), QStringLiteral("File Titles"));
    grid->addWidget(cmdDateTimeAction, 2, 0);
    grid->addWidget(cmdDateTimeSelAll, 2, 1);
    grid->addWidget(cmdDateTimeClear, 3, 0);
    grid->addWidget(cmdModeBatch_DT, 3, 1);
    lblCurrentDateTime = label(QString(), QStringLiteral("lblCurrentDateTime"));
    grid->addWidget(lblCurrentDateTime, 4, 0, 1, 2);
    for (QObject* item : {static_cast<QObject*>(cmdDateTimeAction), static_cast<QObject*>(cmdDateTimeSelAll),
                          static_cast<QObject*>(cmdDateTimeClear)})
        markPending(item);
    connect(cmdModeBatch_DT, &QPushButton::clicked, this, [this] {
        panelDateTime->hide();
        panelBatch->show();
    });
    return panel;
}

void MainWindow::markPending(QObject* item) {
    m_pending.insert(item);
    const QString note = QStringLiteral(" Not available in this version ");
    if (auto* w = qobject_cast<QWidget*>(item)) {
        w->setEnabled(false);
        if (w->toolTip().isEmpty())
            w->setToolTip(note);
    } else if (auto* a = qobject_cast<QAction*>(item)) {
        a->setEnabled(false);
        a->setStatusTip(note);
    }
}

void MainWindow::setItemEnabled(QObject* item, bool enabled) {
    if (!item)
        return;
    if (m_pending.contains(item))
        enabled = false;
    if (auto* w = qobject_cast<QWidget*>(item))
        w->setEnabled(enabled);
    else if (auto* a = qobject_cast<QAction*>(item))
        a->setEnabled(enabled);
}

} // namespace quorrel
