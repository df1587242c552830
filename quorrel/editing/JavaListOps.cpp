/*
 * Changes the slideshow's picture list: it removes, adds, inverts, sorts, moves and resets
 * entries, and carries file renames into them. The lists, the picture records and the sort flag
 * live in the shared state, and a record is reached here through its file's index in the folder
 * list, so both must keep the same order. Removing, adding, inverting and a fresh sort write the
 * script and compare the lists once the entries have changed; moving a block and resetting do not
 * write it themselves. A reset takes two calls, one that asks and prepares and one that rebuilds.
 */
#include "quorrel/editing/JavaListOps.h"

#include "common/Dialogs.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace quorrel {
namespace {

const QString& kNotIncluded = kNotIncludedLegend;

// Keeps blank rows out of inverting and sorting, where they would end up between the names.
QStringList nonEmpty(const QStringList& in) {
    QStringList out;
    out.reserve(in.size());
    for (const QString& s : in)
        if (!s.isEmpty())
            out << s;
    return out;
}

void closeViews(QuorrelState& s, bool clearLegend) {
    Q_EMIT s.pictureWindowsCloseRequested();
    if (clearLegend)
        Q_EMIT s.legendBoxClearRequested();
}

// The flag tells what the next JavaScript_SortList call does: true means sort, false means undo
// the last sort. Setting it here keeps the flag and the signal in step.
void setSortOffered(QuorrelState& s, bool offered) {
    s.SortOffered = offered;
    Q_EMIT s.sortStateChanged(offered);
}

// More refused names than this are told in one box, which lists at most kListed of them.
constexpr qsizetype kSeparateBoxes = 3;
// With 35 refused names the box shows 30 of them and then "... and 5 more".
constexpr qsizetype kListed = 30;

common::ReportMessage unusableNamesMessage(const QStringList& names) {
    QString list;
    for (qsizetype i = 0; i < std::min(names.size(), kListed); ++i) {
        QString shown = names[i];
        // A line break or other control character inside a name would upset the one-name-per-line
        // layout, so a replacement character is shown for it. Only the displayed copy changes.
        for (QChar& c : shown)
            if (c.category() == QChar::Other_Control)
                c = QChar(0xfffd);
        list += QStringLiteral("   ") + shown + u'\n';
    }
    if (names.size() > kListed)
        list += QStringLiteral("   ... and %1 more\n").arg(names.size() - kListed);
    return {common::MsgIcon::Error, QStringLiteral(" NAME NOT USABLE !"),
            QStringLiteral("These ") + QString::number(names.size()) +
                QStringLiteral(" file names contain a character the slideshow page cannot carry "
                               "(one of  { } ( ) < > / \\ | ? # % & * ,  a double quote or a control "
                               "character), so their pictures are not put in the list:\n\n") +
                list +
                QStringLiteral("\nCorrect the names first: unload the slideshow and use \"Correct Illegal "
                               "File Names\" or \"Change File Name\", or rename the files in the folder.")};
}

} // namespace

// Tells the user about the refused names and returns them, leaving the lists and records
// untouched; the caller has to skip what is in the set. Up to three names get a message each, four
// or more share one.
QSet<QString> JavaScript_RefuseUnusableNames(QuorrelState& s, const QStringList& names) {
    QStringList refused;
    for (const QString& name : names)
        if (!FileName_PageCanCarry(name))
            refused << name;
    common::Report report;
    if (refused.size() > kSeparateBoxes)
        report.messages << unusableNamesMessage(refused);
    else
        for (const QString& name : refused)
            report.messages << unusableNameMessage(name);
    common::showReport(s.services().dialogs(), report);
    return QSet<QString>(refused.begin(), refused.end());
}

