// Loading the main window, the mode switch, and drive and folder navigation.
#include "quorrel/shell/ui/MainWindow.h"

#include "common/Dialogs.h"
#include "common/FileUtils.h"
#include "common/Platform.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "common/ui/SelectableListView.h"
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/shell/FolderRules.h"
#include "quorrel/shell/ScratchFolder.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/ui/FolderListWidget.h"
#include "quorrel/shell/ui/PreferencesWindow.h"
#include "common/ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTextEdit>

namespace quorrel {

// Brings the window into its starting state in a fixed order: settings, drives, start folder,
// records, mode layout, and last the enabled state of the controls. The later steps count or
// switch what the earlier ones have set up, so moving one can change the result.
void MainWindow::loadWindow() {
    // every step runs, whatever an earlier one did
    setFixedSize(common::tw(13410), common::tw(7770));
    setWindowTitle(caption());
    // While this is set, handleDriveChange returns at once. selectDriveOf below then only moves
    // the combo box, and the folder is set explicitly from OpenPathImg.
    m_state.FormLoading = true;
    m_state.ImageModeOn = true;

    Settings_Read(m_state);

    refreshDriveList();

    const QDateTime now = QDateTime::currentDateTime();
    txtNewDate->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
    txtNewTime->setText(QLocale::system().toString(now.time(), QLocale::LongFormat));

    m_state.FileInfoFontSize = settingInt(Setting::FileInfoFontSize);
    optFront[0]->setChecked(true);
    m_state.UndoPending = false;

    // The stored folder may have been deleted or its drive removed; the program folder then takes
    // its place, so the drive and folder steps below have a path to work from.
    if (!common::FileOrFolder_Exists(m_state.OpenPathImg))
        m_state.OpenPathImg = m_state.services().programFolder();
    m_filePattern = kImagePattern;
    selectDriveOf(m_state.OpenPathImg);
    const QFileInfo start(m_state.OpenPathImg);
    // a stored file name opens the folder that holds it
    Dir1->setPath(start.isDir() ? start.absoluteFilePath() : start.absolutePath());

    m_state.services().letEventsRun();
    // Makes one default record per row of File1, for example 12 empty records for 12 images. The
    // count is taken after pending events have run.
    m_state.setJavaRecords(std::vector<JavaFileRecord>(size_t(m_state.File1.count())));

    panelImg->show();
    panelDateTime->hide();
    TmpFolder_Create();
    lblHelp->setText(QStringLiteral("ADD: numeric counter [# + start value]\n\nREMOVE: fixed number characters [?'s]"));

    // Works as a toggle driven by the button's caption: it lays out image mode here as long as the
    // button does not yet read "Batch Mode On".
    cmdImageMode_Click();

    // Has to follow the mode click, whose image branch enables the same controls when a project
    // counts as loaded.
    SetMenusAndControlsOnMainForm(false);
    m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.File1.count()));
    m_state.SlideshowModified = false;
    // From here on a change of drive is acted on again.
    m_state.FormLoading = false;
    paintProjectState();
}

