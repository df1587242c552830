/*
 * Translates stored layout values into what the preview shows, by looking each one up in the
 * option lists of the layout editor. Empty or unknown values fall back to a fixed entry, so the
 * preview has something to show for them.
 */
#include "quorrel/shell/LayoutPreview.h"

#include "quorrel/editing/LayoutOptions.h"
#include "quorrel/project/ProjectValues.h"

#include <algorithm>

namespace quorrel {
namespace {

// the entry of a value, as the editor picks it: an empty value counts as
// `missing`, a value no entry stores selects `unknown`
const LayoutOption& entryFor(const QList<LayoutOption>& list, const QString& value, const QString& missing,
                             int unknown) {
    // The list must have an entry at `unknown`, because at() does not accept an index outside the
    // list.
    return list.at(layout::indexOf(list, value.isEmpty() ? missing : value, unknown));
}

} // namespace

LayoutPreviewLook layoutPreviewLook(const ProjectValues& v, bool timeKnown) {
    LayoutPreviewLook look;
    look.picture = v.BackgroundGradientImageJpg;
    // Clamping keeps the index between 0 and 6: a stored 0 shows one column, a stored 12 shows
    // seven.
    look.columns = layout::columns().at(std::clamp(v.NumberOfColumns, 1, 7) - 1).preview;
    look.subtitleColour =
        entryFor(layout::subtitleColours(), v.TitleColorHexValue, QStringLiteral("#0000D2"), 1).preview;
    look.legendColour =
        entryFor(layout::legendColours(), v.LegendColorHexValue, QStringLiteral("0"), 1).preview;
    look.legendPointSize =
        entryFor(layout::legendFontSizes(), v.LegendFontSizeValue, QStringLiteral("12px"), 3).preview.toInt();
    look.legendWidthTwips =
        entryFor(layout::legendWidths(), v.LegendWidthValue, QStringLiteral("720px"), 1).preview.toInt();
    look.autoColour =
        entryFor(layout::navigationColours(), v.NavigationColorHexValue, QStringLiteral("150"), 0).preview;
    // With -1 for an unknown height, subtitleTopTwips stays unset and the caller can tell that
    // there is no position.
    const int height = layout::indexOf(layout::imageHeights(), v.MaximumImageHeight, -1);
    if (height >= 0)
        look.subtitleTopTwips = layout::imageHeights().at(height).previewOnLoad;
    const bool timeInList = v.DisplayTimePerSlideIndex >= 0 && v.DisplayTimePerSlideIndex < 9;
    look.time = timeKnown && timeInList ? layout::displayTimes().at(v.DisplayTimePerSlideIndex).preview
                                        : QStringLiteral("?");
    return look;
}

} // namespace quorrel
