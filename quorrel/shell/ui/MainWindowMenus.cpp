// Menu bar, pop-up menus, and which of their entries need a loaded slideshow.
#include "quorrel/shell/ui/MainWindow.h"

#include "common/Dialogs.h"
#include "common/ui/SelectableListView.h"
#include "quorrel/editing/JavaListOps.h"
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/shell/CompanionPrograms.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/ui/AboutWindow.h"
#include "quorrel/shell/ui/HelpWindow.h"
#include "quorrel/shell/ui/PreferencesWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>

namespace quorrel {

// Creates the entry, hands it to markPending and returns it, so the caller can still chain a
// shortcut or append it to one of the enable lists. It connects no triggered handler of its own.
QAction* MainWindow::addPending(QMenu* menu, const QString& caption) {
    QAction* a = menu->addAction(caption);
    markPending(a);
    return a;
}

// Builds the bar from left to right. Menus and actions that SetMenusAndControlsOnMainForm or
// cmdImageMode_Click switch later are kept in members; the others are local pointers owned by
// their menu or the bar. Both of those methods use the members without a null check, so this must
// run before either of them.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    mnuFile = bar->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The Save menu offers the same slot, but that menu is disabled without a slideshow while File
    // is not. saveProjectFromMenu can therefore be reached from here with nothing loaded.
    connect(mnuFile->addAction(QStringLiteral("Save Slideshow Project...")), &QAction::triggered, this,
            &MainWindow::saveProjectFromMenu);
    QMenu* saveList = mnuFile->addMenu(QStringLiteral("Save File List"));
    addPending(saveList, QStringLiteral("File Name + Size + Date..."));
    addPending(saveList, QStringLiteral("File Name Only..."));
    addPending(mnuFile, QStringLiteral("Print File List..."));
    QMenu* printDirs = mnuFile->addMenu(QStringLiteral("Print Directory List..."));
    addPending(printDirs, QStringLiteral("Main Folders..."));
    addPending(printDirs, QStringLiteral("Include Sub-Folders..."));
    mnuFile->addSeparator();
    QAction* encoder = mnuFile->addAction(QStringLiteral("Open 'Text to JPG' Encoder..."));
    connect(encoder, &QAction::triggered, this, [this] { startCompanionOrSay(kGlyphonProgram, {}); });
    mnuFile->addSeparator();
    QAction* exitAction = mnuFile->addAction(QStringLiteral("Exit..."));
    // Goes through QWidget::close, so leaving by the menu raises the same close event as the
    // button on the window frame.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    mnuSave = bar->addMenu(QStringLiteral("Save"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    connect(mnuSave->addAction(QStringLiteral("Save Slideshow Project...")), &QAction::triggered, this,
            &MainWindow::saveProjectFromMenu);
    mnuSave->addSeparator();
    for (const char* c : {"Save Legend Block - UTF-8  (No Sorting)...", "Save Legend Block: File Name - Ascending...",
                          "Save Legend Block: File Name - Descending...", "Save Legend Block: File Date - Ascending...",
                          "Save Legend Block: File Date - Descending..."})
        addPending(mnuSave, QString::fromLatin1(c));

    mnuLegend = bar->addMenu(QStringLiteral("Legend"));
    mnuLegend->setObjectName(QStringLiteral("mnuLegend"));
    // The item numbers are what legendMenuClicked receives, and they count separators as well as
    // entries: 2, 4, 6 and 8 are missing because a separator stands at each of those positions. A
    // new entry needs a number that handler knows, not just the next free one.
    const struct {
        int item;
        const char* caption;
    } legendEntries[] = {{0, "Insert Text String In Front of Selected Image Legend(s)..."},
                         {1, "Insert Text String Behind Selected Image Legend(s)..."},
                         {3, "Replace Existing Image Legend(s) with Text String..."},
                         {5, "Remove Text String From Selected Image Legend(s)..."},
                         {7, "Remove Entire Legend From Selected Image(s)..."},
                         {9, "Show All Legends..."}};
    for (const auto& e : legendEntries) {
        // Puts a separator before items 3, 5, 7 and 9, while 0 and 1 stay together as one group.
        if (e.item == 3 || e.item >= 5)
            mnuLegend->addSeparator();
        QAction* a = mnuLegend->addAction(QString::fromLatin1(e.caption));
        // The number is copied out and captured by value, because legendEntries is gone once this
        // method returns and the click comes later.
        const int item = e.item;
        connect(a, &QAction::triggered, this, [this, item] { legendMenuClicked(item); });
        legendItems << a;
    }

    mnuSlideshow = bar->addMenu(QStringLiteral("Slideshow"));
    mnuSlideshow->setObjectName(QStringLiteral("mnuSlideshow"));
    // Kept in a member because it does not follow the slideshow flag: it stays enabled with
    // nothing loaded, yet onFolderChanged turns it off for a site folder without image files.
    actImportJs = mnuSlideshow->addAction(QStringLiteral("Import Data From Javascript..."));
    actImportJs->setObjectName(QStringLiteral("actImportJs"));
    connect(actImportJs, &QAction::triggered, this, &MainWindow::importDataFromJavascript);
    actCreateSlideshow = addPending(mnuSlideshow, QStringLiteral("Create New Slideshow..."));
    mnuSlideshow->addSeparator();
    actLayoutEditor = mnuSlideshow->addAction(QStringLiteral("Open Sllideshow Layout Editor..."));
    connect(actLayoutEditor, &QAction::triggered, this, &MainWindow::showLayoutEditor);
    // Qt ignores the shortcut of a disabled action, so Ctrl+E does nothing until
    // SetMenusAndControlsOnMainForm(true) has enabled this entry.
    actLayoutEditor->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    actPreview = mnuSlideshow->addAction(QStringLiteral("Preiew Slideshow..."));
    // The check runs at click time, in addition to the enabled state, and the preview starts only
    // if it returns true.
    connect(actPreview, &QAction::triggered, this, [this] {
        if (javaListLoadedOrSay())
            previewSlideshow();
    });
    actUpload = addPending(mnuSlideshow, QStringLiteral("Upload Slideshow to Webserver..."));

    mnuDebug = bar->addMenu(QStringLiteral("Debug"));
    mnuDebug->setObjectName(QStringLiteral("mnuDebug"));
    // The same number picks the caption and is passed on to debugItemClicked, so the order of the
    // captions must match cases 0, 1 and 2 there.
    for (int entry : {0, 1, 2}) {
        static const char* captions[] = {"View - [ _jas.js ] - JavaScript File (slideshow)...",
                                         "View - [ jas_n-col.css ] - File (n = number of columns)...",
                                         "View - [ _jas.php ] - File (slideshow)..."};
        connect(mnuDebug->addAction(QString::fromLatin1(captions[entry])), &QAction::triggered, this,
                [this, entry] { debugItemClicked(entry); });
    }
    mnuDebug->addSeparator();
    addPending(mnuDebug, QStringLiteral("View - [ ftp_data.enc ] - FTP Settings File (decrypted)..."));
    addPending(mnuDebug, QStringLiteral("View - [ ftp_data.txt ] - FTP Settings File (plain text) ..."));
    addPending(mnuDebug, QStringLiteral("Encrypt and Save FTP Settings File [ ftp_data.enc ]..."));
    mnuDebug->addSeparator();
    // The number is the position in this menu with separators counted: 0 to 2 are the views above,
    // 3 a separator, 4 to 6 the FTP entries, 7 a separator, and so 8 is the manual.
    // debugItemClicked tests these fixed numbers, so inserting an entry does not renumber them by
    // itself.
    connect(mnuDebug->addAction(QStringLiteral("View - [ manual_quorrel.htm  ] - Help File...")), &QAction::triggered,
            this, [this] { debugItemClicked(8); });
    mnuDebug->addSeparator();
    addPending(mnuDebug, QStringLiteral("Open - Colors Used in Program and Web Layout..."))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    QAction* varnel = mnuDebug->addAction(QStringLiteral("Open - Varnel - an Advanced Color Editor..."));
    varnel->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    // Catches only this; the program name and its single argument are built at the click, and a
    // failed start is reported by startCompanionOrSay.
    connect(varnel, &QAction::triggered, this,
            [this] { startCompanionOrSay(kVarnelProgram, {QStringLiteral("/silent")}); });
    // The address is worked out at each click rather than when the menu is built, so it reflects
    // the services as they are then.
    connect(mnuDebug->addAction(QStringLiteral("Open - Background Color Gradients...")), &QAction::triggered, this,
            [this] { m_state.services().openAddress(gradientsPageAddress(m_state.services())); });
    mnuDebug->addSeparator();
    // Position 14 by the same count. Unlike the view entries, this one is stopped in
    // debugItemClicked when no slideshow is loaded.
    connect(mnuDebug->addAction(QStringLiteral("Import - All seven  jas_N-col.css files...")), &QAction::triggered,
            this, [this] { debugItemClicked(14); });

    // This is a plain action on the bar and not a menu, so one click opens the window. For the
    // same reason other methods enable or hide it directly, while the real menus go through
    // menuAction().
    mnuPreferences = bar->addAction(QStringLiteral("Preferences"));
    mnuPreferences->setObjectName(QStringLiteral("mnuPreferences"));
    connect(mnuPreferences, &QAction::triggered, this, &MainWindow::showPreferences);

    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    QAction* manual = mnuHelp->addAction(QStringLiteral("User Manual..."));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(manual, &QAction::triggered, this, &MainWindow::showHelp);
    QAction* about = mnuHelp->addAction(QStringLiteral("About..."));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

