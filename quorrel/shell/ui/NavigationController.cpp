/*
 * Runs the drive box, the folder list and the image file list, and keeps the paths in the shared
 * state in step with them. A drive change picks a folder for that drive and hands it to the folder
 * list, whose pathChanged signal leads to onFolderChanged, where the file list, the project view,
 * the favicon and the import state are brought up to date. Status texts go through
 * m_state.InfoLine, which the label here mirrors, and other areas are told by signals. The
 * constructor only creates and connects the widgets; start() must follow to fill them.
 */
#include "quorrel/shell/ui/NavigationController.h"

#include "common/Dialogs.h"
#include "common/FileUtils.h"
#include "common/Platform.h"
#include "common/ui/SelectableListView.h"
#include "common/ui/Twips.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/FolderRules.h"
#include "quorrel/shell/ScratchFolder.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/ui/ControllerKit.h"
#include "quorrel/shell/ui/FolderListWidget.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorrel {

// The folder column, the file column and the favicon box are created without a parent. In Qt they
// get an owner when they are placed in the layout of a window.
NavigationController::NavigationController(QuorrelState& state, QObject* parent)
    : QObject(parent), m_state(state) {
    m_folderColumn = new QWidget;
    auto* left = new QVBoxLayout(m_folderColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(3);
    driveBox = new QComboBox;
    driveBox->setObjectName(QStringLiteral("Drive1"));
    folderList = new FolderListWidget(m_state.services());
    folderList->setObjectName(QStringLiteral("Dir1"));
    folderList->setMinimumHeight(common::tw(1200));
    modeButton = kit::button(QStringLiteral("cmdImageMode"), QStringLiteral("&Image Mode On"),
                             QStringLiteral(" Toggel between image and batch mode "));
    statusLabel = kit::label(QString(), QStringLiteral("InfoLine"));
    statusLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLabel->setMinimumHeight(20);
    // a long status (an address) wraps instead of widening the column
    statusLabel->setWordWrap(true);
    // Ignored makes the layout disregard the width the text would like to have, so the other
    // widgets decide how wide the column is.
    statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    left->addWidget(driveBox);
    left->addWidget(folderList, 1);
    left->addWidget(modeButton);
    progressBar = new QProgressBar;
    progressBar->setObjectName(QStringLiteral("Progress"));
    progressBar->setAccessibleName(QStringLiteral("Progress"));
    progressBar->setTextVisible(false);
    progressBar->setMaximumHeight(8);
    progressBar->hide();
    left->addWidget(statusLabel);
    left->addWidget(progressBar);

    m_fileColumn = new QWidget;
    auto* fileColumn = new QVBoxLayout(m_fileColumn);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileListLabel = kit::label(QStringLiteral("Image File List :"), QStringLiteral("lblFileList"));
    m_imageFileView = new common::SelectableListView;
    m_imageFileView->setObjectName(QStringLiteral("File1"));
    // The view gets a pointer to the state's own list, the same one from which the counts on the
    // status line are taken.
    m_imageFileView->setList(&m_state.imageFiles);
    m_imageFileView->setBackgroundColor(QColor(colors::YellowLightG));
    m_imageFileView->setMinimumSize(common::tw(1800), common::tw(1500));
    fileColumn->addWidget(fileListLabel);
    fileColumn->addWidget(m_imageFileView, 1);

    m_faviconBox = new QWidget;
    auto* iconRow = new QHBoxLayout(m_faviconBox);
    iconRow->setContentsMargins(0, 0, 0, 0);
    favicon = kit::label(QString(), QStringLiteral("Favicon"));
    favicon->setFixedSize(16, 16);
    favicon->setScaledContents(true);
    favicon->hide();
    faviconNote = kit::label(QString(), QStringLiteral("lblIcon"));
    // the picture's own words; its label beside it shows them too
    const QString faviconTip = QStringLiteral(" Use Shift-Click to toggle between Favicon On/Off ");
    favicon->setToolTip(faviconTip);
    m_faviconBox->setToolTip(faviconTip);
    iconRow->addWidget(favicon);
    iconRow->addWidget(faviconNote);

    connect(&m_state.InfoLine, &common::StatusLine::textChanged, statusLabel, &QLabel::setText);
    // A total of 0 means that nothing is running and hides the bar; 3 of 12 shows it a quarter
    // full. The range is not set for 0, because a QProgressBar with the range 0 to 0 turns into a
    // busy indicator.
    connect(&m_state.InfoLine, &common::StatusLine::progressChanged, progressBar,
            [this](int done, int total) {
                progressBar->setVisible(total > 0);
                if (total > 0) {
                    progressBar->setRange(0, total);
                    progressBar->setValue(done);
                }
            });
    connect(modeButton, &QPushButton::clicked, this, &NavigationController::toggleMode);
    connect(driveBox, &QComboBox::currentIndexChanged, this, &NavigationController::onDriveIndexChanged);
    connect(folderList, &FolderListWidget::pathChanged, this, &NavigationController::onFolderChanged);
    // Gives the folder list the question to ask before it leaves a folder, so unsaved changes to a
    // slideshow can hold the user there.
    folderList->setLeaveCheck([this] { return mayLeaveFolder(); });
    connect(folderList, &QListWidget::itemClicked, this, [this] { showFolderCounts(); });
}

// The drive box must be filled first, because selectDriveOf searches its items. A stored path that
// no longer exists is replaced in the state itself, so later readers see the program folder too.
void NavigationController::start() {
    refreshDriveList();
    if (!common::FileOrFolder_Exists(m_state.OpenPathImg))
        m_state.OpenPathImg = m_state.services().programFolder();
    selectDriveOf(m_state.OpenPathImg);
    const QFileInfo start(m_state.OpenPathImg);
    // a stored file name opens the folder that holds it
    folderList->setPath(start.isDir() ? start.absoluteFilePath() : start.absolutePath());
}

// Both batch modes lead back to image mode. Only the mode in the state is changed here; the
// widgets follow in applyMode.
void NavigationController::toggleMode() {
    // batch mode opens on its date-and-time panel
    m_state.setMode(m_state.mode() == Mode::Image ? Mode::BatchDateTime : Mode::Image);
}

// Brings the lists in line with a mode. The button names the mode a click leads to, so in image
// mode it reads "Batch Mode On".
void NavigationController::applyMode(Mode mode) {
    const bool image = mode == Mode::Image;
    fileListLabel->setText(image ? QStringLiteral("Image Source File List :") : QStringLiteral("File List"));
    modeButton->setText(image ? QStringLiteral("&Batch Mode On") : QStringLiteral("&Image Mode On"));
    Q_EMIT picturesCloseRequested();
    if (!image)
        TmpFolder_Create();
    refreshDriveList();
    // Copied before selectDriveOf is called, because a drive change can store a different folder
    // in the very field this was read from.
    const QString folder = image ? m_state.OpenPathImg : m_state.OpenPathBatch;
    // Must come before setPath: a drive change moves the list to that drive's own folder, and the
    // setPath below then corrects it to the folder of this mode. If that folder is gone, the list
    // stays where it is.
    selectDriveOf(folder);
    if (QFileInfo(folder).isDir())
        folderList->setPath(folder);
    folderList->refresh();
    // the file list takes the whole right half in batch mode, where the Java list is hidden
    refreshFileList();
    // Written last, so it replaces any text the drive and folder handlers have left, and after the
    // refresh, so the count belongs to the new pattern.
    m_state.InfoLine.setText(
        image ? QStringLiteral(" Folder contains %1 JPG, GIF or BMP Files").arg(m_state.imageFiles.count())
              : QStringLiteral(" Folder contains %1 Files").arg(m_state.imageFiles.count()));
}

void NavigationController::refreshDriveList() {
    // volumes come and go (a stick is plugged in): rebuild, keeping the selection quiet
    const QString current = driveBox->currentData().toString();
    // Without the blocker, clearing and filling the box would run the drive change handler and
    // move the folder. It lasts to the end of the function, so the final setCurrentIndex is silent
    // too, even when the old drive is gone and the first one is selected instead.
    const QSignalBlocker quiet(driveBox);
    driveBox->clear();
    for (const common::platform::Volume& v : m_state.services().volumes()) {
        // A volume whose name is empty or the same as its root is shown by the root alone,
        // otherwise as root and name, like "D:/   [Photos]". The item data holds the bare root,
        // which is what the findData calls search for.
        const QString shown =
            v.name.isEmpty() || v.name == v.root ? v.root : v.root + QStringLiteral("   [") + v.name + ']';
        driveBox->addItem(shown, v.root);
    }
    // Looked up by root and not by the old index, since indexes shift: with C, D and E listed, E
    // moves from 2 to 1 when D disappears.
    const int index = driveBox->findData(current);
    driveBox->setCurrentIndex(index >= 0 ? index : 0);
}

// Does nothing for a drive that is not in the box or is selected already. Otherwise
// handleDriveChange runs before this returns, so a caller who wants a certain folder has to set it
// afterwards.
void NavigationController::selectDriveOf(const QString& path) {
    const QString root = m_state.services().volumeOf(path).root;
    const int index = driveBox->findData(root);
    if (index >= 0 && index != driveBox->currentIndex())
        driveBox->setCurrentIndex(index); // announces the drive change
}

// A combo box announces only a real change of index. When the drive is selected already, the
// handler is called directly, so choosing the same drive again still has its effect and no choice
// is handled twice.
void NavigationController::driveChange(const QString& volumeRoot) {
    const int index = driveBox->findData(volumeRoot);
    if (index < 0)
        return;
    if (index != driveBox->currentIndex())
        driveBox->setCurrentIndex(index);
    else
        handleDriveChange(volumeRoot);
}

void NavigationController::onDriveIndexChanged(int index) {
    // A combo box reports -1 when nothing is selected, and there is no root to read for that.
    if (index < 0)
        return;
    handleDriveChange(driveBox->itemData(index).toString());
}

// Picks the folder to open on a drive: the last one used there if it still exists, then the home
// folder if it lies on that drive, then the root. If "D:/pics" was remembered but has been deleted
// and home is on C, the result is "D:/".
QString NavigationController::driveCurrentFolder(const QString& volumeRoot) const {
    const QString remembered = m_driveFolders.value(volumeRoot);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString home = common::platform::homeFolder();
    if (m_state.services().volumeOf(home).root == volumeRoot)
        return home;
    return volumeRoot;
}

// While FormLoading is set, drive changes are ignored and the folder is left to start().
void NavigationController::handleDriveChange(const QString& volumeRoot) {
    if (m_state.FormLoading)
        return;
    // The volumes are asked for again, because a drive can have gone since the box was filled.
    common::platform::Volume volume;
    for (const auto& v : m_state.services().volumes())
        if (v.root == volumeRoot)
            volume = v;
    // Only the status text is changed here; the open folder, the paths and the project stay as
    // they are.
    if (!volume.ready || !QFileInfo(volumeRoot).isDir()) {
        m_state.InfoLine.setText(QStringLiteral(" The drive is not ready"));
        return;
    }
    Q_EMIT picturesCloseRequested();
    const int type = volume.type;
    // A CD-ROM opens at its root, without looking at the folder remembered for the drive.
    folderList->setPath(type == common::platform::DriveCdRom ? volumeRoot : driveCurrentFolder(volumeRoot));

    paintFileListPlain();
    // While ModeSwitching is set the project is kept, so a change of mode does not unload the
    // slideshow. MenuController::applyMode depends on this when it checks for a loaded project.
    if (m_state.ImageModeOn && !m_state.ModeSwitching)
        resetProjectView();
    refreshFileList();
    // The path is read back from the list and not taken from the request, so the state names the
    // folder that is really shown. Image and batch mode store it separately, which lets each mode
    // return to its own folder.
    if (m_state.ImageModeOn) {
        m_state.OpenPathImg = folderList->path();
        m_state.OpenScriptPath = folderList->path();
    } else {
        m_state.OpenPathBatch = folderList->path();
    }
    showFolderCounts();
    m_state.services().letEventsRun();

    // Only fixed and network drives leave folders unlocked; every other type, a CD-ROM for
    // example, locks them and brings up the warning.
    m_state.FolderLocked = !(type == common::platform::DriveFixed || type == common::platform::DriveRemote);
    if (m_state.FolderLocked) {
        m_state.services().dialogs().inform(
            common::MsgIcon::Error, QStringLiteral(" ERROR: FOLDES LOCKED !"),
            QStringLiteral("WARNING! Unable to edit file and folder names..."));
    }
}

void NavigationController::openFolder(const QString& folder) {
    folderList->setPath(folder);
}

QString NavigationController::currentFolder() const {
    return folderList->path();
}

// The counts come last because they are read from the two lists refreshed before them.
void NavigationController::refreshLists() {
    refreshDriveList();
    folderList->refresh();
    refreshFileList();
    showFolderCounts();
}

void NavigationController::paintFileListPlain() {
    m_imageFileView->setBackgroundColor(QColor(colors::YellowLightG));
}

// Handles each folder the list reports. Pictures are closed first, before the file list changes
// beneath them, and the preview files are deleted at the end whether or not the folder belongs to
// a web site.
void NavigationController::onFolderChanged(const QString& folder) {
    Q_EMIT picturesCloseRequested();
    refreshFileList();
    m_state.services().letEventsRun();
    Q_EMIT folderOpened(folder);
    paintFileListPlain();
    if (m_state.ImageModeOn && !m_state.ModeSwitching)
        resetProjectView();
    // Sent before siteFolderOpened and importPossible, so those later signals have the last word
    // on what is enabled.
    Q_EMIT slideshowControlsWanted(false);

    if (m_state.ImageModeOn) {
        m_state.OpenPathImg = folder;
        m_state.OpenScriptPath = folder;
    } else {
        m_state.OpenPathBatch = folder;
    }
    // Remembered under the root of its volume, for driveCurrentFolder to find when the user comes
    // back to this drive.
    m_driveFolders[m_state.services().volumeOf(folder).root] = folder;

    const QString icon = faviconCandidate(folder, m_state.ApacheDocumentRoot, m_state.services().volumes());
    if (!icon.isEmpty()) {
        // The candidate is only a path where an icon would be. A site folder without the icon file
        // still takes this branch, but an empty path is passed on and no favicon is shown.
        showFavicon(QFileInfo(icon).isFile() ? icon : QString());
        refreshFileList();
        Q_EMIT siteFolderOpened();
        m_state.services().letEventsRun();
        // NoImageFiles and the import signal change together. SaveScriptPath moves only to a
        // folder that has images and otherwise keeps its former value.
        if (m_state.imageFiles.isEmpty()) {
            m_state.InfoLine.setText(
                QStringLiteral(" Error! - The slideshow folder does not contain any image files..."));
            Q_EMIT importPossible(false);
            m_state.NoImageFiles = true;
        } else {
            showFolderCounts();
            Q_EMIT importPossible(true);
            m_state.NoImageFiles = false;
            m_state.SaveScriptPath = folder;
        }
        // Renaming is limited to image mode, so browsing in batch mode leaves the names alone.
        if (m_state.ImageModeOn)
            lowerImageExtensions(folder);
    } else {
        // a folder outside any web site has no favicon; do not keep the last site's
        showFavicon(QString());
        showFolderCounts();
    }
    kit::deletePreviewFiles(m_state);
}

// Works on the names in the current file list, so that list must be up to date. One call can show
// both messages, when some files were renamed and others refused.
void NavigationController::lowerImageExtensions(const QString& folder) {
    const ExtensionFix fix =
        FileNames_LowerImageExtensions(m_state.services(), folder, m_state.imageFiles.texts());
    if (!fix.renamed.isEmpty()) {
        // The list still holds the old names after a renaming and has to be read again.
        refreshFileList();
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" FILE EXTENSIONS CHANGED!"),
            QStringLiteral("NB! All file extensions were converted to lower case!"));
    }
    if (!fix.refused.isEmpty()) {
        // At most 20 names are shown, to keep the message short: 23 refusals give 20 names and a
        // line with dots, exactly 20 give no dots.
        m_state.services().dialogs().inform(
            common::MsgIcon::Warning, QStringLiteral(" FILE EXTENSIONS NOT CHANGED !"),
            QStringLiteral("These files keep their upper-case extension, because a file     \n"
                           "with the lower-case name exists already or the renaming was refused:     \n\n") +
                fix.refused.mid(0, 20).join(QLatin1Char('\n')) +
                (fix.refused.size() > 20 ? QStringLiteral("\n...") : QString()));
    }
}

