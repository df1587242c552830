/*
 * Builds and runs the slideshow part of the main window: the list of pictures in the JavaScript,
 * the legend box, the button panels and two context menus. Clicks reach small index-driven
 * handlers, which pass the shared QuorrelState to free functions such as JavaScript_MoveBlock or
 * InsertImages; the state's signals then come back to repaint the widgets. Work that belongs
 * elsewhere, such as uploading or importing, leaves as a signal. The build steps run once in the
 * constructor, and connectLists needs the widgets and menus they create. Picture windows and
 * layout or legend editors are opened from here, and the last two are found again among the
 * window's children, so that a second request raises the open one.
 */
#include "quorrel/shell/ui/SlideshowEditingController.h"

#include "common/Dialogs.h"
#include "common/ui/SelectableListView.h"
#include "common/ui/Twips.h"
#include "quorrel/editing/InsertImages.h"
#include "quorrel/editing/JavaListOps.h"
#include "quorrel/editing/Legends.h"
#include "quorrel/editing/PictureFiles.h"
#include "quorrel/editing/ui/InsertOptionsWindow.h"
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/editing/ui/LegendBox.h"
#include "quorrel/editing/ui/LegendEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/LocalServer.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/Preview.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/project/Templates.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/CompanionPrograms.h"
#include "quorrel/shell/LayoutPreview.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/ui/LayoutPreviewTwin.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quorrel {
namespace {
// Goes into the legend box as ordinary text when a picture has no legend. The grey background set
// with it, not this wording, is what eventFilter uses to pick the tooltip.
const QString kNoLegend = QStringLiteral("No legend. Use Thumbnail Java display to edit and save legend.");
} // namespace

// The order matters: the server and the picture windows come first, then the widgets and menus,
// then connectLists. resetLegendBox comes last because it writes to legendBox, which exists only
// after buildLegendRow. The image list and the favicon box are made by the caller; this class only
// connects to the first and lays out the second.
SlideshowEditingController::SlideshowEditingController(QuorrelState& state, QWidget* window,
                                                       common::SelectableListView* imageFiles,
                                                       QWidget* faviconBox)
    : QObject(window), m_state(state), m_window(window), imageFileView(imageFiles) {
    m_server = new LocalServer(this);
    m_pictures = new PictureWindows(m_state, window);
    // A run started from the picture windows passes a fixed gradient name and neither updates the
    // system files nor saves here, unlike previewSlideshow, which does both first and passes the
    // gradient stored in the values.
    m_pictures->runSlideshow = [this] {
        showPreviewAddress(
            Slideshow_TestRun(m_state, *m_server, false, QStringLiteral("background_gradient.jpg")));
    };
    // Read at the moment of the call, so the picture windows get what is in the box now, including
    // text typed since the legend was loaded.
    m_pictures->mainLegendText = [this] { return legendBox->toPlainText(); };
    buildJavaColumn();
    buildLegendRow();
    buildImagePanel(faviconBox);
    buildBottomRow();
    buildPopups();
    connectLists();

    connect(m_pictures, &PictureWindows::mainLegendGreyRequested, this,
            &SlideshowEditingController::resetLegendBox);
    connect(&m_state, &QuorrelState::legendBoxClearRequested, this,
            &SlideshowEditingController::resetLegendBox);
    connect(&m_state, &QuorrelState::projectStateChanged, this,
            &SlideshowEditingController::paintProjectState);
    connect(&m_state, &QuorrelState::listColorRequested, this,
            [this](QRgb color) { javaFileView->setBackgroundColor(QColor(color)); });
    // One button serves both directions: offered = true names it "Sort List", false names it "Undo
    // Sort". Only the words change here; in either state the click goes to case 2 of
    // javaListFunction and so to JavaScript_SortList.
    connect(&m_state, &QuorrelState::sortStateChanged, this, [this](bool offered) {
        javaListButtons[2]->setText(offered ? QStringLiteral("Sort List") : QStringLiteral("Undo Sort"));
        javaListButtons[2]->setToolTip(offered ? QStringLiteral(" Sort image files alphabetically ")
                                               : QStringLiteral(" Undo last sorting process "));
    });
    // A subtitle position picked in the layout editor overrides the stored one in
    // showLayoutValues. It has to be dropped before that call, or the preview would keep the old
    // pick over the imported values.
    connect(&m_state, &QuorrelState::layoutEditorSyncRequested, this, [this] {
        // an import has read the page's gradient and colours
        m_subtitleTopChosen.reset();
        showLayoutValues();
    });
    // Posted to the event loop instead of called directly, so the editor is not built inside the
    // code that emits the signal.
    connect(&m_state, &QuorrelState::layoutEditorShowRequested, this, [this] {
        // a repaired slideshow shows its layout once it is loaded
        QMetaObject::invokeMethod(this, &SlideshowEditingController::showLayoutEditor, Qt::QueuedConnection);
    });
    resetLegendBox();
}

