/*
 * Puts the main window together from one controller per area and lets them work on one shared
 * QuorrelState. The constructor creates the controllers, places their widgets in two columns,
 * connects them and only then loads settings and lists, so signals sent while loading already find
 * their receivers. A request usually starts as a signal from the menu or editing controller and is
 * routed by wire() to the controller that carries it out. A mode change comes back from the state
 * as modeChanged, which updates the controllers first and the visibility table after them. Windows
 * opened along the way are remembered, and closing the program closes them before the temporary
 * files are cleaned up.
 */
#include "quorrel/shell/ui/MainWindow.h"

#include "common/ui/SelectableListView.h"
#include "common/ui/SymbolNames.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/project/Gradients.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ScratchFolder.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/ui/BatchPanelsController.h"
#include "quorrel/shell/ui/ControllerKit.h"
#include "quorrel/shell/ui/FileListsController.h"
#include "quorrel/shell/ui/MenuController.h"
#include "quorrel/shell/ui/NavigationController.h"
#include "quorrel/shell/ui/PictureFilesController.h"
#include "quorrel/shell/ui/ProjectController.h"
#include "quorrel/shell/ui/SlideshowEditingController.h"
#include "quorrel/shell/ui/UploadController.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace quorrel {

// QUORREL_VERSION has to expand to a string literal, because QStringLiteral accepts nothing else.
QString MainWindow::caption() {
    return QStringLiteral("Quorrel   version ") + QStringLiteral(QUORREL_VERSION);
}

// The order of the calls matters: buildFrame() takes widgets from the controllers, so they must
// exist first, and loadWindow() changes the state, so wire() has to come before it.
MainWindow::MainWindow(QuorrelState& state, QWidget* parent) : QMainWindow(parent), m_state(state) {
    setObjectName(QStringLiteral("frmMain"));
    // The navigation comes first because the editing controller is handed its file view and
    // favicon box.
    m_navigation = new NavigationController(m_state, this);
    m_editing = new SlideshowEditingController(m_state, this, m_navigation->imageFileView(),
                                               m_navigation->faviconBox());
    m_batch = new BatchPanelsController(m_state, this);
    m_menus = new MenuController(m_state, this, menuBar());
    m_project = new ProjectController(m_state, this);
    // The callback opens a folder and reports whether the navigation really ended up there. Both
    // paths are cleaned before they are compared, so "D:/pics/" and "D:/pics" count as the same
    // folder; if the navigation stays on another folder, the answer is false.
    m_pictureFiles = new PictureFilesController(m_state, this, [this](const QString& folder) {
        m_navigation->openFolder(folder);
        return QDir::cleanPath(m_navigation->currentFolder()) == QDir::cleanPath(folder);
    });
    m_upload = new UploadController(m_state, this);
    m_fileLists = new FileListsController(m_state, this);
    buildFrame();
    wire();
    loadWindow();
    common::nameSymbolControls(this); // the Java list's arrows, the break button
}

MainWindow::~MainWindow() = default;

// The widgets belong to the controllers' areas; this method only decides where they sit. Both
// columns get stretch 1, so they share the extra width of a widened window equally.
void MainWindow::buildFrame() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(6);

    // left half: drive, folders, mode button, status, the mode's tool panel
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(m_navigation->folderColumn(), 1); // the folder list takes the height there is
    left->addWidget(m_editing->imagePanel());
    left->addWidget(m_batch->titlesPanel());
    left->addWidget(m_batch->dateTimePanel());
    columns->addLayout(left, 1);

    // right half: the two lists, the legend box, the image mode's buttons
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_navigation->fileColumn(), 1);
    lists->addWidget(m_editing->javaColumn(), 1);
    right->addLayout(lists, 1); // the lists grow with the window
    right->addWidget(m_editing->legendRow());
    right->addWidget(m_editing->bottomRow());
    columns->addLayout(right, 1);

    // Each of these controllers appends its mode-dependent widgets and actions with their group. A
    // part that is not in m_modeParts is left alone by applyModeTable(), so a new mode-dependent
    // control has to be registered this way.
    m_editing->addModeParts(m_modeParts);
    m_batch->addModeParts(m_modeParts);
    m_menus->addModeParts(m_modeParts);
}

