#include "quorrel/project/JavaList.h"

#include "common/WatchedListing.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/QuorrelState.h"

#include <QHash>

namespace quorrel {
namespace {

// After the folder was re-read the records must follow the new file list,
// keeping each file's legend.
void realignRecords(QuorrelState& s) {
    const int n = s.imageFiles.count();
    bool aligned = int(s.javaRecords.size()) == n;
    for (int i = 0; aligned && i < n; ++i)
        aligned = s.javaRecords[size_t(i)].Name.isEmpty() ||
                  s.javaRecords[size_t(i)].Name.compare(s.imageFiles.at(i), Qt::CaseInsensitive) == 0;
    if (aligned)
        return;
    QHash<QString, JavaFileRecord> byName;
    for (const JavaFileRecord& r : s.javaRecords)
        byName.insert(r.Name.toLower(), r);
    std::vector<JavaFileRecord> records(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        records[size_t(i)] = byName.value(s.imageFiles.at(i).toLower(),
                                          JavaFileRecord{s.imageFiles.at(i), false, kNotIncludedLegend});
        records[size_t(i)].Name = s.imageFiles.at(i);
    }
    s.setJavaRecords(std::move(records));
}

} // namespace

void JavaScript_CompareLists(QuorrelState& s) {
    // the folder listed again, as refreshFileList lists it; a folder in which no
    // picture was added, removed or renamed since the last listing (an open
    // writes only its backups there) is not read again
    s.imageFiles.setTexts(s.FileListFolder.isEmpty()
                              ? QStringList()
                              : common::listFilesWatched(s.FileListFolder, s.FileListPattern));
    realignRecords(s);
    s.services().letEventsRun();
    s.javaFiles.setAllSelected(false);
    int notIncluded = 0;
    for (int i = s.imageFiles.count() - 1; i >= 0; --i) {
        const bool used = JavaList_IndexOf(s, s.imageFiles.at(i)) >= 0;
        s.javaRecords[size_t(i)].Included = used;
        s.imageFiles.setSelectedQuietly(i, !used);
        notIncluded += used ? 0 : 1;
    }
    s.imageFiles.announceSelection();
    s.InfoLine.setText(QStringLiteral(" IMAGE FILES: Total = %1    In JavaScript = %2  Not Included = %3")
                           .arg(s.imageFiles.count())
                           .arg(s.javaFiles.count())
                           .arg(notIncluded));
}

} // namespace quorrel
