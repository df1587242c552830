#pragma once

namespace quorrel {

// The scratch folder ($QRLdata$ in the user's cache folder) exists while the
// program runs and holds temporary files such as thumbnails.
// Empties it when it exists, creates it otherwise; false when a step failed.
bool TmpFolder_Create();
// Deletes every file in it and then the folder; false when a step failed.
bool TmpFolder_Remove();

} // namespace quorrel
