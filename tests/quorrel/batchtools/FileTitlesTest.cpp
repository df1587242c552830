// Batch editing of file titles on real folders: the name operations, the
// collision suffix, failures that stop a step, and the undo that gives every
// file back its own name whatever the step did to the order of the list.
#include "quorrel/batchtools/FileTitles.h"

#include "common/FileUtils.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel;

namespace {

// A folder whose files hold their own first names, so a file that took
// another's name is found out.
class TitleFolder {
public:
    explicit TitleFolder(const QStringList& names) {
        for (const QString& n : names)
            testing_support::writeFile(path() + n, n.toUtf8());
    }
    QString path() const { return dir.path() + "/"; }
    QStringList names() const { return common::listFiles(path(), "*"); }
    // name -> content
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> m;
        for (const QString& n : QDir(path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(path() + n);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            m.insert(n, f.readAll());
        }
        return m;
    }
    QTemporaryDir dir;
};

std::vector<bool> selectedAt(qsizetype count, const QList<int>& indexes) {
    std::vector<bool> s(size_t(count), false);
    for (int i : indexes)
        s[size_t(i)] = true;
    return s;
}
std::vector<bool> all(qsizetype count) {
    return std::vector<bool>(size_t(count), true);
}

enum class Op { Add, Remove, Format };

struct StepCase {
    const char* what;
    QStringList files;
    QList<int> selected; // indexes of the sorted list; empty: all
    Op op;
    TitleSide side;
    QString text;
    QStringList expected; // the folder afterwards, sorted as the list shows it
};

TitleRun runStep(const TitleFolder& folder, const StepCase& c, TitleUndoStack& undo) {
    const QStringList names = folder.names();
    const std::vector<bool> sel =
        c.selected.isEmpty() ? all(names.size()) : selectedAt(names.size(), c.selected);
    switch (c.op) {
    case Op::Add:
        return FileTitle_Add(folder.path(), names, sel, c.text, c.side, undo);
    case Op::Remove:
        return FileTitle_Remove(folder.path(), names, sel, c.text, c.side, undo);
    case Op::Format:
        break;
    }
    return FileTitle_Format(folder.path(), names, sel, undo);
}

const QStringList kFive{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};

QStringList eleven() {
    QStringList l;
    for (char c = 'a'; c <= 'k'; ++c)
        l << QString("%1.jpg").arg(QChar(c));
    return l;
}

const StepCase kSteps[] = {
    {"counter in front of the 2nd and 4th",
     kFive,
     {1, 3},
     Op::Add,
     TitleSide::Left,
     "#001",
     {"002_b.jpg", "004_d.jpg", "a.jpg", "c.jpg", "e.jpg"}},
    {"counter at the end of the 2nd and 4th",
     kFive,
     {1, 3},
     Op::Add,
     TitleSide::Right,
     "#001",
     {"a.jpg", "b_002.jpg", "c.jpg", "d_004.jpg", "e.jpg"}},
    {"counter from 12",
     {"a.jpg", "b.jpg", "c.jpg"},
     {},
     Op::Add,
     TitleSide::Left,
     "#12",
     {"12_a.jpg", "13_b.jpg", "14_c.jpg"}},
    {"counter from 5 grows wider",
     eleven(),
     {},
     Op::Add,
     TitleSide::Left,
     "#5",
     {"10_f.jpg", "11_g.jpg", "12_h.jpg", "13_i.jpg", "14_j.jpg", "15_k.jpg", "5_a.jpg", "6_b.jpg", "7_c.jpg",
      "8_d.jpg", "9_e.jpg"}},
    {"zeros after the first digit count",
     {"a.jpg", "b.jpg"},
     {},
     Op::Add,
     TitleSide::Left,
     "#10",
     {"10_a.jpg", "11_b.jpg"}},
    {"a counter may start at 0",
     {"a.jpg", "b.jpg"},
     {},
     Op::Add,
     TitleSide::Right,
     "#00",
     {"a_00.jpg", "b_01.jpg"}},
    {"text in front", {"a.jpg", "b.jpg"}, {1}, Op::Add, TitleSide::Left, "X-", {"a.jpg", "X-b.jpg"}},
    {"text at the end, name without extension",
     {"README", "b.txt"},
     {},
     Op::Add,
     TitleSide::Right,
     "_OLD",
     {"b_OLD.txt", "README_OLD"}},
    {"wildcards from the left", {"AB_photo.jpg"}, {}, Op::Remove, TitleSide::Left, "??", {"_photo.jpg"}},
    {"letters from the left ignore case",
     {"Ab_photo.jpg", "xy.jpg"},
     {},
     Op::Remove,
     TitleSide::Left,
     "AB",
     {"_photo.jpg", "xy.jpg"}},
    {"from the right", {"Photo 001.jpg"}, {}, Op::Remove, TitleSide::Right, "001", {"Photo.jpg"}},
    {"from the right onto a taken name",
     {"Photo 001.jpg", "Photo.jpg"},
     {0},
     Op::Remove,
     TitleSide::Right,
     "001",
     {"Photo.jpg", "Photo_01.jpg"}},
    {"taken in another letter case",
     {"photo 001.jpg", "PHOTO.jpg"},
     {0},
     Op::Remove,
     TitleSide::Right,
     "001",
     {"PHOTO.jpg", "photo_01.jpg"}},
    {"a numbered title loses its number first",
     {"x_05abc.jpg", "x_05.jpg"},
     {1},
     Op::Remove,
     TitleSide::Right,
     "abc",
     {"x_01.jpg", "x_05.jpg"}},
    {"the suffix counts on",
     {"p 1.jpg", "p.jpg", "p_01.jpg"},
     {0},
     Op::Remove,
     TitleSide::Right,
     " 1",
     {"p.jpg", "p_01.jpg", "p_02.jpg"}},
    {"a title too short is left",
     {"ab.jpg", "abcd.jpg"},
     {},
     Op::Remove,
     TitleSide::Left,
     "???",
     {"ab.jpg", "d.jpg"}},
    {"a word", {"Summer 2009 trip.jpg"}, {}, Op::Remove, TitleSide::Word, "2009", {"Summer trip.jpg"}},
    {"a word the whole title is not removed",
     {"2009.jpg"},
     {},
     Op::Remove,
     TitleSide::Word,
     "2009",
     {"2009.jpg"}},
    {"only the first occurrence of a word",
     {"a x b x.jpg"},
     {},
     Op::Remove,
     TitleSide::Word,
     "x",
     {"a b x.jpg"}},
    {"format",
     {"  IMG_0001.JPG", "keep.JPG"},
     {0},
     Op::Format,
     TitleSide::Left,
     "",
     {"Img_0001.jpg", "keep.JPG"}},
};

} // namespace

