/*
 * Checks how highlighted pictures are put into the slideshow's Java list: where they go, in which
 * order, and which names are refused. InsertImages() changes the list, the records and the legend
 * block in memory and returns how many went in; _jas.js is left for a later save. The tests also
 * cover the counts and question text for an insert and the stored options. A record's index is
 * that of the picture in the file list, not of the entry in the Java list.
 */
#include "tests/quorrel/editing/EditingFixture.h"

#include "quorrel/editing/InsertImages.h"
#include "quorrel/project/TextFunctions.h"
#include "quorrel/settings/QuorrelSettings.h"

using namespace quorrel;
using common::MsgAnswer;

// Each row starts from e, f and inserts a, b, c. The last argument, 1, shows in the Middle rows: e
// stays in front and the three go in before f. Ascending follows the file list, descending
// reverses it.
TEST_F(EditingTest, TheSixInsertWalks) {
    const struct {
        const char* name;
        InsertType type;
        InsertOrder order;
        QStringList after;
        QList<int> selected;
    } rows[] = {
        {"front ascending",
         InsertType::Front,
         InsertOrder::Ascending,
         {"a.jpg", "b.jpg", "c.jpg", "e.jpg", "f.jpg"},
         {0, 1, 2}},
        {"front descending",
         InsertType::Front,
         InsertOrder::Descending,
         {"c.jpg", "b.jpg", "a.jpg", "e.jpg", "f.jpg"},
         {0, 1, 2}},
        {"behind ascending",
         InsertType::Behind,
         InsertOrder::Ascending,
         {"e.jpg", "f.jpg", "a.jpg", "b.jpg", "c.jpg"},
         {2, 3, 4}},
        {"behind descending",
         InsertType::Behind,
         InsertOrder::Descending,
         {"e.jpg", "f.jpg", "c.jpg", "b.jpg", "a.jpg"},
         {2, 3, 4}},
        {"middle ascending",
         InsertType::Middle,
         InsertOrder::Ascending,
         {"e.jpg", "a.jpg", "b.jpg", "c.jpg", "f.jpg"},
         {1, 2, 3}},
        {"middle descending",
         InsertType::Middle,
         InsertOrder::Descending,
         {"e.jpg", "c.jpg", "b.jpg", "a.jpg", "f.jpg"},
         {1, 2, 3}},
    };
    load({"e.jpg", "f.jpg"});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        state.javaFiles.setTexts({"e.jpg", "f.jpg"});
        selectFiles({0, 1, 2}); // a, b, c
        EXPECT_EQ(InsertImages(state, {r.type, r.order}, 1), 3);
        EXPECT_EQ(state.javaFiles.texts(), r.after);
        EXPECT_EQ(state.javaFiles.selectedIndexes(), r.selected);
        EXPECT_EQ(state.imageFiles.selectedCount(), 0);
        EXPECT_TRUE(state.SlideshowModified);
        // Record 0 is a.jpg; a picture without a legend gets this default text.
        EXPECT_TRUE(state.javaRecords[0].Included);
        EXPECT_EQ(state.javaRecords[0].Legend, "legend.");
    }
}

TEST_F(EditingTest, MiddleInsertWithNothingSelectedGoesInFront) {
    load({"e.jpg", "f.jpg"});
    selectFiles({3}); // d
    EXPECT_EQ(InsertImages(state, {InsertType::Middle, InsertOrder::Ascending}, 0), 1);
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"d.jpg", "e.jpg", "f.jpg"}));
    // the legend block is rebuilt, _jas.js waits for the save
    EXPECT_TRUE(state.ss.jsLegendBlock.startsWith("[\"d.jpg\",\"legend.<br>"));
    EXPECT_EQ(namesOnDisk(), (QStringList{"e.jpg", "f.jpg"}));
}

TEST_F(EditingTest, AnExistingLegendIsKept) {
    load({"e.jpg"});
    // a.jpg is not in the list but its record already has a text. The insert must keep it, while
    // b.jpg, with none, gets the default.
    state.javaRecords[0].Legend = "Legend for image: a.jpg";
    selectFiles({0, 1});
    InsertImages(state, {InsertType::Behind, InsertOrder::Ascending}, 0);
    EXPECT_EQ(state.javaRecords[0].Legend, "Legend for image: a.jpg");
    EXPECT_EQ(state.javaRecords[1].Legend, "legend.");
}

