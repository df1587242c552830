/*
 * Checks the operations that move, sort, invert, remove, add and reset entries of the Java list.
 * Apart from the list in memory, the tests look at the picture records, the highlights, the info
 * line and, through namesOnDisk(), the script file. Sorting, inverting, removing and adding write
 * _jas.js themselves; after a reset the test calls JavaScript_Write(). Boxes are scripted before
 * the call that shows them, in the order they appear, and verify() checks that they came.
 */
#include "tests/quorrel/editing/EditingFixture.h"

#include "quorrel/editing/JavaListOps.h"
#include "quorrel/editing/Legends.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <functional>

using namespace quorrel;
using common::MsgAnswer;

// The direction is taken without regard to case or outer spaces. For up one place, c and d at 2
// and 3 pass b, which lands behind them: a, c, d, b, with the highlight now at 1 and 2. A block
// already at the edge stays put.
TEST_F(EditingTest, MoveBlockUpAndDown) {
    const struct {
        const char* name;
        QList<int> selected;
        const char* direction;
        QStringList after;
        QList<int> selectedAfter;
    } rows[] = {
        {"up at the top", {0, 1}, "UP", {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {0, 1}},
        {"down at the bottom", {3}, "DOWN", {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {3}},
        {"up one place", {2, 3}, " up ", {"a.jpg", "c.jpg", "d.jpg", "b.jpg"}, {1, 2}},
        {"down one place", {0, 1}, "DOWN", {"c.jpg", "a.jpg", "b.jpg", "d.jpg"}, {1, 2}},
        {"two runs: the first moves, the second is deselected",
         {1, 3},
         "UP",
         {"b.jpg", "a.jpg", "c.jpg", "d.jpg"},
         {0}},
        {"nothing selected, down swaps the first two", {}, "DOWN", {"b.jpg", "a.jpg", "c.jpg", "d.jpg"}, {}},
        {"nothing selected, up does nothing", {}, "UP", {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {}},
        {"other word", {1}, "LEFT", {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {1}},
    };
    load({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        state.javaFiles.setTexts({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
        selectJava(r.selected);
        JavaScript_MoveBlock(state, r.direction);
        EXPECT_EQ(state.javaFiles.texts(), r.after);
        EXPECT_EQ(state.javaFiles.selectedIndexes(), r.selectedAfter);
        // The message is set even when nothing moves, as at the edge or with LEFT.
        EXPECT_TRUE(state.InfoLine.text().startsWith(" Moving block of "));
    }
    selectJava({1, 2});
    JavaScript_MoveBlock(state, "down");
    EXPECT_EQ(state.InfoLine.text(), " Moving block of 2 images DOWN in JavaScript list...");
}

// One function both sorts and undoes. SortOffered true means that the next call sorts, after a
// question; false means that it puts back javaFilesBeforeSort without one. B stands between a and
// c because case is ignored.
TEST_F(EditingTest, SortUndoAndSortAgain) {
    load({"d.jpg", "B.jpg", "a.jpg", "c.jpg"}, {"a.jpg", "B.jpg", "c.jpg", "d.jpg"});
    const QStringList original = state.javaFiles.texts();
    QSignalSpy caption(&state, &QuorrelState::sortStateChanged);

    dialogs->expect(" WARNING !", MsgAnswer::Cancel);
    JavaScript_SortList(state);
    dialogs.verify();
    EXPECT_EQ(state.javaFiles.texts(), original);
    EXPECT_TRUE(state.SortOffered);

    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    JavaScript_SortList(state);
    dialogs.verify();
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"a.jpg", "B.jpg", "c.jpg", "d.jpg"}));
    EXPECT_FALSE(state.SortOffered);
    EXPECT_EQ(namesOnDisk(), (QStringList{"a.jpg", "B.jpg", "c.jpg", "d.jpg"}));

    JavaScript_SortList(state); // undo: no question
    EXPECT_EQ(state.javaFiles.texts(), original);
    EXPECT_TRUE(state.SortOffered);
    EXPECT_TRUE(state.javaFilesBeforeSort.isEmpty());

    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    JavaScript_SortList(state);
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"a.jpg", "B.jpg", "c.jpg", "d.jpg"}));
    // The sort, the undo and the second sort each send one signal; the cancelled sort sends none.
    ASSERT_EQ(caption.size(), 3);

    // an import empties the undo list: undo then says it cannot
    state.javaFilesBeforeSort.clear();
    dialogs->expect(" Undo SortingING FAILED !", MsgAnswer::Ok,
                    "Sorry, undoing the last sorting is not possible...!");
    // SortOffered is false here, so this call is an undo with nothing to put back. It reports that
    // and offers sorting again.
    JavaScript_SortList(state);
    EXPECT_TRUE(state.SortOffered);
}

// The empty entries are gone from the list, from the file and from the copy kept for undo, so an
// undo would bring back c, a and not the gap.
TEST_F(EditingTest, InvertAndSortDropEmptyEntries) {
    load({"a.jpg", "b.jpg", "c.jpg"});
    state.javaFiles.setTexts({"a.jpg", "", "b.jpg", "c.jpg", ""});
    JavaScript_InvertList(state);
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
    EXPECT_EQ(namesOnDisk(), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
    state.javaFiles.setTexts({"c.jpg", "", "a.jpg"});
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    JavaScript_SortList(state);
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(state.javaFilesBeforeSort.texts(), (QStringList{"c.jpg", "a.jpg"}));
}

// An empty name removes the highlighted entries, here b and d; a given name removes that one.
// Afterwards the highlights in the file list show what is not in the script: of six pictures a and
// c are used, leaving 1, 3, 4 and 5.
TEST_F(EditingTest, RemoveUpdatesCountsHighlightsAndTheFile) {
    load({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    QSignalSpy closing(&state, &QuorrelState::pictureWindowsCloseRequested);
    selectJava({1, 3});
    JavaScript_RemoveFile(state, QString());
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(state.InfoLine.text(), " IMAGE FILES: Total = 6    In JavaScript = 2  Not Included = 4");
    EXPECT_EQ(state.imageFiles.selectedIndexes(),
              (QList<int>{1, 3, 4, 5})); // the unused files are highlighted
    EXPECT_FALSE(state.javaRecords[1].Included);
    EXPECT_EQ(namesOnDisk(), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_GE(closing.size(), 1);

    JavaScript_RemoveFile(state, "C.JPG"); // one file by name, any case
    EXPECT_EQ(state.javaFiles.texts(), QStringList{"a.jpg"});
}

// A.JPG is counted as the picture a.jpg, which gives 2 of 6 included and marks record 0. A name
// that is not among the pictures is ignored without a box.
TEST_F(EditingTest, AddFileAndCompareListsIgnoreCase) {
    load({"a.jpg"});
    state.javaFiles.setTexts({"A.JPG"}); // a name in another letter case still matches its file
    JavaScript_AddFile(state, "e.jpg");
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"A.JPG", "e.jpg"}));
    EXPECT_EQ(state.javaRecords[4].Legend, "legend.");
    EXPECT_TRUE(state.javaRecords[0].Included);
    EXPECT_TRUE(state.javaRecords[4].Included);
    EXPECT_EQ(state.InfoLine.text(), " IMAGE FILES: Total = 6    In JavaScript = 2  Not Included = 4");
    JavaScript_AddFile(state, "nothere.jpg");
    EXPECT_EQ(state.javaFiles.count(), 2);
}

// Two questions come before the reset, and Cancel at the second leaves the mode off. With both
// answered Ok all six pictures are highlighted and the mode is set; after JavaScript_ResetProper()
// the list holds them all.
TEST_F(EditingTest, ResetToTheImageList) {
    load({"c.jpg"});
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    dialogs->expect(" IRREVERSIBLE OPERATION !", MsgAnswer::Cancel);
    EXPECT_FALSE(JavaScript_ResetToImageList(state));
    EXPECT_FALSE(state.JavaScriptResetMode);
    dialogs->expect(" WARNING !", MsgAnswer::Ok);
    dialogs->expect(" IRREVERSIBLE OPERATION !", MsgAnswer::Ok);
    EXPECT_TRUE(JavaScript_ResetToImageList(state));
    EXPECT_TRUE(state.JavaScriptResetMode);
    EXPECT_EQ(state.imageFiles.selectedCount(), 6);
    JavaScript_ResetProper(state);
    EXPECT_EQ(state.javaFiles.count(), 6);
    // Even c.jpg, loaded with the text Legend of c.jpg, ends up with the default.
    for (const JavaFileRecord& r : state.javaRecords)
        EXPECT_EQ(r.Legend, "legend.");
}

// With _jas.js that cannot be written (a folder stands in its place), each
// operation that rewrites it says so once, with the file, and claims nothing more.
TEST_F(EditingTest, AFailedWriteOfTheScriptIsShownOnce) {
    const struct {
        const char* name;
        const char* question; // asked before the write, answered OK
        std::function<void(QuorrelState&)> operation;
        QStringList listAfter; // the list in memory after the failure
    } rows[] = {
        {"remove the selected entries",
         nullptr,
         [](QuorrelState& s) {
             // The entry is gone from memory although the write fails; in the same way the picture
             // added below stays in the list.
             s.javaFiles.setSelected(0, true);
             JavaScript_RemoveFile(s, QString());
         },
         {"b.jpg", "c.jpg"}},
        {"add one picture",
         nullptr,
         [](QuorrelState& s) { JavaScript_AddFile(s, "d.jpg"); },
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}},
        // invert and sort write before they change the list: they stop there
        {"invert", nullptr, [](QuorrelState& s) { JavaScript_InvertList(s); }, {"a.jpg", "b.jpg", "c.jpg"}},
        {"sort", " WARNING !", [](QuorrelState& s) { JavaScript_SortList(s); }, {"a.jpg", "b.jpg", "c.jpg"}},
        {"a legend menu item claims no success",
         nullptr,
         [](QuorrelState& s) {
             s.javaFiles.setSelected(1, true);
             EXPECT_FALSE(LegendMenu_Apply(s, LegendMenuItem::InsertBehind, "2026", false));
         },
         {"a.jpg", "b.jpg", "c.jpg"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each round loads anew because the round before left its changes in memory and took the
        // file away.
        load({"a.jpg", "b.jpg", "c.jpg"});
        ASSERT_TRUE(QFile::remove(folder + "_jas.js"));
        ASSERT_TRUE(QDir().mkdir(folder + "_jas.js"));
        if (r.question)
            dialogs->expect(r.question, MsgAnswer::Ok);
        dialogs->expect(" FILE NOT WRITTEN !", MsgAnswer::Ok); // once: a second box fails the test
        r.operation(state);
        const auto& shown = dialogs->shown();
        ASSERT_FALSE(shown.isEmpty());
        // Sorting shows its question first, so the failure is the last box.
        EXPECT_TRUE(shown.last().text.contains(folder + "_jas.js")) << shown.last().text.toStdString();
        dialogs.verify();
        EXPECT_EQ(state.javaFiles.texts(), r.listAfter);
        // load() makes the same path again in the next round, so the folder has to go first.
        QDir(folder + "_jas.js").removeRecursively();
    }
}

// A reset takes every picture but those whose names the page cannot carry, and
// adding one such picture is refused; the list and _jas.js stay readable.
TEST_F(EditingTest, ResetAndAddRefuseNamesThePageCannotCarry) {
    const QStringList bad{"q\"uote.jpg", "back\\slash.jpg", QString("ctl\x1b.jpg"), "lt<.jpg", "gt>.jpg"};
    load({"a.jpg"}, QStringList{"a.jpg", "b.jpg"} + bad);

    dialogs->expect(" NAME NOT USABLE !", MsgAnswer::Ok, unusableNameMessage("lt<.jpg").text);
    JavaScript_AddFile(state, "lt<.jpg");
    dialogs.verify();
    EXPECT_EQ(state.javaFiles.texts(), QStringList{"a.jpg"});
    EXPECT_EQ(namesOnDisk(), QStringList{"a.jpg"});

    dialogs->expect(" NAME NOT USABLE !", MsgAnswer::Ok); // one box for the five
    // Called directly, without JavaScript_ResetToImageList(), so its two questions are not
    // expected here.
    JavaScript_ResetProper(state);
    dialogs.verify();
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"a.jpg", "b.jpg"}));
    // A refused picture keeps its record under its own name, only not marked as included.
    for (const QString& name : bad) {
        const int i = int(state.imageFiles.texts().indexOf(name));
        ASSERT_GE(i, 0) << name.toStdString();
        EXPECT_EQ(state.javaRecords[size_t(i)].Name, name);
        EXPECT_FALSE(state.javaRecords[size_t(i)].Included) << name.toStdString();
    }
    ASSERT_TRUE(JavaScript_Write(state));
    EXPECT_EQ(namesOnDisk(), (QStringList{"a.jpg", "b.jpg"}));
}
