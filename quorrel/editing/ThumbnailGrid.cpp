#include "quorrel/editing/ThumbnailGrid.h"

#include "common/SelectableList.h"

namespace quorrel {

QList<GridCell> ImgGrid_Layout(int screenWidthTwips, int screenHeightTwips, bool horizontal) {
    const int rows = screenHeightTwips / kCellHeightTwips;
    const int columns = screenWidthTwips / kCellWidthTwips;
    QList<GridCell> cells;
    cells.reserve(rows * columns);
    if (horizontal) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                cells.append({c * kCellWidthTwips, r * kCellHeightTwips});
    } else {
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                cells.append({c * kCellWidthTwips, r * kCellHeightTwips});
    }
    return cells;
}

ThumbnailPlan Thumbnails_Plan(const common::SelectableList& list, bool all, int cells) {
    ThumbnailPlan plan;
    for (int i = 0; i < list.count(); ++i) {
        if (!all && !list.isSelected(i))
            continue;
        if (plan.shown.size() < cells)
            plan.shown.append(i);
        else
            plan.notShown.append(i);
    }
    return plan;
}

void keepFirstRun(common::SelectableList& list) {
    int i = 0;
    const int n = list.count();
    while (i < n && !list.isSelected(i))
        ++i;
    while (i < n && list.isSelected(i))
        ++i;
    for (; i < n; ++i)
        list.setSelectedQuietly(i, false);
    list.announceSelection();
}

} // namespace quorrel
