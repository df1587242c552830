#pragma once
#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorrel {
class QuorrelState;
class PictureWindows;

// " Image Properties": every picture of the slideshow folder and its
// sub-folders with its size in bytes and its width and height.
class ImagePropertiesWindow : public QWidget {
    Q_OBJECT
public:
    ImagePropertiesWindow(QuorrelState& state, PictureWindows& pictures, QWidget* parent = nullptr);
    QTreeWidget* grid() const { return m_grid; }
    QLabel* folderLabel() const { return m_folder; }
    void rowClicked(QTreeWidgetItem* row);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QuorrelState& m_state;
    PictureWindows& m_pictures;
    QLabel* m_folder;
    QTreeWidget* m_grid;
    bool m_placed = false;
};

} // namespace quorrel
