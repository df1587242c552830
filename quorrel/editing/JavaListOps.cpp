#include "quorrel/editing/JavaListOps.h"

#include "common/Dialogs.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"

#include <QFileInfo>
#include <algorithm>

namespace quorrel {
namespace {

const QString kNotIncluded = QStringLiteral("This image is NOT included in the Slideshow..!");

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

void setSortOffered(QuorrelState& s, bool offered) {
    s.SortOffered = offered;
    Q_EMIT s.sortStateChanged(offered);
}

} // namespace

QString selectedCountText(int count) { return QStringLiteral(" %1 JavaScript files selected...").arg(count); }

void JavaScript_RemoveFile(QuorrelState& s, const QString& title) {
    s.ss.jsLegendBlock = JavaScript_BuildLegendBlock(s);
    s.services().letEventsRun();
    if (title.isEmpty()) {
        closeViews(s, true);
        QStringList kept;
        for (int i = 0; i < s.List1.count(); ++i)
            if (!s.List1.isSelected(i))
                kept << s.List1.at(i);
        s.List1.setTexts(kept);
    } else {
        const int record = FileList_IndexOf(s, title);
        const int position = JavaList_IndexOf(s, title);
        if (record >= 0 && size_t(record) < s.javaRecords.size() && s.javaRecords[size_t(record)].Included &&
            position >= 0)
            s.List1.removeAt(position);
    }
    JavaScript_CompareLists(s);
    JavaScript_Write(s);
}

void JavaScript_AddFile(QuorrelState& s, const QString& title, const QString& viewerName) {
    const QString name = title.isEmpty() ? viewerName : title;
    const int record = FileList_IndexOf(s, name);
    if (record < 0 || size_t(record) >= s.javaRecords.size())
        return; // a name not in the folder adds nothing
    JavaFileRecord& r = s.javaRecords[size_t(record)];
    r.Name = name;
    if (r.Legend == kNotIncluded)
        r.Legend = QStringLiteral("legend.");
    if (!name.isEmpty()) {
        r.Included = true;
        s.List1.append(name);
    }
    Q_EMIT s.pictureWindowsCloseRequested();
    Q_EMIT s.legendBoxClearRequested();
    QStringList kept;
    for (const QString& e : s.List1.texts())
        if (!e.isEmpty() && e != QLatin1String("dummy"))
            kept << e;
    if (kept.size() != s.List1.count())
        s.List1.setTexts(kept);
    JavaScript_Write(s);
    JavaScript_CompareLists(s);
}

void JavaScript_InvertList(QuorrelState& s) {
    closeViews(s, true);
    JavaScript_Write(s);
    QStringList reversed = nonEmpty(s.List1.texts());
    std::reverse(reversed.begin(), reversed.end());
    s.lstDummy.clear();
    s.List1.setTexts(reversed);
    JavaScript_Write(s);
    JavaScript_CompareLists(s);
}

void JavaScript_SortList(QuorrelState& s) {
    if (s.SortOffered) {
        const auto answer = s.services().dialogs().message(
            common::MsgIcon::Error, common::MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
            QStringLiteral("WARNING !\r\nPlease note that sorting the image files for the JavaScript alphabetically "
                           "will reset any changes in the image sequence introduced by the user.\r\n\r\n"
                           "Click 'Ok' to proceed - or 'Cancel' to exit sorting"));
        if (answer != common::MsgAnswer::Ok)
            return;
    }
    closeViews(s, true);
    JavaScript_Write(s);
    if (!s.SortOffered) {
        if (!s.lstDummyUndoSort.isEmpty()) {
            s.List1.setTexts(nonEmpty(s.lstDummyUndoSort.texts()));
            s.lstDummyUndoSort.clear();
        } else {
            s.services().dialogs().inform(common::MsgIcon::Information, QStringLiteral(" Undo SortingING FAILED !"),
                                     QStringLiteral("Sorry, undoing the last sorting is not possible...!"));
        }
        setSortOffered(s, true);
        return;
    }
    const QStringList entries = nonEmpty(s.List1.texts());
    s.lstDummyUndoSort.setTexts(entries);
    // the sorted list box order: alphabetical without regard to case
    QStringList sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    s.List1.setTexts(sorted);
    s.lstDummySort.clear();
    setSortOffered(s, false);
    JavaScript_Write(s);
    JavaScript_CompareLists(s);
}

void JavaScript_MoveBlock(QuorrelState& s, const QString& directionText) {
    const QString direction = directionText.trimmed().toUpper();
    const int n = s.List1.count();
    const QList<int> selected = s.List1.selectedIndexes();
    const int first = selected.isEmpty() ? 0 : selected.first();
    int last = first;
    while (last + 1 < n && s.List1.isSelected(last + 1))
        ++last;
    for (int i = last + 1; i < n; ++i)
        s.List1.setSelectedQuietly(i, false);
    s.List1.announceSelection();
    s.InfoLine.setText(QStringLiteral(" Moving block of %1 images %2 in JavaScript list...")
                           .arg(last - first + 1)
                           .arg(direction));
    if (n == 0)
        return;
    if (direction == QLatin1String("UP") && first > 0) {
        const QString above = s.List1.at(first - 1);
        s.List1.removeAt(first - 1);
        s.List1.insert(last, above);
        s.List1.setCurrentIndex(first - 1);
    } else if (direction == QLatin1String("DOWN") && last < n - 1) {
        const QString below = s.List1.at(last + 1);
        s.List1.removeAt(last + 1);
        s.List1.insert(first, below);
        s.List1.setCurrentIndex(last + 1);
    }
}

void DeselectAllFilesInListBox(QuorrelState& s, int list) {
    if (list == 0)
        s.List1.setAllSelected(false);
    else if (list == 1)
        s.File1.setAllSelected(false);
}

bool JavaScript_ResetToImageList(QuorrelState& s) {
    using common::MsgAnswer;
    const auto first = s.services().dialogs().message(
        common::MsgIcon::Information, common::MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
        QStringLiteral("Resetting the JavaScript to the (complete) Image File List will remove ALL formatting of the "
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
    s.File1.setAllSelected(true);
    s.JavaScriptResetMode = true;
    return true;
}

void JavaScript_ResetProper(QuorrelState& s) {
    s.clearJavaData();
    std::vector<JavaFileRecord> records(size_t(s.File1.count()));
    QStringList names;
    for (int i = 0; i < s.File1.count(); ++i) {
        QString name = FileName_LowerExtension(s.File1.at(i));
        if (!QFileInfo::exists(s.ss.Path + name))
            name = s.File1.at(i); // "a.Jpg" keeps its name where names are case-sensitive
        records[size_t(i)] = JavaFileRecord{name, true, QStringLiteral("legend.")};
        names << name;
    }
    s.setJavaRecords(std::move(records));
    s.List1.setTexts(names);
    s.setProjectState(ProjectState::Loaded);
    Q_EMIT s.legendBoxClearRequested();
}

} // namespace quorrel