// Creates both pop-ups as children of the window, without showing them, and sorts their entries by
// when they may be used. popJavaFollow and popFile1Follow take the flag given to
// SetMenusAndControlsOnMainForm, whereas popFile1On stays enabled. An entry left out of these
// lists and not held in a member is never switched there.
void MainWindow::buildPopups() {
    m_popupJava = new QMenu(QStringLiteral("Java List Options"), this);
    m_popupJava->setObjectName(QStringLiteral("m_popupjava"));
    // Serves as a heading: it has no handler, so choosing it only closes the menu.
    popJavaTitle = m_popupJava->addAction(QStringLiteral("-----------   Java File List Functions   -----------"));
    m_popupJava->addSeparator();
    popJavaImport = m_popupJava->addAction(QStringLiteral("Import Data From Javascript..."));
    connect(popJavaImport, &QAction::triggered, this, &MainWindow::importDataFromJavascript);
    m_popupJava->addSeparator();
    // Adds the entry, connects it and registers it in popJavaFollow in one go, so everything made
    // through this helper is greyed out until a slideshow is loaded.
    auto javaItem = [this](const char* caption, auto handler) {
        QAction* a = m_popupJava->addAction(QString::fromLatin1(caption));
        connect(a, &QAction::triggered, this, handler);
        popJavaFollow << a;
        return a;
    };
    // Closes the open pictures first, then selects every row of List1 before asking for
    // thumbnails. The first argument tells the two lists apart: true here, false in the File1
    // counterpart below. The second is true only when ThumbnailOrientation is 1.
    javaItem("Show ThumbNails of All Files in JavaScript...", [this] {
        m_pictures->closeAll();
        m_state.List1.setAllSelected(true);
        showThumbnailsOf(true, m_state.ThumbnailOrientation == 1, false);
    });
    javaItem("Hide ThumbNails...", [this] { m_pictures->closeAll(); });
    m_popupJava->addSeparator();
    javaItem("Show All Legends...", [this] { showLegendEditor(); });
    m_popupJava->addSeparator();
    // Makes the same call as case 1 of list1ActionClicked, but without the rebuild of
    // jsLegendBlock that comes first there.
    javaItem("Remove Selected File(s) From JavaScript...", [this] { JavaScript_RemoveFile(m_state, QString()); });
    m_popupJava->addSeparator();
    m_popupJava->addSeparator();
    // Made by addPending and not by javaItem, so it has to be appended to popJavaFollow by hand.
    popJavaFollow << addPending(m_popupJava, QStringLiteral("Save Legend Block:  utf-8..."));
    m_popupJava->addSeparator();
    javaItem("Compare File List and Java File List...", [this] { JavaScript_CompareLists(m_state); });

    m_popupFile1 = new QMenu(QStringLiteral("File List Functions"), this);
    m_popupFile1->setObjectName(QStringLiteral("m_popupfile1"));
    popFile1On << m_popupFile1->addAction(QStringLiteral("-----------   Image File List Functions   -----------"));
    m_popupFile1->addSeparator();
    // Unlike javaItem, this leaves the registration to the caller, because the entries of this
    // menu are divided between popFile1On and popFile1Follow.
    auto fileItem = [this](const char* caption, auto handler) {
        QAction* a = m_popupFile1->addAction(QString::fromLatin1(caption));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // JavaScriptResetMode is read at each click and picks one of two actions. Normally the
    // selected images are added; in reset mode nothing is added, and instead the list is reset,
    // its background colour restored and the slideshow controls enabled.
    popFile1Follow << fileItem("Add Selected Files(s) To JavaScript...", [this] {
        if (!m_state.JavaScriptResetMode) {
            addImagesToSlideshow();
            return;
        }
        JavaScript_ResetProper(m_state);
        File1->setBackgroundColor(QColor(colors::YellowLightG));
        SetMenusAndControlsOnMainForm(true);
    });
    m_popupFile1->addSeparator();
    // Both entries go into popFile1On, since they work on the folder's files and need no
    // slideshow.
    popFile1On << fileItem("Show ThumbNails of All Files in File List...", [this] {
        m_pictures->closeAll();
        m_state.File1.setAllSelected(true);
        showThumbnailsOf(false, m_state.ThumbnailOrientation == 1, false);
    }) << fileItem("Hide ThumbNails...", [this] { m_pictures->closeAll(); });
    m_popupFile1->addSeparator();
    popFile1On << addPending(m_popupFile1, QStringLiteral("Add New Image File(s) To Project..."));
    m_popupFile1->addSeparator();
    popFile1Follow << addPending(m_popupFile1, QStringLiteral("Delete Selected File(s) From Project..."));
    m_popupFile1->addSeparator();
    popFile1Follow << fileItem("Compare File List and Java File List...", [this] { JavaScript_CompareLists(m_state); });
}

// The flag says whether a slideshow can be worked on: loadWindow and onFolderChanged pass false,
// cmdImageMode_Click passes true for a loaded project. Each item is set outright, so repeated
// calls do no harm, but an exception made by a caller lasts only until the next call. It must
// therefore be applied after this one.
void MainWindow::SetMenusAndControlsOnMainForm(bool enabled) {
    setItemEnabled(mnuSave->menuAction(), enabled);
    for (QAction* a : legendItems)
        setItemEnabled(a, enabled);
    setItemEnabled(mnuLegend->menuAction(), enabled);
    // The preferences hold program-wide settings (server, thumbnails) that do
    // not depend on a slideshow, so they stay reachable.
    setItemEnabled(mnuPreferences, true);
    // The menu itself stays open because the import, which brings in a slideshow, sits inside it.
    // Its entries that need one are switched singly below.
    setItemEnabled(mnuSlideshow->menuAction(), true);
    setItemEnabled(mnuDebug->menuAction(), true);
    setItemEnabled(actImportJs, true);
    setItemEnabled(actCreateSlideshow, true);
    for (QAction* a : {actLayoutEditor, actPreview, actUpload})
        setItemEnabled(a, enabled);
    setItemEnabled(popJavaTitle, true);
    setItemEnabled(popJavaImport, true);
    for (QAction* a : popJavaFollow)
        setItemEnabled(a, enabled);
    for (QAction* a : popFile1On)
        setItemEnabled(a, true);
    for (QAction* a : popFile1Follow)
        setItemEnabled(a, enabled);
    for (QPushButton* b : cmdImgThumbnails)
        setItemEnabled(b, enabled);
    for (QPushButton* b : cmdFile1Actions)
        setItemEnabled(b, enabled);
    for (QPushButton* b : cmdList1Function)
        setItemEnabled(b, enabled);
    // Buttons 0 to 4 follow the flag and button 5 stays on. This matches list1ActionClicked, where
    // 5 is the one index accepted with an empty List1.
    for (int i = 0; i < 5; ++i)
        setItemEnabled(cmdList1Actions[i], enabled);
    setItemEnabled(cmdList1Actions[5], true);
    setItemEnabled(cmdCreateSeparator, true);
    setItemEnabled(ImgGradient_main, true);
}

// Maps the button's index to its action. Every index but 5 needs rows in List1; with none, the
// user gets a message and nothing else happens.
void MainWindow::list1ActionClicked(int index) {
    if (m_state.List1.isEmpty() && index != 5) {
        m_state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" JavaScript not loaded"),
                                 QStringLiteral("JavaScript is not loaded!"));
        return;
    }
    // Rebuilds the legend block from the current state before the action runs. Index 5 is left out
    // because it may arrive here with an empty List1.
    if (index != 5) {
        m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
        m_state.services().letEventsRun();
    }
    switch (index) {
    case 0: addImagesToSlideshow(); break;
    case 1: JavaScript_RemoveFile(m_state, QString()); break;
    case 2: showLegendEditor(); break;
    case 4: previewSlideshow(); break;
    case 5: Settings_SavePaths(m_state); break;
    default: break;
    }
}

