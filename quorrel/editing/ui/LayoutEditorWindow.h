#pragma once
#include "common/Services.h"
#include "quorrel/editing/LayoutOptions.h"
#include "quorrel/editing/ui/ImagePropertiesWindow.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class QPushButton;

namespace quorrel {
class QuorrelState;
class LocalServer;

class PictureWindows;

// " Edit Slideshow Layout" (frmPHP): columns, sizes, colours, display time,
// background gradient, protection and the page's texts.
class LayoutEditorWindow : public QWidget {
    Q_OBJECT
public:
    enum List {
        Columns,
        Height,
        Width,
        Gradient,
        LegendWidth,
        LegendColour,
        LegendSize,
        SubtitleColour,
        AutoStop,
        Time
    };

    LayoutEditorWindow(QuorrelState& state, LocalServer& server, PictureWindows& pictures,
                       QWidget* parent = nullptr);
    ~LayoutEditorWindow() override;

    QComboBox* list(List which) const { return m_lists[size_t(which)]; }
    QLineEdit* box(int index) const { return m_boxes[size_t(index)]; }
    QPushButton* imageInfoButton() const { return m_imageInfo; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* exitButton() const { return m_exit; }
    QLabel* directionLabel() const { return m_direction; }
    QLabel* copyrightLabel() const { return m_copyright; }
    QLabel* statusLine() const { return m_status; }
    QLabel* previewPicture() const { return m_picture; }
    QLabel* pathLabel() const { return m_path; }
    QAction* protectAction() const { return m_protect; }
    QAction* unprotectAction() const { return m_unprotect; }
    ImagePropertiesWindow* imageProperties() const { return m_properties; }

    void toggleDirection();
    void toggleCopyright();
    void toggleProtection();
    void saveAndClose();
    void exitWithoutSaving();
    void toggleImageInfo();
    void previewBackground();
    // the part of the preview that was clicked: the list it belongs to gets the focus
    void focusList(List which);

Q_SIGNALS:
    // the preview picture changed: the main window's copy follows
    void previewChanged(const QString& previewFile);
    // the Preferences menu: the main window opens its Preferences window
    void preferencesRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void fillLists();
    void comboBoxesUpdate();
    void listChosen(List which, int index);
    void applyGradient();
    void showPreviewPicture(const QString& file);
    void showProtection();
    void checkGradientFiles();
    void closeImageInfo();
    void placeCopyrightSign();

    QuorrelState& m_state;
    LocalServer& m_server;
    PictureWindows& m_pictures;
    bool m_loading = true;
    std::array<QComboBox*, 10> m_lists{};
    std::array<QLineEdit*, 8> m_boxes{};
    QLabel* m_path = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_legend = nullptr;
    QLabel* m_columns = nullptr;
    QLabel* m_auto = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_widthStrip = nullptr;  // lblWidthDummy: the preview's bottom edge
    QLabel* m_heightStrip = nullptr; // lblHeightDummy: its right edge
    QLabel* m_direction = nullptr;
    QLabel* m_arrows = nullptr;
    QLabel* m_copyright = nullptr;
    QLabel* m_viewAll = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_imageInfo = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
    QAction* m_protect = nullptr;
    QAction* m_unprotect = nullptr;
    QPointer<ImagePropertiesWindow> m_properties;
    // restored by Exit
    int m_openGradientIndex = 0;
    QString m_openBackground, m_openPreview;
    bool m_placed = false;
};

// The address of the page that shows every background ("VIEW ALL"): a setting.
QString gradientsPageAddress(const common::Services& services);

} // namespace quorrel
