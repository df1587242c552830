/*
 * Finds names in the three image tables through cached hash tables, all using one key so that case
 * and ">" marks do not matter.
 */
#include "quorrel/project/NameLookup.h"

#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

namespace quorrel {

QString nameKey(const QString& name) {
    QString n = name;
    n.remove(u'>');
    return cleanLine(n).toLower();
}

int FileList_IndexOf(const QuorrelState& s, const QString& name) {
    return s.imageFilesIndex.find(
        s.imageFiles.revision(), s.imageFiles.count(), [&](int i) { return s.imageFiles.at(i); }, name);
}

int JavaList_IndexOf(const QuorrelState& s, const QString& name) {
    return s.javaFilesIndex.find(
        s.javaFiles.revision(), s.javaFiles.count(), [&](int i) { return s.javaFiles.at(i); }, name);
}

int JavaRecords_IndexOf(const QuorrelState& s, const QString& name) {
    // The table is rebuilt only when this revision or the count changes, so a Name altered without
    // either is still found under its old key.
    return s.recordsIndex.find(
        s.javaRecordsRevision, int(s.javaRecords.size()),
        [&](int i) { return s.javaRecords[size_t(i)].Name; }, name);
}

QString Name_BeforeMarker(const QString& text) {
    const qsizetype at = text.indexOf(u'>');
    return (at < 0 ? text : text.left(at)).trimmed();
}

QString FileName_LowerExtension(const QString& name) {
    // Counts from the first dot: "My.Photo.JPG" becomes "My.photo.jpg".
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot) + name.mid(dot).toLower();
}

} // namespace quorrel
