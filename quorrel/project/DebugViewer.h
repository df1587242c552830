#pragma once
#include <QString>

namespace common {
class Services;
}

namespace quorrel {

// The temporary files the file viewer writes: DUMMY_<n>.TXT in the debug folder.
QString debugViewerFile(int number);
// Deletes every DUMMY_0.TXT .. DUMMY_1000.TXT in the debug folder.
void DebugViewer_CleanUp();

// Opens a file in the editor the TextEditor setting names (a program,
// optionally with arguments), else with the desktop's handler for text files.
bool openInTextEditor(const QString& file, const QString& language);

// Shows a file or a text in the text editor: writes it, with a header naming
// its source, to a temporary file in the debug folder and opens that. With
// cleanUp, or with neither path nor text, it only removes the temporary files.
// Returns the temporary file written (empty when none).
QString ShowFile_NotePadPlus(const common::Services& services, const QString& path, const QString& text,
                             const QString& language, bool cleanUp, const QString& comment);

} // namespace quorrel