// A block is a run of neighbouring rows: 0, 1, 2 are one, and 0, 2, 3, 5 are three, namely 0, 2 to
// 3, and 5. Of the first three, a and b are already in the Java list, so the present count is 2.
TEST_F(EditingTest, BlocksAndPresentCounts) {
    load({"a.jpg", "b.jpg"});
    selectFiles({0, 1, 2});
    EXPECT_EQ(selectedBlockCount(state), 1);
    EXPECT_EQ(selectedAlreadyPresent(state), 2);
    EXPECT_EQ(selectedFilesText(3, 1), "3   -   In 1  block");
    selectFiles({0, 2, 3, 5});
    EXPECT_EQ(selectedBlockCount(state), 3);
    EXPECT_EQ(selectedFilesText(4, 3), "4   -   In 3  blocks !");
    EXPECT_EQ(
        insertQuestion(3, {InsertType::Front, InsertOrder::Descending}),
        "You are about to insert 3 images in descending order at start of the image list of the current "
        "SlideShow !\r\n\r\nClick Ok to continue or Cancel to skip inserting.");
}

// Middle is stored as "2". A stored "9" stands for no type, and loading falls back to Front, the
// same as with nothing stored.
TEST(InsertOptions, StoredAndReadBack) {
    testing_support::UserFolders folders;
    EXPECT_EQ(InsertOptions_Load().type, InsertType::Front);
    InsertOptions_Save({InsertType::Middle, InsertOrder::Descending});
    EXPECT_EQ(quorrel::setting(quorrel::Setting::AddToJavaScriptInsertType), "2");
    EXPECT_EQ(InsertOptions_Load().order, InsertOrder::Descending);
    quorrel::saveSetting(quorrel::Setting::AddToJavaScriptInsertType, "9");
    EXPECT_EQ(InsertOptions_Load().type, InsertType::Front);
}

namespace {
// Names Linux allows and the page cannot carry, and one that it can.
const struct {
    const char* name;
    QString file;
    bool refused;
} kNames[] = {
    {"double quote", "say \"cheese\".jpg", true},
    {"backslash", "c\\d.jpg", true},
    {"control character", "bell\x07.jpg", true},
    {"less than", "a<b.jpg", true},
    {"greater than", "x>y.jpg", true},
    {"good name", "summer day-1.jpg", false},
};
// e.jpg has to be among the pictures because the Java list holds it from the start.
QStringList allNames() {
    QStringList names{"e.jpg"};
    for (const auto& n : kNames)
        names << n.file;
    return names;
}
} // namespace

// Each name is first tried alone: a refusal shows one box, returns 0 and leaves the list as it
// was, while the good name goes in without a box and returns 1.
TEST_F(EditingTest, InsertRefusesNamesThePageCannotCarry) {
    load({"e.jpg"}, allNames());
    for (const auto& n : kNames) {
        SCOPED_TRACE(n.name);
        state.javaFiles.setTexts({"e.jpg"});
        const int file = int(state.imageFiles.texts().indexOf(n.file));
        ASSERT_GE(file, 0);
        selectFiles({file});
        if (n.refused)
            dialogs->expect(" NAME NOT USABLE !", MsgAnswer::Ok, unusableNameMessage(n.file).text);
        EXPECT_EQ(InsertImages(state, {InsertType::Behind, InsertOrder::Ascending}, 0), n.refused ? 0 : 1);
        dialogs.verify();
        EXPECT_EQ(state.javaFiles.texts(), n.refused ? QStringList{"e.jpg"} : (QStringList{"e.jpg", n.file}));
        EXPECT_EQ(state.imageFiles.isSelected(file), n.refused); // a refused file stays highlighted
    }

    // many at once: one box names them all, the good ones go in
    state.javaFiles.setTexts({"e.jpg"});
    state.imageFiles.setAllSelected(true);
    // Six files stay selected, five bad and one good.
    state.imageFiles.setSelected(int(state.imageFiles.texts().indexOf("e.jpg")), false);
    dialogs->expect(" NAME NOT USABLE !", MsgAnswer::Ok);
    EXPECT_EQ(InsertImages(state, {InsertType::Behind, InsertOrder::Ascending}, 0), 1);
    ASSERT_EQ(dialogs->shown().size(), 1);
    const QString text = dialogs->shown().first().text;
    dialogs.verify();
    EXPECT_TRUE(text.startsWith("These 5 file names contain a character the slideshow page cannot carry"));
    EXPECT_TRUE(text.contains("Correct Illegal File Names"));
    // In the box each name has its own line behind three spaces, and a control character appears
    // as U+FFFD, so the bell name is changed the same way before the search.
    for (const auto& n : kNames)
        EXPECT_EQ(text.contains("   " + QString(n.file).replace(QChar(7), QChar(0xfffd)) + "\n"), n.refused)
            << n.name;
    EXPECT_EQ(state.javaFiles.texts(), (QStringList{"e.jpg", "summer day-1.jpg"}));
    EXPECT_EQ(state.imageFiles.selectedCount(), 5);
}
