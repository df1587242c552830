/*
 * Builds the menu bar and decides what each entry does when chosen. Most entries only emit a
 * signal and leave the work to whoever is connected, while the debug file views, the companion
 * programs and the preferences, colour, help and about windows are handled here. Those windows are
 * children of the main window and are looked up there by type, so an existing one is reused. The
 * build functions store the menus and actions that the mode and enabling functions later switch,
 * and that switching goes through m_pending. They must therefore have run first, which the
 * constructor sees to.
 */
#include "quorrel/shell/ui/MenuController.h"
#include "quorrel/project/Preview.h"

#include "common/Dialogs.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/colours/ui/ColourReferenceWindow.h"
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/shell/CompanionPrograms.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/ui/AboutWindow.h"
#include "quorrel/shell/ui/HelpWindow.h"
#include "quorrel/shell/ui/PreferencesWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace quorrel {

// The main window is also the QObject parent, so the controller is destroyed with it. The order of
// the four calls is the left-to-right order on the bar. They fill menu pointers that start as null
// and that addModeParts, applyMode and SetMenusAndControlsOnMainForm use without a check.
MenuController::MenuController(QuorrelState& state, QWidget* window, QMenuBar* bar)
    : QObject(window), m_state(state), m_window(window) {
    buildFileMenus(bar);
    buildSlideshowMenus(bar);
    buildDebugMenu(bar);
    buildHelpMenus(bar);
}

// File is left out of addModeParts and of SetMenusAndControlsOnMainForm, so neither the mode nor
// the lack of a slideshow takes its entries away here. Saving is offered here and in the Save menu
// through the same signal, but only this entry has the shortcut: Qt treats a key sequence shared
// by two active actions as ambiguous and triggers neither.
void MenuController::buildFileMenus(QMenuBar* bar) {
    fileMenu = bar->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    QAction* save = fileMenu->addAction(QStringLiteral("&Save Slideshow Project..."));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MenuController::saveRequested);
    QMenu* saveList = fileMenu->addMenu(QStringLiteral("Save File &List"));
    connect(saveList->addAction(QStringLiteral("&File Name + Size + Date...")), &QAction::triggered, this,
            [this] { Q_EMIT fileListSaveRequested(true); });
    connect(saveList->addAction(QStringLiteral("File Name &Only...")), &QAction::triggered, this,
            [this] { Q_EMIT fileListSaveRequested(false); });
    connect(fileMenu->addAction(QStringLiteral("&Print File List...")), &QAction::triggered, this,
            &MenuController::fileListPrintRequested);
    QMenu* printDirs = fileMenu->addMenu(QStringLiteral("Print &Directory List..."));
    m_pending.addTo(printDirs, QStringLiteral("&Main Folders..."));
    m_pending.addTo(printDirs, QStringLiteral("&Include Sub-Folders..."));
    fileMenu->addSeparator();
    connect(fileMenu->addAction(QStringLiteral("&Open 'Text to JPG' Encoder...")), &QAction::triggered, this,
            [this] { startCompanionOrSay(kGlyphonProgram, {}); });
    fileMenu->addSeparator();
    QAction* exit = fileMenu->addAction(QStringLiteral("E&xit..."));
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(exit, &QAction::triggered, this, &MenuController::exitRequested);

    saveMenu = bar->addMenu(QStringLiteral("&Save"));
    saveMenu->setObjectName(QStringLiteral("mnuSave"));
    connect(saveMenu->addAction(QStringLiteral("&Save Slideshow Project...")), &QAction::triggered, this,
            &MenuController::saveRequested);
    saveMenu->addSeparator();
    // The position in this array is the order number that legendBlockExportRequested carries: 0 is
    // unsorted, 1 and 2 are by name up and down, 3 and 4 by date up and down. Moving a caption
    // changes what its entry exports, and the loop below must run over exactly as many numbers as
    // there are captions.
    const char* exports[] = {
        "Save Legend Block - &UTF-8  (No Sorting)...", "Save Legend Block: File &Name - Ascending...",
        "Save Legend Block: File Name - &Descending...", "Save Legend Block: File Date - &Ascending...",
        "Save Legend Block: File Dat&e - Descending..."};
    for (int order = 0; order < 5; ++order)
        connect(saveMenu->addAction(QString::fromLatin1(exports[order])), &QAction::triggered, this,
                [this, order] { Q_EMIT legendBlockExportRequested(order); });
}

