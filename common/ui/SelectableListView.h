#pragma once
#include <QColor>
#include <QListView>

namespace common {
class SelectableList;

// A multi-select list view over a SelectableList: the user's selection goes
// into the list's flags, and flags set by logic show as the selection.
class SelectableListView : public QListView {
    Q_OBJECT
public:
    explicit SelectableListView(QWidget* parent = nullptr);

    void setList(SelectableList* list);
    SelectableList* list() const { return m_list; }

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, const QPoint& globalPos);
    void mouseReleased(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pullFlagsFromView();
    void pushFlagsToView();

    SelectableList* m_list = nullptr;
    bool m_syncing = false;
};

} // namespace common
