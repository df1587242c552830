#pragma once
#include <QAbstractListModel>
#include <QStringList>
#include <vector>

namespace common {

// An ordered list of texts with a selected flag per entry and a current index:
// the file lists of a main window as logic. Views show it through a list view
// that mirrors the flags (common/ui/SelectableListView).
class SelectableList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { SelectedRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    QString at(int i) const { return m_items.at(size_t(i)).text; }
    QStringList texts() const;

    void setTexts(const QStringList& texts); // replaces everything, nothing selected
    void append(const QString& text);
    void insert(int index, const QString& text);
    // replaces the text of one entry; its flag and the current index stay
    void setText(int index, const QString& text);
    void removeAt(int index);
    void clear();

    bool isSelected(int i) const { return m_items.at(size_t(i)).selected; }
    void setSelected(int i, bool selected);
    void setAllSelected(bool selected);
    // For walks over many entries: set flags without signals, then announce once.
    void setSelectedQuietly(int i, bool selected) { m_items.at(size_t(i)).selected = selected; }
    void announceSelection();
    int selectedCount() const;
    QList<int> selectedIndexes() const;

    // Changes whenever entries are added, removed or replaced (not on selection).
    quint64 revision() const { return m_revision; }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int i);

    // Called by a view when the user changed the selection.
    void setSelectionFromView(const std::vector<bool>& flags);

Q_SIGNALS:
    // the flags changed through the model (not through the view)
    void selectionFlagsChanged();
    void currentIndexChanged(int index);

private:
    struct Item {
        QString text;
        bool selected = false;
    };
    std::vector<Item> m_items;
    int m_current = -1;
    quint64 m_revision = 0;
};

} // namespace common