// Switches between image and batch mode. The caption names the mode a click would lead to and is
// also what gets tested: "Batch Mode On" means image mode is active and the click goes to batch.
// Changing that text in one place only would break the toggle.
void MainWindow::cmdImageMode_Click() {
    // Keeps handleDriveChange and onFolderChanged from calling resetProjectView, so changing
    // folders as part of the switch does not discard the slideshow. The method has no early
    // return, so the flag is cleared again at the end.
    m_state.ModeSwitching = true;
    if (cmdImageMode->text().compare(QStringLiteral("Batch Mode On"), Qt::CaseInsensitive) != 0) {
        lblFileList->setText(QStringLiteral("Image Source File List :"));
        // Set before the drive is selected, because handleDriveChange uses it to decide whether
        // the new folder goes into OpenPathImg or OpenPathBatch.
        m_state.ImageModeOn = true;
        cmdImageMode->setText(QStringLiteral("Batch Mode On"));
        m_pictures->closeAll();
        m_filePattern = kImagePattern;
        refreshDriveList();
        selectDriveOf(m_state.OpenPathImg);
        // If the stored path is not a folder, Dir1 keeps the one it has and is merely refreshed.
        if (QFileInfo(m_state.OpenPathImg).isDir())
            Dir1->setPath(m_state.OpenPathImg);
        Dir1->refresh();
        File1->setFixedSize(common::tw(3480), common::tw(5295));
        refreshFileList();
        javaColumn->show();
        txtJaSLegend->show();
        cmdInsertBreak->show();
        lblJavaList->setText(QStringLiteral("Java Source File List :"));
        lblJavaList->show();
        for (QMenu* m : {mnuSave, mnuLegend, mnuSlideshow, mnuHelp})
            m->menuAction()->setVisible(true);
        mnuPreferences->setVisible(true);
        // onFolderChanged disables the slideshow controls whenever it runs, even during a mode
        // switch, so they are enabled again here for a project that is still loaded.
        if (m_state.projectState() == ProjectState::Loaded) {
            setItemEnabled(mnuSave->menuAction(), true);
            setItemEnabled(mnuLegend->menuAction(), true);
            setItemEnabled(mnuSlideshow->menuAction(), true);
            setItemEnabled(actImportJs, true);
            SetMenusAndControlsOnMainForm(true);
        }
        panelImg->show();
        panelBatch->hide();
        panelDateTime->hide();
        lblImgDateTime->hide();
        Dir1->setFixedHeight(common::tw(3240));
        m_state.InfoLine.setText(
            QStringLiteral(" Folder contains %1 JPG, GIF or BMP Files").arg(m_state.File1.count()));
        // Image mode shows both buttons greyed out, while the batch branch hides them altogether.
        cmdValidateTitles[0]->setEnabled(false);
        cmdValidateTitles[1]->setEnabled(false);
        cmdValidateTitles[0]->show();
        cmdValidateTitles[1]->show();
        for (QPushButton* b : cmdList1Function)
            b->show();
        cmdCreateSeparator->show();
        cmdColor->show();
        bottomRow->show();
    } else {
        lblFileList->setText(QStringLiteral("File List"));
        m_state.ImageModeOn = false;
        cmdImageMode->setText(QStringLiteral("Image Mode On"));
        m_pictures->closeAll();
        TmpFolder_Create();
        m_filePattern = kAllFilesPattern;
        refreshDriveList();
        // Batch mode starts from its own path, kept apart from OpenPathImg.
        selectDriveOf(m_state.OpenPathBatch);
        if (QFileInfo(m_state.OpenPathBatch).isDir())
            Dir1->setPath(m_state.OpenPathBatch);
        Dir1->refresh();
        File1->setFixedSize(common::tw(7000), common::tw(6540));
        refreshFileList();
        javaColumn->hide();
        txtJaSLegend->hide();
        cmdInsertBreak->hide();
        lblJavaList->hide();
        // Only the menus listed here and Preferences disappear; File and Debug stay on the bar in
        // both modes.
        for (QMenu* m : {mnuSave, mnuLegend, mnuSlideshow, mnuHelp})
            m->menuAction()->setVisible(false);
        mnuPreferences->setVisible(false);
        panelImg->hide();
        panelBatch->hide();
        panelDateTime->show();
        lblImgDateTime->show();
        Dir1->setFixedHeight(common::tw(2790));
        m_state.InfoLine.setText(QStringLiteral(" Folder contains %1 Files").arg(m_state.File1.count()));
        cmdValidateTitles[0]->hide();
        cmdValidateTitles[1]->hide();
        for (QPushButton* b : cmdList1Function)
            b->hide();
        cmdCreateSeparator->hide();
        cmdColor->hide();
        bottomRow->hide();
    }
    m_state.ModeSwitching = false;
}

void MainWindow::refreshDriveList() {
    // volumes come and go (a stick is plugged in): rebuild, keeping the selection quiet
    const QString current = Drive1->currentData().toString();
    // Without the blocker, clear() and the first addItem() would each announce a new index, and
    // the second would switch folders halfway through the rebuild. It lasts to the end of the
    // method, so the final selection is silent too.
    const QSignalBlocker quiet(Drive1);
    Drive1->clear();
    for (const common::platform::Volume& v : m_state.services().volumes()) {
        // A volume "D:/" named "PHOTOS" is shown as "D:/   [PHOTOS]"; with no name, or one equal
        // to the root, only "D:/" appears. Lookups use the root stored as item data and never this
        // text.
        const QString shown =
            v.name.isEmpty() || v.name == v.root ? v.root : v.root + QStringLiteral("   [") + v.name + ']';
        Drive1->addItem(shown, v.root);
    }
    // If the former volume is gone, findData gives -1 and the first entry is taken. As signals are
    // blocked, Dir1 does not follow.
    const int index = Drive1->findData(current);
    Drive1->setCurrentIndex(index >= 0 ? index : 0);
}

// Does nothing if the volume is not in the list or is selected already.
void MainWindow::selectDriveOf(const QString& path) {
    const QString root = m_state.services().volumeOf(path).root;
    const int index = Drive1->findData(root);
    if (index >= 0 && index != Drive1->currentIndex())
        Drive1->setCurrentIndex(index); // announces the drive change
}

