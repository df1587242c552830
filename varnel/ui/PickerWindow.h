#pragma once
#include "varnel/Gradient.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace common {
class Services;
}

namespace varnel {

class GradientStrip;
class ScreenColour;

// The colour picker: the selected colour with the previous and the
// complementary one, a gradient strip from the selected colour to white to
// click a lighter shade from, a pipette that picks any pixel of the screen,
// copying every shown colour to the clipboard, and the buttons that show,
// hide and feed the colour editor. It stays above the other windows at the
// top-right corner of the screen and has no close button.
class PickerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PickerWindow(common::Services& services, QWidget* parent = nullptr);
    ~PickerWindow() override;

    // The bars take the colour, which rebuilds the gradient.
    void setSelectedColor(int red, int green, int blue);
    // previous := selected ("Reset Previous")
    void resetPrevious();
    // "Hide Editor" while the editor shows, "Show Editor" while it does not
    void setEditorShown(bool shown);

    int red() const { return m_selected.red; }
    int green() const { return m_selected.green; }
    int blue() const { return m_selected.blue; }
    ShadeRow selected() const { return m_selected; }
    ShadeRow previous() const { return m_previous; }
    ShadeRow complement() const { return m_complement; }
    const GradientTable& gradient() const { return m_gradient; }
    bool isSampling() const;

    // The pipette's cursor; its hot spot sits 17 pixels right of and 15 above the tip.
    static QCursor pipetteCursor();
    // Where the pipette samples for a cursor position: at the tip of the pipette.
    static QPoint sampledPoint(const QPoint& cursorPosition) { return cursorPosition + QPoint(-17, 15); }

    // Recomputes everything from the three bars; runs on every change of a bar
    // and whenever the window is activated.
    void color_Gradient();

Q_SIGNALS:
    // a colour went to the clipboard: for the editor's clipboard displays
    void copied(const QString& spacedHex, const QString& decimalTriple);
    void showEditorRequested();
    void hideEditorRequested();
    // the picker minimises itself; the editor minimises on this
    void minimiseRequested();
    // "Store": the colour chosen by the button and the modifier keys
    void storeRequested(int red, int green, int blue);
    void exitRequested();
    // the pipette read a colour (at `point`, when it was read from the screen)
    void sampled(const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum Row { PreviousRow, SelectedRow, ComplementRow };
    // the cmdAction indices
    enum Button { EditorButton = 1, MinimizeButton = 2, ResetButton = 3, StoreButton = 4, ExitButton = 5 };

    QWidget* buildColourPanel();
    QWidget* buildRows();
    QWidget* buildButtons();
    void placeAtTopRight();

    void showRow(Row row);
    void showComplement();
    void onLighteningChanged(int value);
    void setBars(const ShadeRow& colour);

    // the strip and its pointer
    void stripPointerMoved(const QPoint& pos);
    void stripPointerLeft();
    void stripReleased(const QPoint& pos);

    // the pipette
    void pipetteDown(Qt::KeyboardModifiers modifiers);
    void pipetteUp();
    void samplingTick();
    void applyPickedColour(const QColor& colour);
    bool insideComplementBox(const QPoint& globalPoint) const;

    // copying
    void boxReleased(QLineEdit* box, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void tintBoxes(QLineEdit* clicked, Row row);
    void buttonReleased(Button which, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void showEditorCaption(bool editorShown);

    common::Services& m_services;
    ScreenColour* m_screen = nullptr;

    ShadeRow m_selected;
    ShadeRow m_previous;
    ShadeRow m_complement;
    GradientTable m_gradient{};
    bool m_stripClicked = false;

    std::array<QScrollBar*, 3> m_bars{}; // VScroll1: blue, green, red
    QScrollBar* m_lightening = nullptr;  // HScroll1
    GradientStrip* m_strip = nullptr;
    std::array<QLineEdit*, 5> m_codes{};                   // txtPos, by index
    std::array<std::array<QLineEdit*, 3>, 3> m_decimals{}; // by Row, then R, G, B
    QWidget* m_picture1 = nullptr;
    QWidget* m_picture3 = nullptr;
    QWidget* m_picture4 = nullptr;
    QLabel* m_pipette = nullptr; // Picture2
    QLabel* m_x = nullptr;
    QLabel* m_y = nullptr;
    std::array<QPushButton*, 6> m_buttons{}; // cmdAction, by index (1 to 5)

    // the pipette
    QTimer* m_sampling = nullptr;
    QWidget* m_grabHolder = nullptr;
    std::optional<QPoint> m_lastCursor;
    QPoint m_lastSampled;
    bool m_hiddenForSampling = false;
    bool m_placed = false;
    bool m_editorShown = false;
};

} // namespace varnel