// Makes the column without a parent, so the code that lays it out in a window takes it over. The
// position of a button in the table is its number in javaListFunction: reordering the rows without
// changing that switch would give a caption the wrong action.
void SlideshowEditingController::buildJavaColumn() {
    m_javaColumn = new QWidget;
    auto* javaLayout = new QVBoxLayout(m_javaColumn);
    javaLayout->setContentsMargins(0, 0, 0, 0);
    javaLayout->setSpacing(3);
    javaListLabel = kit::label(QStringLiteral("Java File List :"), QStringLiteral("lblJavaList"));
    javaFileView = new common::SelectableListView;
    javaFileView->setObjectName(QStringLiteral("List1"));
    // The view works on the list held in the state. That is why the handlers below read selection,
    // current row and count from m_state.javaFiles and do not ask the view.
    javaFileView->setList(&m_state.javaFiles);
    javaFileView->setMinimumHeight(common::tw(1500)); // grows with the window
    javaFileView->setToolTip(QStringLiteral(" Double-click to show picture and the current legend. Use the "
                                            "Thumbnail Java option to edit legend."));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    javaFileView->setFont(verdana);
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
        // The captions hold arrows and other signs outside Latin-1 and must be decoded as UTF-8;
        // the tips are plain ASCII, for which Latin-1 is enough.
        javaListButtons[i] = kit::button(QStringLiteral("cmdList1Function_%1").arg(i),
                                         QString::fromUtf8(fn[i].caption), QString::fromLatin1(fn[i].tip));
        kit::paintButton(javaListButtons[i], colors::BlueLightG, fn[i].size);
        connect(javaListButtons[i], &QPushButton::clicked, this, [this, i] { javaListFunction(i); });
        functions->addWidget(javaListButtons[i]);
    }
    javaLayout->addWidget(javaListLabel);
    javaLayout->addWidget(javaFileView, 1);
    javaLayout->addLayout(functions);
}

void SlideshowEditingController::buildLegendRow() {
    m_legendRow = new QWidget;
    auto* legendRow = new QHBoxLayout(m_legendRow);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendBox = new QTextEdit;
    legendBox->setObjectName(QStringLiteral("txtJaSLegend"));
    legendBox->setToolTip(QStringLiteral(" Read and Edit figure legends "));
    // Legends are plain text with literal tags such as <BR> in them. Refusing rich text keeps
    // pasted formatting out of the box.
    legendBox->setAcceptRichText(false);
    QFont legendFont(QStringLiteral("Verdana"));
    legendFont.setPointSize(8);
    legendBox->setFont(legendFont);
    legendBox->setFixedHeight(56);
    insertBreakButton =
        kit::button(QStringLiteral("cmdInsertBreak"), QString(),
                    QStringLiteral(" Click to insert a break in legend at the cursor position "));
    insertBreakButton->setFixedSize(14, 14);
    kit::paintButton(insertBreakButton, colors::BreakGreen);
    legendRow->addWidget(legendBox);
    legendRow->addWidget(insertBreakButton, 0, Qt::AlignBottom);
    // Inserts the four characters of the tag, not a line break in the editor. Text that is
    // selected at that moment is replaced by it.
    connect(insertBreakButton, &QPushButton::clicked, this,
            [this] { legendBox->insertPlainText(QStringLiteral("<BR>")); });
    // Both objects need the filter: a text edit gets its keys and focus itself, while mouse events
    // arrive at its viewport. With only one of them watched, eventFilter would miss either the
    // typing or the clicks.
    legendBox->installEventFilter(this);
    legendBox->viewport()->installEventFilter(this);
}

