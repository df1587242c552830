#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QString>

namespace quorrel {
struct ProjectValues;
class QuorrelState;

// The style files _layout/jas_N-col.css: editable values sit on lines tagged
// by marker comments such as "/*LegendWidthValue_G*/".
// "jas_N-col.css", the one place that names them.
QString styleFileName(int columns);
QString styleFilePath(const QString& layoutPath, int n);
// Lines of the style file of N, each followed by CR LF; empty when the file is
// missing, with " FATAL ERROR !" added to `report`.
QString readStyleFile(const QuorrelState& state, int n, common::Report& report);
// Shows readStyleFile's message at once.
QString CssFile_Read(const QuorrelState& state, int n);
// A read-only style file made writable, as the old attribute reset did; a file
// that reset would leave as it is is not touched (a change of mode is a change
// of the file for whoever watches it).
void makeWritable(const QString& styleFile);
// Writes a non-empty text (followed by CR LF); an empty text is refused with a reason.
WriteResult writeStyleFile(const QuorrelState& state, int n, const QString& text);
// writeStyleFile as a yes or no.
bool CssFile_Write(const QuorrelState& state, int n, const QString& text);
void CssFile_ReadValues(const QString& css, ProjectValues& values);
QString CssFile_WriteValues(const QString& css, ProjectValues& values);
// LegendLeftValue + LegendWidthValue + 30, in px.
QString autoStopLeftFor(const QString& legendLeft, const QString& legendWidth);

} // namespace quorrel
