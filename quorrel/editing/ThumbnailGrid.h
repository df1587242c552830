#pragma once
#include <QList>

namespace common {
class SelectableList;
}

namespace quorrel {

// Thumbnail windows sit in cells of 2430 by 1830 twips that cover the screen.
constexpr int kCellWidthTwips = 2430;
constexpr int kCellHeightTwips = 1830;
constexpr int kThumbWidthTwips = 2400;
constexpr int kThumbHeightTwips = 1800;

struct GridCell {
    int left = 0; // twips
    int top = 0;
};
// The cell table for a screen: row by row (horizontal) or column by column.
QList<GridCell> ImgGrid_Layout(int screenWidthTwips, int screenHeightTwips, bool horizontal);

// Which entries of a list a grid of `cells` shows: the selected ones (or all),
// in list order, as many as fit; the rest are returned as not shown.
struct ThumbnailPlan {
    QList<int> shown;
    QList<int> notShown;
};
ThumbnailPlan Thumbnails_Plan(const common::SelectableList& list, bool all, int cells);

// Shift-click rule: only the first run of consecutive selected entries stays selected.
void keepFirstRun(common::SelectableList& list);

} // namespace quorrel

#include <QImage>
#include <QSize>
#include <QString>

namespace quorrel {

// A picture file decoded at the size it is shown in `box`: as large as fits while
// keeping its proportions (a portrait stays a portrait), turned upright as its
// camera recorded it. A large photo is never decoded whole. A null image when
// the file cannot be read.
QImage Picture_ReadFitted(const QString& path, const QSize& box);

} // namespace quorrel
