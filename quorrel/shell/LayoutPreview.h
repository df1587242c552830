#pragma once
#include <QString>
#include <optional>

namespace quorrel {
struct ProjectValues;

// What the layout preview shows for a set of layout values: the picture and
// its labels as the layout editor shows them when it opens on those values.
// The main window's copy of the preview follows it.
struct LayoutPreviewLook {
    QString picture;      // the gradient's preview file, in the template folder
    QString columns;      // one "|" per thumbnail column
    QString legendColour; // "#RRGGBB"
    int legendPointSize = 0;
    int legendWidthTwips = 0;
    QString subtitleColour;              // "#RRGGBB"
    std::optional<int> subtitleTopTwips; // none for a height the list does not know
    QString autoColour;                  // "#RRGGBB"
    QString time;                        // " 2 sec", or "?" while no display time is known
};

LayoutPreviewLook layoutPreviewLook(const ProjectValues& values, bool timeKnown);

} // namespace quorrel
