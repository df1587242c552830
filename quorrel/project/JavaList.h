#pragma once

namespace quorrel {
class QuorrelState;

// Re-reads the image file list, recomputes which files the slideshow uses,
// selects (highlights) the image files that it does not use and shows the counts.
void JavaScript_CompareLists(QuorrelState& state);

} // namespace quorrel