void MenuController::buildSlideshowMenus(QMenuBar* bar) {
    legendMenu = bar->addMenu(QStringLiteral("&Legend"));
    legendMenu->setObjectName(QStringLiteral("mnuLegend"));
    // The item number, not the row, is sent with legendItemChosen. The numbers have gaps, so the
    // third row sends 3 and the last one 9; a new row needs a number of its own and must not
    // renumber the others.
    const struct {
        int item;
        const char* caption;
    } entries[] = {{0, "Insert Text String In &Front of Selected Image Legend(s)..."},
                   {1, "Insert Text String &Behind Selected Image Legend(s)..."},
                   {3, "&Replace Existing Image Legend(s) with Text String..."},
                   {5, "Remove &Text String From Selected Image Legend(s)..."},
                   {7, "Remove &Entire Legend From Selected Image(s)..."},
                   {9, "Show &All Legends..."}};
    for (const auto& e : entries) {
        // Items 0 and 1 stay together as one group, and 3, 5, 7 and 9 each get a separator in
        // front.
        if (e.item == 3 || e.item >= 5)
            legendMenu->addSeparator();
        QAction* a = legendMenu->addAction(QString::fromLatin1(e.caption));
        // The lambda runs long after the local table is gone, so it keeps its own copy of the
        // number.
        const int item = e.item;
        connect(a, &QAction::triggered, this, [this, item] { Q_EMIT legendItemChosen(item); });
        // The single actions are kept as well as the menu, because SetMenusAndControlsOnMainForm
        // switches both.
        legendEntries << a;
    }

    slideshowMenu = bar->addMenu(QStringLiteral("Sl&ideshow"));
    slideshowMenu->setObjectName(QStringLiteral("mnuSlideshow"));
    // Kept as a member since setImportEnabled switches this entry apart from the rest of the menu.
    importEntry = slideshowMenu->addAction(QStringLiteral("&Import Data From Javascript..."));
    importEntry->setObjectName(QStringLiteral("actImportJs"));
    connect(importEntry, &QAction::triggered, this, &MenuController::importRequested);
    newSlideshowEntry = slideshowMenu->addAction(QStringLiteral("&Create New Slideshow..."));
    newSlideshowEntry->setObjectName(QStringLiteral("actNewSlideshow"));
    connect(newSlideshowEntry, &QAction::triggered, this, &MenuController::newSlideshowRequested);
    slideshowMenu->addSeparator();
    layoutEditorEntry = slideshowMenu->addAction(QStringLiteral("Open Sllideshow &Layout Editor..."));
    connect(layoutEditorEntry, &QAction::triggered, this, &MenuController::layoutEditorRequested);
    layoutEditorEntry->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    previewEntry = slideshowMenu->addAction(QStringLiteral("&Preiew Slideshow..."));
    connect(previewEntry, &QAction::triggered, this, &MenuController::previewRequested);
    uploadEntry = slideshowMenu->addAction(QStringLiteral("&Upload Slideshow to Webserver..."));
    uploadEntry->setObjectName(QStringLiteral("actUpload"));
    connect(uploadEntry, &QAction::triggered, this, &MenuController::uploadRequested);
}

void MenuController::buildDebugMenu(QMenuBar* bar) {
    debugMenu = bar->addMenu(QStringLiteral("&Debug"));
    debugMenu->setObjectName(QStringLiteral("mnuDebug"));
    // Ties a caption to a case number of debugItemClicked. Both sides must agree: the help file
    // entry passes 8 and lands in case 8, while a number without a case would make a click do
    // nothing. The number is captured by value, since the parameter ends with this call.
    auto entry = [this](const QString& caption, int item) {
        connect(debugMenu->addAction(caption), &QAction::triggered, this,
                [this, item] { debugItemClicked(item); });
    };
    entry(QStringLiteral("View - [ _jas.js ] - &JavaScript File (slideshow)..."), 0);
    entry(QStringLiteral("View - [ jas_n-col.css ] - File (n = number of &columns)..."), 1);
    entry(QStringLiteral("View - [ _jas.&php ] - File (slideshow)..."), 2);
    debugMenu->addSeparator();
    // The two FTP views share one signal; true asks for the encoded file and false for the plain
    // text one.
    connect(
        debugMenu->addAction(QStringLiteral("View - [ ftp_data.enc ] - FTP Settings File (&decrypted)...")),
        &QAction::triggered, this, [this] { Q_EMIT ftpSettingsViewRequested(true); });
    connect(
        debugMenu->addAction(QStringLiteral("View - [ ftp_data.txt ] - FTP Settings File (plain &text) ...")),
        &QAction::triggered, this, [this] { Q_EMIT ftpSettingsViewRequested(false); });
    connect(debugMenu->addAction(QStringLiteral("&Encrypt and Save FTP Settings File [ ftp_data.enc ]...")),
            &QAction::triggered, this, &MenuController::ftpSettingsEncipherRequested);
    debugMenu->addSeparator();
    entry(QStringLiteral("View - [ manual_quorrel.htm  ] - &Help File..."), 8);
    debugMenu->addSeparator();
    QAction* colours =
        debugMenu->addAction(QStringLiteral("Open - Colors Used in Program and &Web Layout..."));
    colours->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    connect(colours, &QAction::triggered, this, &MenuController::showColourReference);
    QAction* varnel = debugMenu->addAction(QStringLiteral("Open - &Varnel - an Advanced Color Editor..."));
    varnel->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    connect(varnel, &QAction::triggered, this,
            [this] { startCompanionOrSay(kVarnelProgram, {QStringLiteral("/silent")}); });
    connect(debugMenu->addAction(QStringLiteral("Open - Background Color &Gradients...")),
            &QAction::triggered, this,
            [this] { openAddressOrSay(m_state.services(), gradientsPageAddress(m_state.services())); });
    debugMenu->addSeparator();
    entry(QStringLiteral("&Import - All seven  jas_N-col.css files..."), 14);
}