// Lays the panel out on a grid of three columns: functions at the top, image list buttons in rows
// 2 and 3, Java list buttons in rows 5 to 7, and the favicon, date and layout preview in rows 8
// and 9. The button arrays are numbered by action, not by place: thumbnail button 0 stands in row
// 0, button 1 in row 3 and button 2 in row 7.
void SlideshowEditingController::buildImagePanel(QWidget* faviconBox) {
    m_imagePanel = new QFrame;
    m_imagePanel->setObjectName(QStringLiteral("panelImg"));
    m_imagePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(m_imagePanel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);

    // Each "Show Thumbnails" sits under the list it shows; "Close Thumbnails" closes
    // either grid, so it stands with the functions.
    const char* thumbCaptions[3] = {"&Close Thumbnails", "Show &Thumbnails", "Show Thumb&nails"};
    const char* thumbTips[3] = {" Unload all thumbnail images ",
                                " Display selected image file(s) as thumbnails ",
                                " Display selected image(s) in JavaScript as thumbnails "};
    for (int i = 0; i < 3; ++i) {
        thumbnailButtons[i] =
            kit::button(QStringLiteral("cmdImgThumbnails_%1").arg(i), QString::fromLatin1(thumbCaptions[i]),
                        QString::fromLatin1(thumbTips[i]));
        connect(thumbnailButtons[i], &QPushButton::clicked, this, [this, i] { thumbnailButton(i); });
    }

    grid->addWidget(kit::label(QStringLiteral("Functions :")), 0, 0, 1, 2);
    grid->addWidget(thumbnailButtons[0], 0, 2);
    grid->addWidget(kit::label(QStringLiteral("Image List :")), 1, 0, 1, 3);
    const char* fileCaptions[3] = {"&Add New Files", "D&elete Files", "N&ot Used Files"};
    const char* fileTips[3] = {" Import new image file(s) to project ",
                               " Delete highlighted image file(s) from project ",
                               " Highlight image file(s) not included in JavaScript "};
    for (int i = 0; i < 3; ++i) {
        imageFileButtons[i] =
            kit::button(QStringLiteral("cmdFile1Actions_%1").arg(i), QString::fromLatin1(fileCaptions[i]),
                        QString::fromLatin1(fileTips[i]));
        kit::paintButton(imageFileButtons[i], colors::YellowLightG);
        grid->addWidget(imageFileButtons[i], 2, i);
    }
    grid->addWidget(thumbnailButtons[1], 3, 0);
    // The flag tells the receiver where the request came from: true from these panel buttons,
    // false from the matching entries of the file list's context menu.
    connect(imageFileButtons[0], &QPushButton::clicked, this,
            [this] { Q_EMIT picturesImportRequested(true); });
    connect(imageFileButtons[1], &QPushButton::clicked, this,
            [this] { Q_EMIT picturesDeleteRequested(true); });
    // Comparing makes sense only with a slideshow loaded, so an empty Java list ends here with a
    // message. The legend block is rebuilt and waiting events are handled before the comparison,
    // the same preparation that javaListAction makes for its buttons.
    connect(imageFileButtons[2], &QPushButton::clicked, this, [this] {
        if (!javaListLoadedOrSay())
            return;
        m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
        m_state.services().letEventsRun();
        JavaScript_CompareLists(m_state);
    });
    grid->addWidget(kit::label(QStringLiteral("Java List :")), 4, 0, 1, 3);
    const char* javaCaptions[6] = {"Add I&mages",       "&Remove Images",     "Show Le&gends",
                                   "&Upload Slideshow", "Pre&view Slideshow", "Save Pro&ject Path"};
    for (int i = 0; i < 6; ++i) {
        javaActionButtons[i] =
            kit::button(QStringLiteral("cmdList1Actions_%1").arg(i), QString::fromLatin1(javaCaptions[i]));
        kit::paintButton(javaActionButtons[i], colors::BlueLightG);
        // Fills two rows of three from row 5 on. Index 4, "Preview Slideshow", lands in row 5 + 4
        // / 3 = 6 and column 4 % 3 = 1.
        grid->addWidget(javaActionButtons[i], 5 + i / 3, i % 3);
        connect(javaActionButtons[i], &QPushButton::clicked, this, [this, i] { javaListAction(i); });
    }
    javaActionButtons[3]->setToolTip(QStringLiteral(" Upload slideshow to web server "));
    javaActionButtons[0]->setToolTip(QStringLiteral(" Add selected image(s)  to JavaScript "));
    javaActionButtons[1]->setToolTip(QStringLiteral(" Remove selected image(s)  from JavaScript "));
    grid->addWidget(thumbnailButtons[2], 7, 0);

    // the favicon, the picture's date and Label2 beside the copy of the layout preview
    auto* iconRow = new QHBoxLayout;
    pictureDateLabel = kit::label(QString(), QStringLiteral("lblImgDateTime"));
    iconRow->addWidget(faviconBox);
    iconRow->addStretch(1);
    iconRow->addWidget(pictureDateLabel);
    grid->addLayout(iconRow, 8, 0, 1, 2);
    grid->addWidget(kit::label(QString(), QStringLiteral("Label2")), 9, 0, 1, 2);
    layoutPreview = new LayoutPreviewTwin;
    connect(layoutPreview, &LayoutPreviewTwin::partClicked, this,
            [this](LayoutEditorWindow::List list) { layoutPreviewClicked(list); });
    // Spans rows 8 and 9 in the third column, so it stands beside both the icon row and Label2,
    // which take the first two columns.
    grid->addWidget(layoutPreview, 8, 2, 2, 1, Qt::AlignRight | Qt::AlignBottom);
}

// Only the colour editor button does more than pass on a signal. The two file name buttons are
// switched by applyMode and setRenameButtonsEnabled, not by setSlideshowControlsEnabled, so
// loading or unloading a slideshow through the latter leaves them as they are.
void SlideshowEditingController::buildBottomRow() {
    m_bottomRow = new QWidget;
    auto* bottom = new QHBoxLayout(m_bottomRow);
    bottom->setContentsMargins(0, 0, 0, 0);
    fileNameButtons[0] = kit::button(
        QStringLiteral("cmdValidateTitles_0"), QStringLiteral("Correct Illegal File Names"),
        QStringLiteral(
            " Auto-correct file names containing illegal characters  (disabled if JavaScript is loaded) "));
    fileNameButtons[1] =
        kit::button(QStringLiteral("cmdValidateTitles_1"), QStringLiteral("Change File Name"),
                    QStringLiteral(" Edit file names (disabled if JavaScript is loaded) "));
    colourEditorButton = kit::button(QStringLiteral("cmdColor"), QStringLiteral("Open Color Editor"),
                                     QStringLiteral(" Open advanced editors for colors "));
    separatorButton =
        kit::button(QStringLiteral("cmdCreateSeparator"), QStringLiteral("Create Slideshow Separator"),
                    QStringLiteral(" Create separator text image  between slideshow images "));
    bottom->setSpacing(3);
    for (QPushButton* b : {fileNameButtons[0], fileNameButtons[1], colourEditorButton, separatorButton}) {
        // four captions share half the window: a compact font keeps them whole
        QFont small = b->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        b->setFont(small);
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 3px; }"));
        bottom->addWidget(b);
    }
    // The colour reference is asked to close before the companion program is requested; with
    // direct connections the first is done when the second starts.
    connect(colourEditorButton, &QPushButton::clicked, this, [this] {
        Q_EMIT colourReferenceCloseRequested();
        Q_EMIT companionRequested(kVarnelProgram, {QStringLiteral("/silent")});
    });
    connect(fileNameButtons[0], &QPushButton::clicked, this,
            &SlideshowEditingController::fileNamesCorrectRequested);
    connect(fileNameButtons[1], &QPushButton::clicked, this,
            &SlideshowEditingController::fileRenameRequested);
    connect(separatorButton, &QPushButton::clicked, this, &SlideshowEditingController::separatorRequested);
}