// Holds the routes between the controllers in one place. Qt calls the slots of one signal in the
// order they were connected, so moving lines that share a signal changes the order in which the
// areas react.
void MainWindow::wire() {
    auto remember = [this](QWidget* w) { m_windows.append(w); };
    NavigationController* nav = m_navigation;
    SlideshowEditingController* edit = m_editing;
    MenuController* menus = m_menus;
    ProjectController* project = m_project;

    connect(&m_state, &QuorrelState::modeChanged, this, &MainWindow::onModeChanged);
    // The queued call returns to the sender first and closes the window from the event loop. It
    // goes through close(), so closeEvent() still runs with its questions.
    connect(&m_state, &QuorrelState::closeProgramRequested, this, [this] {
        // after the messages of the repair: close as the user would
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });

    // a folder change resets what was loaded from the last one
    connect(nav, &NavigationController::picturesCloseRequested, edit,
            &SlideshowEditingController::closePictures);
    // On folderOpened the preferences close first, then the batch undo is cleared, and the
    // slideshow editing takes up the new folder last.
    connect(nav, &NavigationController::folderOpened, menus, &MenuController::closePreferences);
    connect(nav, &NavigationController::folderOpened, m_batch, &BatchPanelsController::clearUndo);
    connect(nav, &NavigationController::folderOpened, edit, &SlideshowEditingController::onFolderOpened);
    connect(nav, &NavigationController::siteFolderOpened, edit,
            &SlideshowEditingController::onSiteFolderOpened);
    connect(nav, &NavigationController::projectViewReset, edit, &SlideshowEditingController::resetLegendBox);
    connect(nav, &NavigationController::slideshowControlsWanted, menus,
            &MenuController::SetMenusAndControlsOnMainForm);
    connect(nav, &NavigationController::importPossible, menus, &MenuController::setImportEnabled);
    connect(nav, &NavigationController::importPossible, edit, &SlideshowEditingController::setImportEnabled);
    // the audio controls follow the entry the user clicks (or chooses with Enter)
    for (auto signal : {&QAbstractItemView::clicked, &QAbstractItemView::activated})
        connect(nav->imageFileView(), signal, m_batch,
                [batch = m_batch](const QModelIndex& index) { batch->onFileClicked(index.row()); });

    // the menus steer the controls of the other areas
    connect(menus, &MenuController::slideshowControlsEnabled, edit,
            &SlideshowEditingController::setSlideshowControlsEnabled);
    connect(menus, &MenuController::legendItemChosen, edit, &SlideshowEditingController::legendMenuClicked);
    connect(menus, &MenuController::layoutEditorRequested, edit,
            &SlideshowEditingController::showLayoutEditor);
    connect(menus, &MenuController::previewRequested, edit, &SlideshowEditingController::previewIfLoaded);
    connect(menus, &MenuController::saveRequested, project, &ProjectController::saveFromMenu);
    connect(menus, &MenuController::exitRequested, this, &QWidget::close);

    connect(edit, &SlideshowEditingController::preferencesRequested, menus, &MenuController::showPreferences);
    connect(edit, &SlideshowEditingController::colourReferenceCloseRequested, menus,
            &MenuController::closeColourReference);
    connect(edit, &SlideshowEditingController::companionRequested, menus,
            &MenuController::startCompanionOrSay);
    connect(edit, &SlideshowEditingController::dateLabelsCleared, m_batch,
            &BatchPanelsController::clearCurrentDate);
    connect(edit, &SlideshowEditingController::slideshowControlsWanted, menus,
            &MenuController::SetMenusAndControlsOnMainForm);

    // importing reads the folder the navigation shows
    auto import = [this] { m_project->importDataFromJavascript(m_navigation->currentFolder()); };
    // The menu and the editing area share one handler. It asks for the current folder when the
    // request arrives, not when the connection is made, so a folder opened in between is the one
    // imported.
    connect(menus, &MenuController::importRequested, this, import);
    connect(edit, &SlideshowEditingController::importRequested, this, import);
    // An import reports its start and its success separately. Both times the file list is painted
    // plain before the editing controller reacts, so whatever marks that controller sets
    // afterwards are not wiped by the repaint.
    connect(project, &ProjectController::importStarting, nav, &NavigationController::paintFileListPlain);
    connect(project, &ProjectController::importStarting, edit, &SlideshowEditingController::onImportStarting);
    connect(project, &ProjectController::importLoaded, nav, &NavigationController::paintFileListPlain);
    connect(project, &ProjectController::importLoaded, edit, &SlideshowEditingController::onImportLoaded);
    connect(project, &ProjectController::picturesCloseRequested, edit,
            &SlideshowEditingController::closePictures);
    connect(project, &ProjectController::slideshowControlsWanted, menus,
            &MenuController::SetMenusAndControlsOnMainForm);
    connect(project, &ProjectController::importPossible, menus, &MenuController::setImportEnabled);
    connect(project, &ProjectController::importPossible, edit, &SlideshowEditingController::setImportEnabled);

    // pictures arriving in the folder and leaving it, new slideshows, file names
    PictureFilesController* files = m_pictureFiles;
    connect(menus, &MenuController::newSlideshowRequested, files, &PictureFilesController::newSlideshow);
    connect(edit, &SlideshowEditingController::picturesImportRequested, files,
            &PictureFilesController::importNewFiles);
    connect(edit, &SlideshowEditingController::picturesDeleteRequested, files,
            &PictureFilesController::deleteFiles);
    connect(edit, &SlideshowEditingController::separatorRequested, files,
            &PictureFilesController::makeSeparator);
    connect(edit, &SlideshowEditingController::fileNamesCorrectRequested, files,
            &PictureFilesController::correctFileNames);
    connect(edit, &SlideshowEditingController::fileRenameRequested, files,
            &PictureFilesController::renameFile);
    connect(files, &PictureFilesController::renameButtonsWanted, edit,
            &SlideshowEditingController::setRenameButtonsEnabled);
    // After files were added, removed or renamed, the navigation reads the lists again; the
    // picture controller does not touch them through this window.
    connect(files, &PictureFilesController::listsRefreshWanted, nav, &NavigationController::refreshLists);
    // A newly made slideshow goes straight into the same import that the menu starts, with the
    // folder passed along by the signal.
    connect(files, &PictureFilesController::slideshowMade, project,
            &ProjectController::importDataFromJavascript);

    // publishing by FTP
    UploadController* upload = m_upload;
    connect(menus, &MenuController::uploadRequested, upload, &UploadController::upload);
    connect(edit, &SlideshowEditingController::uploadRequested, upload, &UploadController::upload);
    connect(menus, &MenuController::ftpSettingsViewRequested, upload, [upload](bool encoded) {
        if (encoded)
            upload->viewEncodedSettings();
        else
            upload->viewPlainSettings();
    });
    connect(menus, &MenuController::ftpSettingsEncipherRequested, upload,
            &UploadController::encipherPlainSettings);
    connect(menus, &MenuController::uploadPasswordChangeRequested, upload,
            &UploadController::changeUploadPassword);
    connect(upload, &UploadController::windowOpened, this, remember);

    // file lists saved and printed, the legend block exported
    FileListsController* lists = m_fileLists;
    connect(menus, &MenuController::fileListSaveRequested, lists, &FileListsController::saveFileList);
    connect(menus, &MenuController::fileListPrintRequested, lists, &FileListsController::printFileList);
    connect(menus, &MenuController::legendBlockExportRequested, lists,
            &FileListsController::exportLegendBlock);
    connect(edit, &SlideshowEditingController::legendBlockExportRequested, lists,
            &FileListsController::exportLegendBlock);

    // F5 reads the drives, folders and files again, as the lists show them
    auto* refresh = new QAction(QStringLiteral("Refresh Lists"), this);
    refresh->setObjectName(QStringLiteral("actRefreshLists"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // The action is in no menu here; adding it to the window is what makes its shortcut work.
    addAction(refresh);
    connect(refresh, &QAction::triggered, nav, &NavigationController::refreshLists);

    // Windows opened by these controllers, like those of the upload controller, land in m_windows.
    // A window that is not announced by windowOpened is not closed by closeOtherWindows().
    connect(menus, &MenuController::windowOpened, this, remember);
    connect(edit, &SlideshowEditingController::windowOpened, this, remember);
    connect(files, &PictureFilesController::windowOpened, this, remember);
}

void MainWindow::loadWindow() {
    // every step runs, whatever an earlier one did
    setWindowTitle(caption());
    // FormLoading stays true until the lists, the mode and the controls are set, so code that
    // checks it can tell loading from the user's own actions.
    m_state.FormLoading = true;
    // The settings are read before the navigation starts and before anything below uses them.
    Settings_Read(m_state);
    LayoutSettings_Load(m_state.values);
    m_state.FileInfoFontSize = settingInt(Setting::FileInfoFontSize);
    m_state.UndoPending = false;
    m_navigation->start();

    m_state.services().letEventsRun();
    // Makes one default record per image file: 12 files give 12 records. The count is taken after
    // the navigation has started and pending events have run, so this must not move above them.
    m_state.setJavaRecords(std::vector<JavaFileRecord>(size_t(m_state.imageFiles.count())));
    TmpFolder_Create();
    m_state.setMode(Mode::Image);

    // The slideshow controls start switched off, since no slideshow has been imported yet.
    m_menus->SetMenusAndControlsOnMainForm(false);
    m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.imageFiles.count()));
    // Cleared near the end, so that changes made while loading do not count as the user's and
    // raise a question about saving.
    m_state.SlideshowModified = false;
    m_state.FormLoading = false;
    m_editing->paintProjectState();
    m_editing->layoutSettingsLoaded();

    // the size the window opens with; the user may resize and maximise it
    common::resizeToDefault(this, common::tw(13410), common::tw(7770));
    // Centring depends on the window's size, so it follows the resize.
    common::centreWindow(this);
}