// Selecting the index that is already current sends no signal, so the handler is called directly
// in that case. Either way the change is handled, even when the same drive is chosen again.
void MainWindow::driveChange(const QString& volumeRoot) {
    const int index = Drive1->findData(volumeRoot);
    if (index < 0)
        return;
    if (index != Drive1->currentIndex())
        Drive1->setCurrentIndex(index);
    else
        handleDriveChange(volumeRoot);
}

// An index of -1 means the box has no selection, so there is no root to pass on.
void MainWindow::onDriveIndexChanged(int index) {
    if (index < 0)
        return;
    handleDriveChange(Drive1->itemData(index).toString());
}

// Tries three places in turn: the folder last opened on this volume, as noted by onFolderChanged,
// then the home folder if it lies on this volume, then the root. A remembered folder that no
// longer exists is passed over.
QString MainWindow::driveCurrentFolder(const QString& volumeRoot) const {
    const QString remembered = m_driveFolders.value(volumeRoot);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString home = common::platform::homeFolder();
    if (m_state.services().volumeOf(home).root == volumeRoot)
        return home;
    return volumeRoot;
}

void MainWindow::handleDriveChange(const QString& volumeRoot) {
    if (m_state.FormLoading)
        return;
    common::platform::Volume volume;
    for (const auto& v : m_state.services().volumes())
        if (v.root == volumeRoot)
            volume = v;
    // Leaves before anything is changed: Dir1, the file list and the stored paths keep their
    // former values.
    if (!volume.ready || !QFileInfo(volumeRoot).isDir()) {
        m_state.InfoLine.setText(QStringLiteral(" The drive is not ready"));
        return;
    }
    m_pictures->closeAll();
    const int type = volume.type;
    // A CD drive opens at its root, since a folder remembered for it may belong to another disc.
    // This comes before refreshFileList and the path updates below, which read Dir1.
    Dir1->setPath(type == common::platform::DriveCdRom ? volumeRoot : driveCurrentFolder(volumeRoot));

    File1->setBackgroundColor(QColor(colors::YellowLightG));
    if (m_state.ImageModeOn && !m_state.ModeSwitching)
        resetProjectView();
    refreshFileList();
    if (m_state.ImageModeOn) {
        m_state.OpenPathImg = Dir1->path();
        m_state.OpenScriptPath = Dir1->path();
    } else {
        m_state.OpenPathBatch = Dir1->path();
    }
    showFolderCounts();
    m_state.services().letEventsRun();

    // Anything other than a fixed or network drive counts as locked, for example a CD. The flag is
    // worked out anew on each completed change, so going back to a fixed drive clears it.
    m_state.FolderLocked = !(type == common::platform::DriveFixed || type == common::platform::DriveRemote);
    if (m_state.FolderLocked) {
        m_state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR: FOLDES LOCKED !"),
                                 QStringLiteral("WARNING! Unable to edit file and folder names..."));
    }
}

void MainWindow::openFolder(const QString& folder) { Dir1->setPath(folder); }

