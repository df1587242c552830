#pragma once
#include "common/Report.h"
#include <QString>
#include <optional>

// Text helpers of the slideshow files: white-space cleaning, HTML entities,
// file-title checks and the grammar of one image entry of _jas.js.
namespace quorrel {

// Trims spaces (not tabs) at both ends, as the files were always trimmed.
QString trimSpaces(const QString& text);

QString Text_Clean(const QString& text, bool leadingBreaks, bool trailingBreaks, bool spaces,
                   bool singleLine);
inline QString cleanBlock(const QString& t) {
    return Text_Clean(t, true, true, false, false);
}
inline QString cleanBlockAndSpaces(const QString& t) {
    return Text_Clean(t, true, true, true, false);
}
inline QString cleanLine(const QString& t) {
    return Text_Clean(t, false, false, false, true);
}

// Special characters to entities (toEntities) and back. Encoding writes the
// characters of the entity table as named entities and every other character
// outside ASCII as a numeric reference, so pages stay right in any charset;
// decoding turns the table's entities and numeric references to characters
// outside ASCII back (references to ASCII characters are HTML and stay).
QString Text_ConvertEntities(const QString& text, bool toEntities);

// True when the title is empty or holds a forbidden character.
bool FileTitle_IsInvalid(const QString& title, bool strict);
// " INVALID FILE TITLE !": what the user is told of a refused title.
common::ReportMessage invalidTitleMessage(const QString& title);

// Whether a picture's file name can stand in the images array of _jas.js and
// come back at the next open: no control character and none of the characters
// the reader refuses (FileTitle_IsInvalid, not strict), which covers the
// quote, the backslash and the angle brackets that would break the script.
bool FileName_PageCanCarry(const QString& name);
// " NAME NOT USABLE !": a picture refused where it would enter the list, with
// the way to correct its name.
common::ReportMessage unusableNameMessage(const QString& name);

// A legend as a string of the script: a backslash doubled, anything that would
// end the string or the line (a double quote, control characters) made harmless.
QString legendForScript(const QString& legend);
// And back: a doubled backslash is one; a lone one stays itself.
QString legendFromScript(const QString& text);

// The position of the "]" that closes an array whose "[" ends just before
// `from`, counting the brackets of the entries and skipping their strings; -1
// when the array is not closed.
qsizetype JavaScript_ArrayEnd(const QString& text, qsizetype from);

struct ParsedEntry {
    QString name;
    QString legend;
};
// Reads one line of the images array; nothing for a line that is no entry.
// An entry refused for its file title leaves the title in `refusedTitle`.
std::optional<ParsedEntry> Entry_Parse(const QString& line, QString* refusedTitle = nullptr);

inline const QString kIntervalMarker = QStringLiteral("timeForSlideInSlideshow : ");
QString JavaScript_GetDisplayInterval(const QString& text);
// Writes `interval` after every interval marker that holds the current value.
QString JavaScript_SetDisplayInterval(const QString& text, const QString& interval);
QString JavaScript_ActivateReplay(const QString& text, bool on);

} // namespace quorrel