// Switching between two batch modes keeps the folder, the menus and the editing area as they are
// and only applies the visibility table. Going from image mode to a batch mode, or back, runs
// applyMode() on the three controllers first.
void MainWindow::onModeChanged(Mode mode) {
    const bool samePanelsArea = isBatch(mode) && isBatch(m_shownMode);
    // The old mode has been compared just above; storing the new one any earlier would make the
    // comparison see the same mode twice.
    m_shownMode = mode;
    if (!samePanelsArea) {
        // the folder, the file pattern and the menus change with the mode
        m_state.ModeSwitching = true;
        // ModeSwitching is true only around these three calls, which lets code they set off
        // recognise a change that comes from the mode and not from the user.
        m_navigation->applyMode(mode);
        m_menus->applyMode(mode);
        m_editing->applyMode(mode);
        m_state.ModeSwitching = false;
    }
    // Runs last, so the table has the final word on visibility over anything the controllers
    // showed or hid.
    applyModeTable(mode);
}

// The group picks the row of kModeTable, so the table needs a row for each ModeGroup, in the order
// of the enum. Parts are stored as QObject because widgets and actions share no closer base class,
// and each kind has its own setVisible(). Other objects are passed over.
void MainWindow::applyModeTable(Mode mode) {
    for (const auto& [group, part] : m_modeParts) {
        const bool shown = shownIn(kModeTable[size_t(group)], mode);
        if (auto* w = qobject_cast<QWidget*>(part))
            w->setVisible(shown);
        else if (auto* a = qobject_cast<QAction*>(part))
            a->setVisible(shown);
    }
}