// Applies only to renames in the slideshow's own folder; cleanPath evens out trailing slashes and
// the like before the comparison. With an empty slideshow list it returns early, and the records
// keep their names too.
FollowReport JavaList_FollowRenames(QuorrelState& s, const QString& folder,
                                    const QList<NameChange>& changes) {
    FollowReport r;
    if (changes.isEmpty() || s.javaFiles.isEmpty() || s.ss.Path.isEmpty() ||
        QDir::cleanPath(folder) != QDir::cleanPath(s.ss.Path))
        return r;
    // one step renames each file once: the names before it map to the names after it
    QHash<QString, QString> finalName;
    // Each entry is looked up once, against its old name, so a swap works: with a to b and b to a,
    // the list a, b becomes b, a. Renaming in place one change after the other would turn both
    // into the same name. If a name occurs twice as the source, the later change wins.
    finalName.reserve(changes.size());
    for (const NameChange& c : changes)
        finalName.insert(c.from, c.to);
    // Returns how many entries really changed; a rename to the same name is not counted. With
    // a.jpg renamed to b.jpg, "a.jpg > note" becomes "b.jpg > note".
    auto follow = [&](common::SelectableList& list) {
        int n = 0;
        for (int i = 0; i < list.count(); ++i) {
            const QString entry = list.at(i);
            const QString name = Name_BeforeMarker(entry);
            const auto to = finalName.constFind(name);
            if (to == finalName.constEnd() || *to == name)
                continue;
            // an entry may carry a note after its name (" > ..."): it stays
            list.setText(i, *to + entry.mid(entry.indexOf(name) + name.size()));
            ++n;
        }
        return n;
    };
    // every picture keeps its record (a legend given on arrival too)
    for (JavaFileRecord& record : s.javaRecords) {
        const auto to = finalName.constFind(record.Name);
        if (to != finalName.constEnd())
            record.Name = *to;
    }
    ++s.javaRecordsRevision;
    // The count comes from the slideshow list alone. If it is 0 the script needs no new names, so
    // nothing is written, although records may have been renamed above.
    r.followed = follow(s.javaFiles);
    if (r.followed == 0)
        return r;
    // The saved copies must follow as well: undoing a sort puts javaFilesBeforeSort back into the
    // list and would otherwise bring the old names with it.
    follow(s.javaFilesSorted);
    follow(s.javaFilesBeforeSort);
    follow(s.invertScratch);
    // A failed write does not roll the names back. The failure goes into the report, which is left
    // to the caller to show.
    const WriteResult w = writeScript(s);
    r.written = w.ok();
    if (!w.ok()) {
        FailedWrites failed;
        failed.add(w);
        r.report.messages << failedWritesMessage(failed);
    }
    return r;
}

QString selectedCountText(int count) {
    return QStringLiteral(" %1 JavaScript files selected...").arg(count);
}

// An empty title removes the highlighted entries; otherwise just the named picture goes, and only
// if its record is marked as included.
void JavaScript_RemoveFile(QuorrelState& s, const QString& title) {
    s.ss.jsLegendBlock = JavaScript_BuildLegendBlock(s);
    // Pending events may change the list or its selection, so rows and positions are read only
    // after this call.
    s.services().letEventsRun();
    if (title.isEmpty()) {
        closeViews(s, true);
        QStringList kept;
        // The remaining entries are collected and set at once, which avoids the shifting of row
        // numbers that removing one by one would cause.
        for (int i = 0; i < s.javaFiles.count(); ++i)
            if (!s.javaFiles.isSelected(i))
                kept << s.javaFiles.at(i);
        s.javaFiles.setTexts(kept);
    } else {
        const int record = FileList_IndexOf(s, title);
        const int position = JavaList_IndexOf(s, title);
        if (record >= 0 && size_t(record) < s.javaRecords.size() && s.javaRecords[size_t(record)].Included &&
            position >= 0)
            s.javaFiles.removeAt(position);
    }
    JavaScript_CompareLists(s);
    JavaScript_Write(s);
}

// The viewer's picture stands in when no title is given. Nothing checks for an entry that is
// already there, so adding a name twice lists it twice.
void JavaScript_AddFile(QuorrelState& s, const QString& title, const QString& viewerName) {
    const QString name = title.isEmpty() ? viewerName : title;
    const int record = FileList_IndexOf(s, name);
    if (record < 0 || size_t(record) >= s.javaRecords.size())
        return; // a name not in the folder adds nothing
    if (!JavaScript_RefuseUnusableNames(s, {name}).isEmpty())
        return;
    JavaFileRecord& r = s.javaRecords[size_t(record)];
    r.Name = name;
    // Only the not-included marker gives way to the default text; a legend the user wrote is kept.
    if (r.Legend == kNotIncluded)
        r.Legend = QStringLiteral("legend.");
    if (!name.isEmpty()) {
        r.Included = true;
        s.javaFiles.append(name);
    }
    Q_EMIT s.pictureWindowsCloseRequested();
    Q_EMIT s.legendBoxClearRequested();
    QStringList kept;
    for (const QString& e : s.javaFiles.texts())
        if (!e.isEmpty() && e != QLatin1String("dummy"))
            kept << e;
    // The list is replaced only if blank or "dummy" entries were found, so an already tidy list is
    // not reset for nothing.
    if (kept.size() != s.javaFiles.count())
        s.javaFiles.setTexts(kept);
    JavaScript_Write(s);
    JavaScript_CompareLists(s);
}

