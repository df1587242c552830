// Slideshow editing from the main window: the Java-list buttons, thumbnails,
// the insert flow, the legend box, the Legend menu and the list double clicks.
#include "quorrel/shell/ui/MainWindow.h"

#include "common/Dialogs.h"
#include "common/ui/SelectableListView.h"
#include "quorrel/editing/InsertImages.h"
#include "quorrel/editing/JavaListOps.h"
#include "quorrel/editing/Legends.h"
#include "quorrel/editing/ui/InsertOptionsWindow.h"
#include "quorrel/editing/ui/LegendBox.h"
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/editing/ui/LegendEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/LocalServer.h"
#include "quorrel/project/Preview.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

namespace quorrel {
namespace {
// The background of the legend box tells what it shows: grey for no legend, blue for the legend of
// a picture in the slideshow, red for a legend whose record is not marked Included. eventFilter()
// picks the tooltip by comparing with these same constants.
const QString kGrey = QStringLiteral("#F0F0F0");
const QString kBlue = QStringLiteral("#CFE2F9");
const QString kRed = QStringLiteral("#FF8B8B");
} // namespace

// Creates the server and the picture windows first, because callbacks and connections set up below
// use them. It needs the lists, buttons and the legend box to exist already.
void MainWindow::buildEditingConnections() {
    m_server = new LocalServer(this);
    m_pictures = new PictureWindows(m_state, this);
    m_pictures->runSlideshow = [this] { Slideshow_TestRun(m_state, *m_server, false, QStringLiteral("background_gradient.jpg")); };
    // The picture windows fetch the text through this callback each time they need it, so they get
    // what is in the box at that moment.
    m_pictures->mainLegendText = [this] { return txtJaSLegend->toPlainText(); };
    connect(m_pictures, &PictureWindows::mainLegendGreyRequested, this, [this] { setLegendBox(QString(), kGrey); });
    connect(&m_state, &QuorrelState::legendBoxClearRequested, this, [this] { setLegendBox(QString(), kGrey); });
    // One button both sorts and takes the sort back. When sorting is offered it reads "Sort List";
    // after a sort the state reports false and it reads "Undo Sort".
    connect(&m_state, &QuorrelState::sortStateChanged, this, [this](bool offered) {
        cmdList1Function[2]->setText(offered ? QStringLiteral("Sort List") : QStringLiteral("Undo Sort"));
        cmdList1Function[2]->setToolTip(offered ? QStringLiteral(" Sort image files alphabetically ")
                                                : QStringLiteral(" Undo last sorting process "));
    });
    connect(cmdFile1Actions[2], &QPushButton::clicked, this, [this] {
        if (!javaListLoadedOrSay())
            return;
        // The legend block is rebuilt from the present list before the comparison, so changes made
        // since the last build are included.
        m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
        m_state.services().letEventsRun();
        JavaScript_CompareLists(m_state);
    });
    // The tag goes in at the cursor as plain text and replaces a selection, if there is one.
    connect(cmdInsertBreak, &QPushButton::clicked, this, [this] { txtJaSLegend->insertPlainText(QStringLiteral("<BR>")); });
    // The double-click handler reads the row from the state's list and not from the view, so the
    // clicked row has to be copied there first. The file list below works the same way.
    connect(List1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        m_state.List1.setCurrentIndex(at.row());
        javaListDoubleClicked();
    });
    connect(File1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        m_state.File1.setCurrentIndex(at.row());
        fileListDoubleClicked();
    });
    // Keys and focus reach the text edit itself, while mouse events go to its viewport, so the
    // filter has to sit on both.
    txtJaSLegend->installEventFilter(this);
    txtJaSLegend->viewport()->installEventFilter(this);
    ImgGradient_main->setToolTip(QStringLiteral(" Click to open Layout Editor "));
    ImgGradient_main->setScaledContents(true);
    ImgGradient_main->installEventFilter(this);
    // The queued call returns to the code that sent the request before the editor opens.
    connect(&m_state, &QuorrelState::layoutEditorShowRequested, this, [this] {
        // a repaired slideshow shows its layout once it is loaded
        QMetaObject::invokeMethod(this, &MainWindow::showLayoutEditor, Qt::QueuedConnection);
    });
    setLegendBox(QString(), kGrey);
}

