#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorrel {
class QuorrelState;
class PictureWindows;
class ImageWindow;

// The legend editor (frmLegend): every legend of the slideshow in a list, one
// edited at a time.
class LegendEditorWindow : public QWidget {
    Q_OBJECT
public:
    LegendEditorWindow(QuorrelState& state, PictureWindows& pictures, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QTextEdit* editor() const { return m_text; }
    QPushButton* action(int index) const;
    QPushButton* edit(int index) const { return m_edit[size_t(index)]; }
    QLabel* pixelLabel() const { return m_pixels; }
    QLabel* linesLabel() const { return m_lines; }
    bool lineSaved() const { return m_lineSaved; }
    bool scriptUpdated() const { return m_scriptUpdated; }

    // the events, public so that tests drive the window as a user does
    void rowClicked(QTreeWidgetItem* row);
    void saveLine();
    void updateAndClose();
    void showRowPicture();
    void copyToAll();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRows();
    // a row's legend as stored, and shown with its character references as characters
    static QString storedLegend(const QTreeWidgetItem* row);
    static void setRowLegend(QTreeWidgetItem* row, const QString& stored);
    void showLength(QLabel* label, int redAbove, const QString& normalColour);
    void editClicked(int index);
    void rebuildBlock();

    QuorrelState& m_state;
    PictureWindows& m_pictures;
    QTreeWidget* m_list = nullptr;
    QTextEdit* m_text = nullptr;
    QLabel* m_fontSize = nullptr;
    QLabel* m_width = nullptr;
    QLabel* m_lines = nullptr;
    QLabel* m_pixels = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_exit = nullptr;
    std::array<QPushButton*, 11> m_edit{};
    QTreeWidgetItem* m_edited = nullptr;
    bool m_lineSaved = true;
    bool m_scriptUpdated = true;
    bool m_closingChecked = false;
    QPointer<ImageWindow> m_picture;
    bool m_placed = false;
};

} // namespace quorrel
