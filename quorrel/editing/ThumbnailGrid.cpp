/*
 * Works out where thumbnails go on a screen and which list entries get one, and decodes pictures
 * at the size shown. The functions keep no state between calls; keepFirstRun alone changes what it
 * is given, the selection of the list.
 */
#include "quorrel/editing/ThumbnailGrid.h"

#include "common/SelectableList.h"

#include <QImageReader>

namespace quorrel {

QList<GridCell> ImgGrid_Layout(int screenWidthTwips, int screenHeightTwips, bool horizontal) {
    // Whole cells only: 28800 by 16200 twips give 11 columns and 8 rows.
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

// With 2, 3 and 5 selected, 5 is dropped. The changes are quiet and announced once at the end.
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

namespace quorrel {

QImage Picture_ReadFitted(const QString& path, const QSize& box) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize stored = reader.size(); // before the camera's turn is applied
    if (!stored.isValid() || box.isEmpty())
        return reader.read();
    // True for a turn of 270 degrees too, whose value includes this flag.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? stored.transposed() : stored;
    QSize shown = upright.scaled(box, Qt::KeepAspectRatio);
    // A 4000 by 1 picture in a box of 100 by 100 would otherwise get height 0.
    shown = shown.expandedTo(QSize(1, 1));
    // Scaling happens before the turn, so the size is given as stored: 300 by 400 upright is set
    // as 400 by 300.
    reader.setScaledSize(turned ? shown.transposed() : shown);
    return reader.read();
}

} // namespace quorrel