// An empty Java list is taken to mean that no JavaScript is loaded. Returns true without a message
// when the list has entries.
bool MainWindow::javaListLoadedOrSay() {
    if (!m_state.List1.isEmpty())
        return true;
    m_state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" JavaScript not loaded"),
                             QStringLiteral("JavaScript is not loaded!"));
    return false;
}

// The colour is kept in m_legendColour as well as in the style sheet, because eventFilter() needs
// it later to choose a tooltip. Setting the style sheet directly would leave the tooltip on the
// old colour.
void MainWindow::setLegendBox(const QString& text, const QString& colour) {
    m_legendColour = colour;
    txtJaSLegend->setPlainText(text);
    txtJaSLegend->setStyleSheet(QStringLiteral("QTextEdit { background-color: %1; }").arg(colour));
}

// Handles clicks on the gradient picture and input to the legend box. Returning true swallows the
// event; whatever is not swallowed goes on to QMainWindow, so normal typing and selecting still
// work.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ImgGradient_main && event->type() == QEvent::MouseButtonRelease) {
        // The layout editor needs a loaded slideshow; in any other project state, Erased and
        // Exported included, the user gets the message instead.
        if (m_state.projectState() == ProjectState::Loaded)
            showLayoutEditor();
        else
            m_state.services().dialogs().inform(common::MsgIcon::Information, QStringLiteral(" SLIDESHOW NOT LOADED"),
                                     QStringLiteral("Please complete loading a slideshow before opening the Layout Editor..."));
        return true;
    }
    if (watched == txtJaSLegend || watched == txtJaSLegend->viewport()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // When the helper has handled the key itself, the event stops here so the text edit
            // does not also insert the typed quote.
            if (typedQuoteBecomesApostrophe(txtJaSLegend, event))
                return true;
            break;
        // A press in the box already marks the slideshow as modified, before any text has changed.
        case QEvent::MouseButtonPress: m_state.SlideshowModified = true; break;
        case QEvent::FocusIn:
        case QEvent::MouseMove: {
            // The tooltip is set again on focus and on mouse moves, so it follows the box's
            // current colour. Grey explains how to show a legend and blue how to copy it; with red
            // the text is empty and no tooltip appears.
            const bool focus = event->type() == QEvent::FocusIn;
            const QString blue = QStringLiteral("Legend for displayed image. Use Legend / Replace Existing Image "
                                                "Legend(s)... to copy text to all selected images.");
            txtJaSLegend->setToolTip(
                m_legendColour == kGrey
                    ? QStringLiteral(" Double click a filename in the Java File List to display image and legend. ")
                : m_legendColour == kBlue ? (focus ? QStringLiteral("  ") + blue + QStringLiteral("  ")
                                                   : u' ' + blue + u' ')
                                          : QString());
            break;
        }
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showThumbnailsOf(bool javaList, bool horizontal, bool all) {
    m_pictures->showThumbnails(javaList ? ImageWindow::Source::JavaList : ImageWindow::Source::ImageList, horizontal,
                               all);
}

// Buttons 0 and 1 move the selected block up or down, 2 sorts or undoes the sort, 3 inverts the
// list, 4 and 6 show thumbnails of the whole list, horizontally or not, and 5 closes the picture
// windows.
void MainWindow::cmdList1Function_Click(int index) {
    switch (index) {
    case 0:
    case 1:
        JavaScript_MoveBlock(m_state, index == 0 ? QStringLiteral("UP") : QStringLiteral("DOWN"));
        // The legend block follows the order of the list, so it is built again after a move.
        m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
        break;
    case 2: {
        // The texts are kept so that a sort can be recognised by its effect: the thumbnails are
        // shown again only if the order differs.
        const QStringList before = m_state.List1.texts();
        JavaScript_SortList(m_state);
        if (m_state.List1.texts() != before) // a cancelled sort shows nothing new
            showThumbnailsOf(true, false, true);
        break;
    }
    case 3:
        JavaScript_InvertList(m_state);
        showThumbnailsOf(true, false, true);
        break;
    case 4: showThumbnailsOf(true, true, true); break;
    case 5: m_pictures->closeAll(); break;
    case 6: showThumbnailsOf(true, false, true); break;
    default: break;
    }
    m_state.SlideshowModified = true;
}

// Button 0 closes the picture windows, 1 shows thumbnails of the image list and 2 those of the
// Java list. Before showing one list, the selection in the other is cleared, so only one of them
// has files chosen. ThumbnailsShown records the outcome for addImagesToSlideshow().
void MainWindow::cmdImgThumbnails_Click(int index) {
    const bool horizontal = m_state.ThumbnailOrientation == 1;
    switch (index) {
    case 0:
        m_pictures->closeAll();
        m_state.ThumbnailsShown = false;
        break;
    case 1:
        m_state.List1.setAllSelected(false);
        showThumbnailsOf(false, horizontal, false);
        m_state.ThumbnailsShown = true;
        break;
    case 2:
        m_state.File1.setAllSelected(false);
        JavaScript_Write(m_state);
        showThumbnailsOf(true, horizontal, false);
        m_state.ThumbnailsShown = true;
        break;
    default: break;
    }
}

// Inserts the files selected in the image list into the slideshow. The path is: count the
// selection, choose options and insert point in a window, confirm, insert. Leaving at any step
// before the last means InsertImages() is not called.
void MainWindow::addImagesToSlideshow() {
    const int n = m_state.File1.selectedCount();
    if (m_state.List1.selectedCount() > 0 && m_state.ThumbnailsShown)
        showThumbnailsOf(false, m_state.ThumbnailOrientation == 1, false);
    if (n == 0) {
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" IMAGE FILES NOT SELECTED !"),
            QStringLiteral("Unable to insert New Image Files into the JavaScript !\r\n\r\n"
                           "None of the files in the Image File List are highlighted !\r\n\r\n"
                           "Make sure that at least one file in the Image File List is highlighted before you try to "
                           "add New Image Files to the JavaScript."));
        return;
    }
    // exec() blocks until the window is closed. The window lives on the stack of this method, so
    // its options and insert point can still be read for the question and the insertion.
    InsertOptionsWindow window(m_state, this);
    window.exec();
    // Cancelling the options also closes the picture windows; declining the question that follows
    // leaves them open.
    if (window.cancelled()) {
        m_pictures->closeAll();
        return;
    }
    const auto answer = m_state.services().dialogs().message(common::MsgIcon::Information, common::MsgButtons::OkCancel,
                                                  QStringLiteral(" INSERT IMAGES !"),
                                                  insertQuestion(n, window.options()));
    if (answer != common::MsgAnswer::Ok)
        return;
    InsertImages(m_state, window.options(), window.insertPoint());
}

