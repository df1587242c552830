/*
 * Brings pictures into the image file list's folder and removes them from it, keeping the records
 * of the state in step with that list. The rule behind it all is that record i belongs to entry i
 * of the image file list. Arrivals are copied first, and JavaRecords_Rebuild then reads the folder
 * again and matches records to files by name. A deletion blanks the records of the removed files
 * and closes the gaps after its walk.
 */
#include "quorrel/editing/PictureFiles.h"

#include "common/FileUtils.h"
#include "common/Services.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/QuorrelState.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace quorrel {
namespace {

// Every name the folder holds, files, folders and hidden ones alike: an
// arriving picture must take none of them.
QStringList namesInFolder(const QString& folder) {
    // Hidden and System are needed for completeness: without System, links to missing files are
    // left out, although their names are taken.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool sameFolder(const QString& a, const QString& b) {
    // The canonical path resolves links, so two routes to one folder compare equal. It is empty
    // for a folder that does not exist, and without the test two missing folders would count as
    // the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A few names for the status line; the rest counted.
QString shortList(const QStringList& names) {
    // Seven names give the first five and " and 2 more".
    constexpr qsizetype kShown = 5;
    QString text = names.mid(0, kShown).join(QStringLiteral(", "));
    if (names.size() > kShown)
        text += QStringLiteral(" and %1 more").arg(names.size() - kShown);
    return text;
}

// One line each, the first twenty of them.
QString lines(const QStringList& items) {
    // With 23 items the text ends in "... and 3 more".
    constexpr qsizetype kListed = 20;
    return items.mid(0, kListed).join(u'\n') +
           (items.size() > kListed ? QStringLiteral("\n... and %1 more").arg(items.size() - kListed)
                                   : QString());
}

common::ReportMessage failedCopiesMessage(const QStringList& failed, const QString& folder) {
    return {common::MsgIcon::Error, QStringLiteral(" FILES NOT IMPORTED !"),
            QStringLiteral("These files could not be copied into the folder\n") + folder +
                QStringLiteral(" :\n\n") + lines(failed)};
}

} // namespace

common::FileDialogRequest pictureImportRequest(const QString& title, const QString& folder) {
    // Used both in the filter list and as the selected filter, because the selection has to match
    // its entry in the list exactly.
    const QString pictures = QStringLiteral("Image files (*.jpg,*.gif,*.png) (*.jpg *.gif *.png)");
    common::FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("All files (*.*) (*);;") + pictures;
    request.selectedFilter = pictures;
    request.multiple = true;
    request.folder = folder;
    return request;
}

QString arrivalLegend(Arrival kind, const QString& name) {
    return (kind == Arrival::Separator ? QStringLiteral("Slideshow separator: ")
                                       : QStringLiteral("Legend for image: ")) +
           name;
}

namespace {
// Lines the records up with the image file list by name; a file without a
// record gets the one `fresh` makes.
template <class Fresh> void lineUpRecords(QuorrelState& s, Fresh fresh) {
    // Names are matched with letter case, so a file renamed from a.jpg to A.jpg counts as new.
    // Records with an empty name are blanks and are passed over; if two share a name, the later
    // one wins.
    QHash<QString, qsizetype> byName;
    byName.reserve(qsizetype(s.javaRecords.size()));
    for (size_t i = 0; i < s.javaRecords.size(); ++i)
        if (!s.javaRecords[i].Name.isEmpty())
            byName.insert(s.javaRecords[i].Name, qsizetype(i));
    // Built aside because the old records are read until the loop ends. The result has one record
    // per list entry: records a, c and the list a, b, c give a, a fresh b, c. A record whose file
    // is gone drops out.
    std::vector<JavaFileRecord> records;
    records.reserve(size_t(s.imageFiles.count()));
    for (int i = 0; i < s.imageFiles.count(); ++i) {
        const QString name = s.imageFiles.at(i);
        const auto found = byName.constFind(name);
        if (found != byName.constEnd())
            records.push_back(s.javaRecords[size_t(*found)]);
        else
            records.push_back(fresh(name));
    }
    s.setJavaRecords(std::move(records));
}
} // namespace

void JavaRecords_Rebuild(QuorrelState& s, Arrival kind) {
    // Must come first: lineUpRecords takes its names from the list as it stands and does not look
    // at the disk.
    s.refreshFileList();
    lineUpRecords(s, [kind](const QString& name) {
        return JavaFileRecord{name, false, arrivalLegend(kind, name)};
    });
}

// Unlike JavaRecords_Rebuild this does not read the folder, so the caller must have refreshed the
// image file list before.
void JavaRecords_Realign(QuorrelState& s) {
    // With an empty Java file list the records stay as they are.
    if (s.javaFiles.isEmpty())
        return;
    lineUpRecords(s, [](const QString& name) { return JavaFileRecord{name, false, kNotIncludedLegend}; });
}

// The text is empty only when nothing was stored, passed over or refused by the copy, as with no
// paths at all.
QString ArrivalReport::statusText() const {
    if (stored.isEmpty())
        return alreadyThere.isEmpty() && failed.isEmpty()
                   ? QString()
                   : QStringLiteral(" No image file was added: the files are in the folder already...");
    QStringList names;
    for (const NameChange& c : stored)
        names << c.to;
    return QStringLiteral(" %1 Image File(s) added to the project as: ").arg(stored.size()) +
           shortList(names);
}

// Each path ends in exactly one of stored, alreadyThere and failed, so their sizes add up to
// `chosen`.
ArrivalReport copyPicturesInto(const common::Services& services, const QStringList& paths,
                               const QString& into, bool correct) {
    ArrivalReport r;
    r.chosen = int(paths.size());
    const QString folder = common::withSlash(into);
    // Read once; the loop adds the names it stores itself.
    QStringList taken = namesInFolder(folder);
    for (const QString& path : paths) {
        const QFileInfo source(path);
        // A file of the folder would collide with its own name and be copied there a second time.
        if (sameFolder(source.absolutePath(), folder)) {
            r.alreadyThere << source.fileName();
            continue;
        }
        const QString name = correct ? FileName_ForArrival(source.fileName(), taken)
                                     : FileName_FreeName(source.fileName(), taken);
        QString error;
        // `taken` is only a picture of the folder at the start; the copy itself still refuses a
        // name that appeared since.
        if (common::File_CopyNoReplace(path, folder + name, &error)) {
            r.stored.append({source.fileName(), name});
            // Keeps two sources of one name apart, such as a.jpg from two folders. The name of a
            // failed copy is not added and stays free for the next file.
            taken << name;
        } else {
            r.failed << source.fileName() + QStringLiteral(": ") + error;
        }
        services.letEventsRun();
    }
    if (!r.failed.isEmpty())
        r.report.messages << failedCopiesMessage(r.failed, folder);
    return r;
}

ArrivalReport ImageFiles_ImportNew(QuorrelState& s, const QStringList& paths, Arrival kind) {
    // All copies are made before the rebuild, so the folder is read again just once.
    ArrivalReport r = copyPicturesInto(s.services(), paths, s.FileListFolder, true);
    JavaRecords_Rebuild(s, kind);
    return r;
}

QString deleteQuestion() {
    return QStringLiteral("You are about to delete the selected image files from the project!     \r\n\r\n"
                          "Are you sure you know what you are doing? - Deleting image files    \r\n"
                          "is irreversible and cannot be undone!\r\n\r\n"
                          "Also note that image files included in the JavaScript cannot be     \r\n"
                          "deleted until they are removed from the Java File List.");
}

QString DeleteReport::statusText() const {
    // A refusal takes the whole line: with 2 refused and 3 deleted, only the 2 are told.
    if (refused > 0)
        return QStringLiteral(" %1 Image File(s) are included in the JavaScript and cannot be deleted...")
            .arg(refused);
    return QStringLiteral(" %1 Image File(s) were deleted from the project...").arg(deleted);
}

// Works in two passes. The walk only blanks the records of deleted files, so the positions of the
// others hold while it runs; the copy after it keeps the named records in their order.
DeleteReport ImageFiles_Delete(QuorrelState& s) {
    DeleteReport r;
    const QString folder = common::withSlash(s.FileListFolder);
    const QList<int> selected = s.imageFiles.selectedIndexes();
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        const int i = *it;
        const QString name = s.imageFiles.at(i);
        // Asked before the disk is touched, so a picture in use is never discarded.
        if (JavaList_IndexOf(s, name) >= 0) {
            ++r.refused;
            continue;
        }
        // A file already gone from the disk is neither counted nor reported, and its record stays.
        if (!QFileInfo::exists(folder + name))
            continue;
        QString error;
        // A file that could not be discarded keeps its record, since it is still in the folder.
        if (!common::File_Discard(folder + name, &error)) {
            r.failed << name + QStringLiteral(": ") + error;
            continue;
        }
        s.services().letEventsRun();
        // The records can be fewer than the list entries, so the position is checked first.
        if (size_t(i) < s.javaRecords.size())
            s.javaRecords[size_t(i)] = JavaFileRecord{};
        ++r.deleted;
    }
    std::vector<JavaFileRecord> kept;
    kept.reserve(s.javaRecords.size());
    std::copy_if(s.javaRecords.begin(), s.javaRecords.end(), std::back_inserter(kept),
                 [](const JavaFileRecord& rec) { return !rec.Name.isEmpty(); });
    if (!kept.empty())
        s.setJavaRecords(std::move(kept));
    // An empty table gives 0 rather than -1.
    r.lastIndex = std::max(0, int(s.javaRecords.size()) - 1);
    if (!r.failed.isEmpty())
        r.report.add(common::MsgIcon::Error, QStringLiteral(" FILES NOT DELETED !"),
                     QStringLiteral("These files could not be deleted:\n\n") + lines(r.failed));
    // Comes last so that it compares against the compacted records.
    JavaScript_CompareLists(s);
    return r;
}

// The record is made by the rebuild, which gives the separator legend to every file that has no
// record yet, not just to this one.
SeparatorImport Separator_Import(QuorrelState& s, const QString& path) {
    SeparatorImport r;
    if (path.isEmpty()) {
        r.error = QStringLiteral("no file was named");
        return r;
    }
    const QFileInfo source(path);
    const QString folder = common::withSlash(s.FileListFolder);
    if (sameFolder(source.absolutePath(), folder)) {
        // sameFolder looked only at the parent folder, so the file itself may still be missing.
        if (!source.isFile()) {
            r.error = QStringLiteral("the file does not exist");
            return r;
        }
        r.storedName = source.fileName();
    } else {
        // Set before the copy, so after a failure it holds the name that was tried; `ok` tells the
        // two cases apart.
        r.storedName = FileName_ForArrival(source.fileName(), namesInFolder(folder));
        if (!common::File_CopyNoReplace(path, folder + r.storedName, &r.error))
            return r;
        s.services().letEventsRun();
    }
    JavaRecords_Rebuild(s, Arrival::Separator);
    r.ok = true;
    return r;
}

} // namespace quorrel
