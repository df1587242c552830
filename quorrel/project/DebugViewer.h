#pragma once
#include <QString>
#include <functional>

namespace quorrel {

// The temporary files the file viewer writes: DUMMY_<n>.TXT in the debug folder.
QString debugViewerFile(int number);
// Deletes every DUMMY_0.TXT .. DUMMY_1000.TXT in the debug folder.
void DebugViewer_CleanUp();

// Settings key of the editor the viewer opens its files with; empty means the
// desktop's handler for text files.
inline const QString kTextEditorKey = QStringLiteral("TextEditor");

// Shows a file or a text in the text editor: writes it, with a header naming
// its source, to a temporary file in the debug folder and opens that. With
// cleanUp, or with neither path nor text, it only removes the temporary files.
// Returns the temporary file written (empty when none).
QString ShowFile_NotePadPlus(const QString& path, const QString& text, const QString& language, bool cleanUp,
                             const QString& comment);

// How the viewer opens a file; tests replace it.
using EditorLauncher = std::function<bool(const QString& file, const QString& language)>;
void setEditorLauncherForTests(EditorLauncher launcher);

} // namespace quorrel