// The order is system files, save, test run. If the save fails, or is refused, the method stops,
// so the browser is not shown a slideshow that differs from the one on disk.
void MainWindow::previewSlideshow() {
    SystemFiles_Update(m_state);
    // the layout editor's chosen gradient is copied by the test run itself
    if (!SlideShowProject_Save(m_state))
        return;
    Slideshow_TestRun(m_state, *m_server, false, m_state.values.BackgroundGradientJpg);
}

// Allows one visible layout editor at a time: an open one is raised instead. Editors are children
// of this window, which is why findChildren() finds them; a closed one that is not deleted yet is
// skipped because it is not visible.
void MainWindow::showLayoutEditor() {
    for (LayoutEditorWindow* open : findChildren<LayoutEditorWindow*>())
        if (open->isVisible()) {
            open->raise();
            return;
        }
    auto* editor = new LayoutEditorWindow(m_state, *m_server, *m_pictures, this);
    // The signal carries only a file name; templatePath() turns it into the full path, and the
    // small picture in the main window follows the editor's choice.
    connect(editor, &LayoutEditorWindow::previewChanged, this, [this](const QString& file) {
        ImgGradient_main->setPixmap(QPixmap(templatePath(m_state.services(), file)));
    });
    // Remembered so that closeOtherWindows() closes the editor with the program.
    m_windows.append(editor);
    editor->show();
}