void SlideshowEditingController::setRenameButtonsEnabled(bool enabled) {
    for (QPushButton* b : fileNameButtons)
        b->setEnabled(enabled);
}

// Sorts the menu entries into lists as it creates them: those that need a slideshow and those that
// are kept on. setSlideshowControlsEnabled walks these lists, so an entry left out of them would
// never be switched there. The menus are opened by the right-click handlers in connectLists.
void SlideshowEditingController::buildPopups() {
    javaPopup = new QMenu(QStringLiteral("Java List Options"), m_window);
    javaPopup->setObjectName(QStringLiteral("m_popupjava"));
    javaPopupTitle =
        javaPopup->addAction(QStringLiteral("-----------   Java File List Functions   -----------"));
    javaPopup->addSeparator();
    javaPopupImport = javaPopup->addAction(QStringLiteral("&Import Data From Javascript..."));
    connect(javaPopupImport, &QAction::triggered, this, &SlideshowEditingController::importRequested);
    javaPopup->addSeparator();
    // Entries added through this helper are registered as needing a slideshow. The title and the
    // import entry are added without it, because import has to be available before a slideshow is
    // there.
    auto javaItem = [this](const char* caption, auto handler) {
        QAction* a = javaPopup->addAction(QString::fromLatin1(caption));
        connect(a, &QAction::triggered, this, handler);
        javaPopupNeedingSlideshow << a;
    };
    // Replaces the user's selection with the whole list before showing it; the former selection is
    // not put back afterwards.
    javaItem("Show &ThumbNails of All Files in JavaScript...", [this] {
        m_pictures->closeAll();
        m_state.javaFiles.setAllSelected(true);
        showThumbnailsOf(true, m_state.ThumbnailOrientation == 1, false);
    });
    javaItem("&Hide ThumbNails...", [this] { m_pictures->closeAll(); });
    javaPopup->addSeparator();
    javaItem("Show &All Legends...", [this] { showLegendEditor(); });
    javaPopup->addSeparator();
    javaItem("&Remove Selected File(s) From JavaScript...",
             [this] { JavaScript_RemoveFile(m_state, QString()); });
    javaPopup->addSeparator();
    javaPopup->addSeparator();
    javaItem("&Save Legend Block:  utf-8...", [this] { Q_EMIT legendBlockExportRequested(0); });
    javaPopup->addSeparator();
    javaItem("&Compare File List and Java File List...", [this] { JavaScript_CompareLists(m_state); });

    filePopup = new QMenu(QStringLiteral("File List Functions"), m_window);
    filePopup->setObjectName(QStringLiteral("m_popupfile1"));
    filePopupAlwaysOn << filePopup->addAction(
        QStringLiteral("-----------   Image File List Functions   -----------"));
    filePopup->addSeparator();
    // Unlike javaItem, this hands the action back and leaves it to the caller to file it under
    // filePopupAlwaysOn or filePopupNeedingSlideshow.
    auto fileItem = [this](const char* caption, auto handler) {
        QAction* a = filePopup->addAction(QString::fromLatin1(caption));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    filePopupNeedingSlideshow << fileItem("&Add Selected Files(s) To JavaScript...", [this] {
        if (!m_state.JavaScriptResetMode) {
            addImagesToSlideshow();
            return;
        }
        JavaScript_ResetProper(m_state);
        imageFileView->setBackgroundColor(QColor(colors::YellowLightG));
        Q_EMIT slideshowControlsWanted(true);
    });
    filePopup->addSeparator();
    // Two entries are added in one statement. Their order in the menu relies on the left operand
    // of << being evaluated before the right one, so "Show" is created before "Hide".
    filePopupAlwaysOn << fileItem("Show &ThumbNails of All Files in File List...", [this] {
        m_pictures->closeAll();
        m_state.imageFiles.setAllSelected(true);
        showThumbnailsOf(false, m_state.ThumbnailOrientation == 1, false);
    }) << fileItem("&Hide ThumbNails...", [this] { m_pictures->closeAll(); });
    filePopup->addSeparator();
    filePopupAlwaysOn << fileItem("Add &New Image File(s) To Project...",
                                  [this] { Q_EMIT picturesImportRequested(false); });
    filePopup->addSeparator();
    filePopupNeedingSlideshow << fileItem("&Delete Selected File(s) From Project...",
                                          [this] { Q_EMIT picturesDeleteRequested(false); });
    filePopup->addSeparator();
    filePopupNeedingSlideshow << fileItem("&Compare File List and Java File List...",
                                          [this] { JavaScript_CompareLists(m_state); });
}

// Connects mouse actions on both lists. Presses clear the dates or open a menu, releases report
// the selection, and double-clicks show picture and legend.
void SlideshowEditingController::connectLists() {
    connect(javaFileView, &common::SelectableListView::mousePressed, this,
            [this](Qt::MouseButton b, const QPoint& at) {
                if (m_state.NoImageFiles || !m_state.ImageModeOn)
                    return;
                // An empty list leaves the date labels alone, but a right-click still opens the
                // menu, so that import can be reached before a slideshow is loaded.
                if (!m_state.javaFiles.isEmpty()) {
                    pictureDateLabel->clear();
                    Q_EMIT dateLabelsCleared();
                }
                if (b == Qt::RightButton)
                    javaPopup->popup(at);
            });
    // Counted on release, because a press may be only the start of a drag that selects more rows.
    connect(javaFileView, &common::SelectableListView::mouseReleased, this, [this] {
        if (!m_state.NoImageFiles)
            m_state.InfoLine.setText(
                QStringLiteral(" %1 JavaScript files selected...").arg(m_state.javaFiles.selectedCount()));
    });
    connect(imageFileView, &common::SelectableListView::mousePressed, this,
            [this](Qt::MouseButton b, const QPoint& at) {
                if (b == Qt::RightButton && m_state.ImageModeOn && !m_state.JavaScriptResetMode)
                    filePopup->popup(at);
            });
    // The double-click handler takes no row and reads the state's current index, so the clicked
    // row has to be stored there first. The image list below works the same way.
    connect(javaFileView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        m_state.javaFiles.setCurrentIndex(at.row());
        javaListDoubleClicked();
    });
    connect(imageFileView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        m_state.imageFiles.setCurrentIndex(at.row());
        fileListDoubleClicked();
    });
}

