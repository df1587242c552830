/*
 * Holds rows of text, each with a selected flag, and one current index, as a Qt list model.
 * Changes to rows or texts raise m_revision; changes to flags or the current index do not. Row
 * changes run between the model's begin and end calls, which attached views need to stay in step.
 * Flags are normally announced as they change, but setSelectionFromView writes them silently and
 * announceSelection sends the signals separately.
 */
#include "common/SelectableList.h"

#include <algorithm>

namespace common {

int SelectableList::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows, an item has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant SelectableList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const Item& item = m_items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item.text;
    case SelectedRole:
        return item.selected;
    default:
        return {};
    }
}

QStringList SelectableList::texts() const {
    QStringList out;
    out.reserve(count());
    for (const Item& i : m_items)
        out.append(i.text);
    return out;
}

// Items are built anew, so earlier flags are not carried over, and the revision rises even when
// the texts are the same as before.
void SelectableList::setTexts(const QStringList& texts) {
    beginResetModel();
    ++m_revision;
    m_items.clear();
    m_items.reserve(size_t(texts.size()));
    for (const QString& t : texts)
        m_items.push_back(Item{t});
    m_current = -1;
    endResetModel(); // a view re-reads the flags on the reset
}

void SelectableList::append(const QString& text) {
    insert(count(), text);
}

void SelectableList::insert(int index, const QString& text) {
    // Clamped before beginInsertRows, which must be told the row really used: in a list of three,
    // 99 becomes 3 (append) and -5 becomes 0.
    index = std::clamp(index, 0, count());
    beginInsertRows(QModelIndex(), index, index);
    ++m_revision;
    m_items.insert(m_items.begin() + index, Item{text});
    endInsertRows();
}

void SelectableList::setText(int index, const QString& text) {
    // Setting the same text again changes nothing, neither the revision nor the views.
    if (index < 0 || index >= count() || m_items.at(size_t(index)).text == text)
        return;
    ++m_revision;
    m_items.at(size_t(index)).text = text;
    const QModelIndex at = this->index(index);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole});
}

void SelectableList::removeAt(int index) {
    if (index < 0 || index >= count())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    ++m_revision;
    m_items.erase(m_items.begin() + index);
    endRemoveRows();
    // Keeps the current index in range: when the last of five rows goes, 4 becomes 3; when the
    // only row goes, 0 becomes -1, no current row.
    if (m_current >= count())
        m_current = count() - 1;
}

void SelectableList::clear() {
    setTexts({});
}

void SelectableList::setSelected(int i, bool selected) {
    if (i < 0 || i >= count() || m_items[size_t(i)].selected == selected)
        return;
    m_items[size_t(i)].selected = selected;
    const QModelIndex idx = index(i);
    Q_EMIT dataChanged(idx, idx, {SelectedRole});
    Q_EMIT selectionFlagsChanged();
}

// One signal covers the whole range instead of one per row. selectionFlagsChanged is sent even
// when no flag differs or the list is empty.
void SelectableList::setAllSelected(bool selected) {
    for (Item& item : m_items)
        item.selected = selected;
    if (!m_items.empty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {SelectedRole});
    Q_EMIT selectionFlagsChanged();
}

void SelectableList::announceSelection() {
    // An empty list has no first or last row to name in dataChanged.
    if (!m_items.empty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {SelectedRole});
    Q_EMIT selectionFlagsChanged();
}

int SelectableList::selectedCount() const {
    int n = 0;
    for (const Item& i : m_items)
        n += i.selected ? 1 : 0;
    return n;
}

QList<int> SelectableList::selectedIndexes() const {
    QList<int> out;
    for (int i = 0; i < count(); ++i)
        if (m_items[size_t(i)].selected)
            out.append(i);
    return out;
}

void SelectableList::setCurrentIndex(int i) {
    // -1 is accepted and means no current row. Stopping at an unchanged value keeps a view that
    // writes the index back from causing another signal.
    if (i < -1 || i >= count() || i == m_current)
        return;
    m_current = i;
    Q_EMIT currentIndexChanged(i);
}

// Emits nothing; listeners learn of the new flags only when announceSelection is called. The
// shorter of the two lengths counts: three flags for five rows leave the last two rows as they
// were.
void SelectableList::setSelectionFromView(const std::vector<bool>& flags) {
    const size_t n = std::min(flags.size(), m_items.size());
    for (size_t i = 0; i < n; ++i)
        m_items[i].selected = flags[i];
}

} // namespace common