TEST(FileTitles, StepsRenameTheSelectedNames) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.what);
        TitleFolder folder(c.files);
        TitleUndoStack undo;
        const TitleRun r = runStep(folder, c, undo);
        EXPECT_TRUE(r.ok) << r.failureText().toStdString();
        EXPECT_EQ(folder.names(), c.expected);
        // the contents went with their files
        for (const NameChange& ch : r.renamed)
            EXPECT_EQ(folder.snapshot().value(ch.to), ch.from.toUtf8()) << ch.to.toStdString();
    }
}

// Whatever a step did, including to the order of the list, the undo gives each
// file its own name again and pops its record.
TEST(FileTitles, UndoRestoresEveryNameAfterEveryKindOfStep) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.what);
        TitleFolder folder(c.files);
        const auto before = folder.snapshot();
        TitleUndoStack undo;
        runStep(folder, c, undo);
        ASSERT_EQ(undo.depth(), 1);
        const TitleRun u = FileTitle_Undo(folder.path(), undo);
        EXPECT_TRUE(u.ok) << u.failureText().toStdString();
        EXPECT_EQ(folder.snapshot(), before);
        EXPECT_EQ(undo.depth(), 0);
    }
}

// Undo pairs names, not positions: adding a text to some names moves them in
// the list, and files must still not swap names.
TEST(FileTitles, UndoAfterAStepThatReordersTheList) {
    TitleFolder folder({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    const auto before = folder.snapshot();
    TitleUndoStack undo;
    FileTitle_Add(folder.path(), folder.names(), selectedAt(4, {2, 3}), "0", TitleSide::Left, undo);
    EXPECT_EQ(folder.names(), QStringList({"0c.jpg", "0d.jpg", "a.jpg", "b.jpg"}));
    FileTitle_Remove(folder.path(), folder.names(), all(4), "0", TitleSide::Left, undo);
    EXPECT_EQ(folder.names(), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    FileTitle_Format(folder.path(), folder.names(), all(4), undo);
    EXPECT_EQ(undo.depth(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(FileTitle_Undo(folder.path(), undo).ok);
    EXPECT_EQ(folder.snapshot(), before);
    const TitleRun nothing = FileTitle_Undo(folder.path(), undo);
    EXPECT_TRUE(nothing.nothingToUndo);
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(undo.depth(), 0);
    EXPECT_EQ(folder.snapshot(), before);
}

// The record keeps the whole list as it stood, each name followed by CR LF,
// also when the step renames nothing, names beyond ASCII as they are.
TEST(FileTitles, RecordHoldsTheWholeListBeforeTheStep) {
    TitleFolder folder({"a.jpg", "b \u00e9t\u00e9 \u20ac \U0001F600.jpg"});
    TitleUndoStack undo;
    FileTitle_Add(folder.path(), folder.names(), selectedAt(2, {}), "X", TitleSide::Left, undo);
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.top().listText(), QString::fromUtf8("a.jpg\r\nb \u00e9t\u00e9 \u20ac \U0001F600.jpg\r\n"));
    EXPECT_EQ(undo.top().renameCount(), 0);
    undo.clear();
    EXPECT_FALSE(undo.canUndo());
}

struct FailureCase {
    const char* what;
    QStringList files;
    QList<int> selected;
    Op op;
    TitleSide side;
    QString text;
    QStringList expected; // the folder afterwards
    QString reasonPart;
};

// A step stops at the entry it cannot rename: the renames before stay (and
// undo), no file is ever replaced, and the user is told which file and why.
TEST(FileTitles, StepsStopWithoutReplacingAnyFile) {
    const FailureCase cases[] = {
        {"text onto a taken name",
         {"a.jpg", "b.jpg", "Xb.jpg"},
         {0, 1},
         Op::Add,
         TitleSide::Left,
         "X",
         {"Xa.jpg", "b.jpg", "Xb.jpg"},
         "holds that name"},
        {"taken in another letter case",
         {"a.jpg", "xa.JPG"},
         {0},
         Op::Add,
         TitleSide::Left,
         "X",
         {"a.jpg", "xa.JPG"},
         "holds that name"},
        {"taken in another letter case beyond ASCII",
         {"a\u00e9.jpg", "XA\u00c9.jpg"},
         {0},
         Op::Add,
         TitleSide::Left,
         "X",
         {"a\u00e9.jpg", "XA\u00c9.jpg"},
         "holds that name"},
        {"no counter", {"a.jpg"}, {}, Op::Add, TitleSide::Left, "#AB", {"a.jpg"}, "no counter"},
        {"counter without digits", {"a.jpg"}, {}, Op::Add, TitleSide::Left, "#", {"a.jpg"}, "no counter"},
        {"nothing left of a title", {"abc.jpg"}, {}, Op::Remove, TitleSide::Left, "abc", {"abc.jpg"}, "hide"},
        {"format onto another file",
         {"IMG.jpg", "Img.jpg"},
         {},
         Op::Format,
         TitleSide::Left,
         "",
         {"IMG.jpg", "Img.jpg"},
         "holds that name"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TitleFolder folder(c.files);
        const auto before = folder.snapshot();
        TitleUndoStack undo;
        const QStringList names = folder.names();
        const auto sel = c.selected.isEmpty() ? all(names.size()) : selectedAt(names.size(), c.selected);
        TitleRun r;
        if (c.op == Op::Add)
            r = FileTitle_Add(folder.path(), names, sel, c.text, c.side, undo);
        else if (c.op == Op::Remove)
            r = FileTitle_Remove(folder.path(), names, sel, c.text, c.side, undo);
        else
            r = FileTitle_Format(folder.path(), names, sel, undo);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.failureText().contains(c.reasonPart)) << r.failureText().toStdString();
        QStringList now = folder.snapshot().keys();
        QStringList expected = c.expected;
        now.sort();
        expected.sort();
        EXPECT_EQ(now, expected);
        // every file still holds its own bytes, and undo brings back the start
        EXPECT_EQ(undo.depth(), 1);
        EXPECT_TRUE(FileTitle_Undo(folder.path(), undo).ok);
        EXPECT_EQ(folder.snapshot(), before);
    }
}

// A file that took a former name meanwhile keeps it; the renamed file keeps
// its new name and is named in the result.
TEST(FileTitles, UndoNeverReplacesAFileThatTookAFormerName) {
    TitleFolder folder({"a.jpg"});
    TitleUndoStack undo;
    ASSERT_TRUE(FileTitle_Add(folder.path(), folder.names(), all(1), "X", TitleSide::Left, undo).ok);
    testing_support::writeFile(folder.path() + "A.JPG", "newcomer");
    const TitleRun u = FileTitle_Undo(folder.path(), undo);
    EXPECT_TRUE(u.ok);
    EXPECT_EQ(u.notRestored, QStringList({"Xa.jpg"}));
    EXPECT_EQ(folder.snapshot().value("A.JPG"), "newcomer");
    EXPECT_EQ(folder.snapshot().value("Xa.jpg"), "a.jpg");
}

// An undo that stopped part way keeps its record: run again, it passes over
// the files already back under their names and finishes the others.
TEST(FileTitles, AnUndoCanBeRunAgainAfterItStopped) {
    TitleFolder folder({"a.jpg", "b.jpg", "c.jpg"});
    const auto before = folder.snapshot();
    TitleUndoStack undo;
    ASSERT_TRUE(FileTitle_Add(folder.path(), folder.names(), all(3), "#1", TitleSide::Left, undo).ok);
    // as the first run left it: the latest rename undone, the others not
    ASSERT_TRUE(common::File_RenameNoReplace(folder.path() + "3_c.jpg", folder.path() + "c.jpg"));
    const TitleRun again = FileTitle_Undo(folder.path(), undo);
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.notRestored.isEmpty());
    EXPECT_EQ(again.renamed.size(), 2);
    EXPECT_EQ(folder.snapshot(), before);
}

TEST(FileTitles, CounterAndInputForms) {
    const struct {
        const char* digits;
        std::optional<std::pair<quint64, int>> counter;
    } counters[] = {{"001", {{1, 3}}},
                    {"5", {{5, 1}}},
                    {"12", {{12, 2}}},
                    {"10", {{10, 2}}},
                    {"105", {{105, 3}}},
                    {"0", {{0, 1}}},
                    {"", {}},
                    {"AB", {}},
                    {"1A", {}},
                    {"-1", {}},
                    {"99999999999999999999", {}}};
    for (const auto& c : counters) {
        SCOPED_TRACE(c.digits);
        const auto parsed = parseTitleCounter(c.digits);
        ASSERT_EQ(parsed.has_value(), c.counter.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->start, c.counter->first);
            EXPECT_EQ(parsed->width, c.counter->second);
        }
    }
    EXPECT_EQ((TitleCounter{7, 3}.text(7)), "007");
    EXPECT_EQ((TitleCounter{7, 1}.text(1234)), "1234");

    const struct {
        QString typed;
        std::optional<QString> accepted;
    } inputs[] = {{"abc", "ABC"}, {"a b-1", "A B-1"}, {"\u00E6", {}}, {"/", {}},  {":", {}},
                  {"\"", {}},     {"<", {}},          {"\u00A7", {}}, {"x~", {}}, {"#001", "#001"}};
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.typed.toStdString());
        EXPECT_EQ(FileTitle_FilterInput(in.typed), in.accepted);
    }
}

TEST(FileTitles, ProgressNeverDividesByZero) {
    EXPECT_EQ(titleProgress(0, 1), 100);
    EXPECT_EQ(titleProgress(0, 3), 0);
    EXPECT_EQ(titleProgress(1, 3), 50);
    EXPECT_EQ(titleProgress(2, 3), 100);
    // the bar follows a step of one entry to the end and back to 0
    TitleFolder folder({"a.jpg"});
    TitleUndoStack undo;
    QList<int> seen;
    TitleFeedback f;
    f.progress = [&](int p) { seen << p; };
    FileTitle_Add(folder.path(), folder.names(), all(1), "X", TitleSide::Left, undo, f);
    EXPECT_TRUE(seen.contains(100));
    EXPECT_EQ(seen.last(), 0);
}
