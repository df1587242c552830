#pragma once
#include "quorrel/project/QuorrelState.h"
#include "quorrel/shell/ui/ModeTable.h"

#include <QMainWindow>
#include <QPointer>
#include <vector>

namespace quorrel {
class BatchPanelsController;
class FileListsController;
class LegendEditorWindow;
class MenuController;
class NavigationController;
class PictureFilesController;
class PictureWindows;
class ProjectController;
class SlideshowEditingController;
class UploadController;

// Quorrel's main window (frmMain): the frame that lays out the areas'
// controllers, wires them together and applies the mode. Its state lives in
// the QuorrelState it is given.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QuorrelState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    QuorrelState& state() { return m_state; }

    // as the user drives them
    void driveChange(const QString& volumeRoot); // picks a volume in the drive list
    void openFolder(const QString& folder);      // opens a folder in the folder list
    void SetMenusAndControlsOnMainForm(bool enabled);
    PictureWindows* pictures() const;
    LegendEditorWindow* legendEditor() const;

    static QString caption();

    // another start of Quorrel asked for this window: shown, on top, active
    void comeForward();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void wire();
    void loadWindow();
    void onModeChanged(Mode mode);
    void applyModeTable(Mode mode);
    void closeOtherWindows();

    QuorrelState& m_state;
    bool m_closing = false;
    Mode m_shownMode = Mode::Image;
    QList<QPointer<QWidget>> m_windows; // windows opened from here, in order
    std::vector<std::pair<ModeGroup, QObject*>> m_modeParts;

    NavigationController* m_navigation = nullptr;
    SlideshowEditingController* m_editing = nullptr;
    BatchPanelsController* m_batch = nullptr;
    MenuController* m_menus = nullptr;
    ProjectController* m_project = nullptr;
    PictureFilesController* m_pictureFiles = nullptr;
    UploadController* m_upload = nullptr;
    FileListsController* m_fileLists = nullptr;
};

} // namespace quorrel