LegendEditorWindow* MainWindow::legendEditor() const {
    // a closed editor waits for deletion until the event loop runs: it is not open
    for (LegendEditorWindow* e : findChildren<LegendEditorWindow*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// legendEditor() returns null when no editor is visible, and only then is a new one made.
void MainWindow::showLegendEditor() {
    if (auto* open = legendEditor()) {
        open->raise();
        return;
    }
    auto* editor = new LegendEditorWindow(m_state, *m_pictures, this);
    m_windows.append(editor);
    editor->show();
}

// Item 9 opens the legend editor. Other numbers are cast straight to LegendMenuItem, so the menu's
// numbering has to match that enum. The box's current text and whether the editor is open are
// passed along.
void MainWindow::legendMenuClicked(int item) {
    if (item == 9) {
        showLegendEditor();
        return;
    }
    LegendMenu_Apply(m_state, static_cast<LegendMenuItem>(item), txtJaSLegend->toPlainText(),
                     legendEditor() != nullptr);
}

// Shows the legend and picture of the current entry in the Java list. An index outside the list,
// such as -1 for no current entry, is ignored.
void MainWindow::javaListDoubleClicked() {
    if (m_state.NoImageFiles)
        return;
    const int i = m_state.List1.currentIndex();
    if (i < 0 || i >= m_state.List1.count())
        return;
    const QString name = m_state.List1.at(i);
    m_state.ThumbnailsShown = false;
    // Two lookups by name: the record's position, and the legend as the JavaScript has it. The
    // record is brought up to date only if the position is valid; with -1 the legend is still
    // shown but not stored.
    const int record = FileList_IndexOf(m_state, name);
    const QString legend = JavaScript_GetLegend(m_state, name);
    if (record >= 0 && size_t(record) < m_state.javaRecords.size())
        m_state.javaRecords[size_t(record)].Legend = legend;
    if (legend.isEmpty())
        setLegendBox(QStringLiteral("No legend. Use Thumbnail Java display to edit and save legend."), kGrey);
    else
        setLegendBox(legend, kBlue);
    // In a batch mode the legend box is still filled, but no viewer opens.
    if (m_state.ImageModeOn)
        m_pictures->openViewer(name, ImageWindow::Source::JavaList);
    m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.List1.count()));
}

// Does for the image list what javaListDoubleClicked() does for the Java list, but takes the
// legend from the stored record instead of reading it from the JavaScript, and does nothing at all
// outside image mode.
void MainWindow::fileListDoubleClicked() {
    const int i = m_state.File1.currentIndex();
    if (i < 0 || i >= m_state.File1.count() || !m_state.ImageModeOn)
        return;
    const QString name = m_state.File1.at(i);
    m_state.ThumbnailsShown = false;
    const int record = FileList_IndexOf(m_state, name);
    // The position is checked against both ends of javaRecords, since the list of records can be
    // shorter than the position found. Without a record the legend counts as empty and the box
    // turns grey.
    const bool hasRecord = record >= 0 && size_t(record) < m_state.javaRecords.size();
    const QString legend = hasRecord ? m_state.javaRecords[size_t(record)].Legend : QString();
    if (legend.isEmpty())
        setLegendBox(QStringLiteral("No legend. Use Thumbnail Java display to edit and save legend."), kGrey);
    else
        setLegendBox(legend, hasRecord && m_state.javaRecords[size_t(record)].Included ? kBlue : kRed);
    m_pictures->openViewer(name, ImageWindow::Source::ImageList);
    m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.File1.count()));
    // The lists are compared again only when the file has a record.
    if (hasRecord)
        JavaScript_CompareLists(m_state);
}

} // namespace quorrel