// Appends to the caller's vector and leaves what is in it untouched. The pointers stay owned by
// the widgets' parents. Nothing is shown or hidden here; each part is only paired with the group
// it belongs to.
void SlideshowEditingController::addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const {
    parts.insert(parts.end(), {{ModeGroup::ImagePanel, m_imagePanel},
                               {ModeGroup::JavaColumn, m_javaColumn},
                               {ModeGroup::LegendBox, m_legendRow},
                               {ModeGroup::ImageDateLabel, pictureDateLabel},
                               {ModeGroup::BottomRow, m_bottomRow}});
}

// Acts only on entering image mode; other modes leave everything here as it is. The changed
// caption stays until onSiteFolderOpened or onImportLoaded puts "Java File List :" back, and the
// file name buttons stay off until setRenameButtonsEnabled turns them on.
void SlideshowEditingController::applyMode(Mode mode) {
    if (mode != Mode::Image)
        return;
    // files renamed in batch mode: the slideshow's records follow the list read again
    JavaRecords_Realign(m_state);
    javaListLabel->setText(QStringLiteral("Java Source File List :"));
    for (QPushButton* b : fileNameButtons)
        b->setEnabled(false);
}

// With enabled = false, the actions that work on a loaded slideshow go off, while the menu titles,
// import, the always-on file entries, the project path button, the separator button and the layout
// preview are still asked for as on. Import is requested on whatever the argument, so a caller
// that wants it off has to use setImportEnabled after this call.
void SlideshowEditingController::setSlideshowControlsEnabled(bool enabled) {
    m_pending.setEnabled(javaPopupTitle, true);
    m_pending.setEnabled(javaPopupImport, true);
    for (QAction* a : javaPopupNeedingSlideshow)
        m_pending.setEnabled(a, enabled);
    for (QAction* a : filePopupAlwaysOn)
        m_pending.setEnabled(a, true);
    for (QAction* a : filePopupNeedingSlideshow)
        m_pending.setEnabled(a, enabled);
    for (QPushButton* b : thumbnailButtons)
        m_pending.setEnabled(b, enabled);
    for (QPushButton* b : imageFileButtons)
        m_pending.setEnabled(b, enabled);
    for (QPushButton* b : javaListButtons)
        m_pending.setEnabled(b, enabled);
    // Stops before index 5, "Save Project Path", which works without a slideshow. javaListAction
    // exempts the same index from its check, so the two must change together.
    for (int i = 0; i < 5; ++i)
        m_pending.setEnabled(javaActionButtons[i], enabled);
    m_pending.setEnabled(javaActionButtons[5], true);
    m_pending.setEnabled(separatorButton, true);
    m_pending.setEnabled(layoutPreview, true);
}

void SlideshowEditingController::setImportEnabled(bool enabled) {
    m_pending.setEnabled(javaPopupImport, enabled);
}

// A layout editor still open belongs to the folder being left and is closed. findChildren returns
// its own list, so closing an editor during the loop does not disturb the iteration.
void SlideshowEditingController::onFolderOpened() {
    for (LayoutEditorWindow* editor : m_window->findChildren<LayoutEditorWindow*>())
        editor->close();
    fileNameButtons[1]->setToolTip(
        QStringLiteral(" Renaming files is NOT possible AFTER the JavaScript is loaded "));
}

void SlideshowEditingController::onSiteFolderOpened() {
    javaListLabel->setText(QStringLiteral("Java File List :"));
}

// Styles the box directly because setLegendBox would replace the text as well. m_legendColour is
// therefore unchanged and still describes the last text that was set.
void SlideshowEditingController::onImportStarting() {
    javaFileView->setBackgroundColor(QColor(colors::YellowLightG));
    // only the colour: the legend's text stays until the new slideshow is read
    legendBox->setStyleSheet(
        QStringLiteral("QTextEdit { background-color: %1; }").arg(common::palette::css(colors::GreyLightG)));
}

