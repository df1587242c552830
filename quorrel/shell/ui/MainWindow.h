#pragma once
#include "quorrel/project/QuorrelState.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <array>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTextEdit;

namespace common {
class SelectableListView;
}

namespace quorrel {
class FolderListWidget;
class PictureWindows;
class LegendEditorWindow;
class LocalServer;

// Quorrel's main window (frmMain): navigation, the three modes, menus and the
// program-wide dispatch. Its state lives in the QuorrelState it is given.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QuorrelState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    QuorrelState& state() { return m_state; }

    // The handlers, public so that the shell can be driven as the user drives it.
    void cmdImageMode_Click();
    void driveChange(const QString& volumeRoot); // picks a volume in the drive list
    void openFolder(const QString& folder);      // opens a folder in the folder list
    void SetMenusAndControlsOnMainForm(bool enabled);
    void importDataFromJavascript();
    void showPreferences();
    void showHelp();
    void showAbout();
    void saveProjectFromMenu();
    void debugItemClicked(int entry);

    // slideshow editing
    void cmdList1Function_Click(int index);
    void cmdImgThumbnails_Click(int index);
    void addImagesToSlideshow();
    void showLegendEditor();
    void previewSlideshow();
    void showLayoutEditor();
    LocalServer* localServer() const { return m_server; }
    void legendMenuClicked(int item);
    void javaListDoubleClicked();
    void fileListDoubleClicked();
    PictureWindows* pictures() const { return m_pictures; }
    LegendEditorWindow* legendEditor() const;

    static QString caption();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void buildMenus();
    void buildPopups();
    QFrame* buildImagePanel();
    QFrame* buildBatchPanel();
    QFrame* buildDateTimePanel();
    QAction* addPending(QMenu* menu, const QString& caption);
    void markPending(QObject* item);
    void setItemEnabled(QObject* item, bool enabled);
    void loadWindow();

    void onDriveIndexChanged(int index);
    void onFolderChanged(const QString& folder);
    void onFolderListPressed();
    void showFolderCounts();
    void applyFilePattern();
    void refreshFileList();
    void resetProjectView();
    void paintProjectState();
    void selectDriveOf(const QString& path);
    void refreshDriveList();
    void handleDriveChange(const QString& volumeRoot);
    QString driveCurrentFolder(const QString& volumeRoot) const;
    void showFavicon(const QString& iconPath);
    void deletePreviewFiles();
    bool saveProject();
    void startCompanionOrSay(const QString& program, const QStringList& args);
    void list1ActionClicked(int index);
    void closeOtherWindows();
    bool requireLoadedProject();
    void endProgramNow();
    bool javaListLoadedOrSay();
    void setLegendBox(const QString& text, const QString& colour);
    void showThumbnailsOf(bool javaList, bool horizontal, bool all);
    void buildEditingConnections();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QuorrelState& m_state;
    bool m_closing = false;
    QSet<QObject*> m_pending;
    QMap<QString, QString> m_driveFolders; // volume root -> last folder opened on it
    QString m_filePattern;
    bool m_driveSignalsBlocked = false;
    QList<QPointer<QWidget>> m_windows;    // windows opened from here, in order
    PictureWindows* m_pictures = nullptr;
    LocalServer* m_server = nullptr;
    QString m_legendColour = QStringLiteral("#F0F0F0");

    // navigation
    QComboBox* Drive1 = nullptr;
    FolderListWidget* Dir1 = nullptr;
    common::SelectableListView* File1 = nullptr;
    common::SelectableListView* List1 = nullptr;
    QLabel* InfoLine = nullptr;
    QLabel* lblFileList = nullptr;
    QLabel* lblJavaList = nullptr;
    QPushButton* cmdImageMode = nullptr;
    QTextEdit* txtJaSLegend = nullptr;
    QPushButton* cmdInsertBreak = nullptr;

    // panels
    QFrame* panelImg = nullptr;
    QFrame* panelBatch = nullptr;
    QFrame* panelDateTime = nullptr;
    QWidget* javaColumn = nullptr;
    QWidget* bottomRow = nullptr;

    std::array<QPushButton*, 7> cmdList1Function{};
    std::array<QPushButton*, 3> cmdImgThumbnails{};
    std::array<QPushButton*, 3> cmdFile1Actions{};
    std::array<QPushButton*, 6> cmdList1Actions{};
    std::array<QPushButton*, 2> cmdValidateTitles{};
    QPushButton* cmdColor = nullptr;
    QPushButton* cmdCreateSeparator = nullptr;
    QLabel* Favicon = nullptr;
    QLabel* lblIcon = nullptr;
    QLabel* ImgGradient_main = nullptr;
    QLabel* lblImgDateTime = nullptr;

    // batch panel
    std::array<QRadioButton*, 3> optFront{};
    QLineEdit* txtEditFileTitle = nullptr;
    std::array<QPushButton*, 4> cmdAction{};
    QPushButton* cmdDateTime_DT = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* cmdPlaySelected = nullptr;
    QSlider* Slider1 = nullptr;

    // date-and-time panel
    QLineEdit* txtNewDate = nullptr;
    QLineEdit* txtNewTime = nullptr;
    QPushButton* cmdDateTimeAction = nullptr;
    QPushButton* cmdDateTimeSelAll = nullptr;
    QPushButton* cmdDateTimeClear = nullptr;
    QPushButton* cmdModeBatch_DT = nullptr;
    QLabel* lblCurrentDateTime = nullptr;

    // menus
    QMenu* mnuFile = nullptr;
    QMenu* mnuSave = nullptr;
    QMenu* mnuLegend = nullptr;
    QMenu* mnuSlideshow = nullptr;
    QMenu* mnuDebug = nullptr;
    QAction* mnuPreferences = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* actImportJs = nullptr;
    QAction* actCreateSlideshow = nullptr;
    QAction* actLayoutEditor = nullptr;
    QAction* actPreview = nullptr;
    QAction* actUpload = nullptr;

    QMenu* m_popupJava = nullptr;
    QMenu* m_popupFile1 = nullptr;
    QAction* popJavaTitle = nullptr;
    QAction* popJavaImport = nullptr;
    QList<QAction*> legendItems;
    QList<QAction*> popJavaFollow;
    QList<QAction*> popFile1On;
    QList<QAction*> popFile1Follow;
};

} // namespace quorrel
