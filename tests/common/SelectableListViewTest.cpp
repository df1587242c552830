#include "common/ui/SelectableListView.h"
#include "common/SelectableList.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace common;

// The view and the list's flags must agree both ways, or list operations
// would act on entries the user did not select.
TEST(SelectableListView, SelectionFlowsBothWays) {
    SelectableList list;
    list.setTexts({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    SelectableListView view;
    view.setList(&list);
    view.resize(200, 200);
    view.show();

    list.setSelected(1, true);
    list.setSelected(2, true);
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);

    // the user clicks one entry: only it stays selected
    const QRect r = view.visualRect(list.index(3));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(list.selectedIndexes(), QList<int>{3});
    // and Ctrl-clicks another
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view.visualRect(list.index(0)).center());
    EXPECT_EQ(list.selectedIndexes(), (QList<int>{0, 3}));

    list.setAllSelected(false);
    EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());
    list.removeAt(0);
    EXPECT_EQ(list.count(), 3);
}
