#pragma once
#include <QHash>
#include <QString>

namespace quorrel {
class QuorrelState;

// The key names are compared by: every ">" removed, cleaned to one line, lower case.
QString nameKey(const QString& name);

// Indexes of names in the image tables, through hash tables that are rebuilt
// only when their list changes, so a walk over thousands of images stays linear.
int FileList_IndexOf(const QuorrelState& state, const QString& name);
int JavaList_IndexOf(const QuorrelState& state, const QString& name);
int JavaRecords_IndexOf(const QuorrelState& state, const QString& name);
// The text before the first ">", trimmed.
QString Name_BeforeMarker(const QString& text);
// Everything after the first "." in lower case.
QString FileName_LowerExtension(const QString& name);

// A hash from name key to the first index, kept for one revision of its source.
class NameIndex {
public:
    template <class GetName>
    int find(quint64 revision, int count, GetName nameAt, const QString& name) const {
        if (revision != m_revision || count != m_count || !m_built) {
            m_index.clear();
            m_index.reserve(count);
            for (int i = count - 1; i >= 0; --i)
                m_index.insert(nameKey(nameAt(i)), i); // the first occurrence wins
            m_revision = revision;
            m_count = count;
            m_built = true;
        }
        return m_index.value(nameKey(name), -1);
    }

private:
    mutable QHash<QString, int> m_index;
    mutable quint64 m_revision = 0;
    mutable int m_count = -1;
    mutable bool m_built = false;
};

} // namespace quorrel