// Needs both a script file name and the state Loaded or Exported, so a project dropped by
// resetProjectView (state None) fails even if jsFile is still set. On failure it shows the message
// itself; callers only have to stop.
bool MainWindow::requireLoadedProject() {
    const ProjectState st = m_state.projectState();
    if (!m_state.ss.jsFile.isEmpty() && (st == ProjectState::Loaded || st == ProjectState::Exported))
        return true;
    m_state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" JavaScript not loaded"),
                             QStringLiteral("JavaScript is not loaded!"));
    return false;
}

// Takes the fixed numbers assigned in buildMenus; any other number is ignored. With
// NumberOfColumns at 4, entry 1 opens the style file for 4 columns under the title "LOADED CSS
// FILE: jas_4-col.css".
void MainWindow::debugItemClicked(int entry) {
    const SlideShowProject& ss = m_state.ss;
    const int n = m_state.values.NumberOfColumns;
    switch (entry) {
    case 0:
        // Path and file name are joined without a separator, so ss.Path has to end with one.
        ShowFile_NotePadPlus(m_state.services(), ss.Path + QStringLiteral("_jas.js"), QString(), QStringLiteral("html"), false,
                             QStringLiteral("LOADED JAVASCRIPT FILE: _jas.js"));
        break;
    case 1:
        ShowFile_NotePadPlus(m_state.services(), styleFilePath(ss.LayoutPath, n), QString(), QStringLiteral("css"), false,
                             QStringLiteral("LOADED CSS FILE: jas_%1-col.css").arg(n));
        break;
    case 2:
        ShowFile_NotePadPlus(m_state.services(), ss.PHPfile, QString(), QStringLiteral("html"), false,
                             QStringLiteral("LOADED PHP FILE: _jas.php"));
        break;
    case 8:
        ShowFile_NotePadPlus(m_state.services(), HelpWindow::manualPath(m_state.services()), QString(), QStringLiteral("html"), false,
                             QStringLiteral("MANUAL: html file"));
        break;
    case 14:
        // without a slideshow there is no _layout folder to reset
        if (requireLoadedProject())
            CssFiles_ImportDefaults(m_state);
        break;
    default: break;
    }
}

