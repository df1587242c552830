#pragma once
#include <QString>

// The page _jas.php as a text of numbered lines: "[006]<title>...</title>" CR LF.
namespace quorrel {

QString Page_NumberLines(const QString& page);
// The text of line n up to and including its line break (with its marker and
// one more line break when withMarker); empty when the text is not numbered.
QString Page_GetLine(const QString& numbered, int n, bool decode, bool withMarker);
// Replaces line n by newLine (which carries its own marker and line break);
// unchanged when line n or line n + 1 is missing.
QString Page_SetLine(const QString& numbered, int n, const QString& newLine, bool encode);
// Back from the numbered form: only the lines that start with "[0", without their markers.
QString Page_FromNumbered(const QString& numbered);
// Number of lines of a page text (after block cleaning).
int Page_LineCount(const QString& page);
// "[006]"
QString pageMarker(int n);

} // namespace quorrel