void MenuController::buildHelpMenus(QMenuBar* bar) {
    // Preferences is a plain action on the bar and not a menu, so it has no menuAction() and is
    // handled on its own wherever the menus are looped over.
    preferencesEntry = bar->addAction(QStringLiteral("&Preferences"));
    preferencesEntry->setObjectName(QStringLiteral("mnuPreferences"));
    connect(preferencesEntry, &QAction::triggered, this, &MenuController::showPreferences);

    helpMenu = bar->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("mnuHelp"));
    QAction* manual = helpMenu->addAction(QStringLiteral("&User Manual..."));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(manual, &QAction::triggered, this, &MenuController::showHelp);
    connect(helpMenu->addAction(QStringLiteral("&About...")), &QAction::triggered, this,
            &MenuController::showAbout);
}

// Appends to the caller's list and leaves what is already in it. A menu is represented by its
// menuAction(), because that action controls the title on the bar, whereas the visibility of a
// QMenu is that of its popup. File and Debug are not added, so they do not follow the
// SlideshowMenus row of kModeTable, which is shown in image mode only.
void MenuController::addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const {
    for (QMenu* m : {saveMenu, legendMenu, slideshowMenu, helpMenu})
        parts.emplace_back(ModeGroup::SlideshowMenus, m->menuAction());
    parts.emplace_back(ModeGroup::SlideshowMenus, preferencesEntry);
}

// Only enables, and only for image mode with a loaded project. In every other case, such as
// Mode::BatchTitles, it returns at once and the enabled states stay as they were.
void MenuController::applyMode(Mode mode) {
    if (mode != Mode::Image || m_state.projectState() != ProjectState::Loaded)
        return;
    for (QMenu* m : {saveMenu, legendMenu, slideshowMenu})
        m_pending.setEnabled(m->menuAction(), true);
    m_pending.setEnabled(importEntry, true);
    // Also emits slideshowControlsEnabled(true), so the controls outside the menu bar are told
    // too.
    SetMenusAndControlsOnMainForm(true);
}

// The flag says whether the entries that work on a slideshow may be used. Save, Legend, the layout
// editor, the preview and the upload follow it; the other entries set here are enabled whatever
// its value.
void MenuController::SetMenusAndControlsOnMainForm(bool enabled) {
    m_pending.setEnabled(saveMenu->menuAction(), enabled);
    for (QAction* a : legendEntries)
        m_pending.setEnabled(a, enabled);
    m_pending.setEnabled(legendMenu->menuAction(), enabled);
    // The preferences hold program-wide settings (server, thumbnails) that do
    // not depend on a slideshow, so they stay reachable.
    m_pending.setEnabled(preferencesEntry, true);
    // The Slideshow menu stays open even for false, because importing and creating a slideshow are
    // reached through it. Disabling the menu would block the way to getting one.
    m_pending.setEnabled(slideshowMenu->menuAction(), true);
    m_pending.setEnabled(debugMenu->menuAction(), true);
    m_pending.setEnabled(importEntry, true);
    m_pending.setEnabled(newSlideshowEntry, true);
    for (QAction* a : {layoutEditorEntry, previewEntry, uploadEntry})
        m_pending.setEnabled(a, enabled);
    Q_EMIT slideshowControlsEnabled(enabled);
}

// SetMenusAndControlsOnMainForm enables the import entry each time it runs, so a caller who wants
// the entry off has to call this afterwards.
void MenuController::setImportEnabled(bool enabled) {
    m_pending.setEnabled(importEntry, enabled);
}

