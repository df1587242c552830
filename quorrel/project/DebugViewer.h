#pragma once
#include <QString>

namespace quorrel {

// The temporary files the file viewer writes: DUMMY_<n>.TXT in the debug folder.
QString debugViewerFile(int number);
// Deletes every DUMMY_0.TXT .. DUMMY_1000.TXT in the debug folder.
void DebugViewer_CleanUp();

} // namespace quorrel