void MainWindow::startCompanionOrSay(const QString& program, const QStringList& args) {
    if (program == kVarnelProgram) {
        // the colour table window arrives later; nothing to unload yet
    }
    if (!startCompanion(m_state.services(), program, args)) {
        // Both values go into one arg() call, which fills %1 and %2 together. With two chained
        // calls, a percent sign followed by a digit in the program name could be taken for a
        // placeholder.
        m_state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR !"),
                                 QStringLiteral("The program %1 cannot be started.     \n\n"
                                                "It was expected at: %2     ")
                                     .arg(program, companionPath(m_state.services(), program)));
    }
}

// Reuses the window if this one already has such a child, and otherwise creates it. The signal is
// connected and m_windows extended only on creation, so reopening neither doubles the handler nor
// adds a second entry.
void MainWindow::showPreferences() {
    auto* w = findChild<PreferencesWindow*>();
    if (!w) {
        w = new PreferencesWindow(m_state, this);
        m_windows.append(w);
        connect(w, &PreferencesWindow::closedByUser, this, [this] {
            show();
            raise();
        });
    }
    w->show();
    w->raise();
}

// Finds or creates the window as showPreferences does, but showManual runs on each call, also for
// a window that already exists.
void MainWindow::showHelp() {
    auto* w = findChild<HelpWindow*>();
    if (!w) {
        w = new HelpWindow(m_state.services(), this);
        m_windows.append(w);
        connect(w, &HelpWindow::closed, this, [this] {
            m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.List1.count()));
        });
    }
    w->showManual();
}

// AboutWindow receives no program state and no close handler here, so an existing one only has to
// be shown and brought to the front.
void MainWindow::showAbout() {
    auto* w = findChild<AboutWindow*>();
    if (!w) {
        w = new AboutWindow(this);
        m_windows.append(w);
    }
    w->show();
    w->raise();
}

} // namespace quorrel
