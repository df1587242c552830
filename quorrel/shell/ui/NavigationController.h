#pragma once
#include "quorrel/project/QuorrelState.h"

#include <QMap>
#include <QObject>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace common {
class SelectableListView;
}

namespace quorrel {
class FolderListWidget;

// Drives, folders and the image file list: what a folder change does to the
// project, the folder counts on the status line, the mode button.
class NavigationController : public QObject {
    Q_OBJECT
public:
    NavigationController(QuorrelState& state, QObject* parent);

    // the drive box, folder list, mode button and status line, top to bottom
    QWidget* folderColumn() const { return m_folderColumn; }
    // the file list with its label
    QWidget* fileColumn() const { return m_fileColumn; }
    // the site's favicon and its note
    QWidget* faviconBox() const { return m_faviconBox; }
    common::SelectableListView* imageFileView() const { return m_imageFileView; }

    void start();                                // opens the stored folder
    void applyMode(Mode mode);                   // the mode's files, folder and sizes
    void driveChange(const QString& volumeRoot); // picks a volume in the drive list
    void openFolder(const QString& folder);      // opens a folder in the folder list
    QString currentFolder() const;
    void paintFileListPlain();
    // reads the drives, the folder list and the file list again (F5)
    void refreshLists();

Q_SIGNALS:
    void picturesCloseRequested();
    void folderOpened(const QString& folder); // before its slideshow files are looked at
    void siteFolderOpened();                  // the folder belongs to a web site
    void projectViewReset();
    void slideshowControlsWanted(bool enabled);
    void importPossible(bool possible);

private:
    void toggleMode();
    void onDriveIndexChanged(int index);
    void onFolderChanged(const QString& folder);
    bool mayLeaveFolder();
    void showFolderCounts();
    void refreshFileList();
    void resetProjectView();
    void selectDriveOf(const QString& path);
    void refreshDriveList();
    void handleDriveChange(const QString& volumeRoot);
    QString driveCurrentFolder(const QString& volumeRoot) const;
    void showFavicon(const QString& iconPath);
    void lowerImageExtensions(const QString& folder);

    QuorrelState& m_state;
    QMap<QString, QString> m_driveFolders; // volume root -> last folder opened on it

    QWidget* m_folderColumn = nullptr;
    QWidget* m_fileColumn = nullptr;
    QWidget* m_faviconBox = nullptr;
    QComboBox* driveBox = nullptr;
    FolderListWidget* folderList = nullptr;
    QPushButton* modeButton = nullptr;
    QLabel* statusLabel = nullptr;
    QProgressBar* progressBar = nullptr; // shown only during long work
    QLabel* fileListLabel = nullptr;
    common::SelectableListView* m_imageFileView = nullptr;
    QLabel* favicon = nullptr;
    QLabel* faviconNote = nullptr;
};

} // namespace quorrel
