#pragma once
#include <QString>

namespace quorrel {
class QuorrelState;

// Settings keys of application "Quorrel", section "User".
namespace keys {
inline const QString OpenPathImg = QStringLiteral("OpenPathImg");
inline const QString SavePathImg = QStringLiteral("SavePathImg");
inline const QString Iconpath = QStringLiteral("Iconpath");
inline const QString OpenPathBatch = QStringLiteral("OpenPathBatch");
inline const QString SavePathBatch = QStringLiteral("SavePathBatch");
inline const QString OpenScriptPath = QStringLiteral("OpenScriptPath");
inline const QString SaveScriptPath = QStringLiteral("SaveScriptPath");
inline const QString ApacheDocumentRoot = QStringLiteral("ApacheDocumentRoot");
inline const QString ApacheLocalServer = QStringLiteral("ApacheLocalServer");
inline const QString ThumbnailOrientation = QStringLiteral("ThumbnailOrientation");
inline const QString FileInfoFontSize = QStringLiteral("FileInfoFontSize");
} // namespace keys

QString defaultLocalServer(); // "localhost:8080"

// Reads the remembered folders, the server settings and the thumbnail orientation.
void Settings_Read(QuorrelState& state);
// Stores the seven remembered folders (and the layout settings once a project is open).
void Settings_SavePaths(const QuorrelState& state);
// The preferences: font size of the FileInfo line, server settings, orientation.
void Settings_SavePreferences(const QuorrelState& state);

} // namespace quorrel
