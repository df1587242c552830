/*
 * Puts the picture files highlighted in the folder list into the slideshow's list as one block,
 * and supplies the counts, texts and stored options that go with that step. The counting functions
 * only read the shared state; InsertImages changes it. It leaves out refused names, marks the
 * records as included, rebuilds the list in one go, selects the new block and renews the legend
 * block. Afterwards the slideshow is flagged as modified, but no call here writes the script.
 */
#include "quorrel/editing/InsertImages.h"

#include "quorrel/editing/JavaListOps.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QSet>

namespace quorrel {

// A stored type other than 1 or 2 gives Front and a stored order other than 1 gives Ascending, so
// an unexpected number still yields valid options.
InsertOptions InsertOptions_Load() {
    InsertOptions o;
    const int type = settingInt(Setting::AddToJavaScriptInsertType);
    const int order = settingInt(Setting::AddToJavaScriptSortOrder);
    o.type = type == 1 ? InsertType::Behind : type == 2 ? InsertType::Middle : InsertType::Front;
    o.order = order == 1 ? InsertOrder::Descending : InsertOrder::Ascending;
    return o;
}

void InsertOptions_Save(const InsertOptions& o) {
    saveSetting(Setting::AddToJavaScriptInsertType, QString::number(int(o.type)));
    saveSetting(Setting::AddToJavaScriptSortOrder, QString::number(int(o.order)));
}

// A block starts at a highlighted row whose predecessor is not highlighted: rows 2, 3 and 6 give 2
// blocks.
int selectedBlockCount(const QuorrelState& s) {
    int blocks = 0;
    bool inRun = false;
    for (int i = 0; i < s.imageFiles.count(); ++i) {
        const bool sel = s.imageFiles.isSelected(i);
        if (sel && !inRun)
            ++blocks;
        inRun = sel;
    }
    return blocks;
}

// Whole entry texts are compared, so a difference in case counts as a different file.
int selectedAlreadyPresent(const QuorrelState& s) {
    const QStringList inList = s.javaFiles.texts();
    const QSet<QString> present(inList.begin(), inList.end());
    int n = 0;
    for (int i : s.imageFiles.selectedIndexes())
        n += present.contains(s.imageFiles.at(i)) ? 1 : 0;
    return n;
}

QString selectedFilesText(int total, int blocks) {
    return QStringLiteral("%1   -   In %2").arg(total).arg(blocks) +
           (blocks > 1 ? QStringLiteral("  blocks !") : QStringLiteral("  block"));
}

QString insertQuestion(int count, const InsertOptions& o) {
    const QString order = o.order == InsertOrder::Ascending ? QStringLiteral(" in ascending order ")
                                                            : QStringLiteral(" in descending order ");
    const QString place = o.type == InsertType::Front    ? QStringLiteral("at start of the image list")
                          : o.type == InsertType::Behind ? QStringLiteral("at end of the image list")
                                                         : QStringLiteral("in the middle of the image list");
    return QStringLiteral("You are about to insert %1 images").arg(count) + order + place +
           QStringLiteral(
               " of the current SlideShow !\r\n\r\nClick Ok to continue or Cancel to skip inserting.");
}

int InsertImages(QuorrelState& s, const InsertOptions& o, int insertPoint) {
    QList<int> files = s.imageFiles.selectedIndexes();
    // names the page cannot carry stay out, and highlighted, after one telling
    QStringList names;
    names.reserve(files.size());
    for (int f : files)
        names << s.imageFiles.at(f);
    const QSet<QString> refused = JavaScript_RefuseUnusableNames(s, names);
    if (!refused.isEmpty())
        files.removeIf([&](int f) { return refused.contains(s.imageFiles.at(f)); });
    const bool ascending = o.order == InsertOrder::Ascending;
    // the walk that gives the wanted order: inserting at a fixed place reverses it
    const bool lastToFirst = o.type == InsertType::Behind ? !ascending : ascending;
    // With rows 2, 5 and 7 in ascending order at the front, the walk goes 7, 5, 2 and the block is
    // turned back to 2, 5, 7 below. The direction matters when a record is missing: if row 5 has
    // none, only 7 goes in, and rows 5 and 2 stay highlighted.
    if (lastToFirst)
        std::reverse(files.begin(), files.end());
    const int point = std::clamp(insertPoint, 0, s.javaFiles.count());

    // the walk, stopping at a file without a record
    QStringList walked;
    for (int f : files) {
        const QString name = s.imageFiles.at(f);
        const int record = JavaRecords_IndexOf(s, name);
        if (record < 0)
            break;
        JavaFileRecord& r = s.javaRecords[size_t(record)];
        r.Included = true;
        // Only an empty legend or the not-included marker is replaced, so a legend already written
        // survives the insertion.
        if (r.Legend == kNotIncludedLegend || r.Legend.isEmpty())
            r.Legend = QStringLiteral("legend.");
        s.imageFiles.setSelectedQuietly(f, false);
        walked << name;
    }
    s.imageFiles.announceSelection();

    // one rebuild of the list instead of one insertion per file: appended files keep
    // the walk's order, files put one by one at a fixed place end up reversed
    QStringList block = walked;
    if (o.type != InsertType::Behind)
        std::reverse(block.begin(), block.end());
    const QStringList old = s.javaFiles.texts();
    // Only Middle uses the clamped point. At 2 in a list of five, two old entries stay before the
    // block and three follow it.
    const int at = o.type == InsertType::Front ? 0 : o.type == InsertType::Behind ? int(old.size()) : point;
    const int inserted = int(block.size());
    s.javaFiles.setTexts(old.mid(0, at) + block + old.mid(at));
    for (int i = at; i < at + inserted; ++i)
        s.javaFiles.setSelectedQuietly(i, true);
    s.javaFiles.announceSelection();
    s.ss.jsLegendBlock = JavaScript_BuildLegendBlock(s);
    s.SlideshowModified = true;
    return inserted;
}

} // namespace quorrel
