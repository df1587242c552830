#pragma once
#include "quorrel/project/QuorrelState.h"

#include <array>

namespace quorrel {

// The parts of the main window that come and go with the mode.
enum class ModeGroup {
    ImagePanel,     // panelImg
    BatchPanel,     // panelBatch: file titles
    DateTimePanel,  // panelDateTime
    JavaColumn,     // the Java file list with its label and buttons
    LegendBox,      // the legend box and its insert-break button
    ImageDateLabel, // the picture's date and time
    BottomRow,      // file-name, colour editor and separator buttons
    SlideshowMenus, // Save, Legend, Slideshow, Preferences and Help
};

struct ModeVisibility {
    ModeGroup group;
    bool image;
    bool batchTitles;
    bool batchDateTime;
};

inline constexpr std::array<ModeVisibility, 8> kModeTable{{
    {ModeGroup::ImagePanel, true, false, false},
    {ModeGroup::BatchPanel, false, true, false},
    {ModeGroup::DateTimePanel, false, false, true},
    {ModeGroup::JavaColumn, true, false, false},
    {ModeGroup::LegendBox, true, false, false},
    {ModeGroup::ImageDateLabel, false, true, true},
    {ModeGroup::BottomRow, true, false, false},
    {ModeGroup::SlideshowMenus, true, false, false},
}};

static_assert(
    [] {
        for (size_t i = 0; i < kModeTable.size(); ++i)
            if (size_t(kModeTable[i].group) != i)
                return false;
        return true;
    }(),
    "one row per group, in the order of ModeGroup");

constexpr bool shownIn(const ModeVisibility& row, Mode mode) {
    switch (mode) {
    case Mode::Image:
        return row.image;
    case Mode::BatchTitles:
        return row.batchTitles;
    case Mode::BatchDateTime:
        return row.batchDateTime;
    }
    return false;
}

constexpr bool isBatch(Mode mode) {
    return mode != Mode::Image;
}

} // namespace quorrel