// The script is written before the change and again after it. If the first write fails, the order
// is left alone.
void JavaScript_InvertList(QuorrelState& s) {
    closeViews(s, true);
    if (!JavaScript_Write(s))
        return; // the list stays as the file last had it
    QStringList reversed = nonEmpty(s.javaFiles.texts());
    std::reverse(reversed.begin(), reversed.end());
    s.invertScratch.clear();
    s.javaFiles.setTexts(reversed);
    JavaScript_Write(s);
    JavaScript_CompareLists(s);
}

void JavaScript_SortList(QuorrelState& s) {
    // The warning belongs to sorting only; an undo runs without a question.
    if (s.SortOffered) {
        const auto answer = s.services().dialogs().message(
            common::MsgIcon::Error, common::MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
            QStringLiteral(
                "WARNING !\r\nPlease note that sorting the image files for the JavaScript alphabetically "
                "will reset any changes in the image sequence introduced by the user.\r\n\r\n"
                "Click 'Ok' to proceed - or 'Cancel' to exit sorting"));
        if (answer != common::MsgAnswer::Ok)
            return;
    }
    closeViews(s, true);
    if (!JavaScript_Write(s))
        return; // the list stays as the file last had it
    if (!s.SortOffered) {
        // The saved order serves one undo and is then cleared. Without one the user is told so,
        // and in both cases the next call offers sorting again.
        if (!s.javaFilesBeforeSort.isEmpty()) {
            s.javaFiles.setTexts(nonEmpty(s.javaFilesBeforeSort.texts()));
            s.javaFilesBeforeSort.clear();
        } else {
            s.services().dialogs().inform(
                common::MsgIcon::Information, QStringLiteral(" Undo SortingING FAILED !"),
                QStringLiteral("Sorry, undoing the last sorting is not possible...!"));
        }
        setSortOffered(s, true);
        return;
    }
    const QStringList entries = nonEmpty(s.javaFiles.texts());
    // This has to be taken before the sorted names go in, as it is the only source for the undo.
    s.javaFilesBeforeSort.setTexts(entries);
    // the sorted list box order: alphabetical without regard to case
    QStringList sorted = entries;
    // Being stable, the sort keeps names that differ only in case in their previous order: B.jpg,
    // a.jpg, b.jpg becomes a.jpg, B.jpg, b.jpg.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    s.javaFiles.setTexts(sorted);
    s.javaFilesSorted.clear();
    setSortOffered(s, false);
    JavaScript_Write(s);
    JavaScript_CompareLists(s);
}

// Moves one run of highlighted entries by one row. With nothing highlighted the first entry counts
// as the block. At the edge of the list, or with an unknown direction, the order stays as it is,
// though the info line has already been set.
void JavaScript_MoveBlock(QuorrelState& s, const QString& directionText) {
    const QString direction = directionText.trimmed().toUpper();
    const int n = s.javaFiles.count();
    const QList<int> selected = s.javaFiles.selectedIndexes();
    const int first = selected.isEmpty() ? 0 : selected.first();
    int last = first;
    while (last + 1 < n && s.javaFiles.isSelected(last + 1))
        ++last;
    // Only the first run can move, so highlights further down are dropped to let the selection
    // show what is affected.
    for (int i = last + 1; i < n; ++i)
        s.javaFiles.setSelectedQuietly(i, false);
    s.javaFiles.announceSelection();
    s.InfoLine.setText(QStringLiteral(" Moving block of %1 images %2 in JavaScript list...")
                           .arg(last - first + 1)
                           .arg(direction));
    if (n == 0)
        return;
    // The neighbour jumps over the block instead of the block moving, so one removal and one
    // insertion do for any length. In A B C D with B C highlighted, taking out A leaves B C D, and
    // inserting it at row 2 gives B C A D.
    if (direction == QLatin1String("UP") && first > 0) {
        const QString above = s.javaFiles.at(first - 1);
        s.javaFiles.removeAt(first - 1);
        s.javaFiles.insert(last, above);
        s.javaFiles.setCurrentIndex(first - 1);
    } else if (direction == QLatin1String("DOWN") && last < n - 1) {
        // In A B C D with B C highlighted, D is taken out and put in at row 1, giving A D B C. The
        // current row becomes 3, the block's new last row.
        const QString below = s.javaFiles.at(last + 1);
        s.javaFiles.removeAt(last + 1);
        s.javaFiles.insert(first, below);
        s.javaFiles.setCurrentIndex(last + 1);
    }
}