void SlideshowEditingController::onImportLoaded() {
    javaListLabel->setText(QStringLiteral("Java File List :"));
    fileNameButtons[1]->setToolTip(
        QStringLiteral(" Renaming files is not possible AFTER the JavaScript is loaded "));
}

// The colour follows from the project state alone and replaces one set earlier by
// listColorRequested or onImportStarting.
void SlideshowEditingController::paintProjectState() {
    javaFileView->setBackgroundColor(QColor(projectStateColor(m_state.projectState())));
}

// Grey stands for "no legend shown": besides the look, it makes eventFilter offer the hint about
// double-clicking a file name.
void SlideshowEditingController::resetLegendBox() {
    setLegendBox(QString(), colors::GreyLightG);
}

void SlideshowEditingController::closePictures() {
    m_pictures->closeAll();
}

// Guard for actions that need a loaded slideshow. When it returns false the user has already been
// told, so callers just return without a message of their own.
bool SlideshowEditingController::javaListLoadedOrSay() {
    if (!m_state.javaFiles.isEmpty())
        return true;
    kit::sayJavaScriptNotLoaded(m_state);
    return false;
}

// Text, background and m_legendColour are set together here, since the tooltip is chosen from the
// remembered colour. The new text replaces typing in the box and clears its undo history.
void SlideshowEditingController::setLegendBox(const QString& text, QRgb colour) {
    m_legendColour = colour;
    legendBox->setPlainText(text);
    legendBox->setStyleSheet(
        QStringLiteral("QTextEdit { background-color: %1; }").arg(common::palette::css(colour)));
}

// Returns true only when a typed quote has been turned into an apostrophe, which stops the key
// from being entered a second time. Other events are noted and passed on, so the box still behaves
// as a normal editor.
bool SlideshowEditingController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == legendBox || watched == legendBox->viewport()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (typedQuoteBecomesApostrophe(legendBox, event))
                return true;
            break;
        // A click into the box is enough to count as a change, before a letter is typed.
        case QEvent::MouseButtonPress:
            m_state.SlideshowModified = true;
            break;
        case QEvent::FocusIn:
        case QEvent::MouseMove: {
            const bool focus = event->type() == QEvent::FocusIn;
            const QString blue =
                QStringLiteral("Legend for displayed image. Use Legend / Replace Existing Image "
                               "Legend(s)... to copy text to all selected images.");
            // Grey gives the double-click hint and blue the hint about copying the legend. Another
            // colour, such as the red that fileListDoubleClicked uses for a picture not included
            // in the slideshow, gives an empty tooltip.
            legendBox->setToolTip(
                m_legendColour == colors::GreyLightG
                    ? QStringLiteral(
                          " Double click a filename in the Java File List to display image and legend. ")
                : m_legendColour == colors::BlueLightG
                    ? (focus ? QStringLiteral("  ") + blue + QStringLiteral("  ") : u' ' + blue + u' ')
                    : QString());
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Callers choose the direction in two ways: the thumbnail buttons and the menus follow
// ThumbnailOrientation, where 1 means horizontal, while the Java list's own buttons fix it, 4 for
// horizontal and 6 for vertical.
void SlideshowEditingController::showThumbnailsOf(bool javaList, bool horizontal, bool all) {
    m_pictures->showThumbnails(javaList ? ImageWindow::Source::JavaList : ImageWindow::Source::ImageList,
                               horizontal, all);
}

// The index is the button's place in the table of buildJavaColumn; a number outside 0 to 6 runs
// none of the cases.
void SlideshowEditingController::javaListFunction(int index) {
    switch (index) {
    case 0:
    case 1:
        JavaScript_MoveBlock(m_state, index == 0 ? QStringLiteral("UP") : QStringLiteral("DOWN"));
        // Rebuilt after the move, so that the block is made from the list in its new order.
        m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
        break;
    case 2: {
        // The names are copied before sorting to tell whether anything moved. A list that was
        // already in order also compares equal and opens no thumbnails.
        const QStringList before = m_state.javaFiles.texts();
        JavaScript_SortList(m_state);
        if (m_state.javaFiles.texts() != before) // a cancelled sort shows nothing new
            showThumbnailsOf(true, false, true);
        break;
    }
    case 3:
        JavaScript_InvertList(m_state);
        showThumbnailsOf(true, false, true);
        break;
    case 4:
        showThumbnailsOf(true, true, true);
        break;
    case 5:
        m_pictures->closeAll();
        break;
    case 6:
        showThumbnailsOf(true, false, true);
        break;
    default:
        break;
    }
    m_state.SlideshowModified = true;
}

// Showing one list's thumbnails clears the selection in the other, so the two lists are not
// highlighted together. ThumbnailsShown records that a grid was opened here; addImagesToSlideshow
// reads it, and a double-click in either list resets it.
void SlideshowEditingController::thumbnailButton(int index) {
    const bool horizontal = m_state.ThumbnailOrientation == 1;
    switch (index) {
    case 0:
        m_pictures->closeAll();
        m_state.ThumbnailsShown = false;
        break;
    case 1:
        m_state.javaFiles.setAllSelected(false);
        showThumbnailsOf(false, horizontal, false);
        m_state.ThumbnailsShown = true;
        break;
    case 2:
        m_state.imageFiles.setAllSelected(false);
        // The JavaScript is written before the thumbnails of its pictures are shown.
        JavaScript_Write(m_state);
        showThumbnailsOf(true, horizontal, false);
        m_state.ThumbnailsShown = true;
        break;
    default:
        break;
    }
}

// Index 5 saves the paths and needs no slideshow. The others stop with a message when the Java
// list is empty; otherwise the legend block is rebuilt first, so that adding, removing, uploading
// and previewing start from a fresh one.
void SlideshowEditingController::javaListAction(int index) {
    if (index != 5 && !javaListLoadedOrSay())
        return;
    if (index != 5) {
        m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
        m_state.services().letEventsRun();
    }
    switch (index) {
    case 0:
        addImagesToSlideshow();
        break;
    case 1:
        JavaScript_RemoveFile(m_state, QString());
        break;
    case 2:
        showLegendEditor();
        break;
    case 3:
        Q_EMIT uploadRequested();
        break;
    case 4:
        previewSlideshow();
        break;
    case 5:
        Settings_SavePaths(m_state);
        break;
    default:
        break;
    }
}

// Runs through selection check, options window and confirmation, and inserts only if none of them
// stops it. The number of selected pictures is taken at the start, and that same number is used in
// the question to the user.
void SlideshowEditingController::addImagesToSlideshow() {
    const int n = m_state.imageFiles.selectedCount();
    if (m_state.javaFiles.selectedCount() > 0 && m_state.ThumbnailsShown)
        showThumbnailsOf(false, m_state.ThumbnailOrientation == 1, false);
    if (n == 0) {
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" IMAGE FILES NOT SELECTED !"),
            QStringLiteral(
                "Unable to insert New Image Files into the JavaScript !\r\n\r\n"
                "None of the files in the Image File List are highlighted !\r\n\r\n"
                "Make sure that at least one file in the Image File List is highlighted before you try to "
                "add New Image Files to the JavaScript."));
        return;
    }
    // Lives on the stack until the end of the method, so its options and insert point can still be
    // read after exec has closed it. Cancelling here also closes the picture windows, whereas
    // declining the question below leaves them open.
    InsertOptionsWindow window(m_state, m_window);
    window.exec();
    if (window.cancelled()) {
        m_pictures->closeAll();
        return;
    }
    const auto answer = m_state.services().dialogs().message(
        common::MsgIcon::Information, common::MsgButtons::OkCancel, QStringLiteral(" INSERT IMAGES !"),
        insertQuestion(n, window.options()));
    if (answer != common::MsgAnswer::Ok)
        return;
    InsertImages(m_state, window.options(), window.insertPoint());
}

