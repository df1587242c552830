#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace quorrel {

// Names of a folder by their case-folded spelling, counted: a case-sensitive
// file system may hold two spellings of one name. What the renaming tools ask
// before a rename, so that no name is taken twice in another letter case.
class FoldedNames {
public:
    FoldedNames() = default;
    explicit FoldedNames(const QStringList& names) {
        m_counts.reserve(names.size());
        for (const QString& n : names)
            add(n);
    }
    void add(const QString& name) { ++m_counts[folded(name)]; }
    void remove(const QString& name) {
        const auto it = m_counts.find(folded(name));
        if (it != m_counts.end() && --it.value() <= 0)
            m_counts.erase(it);
    }
    int count(const QString& name) const { return m_counts.value(folded(name)); }
    // an entry other than `self` holds `name` (in any letter case)
    bool takenByOther(const QString& name, const QString& self) const {
        return count(name) - (folded(name) == folded(self) ? 1 : 0) > 0;
    }

private:
    static QString folded(const QString& name) { return name.toCaseFolded(); }
    QHash<QString, int> m_counts;
};

} // namespace quorrel
