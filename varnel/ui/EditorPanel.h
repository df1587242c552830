#pragma once
#include "varnel/ColorScheme.h"
#include "varnel/ShadeScale.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace varnel {

namespace editor_detail {
class ColorBar;
class EntryBox;
class ClickLabel;
} // namespace editor_detail

// The colour editor, the left half of Varnel's main window: three colour bars
// with their lock boxes set the current colour; an interval and a factor derive
// eleven shade rows from it; preset swatches and entry boxes set the colour in
// one go; a row's code is copied to the clipboard by a click, and a shown row
// marker hands its row to the palette.
//
// The colour bars show 255 at the top: the scroll bars named ColorSelect_0..2
// hold 255 minus the component, so that their top arrow raises it. Use red(),
// green(), blue() and setCurrentColor() for the components.
class EditorPanel : public QWidget {
    Q_OBJECT
public:
    explicit EditorPanel(QWidget* parent = nullptr);

    // The bars in the order red, green, blue; each setting is a bar change (the
    // locks in force act on it), and the rows follow without refreshing the clip marks.
    void setCurrentColor(int red, int green, int blue);
    // Puts the colour on the scale so that one row k shows it exactly: the
    // factor back to 1, the locks cleared, the bars raised by k × interval;
    // only row k's marker shows, and the clip marks are refreshed.
    void placeColor(int red, int green, int blue);
    // As placeColor, but instead of the clip marks every row's labels and code
    // take the background colour and row k's turn white.
    void placeStoredColor(int red, int green, int blue);

    int red() const;
    int green() const;
    int blue() const;
    int interval() const { return m_interval; }
    int factorBar() const { return m_factorBar; }
    float factor() const { return m_factor; }

    ShadeRow row(int i) const;        // values of row i (0..10)
    QString rowCodeText(int i) const; // " RRGGBB"
    QString rowLabels(int i) const;   // "051, 102, 204"
    int rowColor(int i) const;        // colour integer of row i
    bool rowMarked(int i) const;      // the row's marker shows

    // Bars (red, green, blue in this order, through the locks), interval,
    // factor bar, row markers 0 to 9 and entry texts; then rows and clip marks.
    void loadScheme(const ColorScheme& s);
    // Red, Green, Blue, Interval, FactorBar, RowSelected, NewDecText, NewHexText.
    void storeInto(ColorScheme& s) const;

    void resetInterval(); // the interval's "!" button
    void resetFactor();   // the factor's "!" button
    // what was last copied: lblClipBoard_0 and lblClipBoard_1
    void showClipboard(const QString& first, const QString& second);

Q_SIGNALS:
    void rowUsed(int row); // a shown row marker was clicked
    void rowsChanged();    // the rows were recomputed (a bar, the interval or the factor moved)

private:
    void buildBars(QWidget* area);
    QWidget* buildPresets();
    QWidget* buildSettings();
    QWidget* buildRows();

    ShadeRow bars() const;
    int component(int index) const;
    void setComponent(int index, int value);
    Locks locks() const;
    void clearLocks();
    void applyBarEnabling();

    void colorBarChanged(int index);
    void gradientChanged();
    void shadeScaleUpdate();
    void showRows();
    void markClippedValues();
    void paintRow(int i, int colorInteger);
    void setMarker(int i, bool shown);
    void placeOnScale(int red, int green, int blue, bool stored);

    void presetClicked(int n);
    void rowSampleClicked(int i);
    void copyRowCode(int i, Qt::KeyboardModifiers modifiers);
    bool hexKeyPress(QKeyEvent* event);
    void hexKeyReleased();
    bool decimalKeyPress(QKeyEvent* event);
    void decimalKeyReleased();
    void codeEdited(const QString& text);

    std::array<editor_detail::ColorBar*, 3> m_colorBars{};
    std::array<QCheckBox*, 3> m_locks{};
    QScrollBar* m_intervalScroll = nullptr;
    QScrollBar* m_factorScroll = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QLabel* m_factorLabel = nullptr;
    std::array<editor_detail::ClickLabel*, PresetCount> m_presets{};
    editor_detail::EntryBox* m_hexBox = nullptr;
    std::array<editor_detail::EntryBox*, 3> m_decBoxes{};
    std::array<editor_detail::ClickLabel*, ShadeRowCount> m_samples{};
    std::array<editor_detail::ClickLabel*, ShadeRowCount> m_markers{};
    std::array<std::array<QLabel*, 3>, ShadeRowCount> m_labels{};
    std::array<editor_detail::EntryBox*, ShadeRowCount> m_codes{};
    std::array<QLabel*, 2> m_clipboard{};

    int m_interval = IntervalDefault;
    int m_factorBar = FactorNeutral;
    float m_factor = 1.0f;
    std::array<ShadeRow, ShadeRowCount> m_rows{};
    std::array<bool, ShadeRowCount> m_marked{};
    bool m_editingCode = false; // handling a key of row 0's code: its text is the user's
};

} // namespace varnel