void MainWindow::driveChange(const QString& volumeRoot) {
    m_navigation->driveChange(volumeRoot);
}
void MainWindow::openFolder(const QString& folder) {
    m_navigation->openFolder(folder);
}
void MainWindow::SetMenusAndControlsOnMainForm(bool enabled) {
    m_menus->SetMenusAndControlsOnMainForm(enabled);
}
PictureWindows* MainWindow::pictures() const {
    return m_editing->pictures();
}
LegendEditorWindow* MainWindow::legendEditor() const {
    return m_editing->legendEditor();
}

// Only the minimized flag is removed, so a maximised window comes back maximised. show() covers a
// hidden window, raise() puts it on top and activateWindow() asks for the keyboard focus.
void MainWindow::comeForward() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// Closes the newest window first, so a window opened from another one goes before it. The list
// holds QPointers, which turn null when a window is deleted, hence the test before close().
void MainWindow::closeOtherWindows() {
    for (int i = int(m_windows.size()) - 1; i >= 0; --i)
        if (QWidget* w = m_windows.at(i))
            w->close();
    m_windows.clear();
}

// The user can refuse only while m_closing is false: mayClose() answers false, the event is
// ignored and nothing has been cleaned up yet.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_closing && !m_project->mayClose()) {
        event->ignore();
        return;
    }
    if (!m_closing) {
        // Set before the cleanup, so a further close event while the other windows are closing is
        // accepted without asking or cleaning up again.
        m_closing = true;
        m_editing->closePictures();
        TmpFolder_Remove();
        closeOtherWindows();
        kit::deletePreviewFiles(m_state);
        DebugViewer_CleanUp();
    }
    event->accept();
}

} // namespace quorrel