// Entry for callers that have not checked the list. javaListAction has done so already and calls
// previewSlideshow directly, which makes no check itself.
void SlideshowEditingController::previewIfLoaded() {
    if (javaListLoadedOrSay())
        previewSlideshow();
}

// The system files are updated and the project is saved before the test run. When the save fails
// the preview is not started, so the browser does not show a slideshow that lacks the latest
// changes.
void SlideshowEditingController::previewSlideshow() {
    SystemFiles_Update(m_state);
    // the layout editor's chosen gradient is copied by the test run itself
    if (!SlideShowProject_Save(m_state))
        return;
    showPreviewAddress(Slideshow_TestRun(m_state, *m_server, false, m_state.values.BackgroundGradientJpg));
}

// Adds to the line and keeps the text already there: "Saved" would become "Saved - " followed by
// the address. An empty address changes nothing.
void SlideshowEditingController::showPreviewAddress(const QString& address) {
    // the address the browser was given, so that it can be opened again by hand
    if (!address.isEmpty())
        m_state.InfoLine.setText(m_state.InfoLine.text() + QStringLiteral(" - ") + address);
}

// Keeps to one open editor: a visible one is raised and the rest is skipped. Hidden ones are
// passed over, since a closed editor can remain a child of the window for a while.
void SlideshowEditingController::showLayoutEditor() {
    for (LayoutEditorWindow* open : m_window->findChildren<LayoutEditorWindow*>())
        if (open->isVisible()) {
            open->raise();
            return;
        }
    // the editor shows the time and the stored values as it opens; the main window's copy follows it
    m_displayTimeKnown = true;
    m_subtitleTopChosen.reset();
    auto* editor = new LayoutEditorWindow(m_state, *m_server, *m_pictures, m_window);
    connect(editor, &LayoutEditorWindow::previewChanged, this, &SlideshowEditingController::showLayoutValues);
    // a height chosen there places the subtitle by the choice table (after the editor's own handler)
    connect(editor->list(LayoutEditorWindow::Height), &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= layout::imageHeights().size())
            return;
        m_subtitleTopChosen = layout::imageHeights().at(index).preview.toInt();
        layoutPreview->setSubtitleTop(*m_subtitleTopChosen);
    });
    connect(editor, &LayoutEditorWindow::preferencesRequested, this,
            &SlideshowEditingController::preferencesRequested);
    showLayoutValues();
    Q_EMIT windowOpened(editor);
    editor->show();
}