// Brings everything that depends on the folder into line: windows on the old folder are closed,
// the project is dropped unless a mode switch is running, and the paths and site checks are
// redone.
void MainWindow::onFolderChanged(const QString& folder) {
    m_pictures->closeAll();
    refreshFileList();
    m_state.services().letEventsRun();
    if (auto* prefs = findChild<PreferencesWindow*>())
        prefs->close();
    // Several layout editors may be open, so all are closed, while showPreferences keeps to a
    // single window and findChild is enough above.
    for (LayoutEditorWindow* editor : findChildren<LayoutEditorWindow*>())
        editor->close();
    cmdValidateTitles[1]->setToolTip(
        QStringLiteral(" Renaming files is NOT possible AFTER the JavaScript is loaded "));
    File1->setBackgroundColor(QColor(colors::YellowLightG));
    if (m_state.ImageModeOn && !m_state.ModeSwitching)
        resetProjectView();
    // Must come before the site check below: it enables actImportJs, which that check may turn off
    // again.
    SetMenusAndControlsOnMainForm(false);

    if (m_state.ImageModeOn) {
        m_state.OpenPathImg = folder;
        m_state.OpenScriptPath = folder;
    } else {
        m_state.OpenPathBatch = folder;
    }
    // Remembers one folder per volume, which driveCurrentFolder returns to when the user comes
    // back to that drive.
    m_driveFolders[m_state.services().volumeOf(folder).root] = folder;

    // A non-empty result marks the folder as part of a web site, but the icon file need not exist.
    // That is tested separately, and a missing file simply shows no icon.
    const QString favicon = faviconCandidate(folder, m_state.ApacheDocumentRoot, m_state.services().volumes());
    if (!favicon.isEmpty()) {
        showFavicon(QFileInfo(favicon).isFile() ? favicon : QString());
        refreshFileList();
        lblJavaList->setText(QStringLiteral("Java File List :"));
        m_state.services().letEventsRun();
        if (m_state.File1.isEmpty()) {
            m_state.InfoLine.setText(
                QStringLiteral(" Error! - The slideshow folder does not contain any image files..."));
            setItemEnabled(actImportJs, false);
            setItemEnabled(popJavaImport, false);
            m_state.NoImageFiles = true;
        } else {
            showFolderCounts();
            setItemEnabled(popJavaImport, true);
            m_state.NoImageFiles = false;
            m_state.SaveScriptPath = folder;
        }
        if (m_state.ImageModeOn) {
            const ExtensionFix fix = FileNames_LowerImageExtensions(m_state.services(), folder, m_state.File1.texts());
            if (!fix.renamed.isEmpty()) {
                // The files have new names on disk by now, so the list is read again before the
                // message appears.
                refreshFileList();
                m_state.services().dialogs().inform(common::MsgIcon::Information, QStringLiteral(" FILE EXTENSIONS CHANGED!"),
                                         QStringLiteral("NB! All file extensions were converted to lower case!"));
            }
            if (!fix.refused.isEmpty()) {
                // Names at most 20 files: with 25 refused, the first 20 are listed and followed by
                // "...", with exactly 20 there are no dots.
                m_state.services().dialogs().inform(
                    common::MsgIcon::Warning, QStringLiteral(" FILE EXTENSIONS NOT CHANGED !"),
                    QStringLiteral("These files keep their upper-case extension, because a file     \n"
                                   "with the lower-case name exists already or the renaming was refused:     \n\n") +
                        fix.refused.mid(0, 20).join(QLatin1Char('\n')) +
                        (fix.refused.size() > 20 ? QStringLiteral("\n...") : QString()));
            }
        }
    } else {
        // a folder outside any web site has no favicon; do not keep the last site's
        showFavicon(QString());
    }
    // Clears up in ss.Path, which is not necessarily the folder just opened.
    deletePreviewFiles();
}

// An empty path means no icon: picture and label are cleared, and Iconpath is emptied with them.
void MainWindow::showFavicon(const QString& iconPath) {
    m_state.Iconpath = iconPath;
    if (iconPath.isEmpty()) {
        Favicon->hide();
        Favicon->clear();
        lblIcon->clear();
        return;
    }
    Favicon->setPixmap(QPixmap(iconPath));
    Favicon->show();
    lblIcon->setText(QStringLiteral("favicon on tab"));
    lblIcon->setStyleSheet(QStringLiteral("color: #0D5C10;"));
}

// Asks about unsaved changes when the folder list is pressed, in image mode only. After No the
// flag is cleared, so the question does not return until something else is modified. If saving
// fails, the paths are not stored and the flag is not cleared here.
void MainWindow::onFolderListPressed() {
    if (!m_state.ImageModeOn || !m_state.SlideshowModified)
        return;
    const auto answer = m_state.services().dialogs().message(
        common::MsgIcon::Information, common::MsgButtons::YesNo, QStringLiteral(" WARNING !"),
        QStringLiteral("The modifications to this slideshow have not been saved!     \n\nDo you want to save them now?"));
    if (answer == common::MsgAnswer::Yes) {
        if (saveProject())
            Settings_SavePaths(m_state);
    } else {
        m_state.SlideshowModified = false;
    }
}

void MainWindow::showFolderCounts() {
    m_state.InfoLine.setText(folderCountsText(m_state.File1.count(), Dir1->subfolderCount()));
}

// Copies folder and pattern into m_state before the list is rebuilt, so call it after any change
// to Dir1 or m_filePattern.
void MainWindow::refreshFileList() {
    m_state.FileListFolder = Dir1->path();
    m_state.FileListPattern = m_filePattern;
    m_state.refreshFileList();
}

// Forgets the loaded slideshow: state None makes requireLoadedProject refuse, and the legend box
// and Java data are emptied along with it.
void MainWindow::resetProjectView() {
    m_state.setProjectState(ProjectState::None);
    setLegendBox(QString(), QStringLiteral("#F0F0F0"));
    m_state.clearJavaData();
}

void MainWindow::paintProjectState() {
    List1->setBackgroundColor(QColor(projectStateColor(m_state.projectState())));
}

// The check for an empty path matters because QDir takes an empty string as the current directory,
// and files of these names would be deleted there.
void MainWindow::deletePreviewFiles() {
    if (m_state.ss.Path.isEmpty())
        return;
    const QDir dir(m_state.ss.Path);
    for (const char* name : {"_tmp_url.htm", "_tmp_url.php"})
        if (dir.exists(QString::fromLatin1(name)))
            QFile::remove(dir.filePath(QString::fromLatin1(name)));
}

} // namespace quorrel
