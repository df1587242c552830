/*
 * Checks the arithmetic that places thumbnails on the screen and the choice of which list entries
 * get a cell. The layout yields as many cells as fit whole, that count limits the plan, and
 * entries beyond it are reported as not shown.
 */
#include "quorrel/editing/ThumbnailGrid.h"
#include "common/SelectableList.h"

#include <gtest/gtest.h>

using namespace quorrel;

TEST(ThumbnailGrid, CellsCoverTheScreen) {
    // 1920 x 1080 pixels at 15 twips a pixel
    const QList<GridCell> h = ImgGrid_Layout(28800, 16200, true);
    // A cell takes 2430 by 1830 twips: 28800 / 2430 gives 11 whole columns and 16200 / 1830 gives
    // 8 whole rows, so 88 cells.
    ASSERT_EQ(h.size(), 88);
    EXPECT_EQ(h[1].left, 2430);
    EXPECT_EQ(h[1].top, 0);
    EXPECT_EQ(h[11].left, 0); // the second row starts after 11 columns
    EXPECT_EQ(h[11].top, 1830);
    const QList<GridCell> v = ImgGrid_Layout(28800, 16200, false);
    ASSERT_EQ(v.size(), 88);
    EXPECT_EQ(v[1].left, 0);
    EXPECT_EQ(v[1].top, 1830);
    EXPECT_EQ(v[8].left, 2430); // the second column starts after 8 rows
    // Smaller than one cell in both directions, so there is no cell at all.
    EXPECT_TRUE(ImgGrid_Layout(1000, 1000, true).isEmpty());
}

TEST(ThumbnailGrid, OverflowLeavesTheRestSelected) {
    common::SelectableList list;
    QStringList names;
    for (int i = 0; i < 120; ++i)
        names << QString("p%1.jpg").arg(i);
    list.setTexts(names);
    for (int i = 10; i < 110; ++i)
        list.setSelected(i, true);
    // 100 entries are selected, 10 to 109. The first 88 end at 97, leaving 98 to 109.
    const ThumbnailPlan plan = Thumbnails_Plan(list, false, 88);
    EXPECT_EQ(plan.shown.size(), 88);
    EXPECT_EQ(plan.shown.first(), 10);
    EXPECT_EQ(plan.notShown.size(), 12);
    EXPECT_EQ(plan.notShown.first(), 98);
    // With true the selection does not count: 120 names less 88 cells leaves 32.
    EXPECT_EQ(Thumbnails_Plan(list, true, 88).notShown.size(), 32);
}

TEST(ThumbnailGrid, ShiftClickKeepsTheFirstRun) {
    common::SelectableList list;
    list.setTexts({"a", "b", "c", "d", "e", "f"});
    for (int i : {1, 2, 3}) // a block extended by its neighbour
        list.setSelected(i, true);
    keepFirstRun(list);
    EXPECT_EQ(list.selectedIndexes(), (QList<int>{1, 2, 3}));
    // Entry 4 is not selected, so 5 starts a second run and is dropped.
    list.setSelected(5, true); // far away
    keepFirstRun(list);
    EXPECT_EQ(list.selectedIndexes(), (QList<int>{1, 2, 3}));
}