// For use after the stored settings are read: they replace a height picked earlier, so that pick
// is forgotten before the preview is redrawn.
void SlideshowEditingController::layoutSettingsLoaded() {
    // a display time counts as known once one was stored
    m_displayTimeKnown = !setting(Setting::DisplayTimePerSlideIndex, QString()).isEmpty();
    m_subtitleTopChosen.reset();
    showLayoutValues();
}

// Single place where the stored values reach the small preview. The picked subtitle position is
// applied after showLook, which would otherwise leave the subtitle where the stored values put it.
void SlideshowEditingController::showLayoutValues() {
    const LayoutPreviewLook look = layoutPreviewLook(m_state.values, m_displayTimeKnown);
    layoutPreview->showLook(look, templatePath(m_state.services(), look.picture));
    if (m_subtitleTopChosen)
        layoutPreview->setSubtitleTop(*m_subtitleTopChosen);
}

// Opens the layout editor at the setting whose part was clicked; list is a
// LayoutEditorWindow::List value passed as a number. Any project state other than Loaded ends in a
// message.
void SlideshowEditingController::layoutPreviewClicked(int list) {
    if (m_state.projectState() != ProjectState::Loaded) {
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" SLIDESHOW NOT LOADED"),
            QStringLiteral("Please complete loading a slideshow before opening the Layout Editor..."));
        return;
    }
    showLayoutEditor();
    // showLayoutEditor returns nothing and may have raised an old editor or made a new one. Either
    // way one is visible by now, so it is looked up to receive the focus.
    for (LayoutEditorWindow* open : m_window->findChildren<LayoutEditorWindow*>())
        if (open->isVisible())
            open->focusList(LayoutEditorWindow::List(list));
}

// A null result means that no editor is open. showLegendEditor then makes one, and
// legendMenuClicked passes the same fact on to LegendMenu_Apply.
LegendEditorWindow* SlideshowEditingController::legendEditor() const {
    // a closed editor waits for deletion until the event loop runs: it is not open
    for (LegendEditorWindow* e : m_window->findChildren<LegendEditorWindow*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

void SlideshowEditingController::showLegendEditor() {
    if (auto* open = legendEditor()) {
        open->raise();
        return;
    }
    auto* editor = new LegendEditorWindow(m_state, *m_pictures, m_window);
    Q_EMIT windowOpened(editor);
    editor->show();
}

// Item 9 opens the editor; other numbers are cast to LegendMenuItem without a check, so the menu's
// numbering has to match that enum. The legend is taken from the box as it stands, typed changes
// included.
void SlideshowEditingController::legendMenuClicked(int item) {
    if (item == 9) {
        showLegendEditor();
        return;
    }
    LegendMenu_Apply(m_state, static_cast<LegendMenuItem>(item), legendBox->toPlainText(),
                     legendEditor() != nullptr);
}

// Shows the legend and, in image mode, the picture of the current Java list entry. The legend is
// fetched from the JavaScript by name and copied into the picture's record, where
// fileListDoubleClicked later reads it.
void SlideshowEditingController::javaListDoubleClicked() {
    if (m_state.NoImageFiles)
        return;
    const int i = m_state.javaFiles.currentIndex();
    if (i < 0 || i >= m_state.javaFiles.count())
        return;
    const QString name = m_state.javaFiles.at(i);
    m_state.ThumbnailsShown = false;
    const int record = FileList_IndexOf(m_state, name);
    const QString legend = JavaScript_GetLegend(m_state, name);
    // The position in the file list serves as the index into javaRecords, so the two must run in
    // step. A name that is not found, or a position beyond the records, skips the copy, but the
    // legend is still shown.
    if (record >= 0 && size_t(record) < m_state.javaRecords.size())
        m_state.javaRecords[size_t(record)].Legend = legend;
    if (legend.isEmpty())
        setLegendBox(kNoLegend, colors::GreyLightG);
    else
        setLegendBox(legend, colors::BlueLightG);
    if (m_state.ImageModeOn)
        m_pictures->openViewer(name, ImageWindow::Source::JavaList);
    m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.javaFiles.count()));
}

// Takes the legend from the picture's record and does not ask the JavaScript. Outside image mode
// nothing happens at all, whereas the Java list's handler still shows the legend there.
void SlideshowEditingController::fileListDoubleClicked() {
    const int i = m_state.imageFiles.currentIndex();
    if (i < 0 || i >= m_state.imageFiles.count() || !m_state.ImageModeOn)
        return;
    const QString name = m_state.imageFiles.at(i);
    m_state.ThumbnailsShown = false;
    const int record = FileList_IndexOf(m_state, name);
    const bool hasRecord = record >= 0 && size_t(record) < m_state.javaRecords.size();
    const QString legend = hasRecord ? m_state.javaRecords[size_t(record)].Legend : QString();
    // Three outcomes: no legend gives the notice on grey, a legend of a picture included in the
    // slideshow is blue, and a legend of one not included is red. A picture without a record has
    // an empty legend here and so ends up grey.
    if (legend.isEmpty())
        setLegendBox(kNoLegend, colors::GreyLightG);
    else
        setLegendBox(legend, hasRecord && m_state.javaRecords[size_t(record)].Included ? colors::BlueLightG
                                                                                       : colors::RedLightG);
    m_pictures->openViewer(name, ImageWindow::Source::ImageList);
    m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.imageFiles.count()));
    if (hasRecord)
        JavaScript_CompareLists(m_state);
}

} // namespace quorrel
