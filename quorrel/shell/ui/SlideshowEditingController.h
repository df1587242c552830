#pragma once
#include "quorrel/project/QuorrelState.h"
#include "quorrel/shell/ui/ControllerKit.h"
#include "quorrel/shell/ui/ModeTable.h"

#include <QObject>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QWidget;

namespace common {
class SelectableListView;
}

namespace quorrel {
class LayoutPreviewTwin;
class LegendEditorWindow;
class LocalServer;
class PictureWindows;

// Editing the slideshow from the main window: the Java file list and its
// buttons, the legend box, the image panel, the lists' pop-up menus, the
// insert flow, the legend and layout editors and the preview.
class SlideshowEditingController : public QObject {
    Q_OBJECT
public:
    // window: the parent of the windows opened from here; imageFileView and
    // faviconBox belong to the navigation and are shown or placed here
    SlideshowEditingController(QuorrelState& state, QWidget* window,
                               common::SelectableListView* imageFileView, QWidget* faviconBox);

    QWidget* javaColumn() const { return m_javaColumn; }
    QWidget* legendRow() const { return m_legendRow; }
    QFrame* imagePanel() const { return m_imagePanel; }
    QWidget* bottomRow() const { return m_bottomRow; }
    void addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const;

    PictureWindows* pictures() const { return m_pictures; }
    LegendEditorWindow* legendEditor() const;

    void applyMode(Mode mode);
    void setSlideshowControlsEnabled(bool enabled);
    void setImportEnabled(bool enabled);
    // "Correct Illegal File Names" and "Change File Name", offered while a new slideshow is made
    void setRenameButtonsEnabled(bool enabled);
    void onFolderOpened();
    void onSiteFolderOpened();
    void onImportStarting();
    void onImportLoaded();
    void resetLegendBox();
    void paintProjectState();
    void closePictures();

    void showLegendEditor();
    void showLayoutEditor();
    // the layout values were read at start-up: the main window's preview shows them
    void layoutSettingsLoaded();
    void legendMenuClicked(int item);
    void previewIfLoaded();

Q_SIGNALS:
    void importRequested();
    void preferencesRequested();
    void companionRequested(const QString& program, const QStringList& args);
    // the colour editor replaces the colour reference
    void colourReferenceCloseRequested();
    void dateLabelsCleared();
    void slideshowControlsWanted(bool enabled);
    void windowOpened(QWidget* window);
    // the image file list's own buttons and pop-up entries (the buttons need a loaded slideshow)
    void picturesImportRequested(bool needsSlideshow);
    void picturesDeleteRequested(bool needsSlideshow);
    void separatorRequested();
    void uploadRequested();
    void fileNamesCorrectRequested();
    void fileRenameRequested();
    // the Java list's pop-up "Save Legend Block:  utf-8...": the export in the list's order
    void legendBlockExportRequested(int order);

private:
    void buildJavaColumn();
    void buildLegendRow();
    void buildImagePanel(QWidget* faviconBox);
    void buildBottomRow();
    void buildPopups();
    void connectLists();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void javaListFunction(int index);
    void thumbnailButton(int index);
    void javaListAction(int index);
    void addImagesToSlideshow();
    void previewSlideshow();
    void showPreviewAddress(const QString& address);
    void javaListDoubleClicked();
    void fileListDoubleClicked();
    bool javaListLoadedOrSay();
    void setLegendBox(const QString& text, QRgb colour);
    void showThumbnailsOf(bool javaList, bool horizontal, bool all);
    void showLayoutValues();
    void layoutPreviewClicked(int list);

    QuorrelState& m_state;
    QWidget* m_window;
    kit::PendingItems m_pending;
    PictureWindows* m_pictures = nullptr;
    LocalServer* m_server = nullptr;
    QRgb m_legendColour = colors::GreyLightG;

    common::SelectableListView* imageFileView;
    common::SelectableListView* javaFileView = nullptr;
    QWidget* m_javaColumn = nullptr;
    QLabel* javaListLabel = nullptr;
    std::array<QPushButton*, 7> javaListButtons{};
    QWidget* m_legendRow = nullptr;
    QTextEdit* legendBox = nullptr;
    QPushButton* insertBreakButton = nullptr;

    QFrame* m_imagePanel = nullptr;
    std::array<QPushButton*, 3> imageFileButtons{};
    std::array<QPushButton*, 6> javaActionButtons{};
    std::array<QPushButton*, 3> thumbnailButtons{};
    LayoutPreviewTwin* layoutPreview = nullptr;
    bool m_displayTimeKnown = false;
    std::optional<int> m_subtitleTopChosen; // set by a height chosen in the open editor
    QLabel* pictureDateLabel = nullptr;

    QWidget* m_bottomRow = nullptr;
    std::array<QPushButton*, 2> fileNameButtons{};
    QPushButton* colourEditorButton = nullptr;
    QPushButton* separatorButton = nullptr;

    QMenu* javaPopup = nullptr;
    QMenu* filePopup = nullptr;
    QAction* javaPopupTitle = nullptr;
    QAction* javaPopupImport = nullptr;
    QList<QAction*> javaPopupNeedingSlideshow;
    QList<QAction*> filePopupAlwaysOn;
    QList<QAction*> filePopupNeedingSlideshow;
};

} // namespace quorrel
