#pragma once
#include <QRgb>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorrel {

// The colour reference (frmColors): the named colours of the program with
// their program and web values, samples that try any two of them as text and
// background colour, a converter from six web digits to both forms, and
// copying any value to the clipboard.
class ColourReferenceWindow : public QWidget {
    Q_OBJECT
public:
    explicit ColourReferenceWindow(QWidget* parent = nullptr);

    // a mouse button pressed on a row's sample: with Shift, Ctrl or Alt the
    // row's colour becomes the table's background, else its text colour
    void lblColors_MouseDown(int row, Qt::KeyboardModifiers modifiers);
    // copies a row's program or web value and hands its digits to the converter
    void lblColorVB_Click(int row);
    void lblColorWEB_Click(int row);
    // converts the entry box when it holds six digits
    void convertEntry();

Q_SIGNALS:
    // "Open Advanced Color Editor": whoever opened the window starts the editor
    void advancedEditorRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTable(QWidget* table);
    QWidget* buildConverter();
    void showOnClipboard(const QString& value);
    void resetConversion();
    void copyConvertedValue(int index);

    std::array<QLabel*, 14> m_samples{};
    std::array<QLabel*, 14> m_names{};
    std::array<QLabel*, 14> m_programValues{};
    std::array<QLabel*, 14> m_webValues{};
    QFrame* m_panel = nullptr;
    std::array<QLabel*, 2> m_selected{}; // lblColorValue: text colour, background
    QLabel* m_sample = nullptr;          // lblColorsSample
    QLineEdit* m_entry = nullptr;        // txtConvertHeXColorValues
    std::array<QLabel*, 4> m_results{};  // lblConvertValue: web, program, name, clipboard
};

} // namespace quorrel
