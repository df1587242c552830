#pragma once
#include <QString>

namespace quorrel {
struct ProjectValues;
class QuorrelState;

// The style files _layout/jas_N-col.css: editable values sit on lines tagged
// by marker comments such as "/*LegendWidthValue_G*/".
QString styleFilePath(const QString& layoutPath, int n);
// Lines of the style file of N, each followed by CR LF; empty (after
// " FATAL ERROR !") when the file is missing.
QString CssFile_Read(const QuorrelState& state, int n);
// Writes a non-empty text (followed by CR LF); false for an empty text or a failed write.
bool CssFile_Write(const QuorrelState& state, int n, const QString& text);
void CssFile_ReadValues(const QString& css, ProjectValues& values);
QString CssFile_WriteValues(const QString& css, ProjectValues& values);
// LegendLeftValue + LegendWidthValue + 30, in px.
QString autoStopLeftFor(const QString& legendLeft, const QString& legendWidth);

} // namespace quorrel