// Takes the numbers given to the entries in buildDebugMenu; an unknown number is ignored.
void MenuController::debugItemClicked(int entry) {
    const SlideShowProject& ss = m_state.ss;
    const int n = m_state.values.NumberOfColumns;
    common::Services& services = m_state.services();
    switch (entry) {
    case 0:
        // The file name is appended without a separator, so ss.Path has to end in one: "C:/pics/"
        // gives "C:/pics/_jas.js".
        ShowFile_NotePadPlus(services, ss.Path + QStringLiteral("_jas.js"), QString(), QStringLiteral("html"),
                             false, QStringLiteral("LOADED JAVASCRIPT FILE: _jas.js"));
        break;
    case 1:
        // Path and title are both derived from the same column count, so the title names the file
        // that is opened.
        ShowFile_NotePadPlus(services, styleFilePath(ss.LayoutPath, n), QString(), QStringLiteral("css"),
                             false, QStringLiteral("LOADED CSS FILE: ") + styleFileName(n));
        break;
    case 2:
        ShowFile_NotePadPlus(services, ss.PHPfile, QString(), QStringLiteral("html"), false,
                             QStringLiteral("LOADED PHP FILE: _jas.php"));
        break;
    case 8:
        ShowFile_NotePadPlus(services, HelpWindow::manualPath(services), QString(), QStringLiteral("html"),
                             false, QStringLiteral("MANUAL: html file"));
        break;
    case 14:
        // without a slideshow there is no _layout folder to reset
        if (kit::requireLoadedProject(m_state))
            CssFiles_ImportDefaults(m_state);
        break;
    default:
        break;
    }
}

// Says nothing when the program starts. The message is built from the same program name that
// failed, so it fits whichever companion was asked for.
void MenuController::startCompanionOrSay(const QString& program, const QStringList& args) {
    if (!startCompanion(m_state.services(), program, args))
        common::showReport(m_state.services().dialogs(),
                           common::Report{{companionNotStartedMessage(m_state.services(), program)}});
}

// The signals are connected only when the window is created. Connecting on each call would make
// one password request or one closing arrive several times.
void MenuController::showPreferences() {
    auto* w = m_window->findChild<PreferencesWindow*>();
    if (!w) {
        w = new PreferencesWindow(m_state, m_window);
        Q_EMIT windowOpened(w);
        connect(w, &PreferencesWindow::uploadPasswordChangeRequested, this,
                &MenuController::uploadPasswordChangeRequested);
        connect(w, &PreferencesWindow::closedByUser, this, [this] {
            m_window->show();
            m_window->raise();
        });
    }
    // Centres only a window that is hidden, so choosing the entry again does not move one the user
    // has placed elsewhere.
    if (!w->isVisible())
        common::centreWindow(w, m_window);
    w->show();
    w->raise();
}

// Does nothing when the window was never created, so it can be called without knowing whether it
// is open.
void MenuController::closePreferences() {
    if (auto* prefs = m_window->findChild<PreferencesWindow*>())
        prefs->close();
}

// Follows the pattern of showPreferences. The button for the advanced editor starts the same
// program with the same argument as the entry in the Debug menu.
void MenuController::showColourReference() {
    auto* w = m_window->findChild<ColourReferenceWindow*>();
    if (!w) {
        w = new ColourReferenceWindow(m_window);
        Q_EMIT windowOpened(w);
        connect(w, &ColourReferenceWindow::advancedEditorRequested, this,
                [this] { startCompanionOrSay(kVarnelProgram, {QStringLiteral("/silent")}); });
    }
    if (!w->isVisible())
        common::centreWindow(w, m_window);
    w->show();
    w->raise();
    // Raising only changes the stacking order; this also asks for the keyboard focus.
    w->activateWindow();
}

void MenuController::closeColourReference() {
    if (auto* w = m_window->findChild<ColourReferenceWindow*>())
        w->close();
}

// Positioning and showing are left to showManual(), which runs on every call and not only on the
// first.
void MenuController::showHelp() {
    auto* w = m_window->findChild<HelpWindow*>();
    if (!w) {
        w = new HelpWindow(m_state.services(), m_window);
        Q_EMIT windowOpened(w);
        // Puts the file count back on the status line when the help closes. The count is read at
        // that moment, so it fits a list that changed while the help was open.
        connect(w, &HelpWindow::closed, this, [this] {
            m_state.InfoLine.setText(
                QStringLiteral(" Folder contains %1 Files").arg(m_state.javaFiles.count()));
        });
    }
    w->showManual();
}

void MenuController::showAbout() {
    auto* w = m_window->findChild<AboutWindow*>();
    if (!w) {
        w = new AboutWindow(m_window);
        Q_EMIT windowOpened(w);
    }
    if (!w->isVisible())
        common::centreWindow(w, m_window);
    w->show();
    w->raise();
}

} // namespace quorrel
