#pragma once
#include <QString>

namespace quorrel {
class QuorrelState;

// Reads the slideshow in `folder` into the project record: its entries and
// display interval from _jas.js, the current script templates around them,
// the page and the style file of N (repaired where needed). Backs up _jas.js
// and _jas.php. False (after "Error in Function SlideShowProject_Open ") when
// the data file is missing or holds no images array.
bool SlideShowProject_Open(QuorrelState& state, const QString& folder);
// Reads "js_left.txt" and "js_right.txt" whole into the left and right blocks.
bool JavaScript_ReadTemplates(QuorrelState& state);
// Fills the Java file list and the records table from the legend block.
bool JavaScript_FillList(QuorrelState& state);

} // namespace quorrel