// An empty path means no favicon. The state is updated in both cases, so Iconpath does not keep
// the icon of the previous site.
void NavigationController::showFavicon(const QString& iconPath) {
    m_state.Iconpath = iconPath;
    if (iconPath.isEmpty()) {
        favicon->hide();
        favicon->clear();
        faviconNote->clear();
        return;
    }
    favicon->setPixmap(QPixmap(iconPath));
    favicon->show();
    faviconNote->setText(QStringLiteral("favicon on tab"));
    faviconNote->setStyleSheet(QStringLiteral("color: %1;").arg(common::palette::css(colors::GreenDarkG)));
}

// Returns true when the folder may be left. It asks only in image mode with unsaved changes; batch
// mode never holds the user back.
bool NavigationController::mayLeaveFolder() {
    if (!m_state.ImageModeOn || !m_state.SlideshowModified)
        return true;
    const auto answer = m_state.services().dialogs().ask(
        common::MsgIcon::Information, common::MsgButtons::YesNo, QStringLiteral(" WARNING !"),
        QStringLiteral("The modifications to this slideshow have not been saved!     \n\nDo you want to save "
                       "them now?"));
    if (answer == common::MsgAnswer::No) {
        // Clearing the flag also keeps the same question from coming up again at the next change
        // of folder.
        m_state.SlideshowModified = false; // the changes go with the folder
        return true;
    }
    // The paths are stored only after a successful save; a failed one falls through to the refusal
    // below.
    if (answer == common::MsgAnswer::Yes && kit::saveIfLoaded(m_state)) {
        Settings_SavePaths(m_state);
        return true;
    }
    // Esc, or a save that failed and said why: the folder and the edits stay
    return false;
}

void NavigationController::showFolderCounts() {
    m_state.InfoLine.setText(folderCountsText(m_state.imageFiles.count(), folderList->subfolderCount()));
}

// Folder and pattern are put into the state before it is told to refresh, so the list matches what
// the folder list shows. Image mode lists pictures only, batch mode every file.
void NavigationController::refreshFileList() {
    m_state.FileListFolder = folderList->path();
    m_state.FileListPattern = m_state.ImageModeOn ? kImagePattern : kAllFilesPattern;
    m_state.refreshFileList();
}

// The project state is set to None before the signal, so receivers called directly already find no
// project, while the Java data is cleared only after they have run.
void NavigationController::resetProjectView() {
    m_state.setProjectState(ProjectState::None);
    Q_EMIT projectViewReset();
    m_state.clearJavaData();
}

} // namespace quorrel
