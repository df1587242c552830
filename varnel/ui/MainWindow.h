#pragma once
#include "varnel/PaletteOps.h"
#include "varnel/SchemeDocument.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTabWidget;

namespace common {
class Services;
}

namespace varnel {

class EditorPanel;
class HelpWindow;

// Varnel's main window: the colour editor on the left, and on the right the
// results of the work: the palette of ten colours, the link and text samples
// with their contrast, and the web elements by name and by code.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Tab { PaletteTab = 0, LinkTab = 1, TextTab = 2, WebElementsTab = 3 };

    MainWindow(common::Services& services, SchemeDocument& document, QWidget* parent = nullptr);
    ~MainWindow() override;

    EditorPanel* editor() const { return m_editor; }
    SchemeDocument& document() { return m_document; }

    // A shown row marker of the editor was clicked: the row goes to the
    // palette or to the sample whose box was clicked last.
    void useRow(int row);
    // View > Show Palette / Hide Palette.
    void showPalette(bool shown);
    bool paletteShown() const;

    // File > Open and the recent files; a refused file is named in a message
    // and the open scheme stays as it was. False when the file was refused.
    bool openFile(const QString& path);
    // Opens the last used scheme at start; a file that is gone is no error.
    void openLastUsed();
    // File > Save and Save As; false when nothing was saved.
    bool save();
    bool saveAs();

    // The picker's "Store": the colour on the scale, the palette shown, no slot selected.
    void storeColor(int red, int green, int blue);
    // What was last copied, in the two clipboard labels.
    void showClipboard(const QString& first, const QString& second);

    // Puts the window where it starts: the top-left corner of the screen.
    void placeAtStart();

    // Every window drawn from the scheme again.
    void refresh();

    std::optional<int> selectedSlot() const { return m_selectedSlot; }
    void setSelectedSlot(std::optional<int> slot) { m_selectedSlot = slot; }

Q_SIGNALS:
    // The main window is closing and the program ends: the other windows go.
    void exiting();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildPaletteTab();
    QWidget* buildLinkTab();
    QWidget* buildTextTab();
    QWidget* buildWebElementsTab();
    void watchSampleBoxes();
    void tabShown(int index);

    void refreshSlots();
    void refreshSamples();
    void refreshRecentFiles();
    void refreshCaption();
    void setUnsaved();

    void slotPressed(int n, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void paletteSelect(int n);
    void paletteTextReleased(QLineEdit* box);
    void webElementPicked(int list);
    void showSampleColours(QLabel* label, const ColorSample& sample);

    // File > Export Palette as GIMP Palette (gimp) or as CSS
    void exportPalette(bool gimp);
    void importGimpPalette();
    void openPreferences();
    void openAbout();
    void openHelp();

    // the exit sequence; false when the user kept the program open
    bool confirmExit();

    common::Services& m_services;
    SchemeDocument& m_document;
    EditorPanel* m_editor = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_right = nullptr;
    QLabel* m_statusMessage = nullptr;
    QLabel* m_statusTab = nullptr;

    struct SlotView {
        QLabel* swatch = nullptr;
        QLabel* badge = nullptr;
        QLineEdit* hex = nullptr;
        QLineEdit* dec = nullptr;
    };
    std::array<SlotView, PaletteSlots> m_slots{};

    struct SampleView {
        QLabel* sample = nullptr;
        QLineEdit* foreHex = nullptr;
        QLineEdit* foreDec = nullptr;
        QLineEdit* backHex = nullptr;
        QLineEdit* backDec = nullptr;
        QLabel* contrast = nullptr;
    };
    // the sample's four code boxes and its contrast label, named from `names` and the sample's number
    void makeSampleBoxes(SampleView& v, QWidget* cell, int i, const std::array<const char*, 5>& names,
                         const QString& foreTip, const QString& backTip);
    std::array<SampleView, 10> m_links{};
    std::array<SampleView, 5> m_texts{};
    std::array<QListWidget*, 2> m_webElements{};

    QAction* m_showPalette = nullptr;
    QAction* m_hidePalette = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    std::array<QAction*, 9> m_recent{};

    std::optional<int> m_selectedSlot;
    // the sample (1-based) whose fore or back colour the next row sets
    std::optional<int> m_foreTarget;
    std::optional<int> m_backTarget;

    QPointer<QWidget> m_about;
    QPointer<QWidget> m_preferences;
    QPointer<HelpWindow> m_help;
    bool m_exiting = false;
};

} // namespace varnel