// 0 stands for the slideshow list and 1 for the folder list; other numbers do nothing.
void DeselectAllFilesInListBox(QuorrelState& s, int list) {
    if (list == 0)
        s.javaFiles.setAllSelected(false);
    else if (list == 1)
        s.imageFiles.setAllSelected(false);
}

// Asks twice and returns true only if both answers are Ok; until then nothing is changed. Even
// then the slideshow list is untouched: this highlights all folder files and sets the reset mode,
// while JavaScript_ResetProper does the rebuilding.
bool JavaScript_ResetToImageList(QuorrelState& s) {
    using common::MsgAnswer;
    const auto first = s.services().dialogs().message(
        common::MsgIcon::Information, common::MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
        QStringLiteral(
            "Resetting the JavaScript to the (complete) Image File List will remove ALL formatting of the "
            "JavaScript.     \r\n\r\nThis includes the following actions:\r\n\r\n"
            "1. Delete (irreversibly!) ALL legends to image files included in the current JavaScript.\r\n\r\n"
            "2. Include ALL image files in the Image File List in the JavaScript.\r\n\r\n"
            "3. Sort the image files in the JavaScript alphabetically.\r\n\r\n"
            "OK:\t Reset the JavaScript now.\r\nCANCEL:\t Exit without resetting the JavaScript."),
        MsgAnswer::Cancel);
    if (first != MsgAnswer::Ok)
        return false;
    const auto second = s.services().dialogs().message(
        common::MsgIcon::Error, common::MsgButtons::OkCancel, QStringLiteral(" IRREVERSIBLE OPERATION !"),
        QStringLiteral("Are you absolutely sure you know what you are doing?\r\n\r\n"
                       "Resetting the JavaScript CANNOT be undone !"),
        MsgAnswer::Cancel);
    if (second != MsgAnswer::Ok)
        return false;
    Q_EMIT s.pictureWindowsCloseRequested();
    s.ThumbnailsShown = false;
    s.imageFiles.setAllSelected(true);
    s.JavaScriptResetMode = true;
    return true;
}

// Discards the existing slideshow data, then builds one record per folder file at the same index
// and a list of the usable names in folder order. It asks nothing, so any confirmation must come
// first.
void JavaScript_ResetProper(QuorrelState& s) {
    s.clearJavaData();
    const QSet<QString> refused = JavaScript_RefuseUnusableNames(s, s.imageFiles.texts());
    std::vector<JavaFileRecord> records(size_t(s.imageFiles.count()));
    QStringList names;
    for (int i = 0; i < s.imageFiles.count(); ++i) {
        if (refused.contains(s.imageFiles.at(i))) {
            // its record stays, as every file has one, but the picture stays out of the list
            records[size_t(i)] = JavaFileRecord{s.imageFiles.at(i), false, kNotIncluded};
            continue;
        }
        // The name with a lower-case extension is used only if a file is found under it. The path
        // is joined directly to the name and so must end with a separator.
        QString name = FileName_LowerExtension(s.imageFiles.at(i));
        if (!QFileInfo::exists(s.ss.Path + name))
            name = s.imageFiles.at(i); // "a.Jpg" keeps its name where names are case-sensitive
        records[size_t(i)] = JavaFileRecord{name, true, QStringLiteral("legend.")};
        names << name;
    }
    s.setJavaRecords(std::move(records));
    s.javaFiles.setTexts(names);
    s.setProjectState(ProjectState::Loaded);
    Q_EMIT s.legendBoxClearRequested();
}

} // namespace quorrel
