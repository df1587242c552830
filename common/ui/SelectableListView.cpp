/*
 * Keeps a list view's selection and current row in step with the flags and current index of a
 * SelectableList, in both directions. A change by the user is pulled from the selection model into
 * the list; a change by the program is announced by the list's signals and pushed into the view.
 * m_syncing is set while the view is being updated from the list, so the signals this raises are
 * not sent back as user input.
 */
#include "common/ui/SelectableListView.h"

#include "common/SelectableList.h"

#include <QMouseEvent>
#include <vector>

namespace common {

SelectableListView::SelectableListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true); // fast with tens of thousands of names
}

void SelectableListView::setList(SelectableList* list) {
    m_list = list;
    // Must come before the connections below: setModel gives the view a new selection model, and
    // they have to be made to that one.
    setModel(list);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { pullFlagsFromView(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        if (!m_syncing && m_list)
            m_list->setCurrentIndex(cur.isValid() ? cur.row() : -1);
    });
    connect(list, &SelectableList::selectionFlagsChanged, this, [this] { pushFlagsToView(); });
    connect(list, &SelectableList::currentIndexChanged, this, [this](int row) {
        if (m_syncing)
            return;
        m_syncing = true;
        // NoUpdate moves the current row alone; the selected rows stay as they are.
        selectionModel()->setCurrentIndex(row >= 0 ? model()->index(row, 0) : QModelIndex(),
                                          QItemSelectionModel::NoUpdate);
        m_syncing = false;
    });
    // A reset clears the view's selection without selectionChanged, so the flags are shown anew.
    connect(list, &QAbstractItemModel::modelReset, this, [this] { pushFlagsToView(); });
}

void SelectableListView::pullFlagsFromView() {
    if (m_syncing || !m_list)
        return;
    // Rows outside every selected range stay false, so the list receives the full state and not
    // just what changed.
    std::vector<bool> flags(size_t(m_list->count()), false);
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (row >= 0 && size_t(row) < flags.size())
                flags[size_t(row)] = true;
    m_list->setSelectionFromView(flags);
}

void SelectableListView::pushFlagsToView() {
    if (m_syncing || !m_list)
        return;
    m_syncing = true;
    QItemSelection sel;
    const int n = m_list->count();
    // Joins neighbouring rows into ranges, which keeps large selections cheap: flags on rows 2, 3,
    // 4 and 7 become the ranges 2 to 4 and 7 to 7.
    for (int i = 0; i < n;) {
        if (!m_list->isSelected(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && m_list->isSelected(j + 1))
            ++j;
        sel.select(model()->index(i, 0), model()->index(j, 0));
        i = j + 1;
    }
    // Replaces the old selection in one step; an empty sel clears it.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void SelectableListView::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor SelectableListView::backgroundColor() const {
    return palette().color(QPalette::Base);
}

void SelectableListView::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mousePressed(event->button(), event->globalPosition().toPoint());
    if (event->button() == Qt::RightButton)
        return; // the right button opens a menu and keeps the selection
    QListView::mousePressEvent(event);
}

void SelectableListView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so receivers of the signal find the selection already settled.
    QListView::mouseReleaseEvent(event);
    Q_EMIT mouseReleased(event->button());
}

} // namespace common
