#pragma once
#include <QString>
#include <optional>

namespace quorrel {
class QuorrelState;

// Stored legends use "<BR>" for line breaks and never hold a double quote.
// Editing boxes show them with real line breaks.
QString editConversion(const QString& stored);  // "<BR>" -> CR LF, '"' -> '\''
QString storeConversion(const QString& edited); // CR LF (or LF) -> "<BR>", '"' -> '\''
// Character references as the reader sees them: "Caf&#233;" shows as "Café" and
// "&ndash;" as a dash. The references that are markup ("&lt;", "&gt;", "&amp;",
// "&quot;", "&apos;" and their numbers) stay as written, so a legend's HTML reads
// the same shown as stored.
QString Legend_Shown(const QString& stored);
// A shown legend back to its stored form: an unchanged one is `storedBefore` itself;
// in a changed one every character that `storedBefore` held as a reference is
// written with that reference again (the first, when it had several).
QString Legend_Stored(const QString& shown, const QString& storedBefore);
// Line breaks (CR LF, LF and "<BR>" in any case) plus one.
int legendLineCount(const QString& text);
// Width of the legend on one label in Verdana 8.25, plus 12, in pixels.
int legendPixelLength(const QString& text);
// Estimated page lines: pixel length / legend width ("710px"), as "###0.#".
QString estimatedLines(int pixelLength, const QString& legendWidth);

// The result of an editing command on a box's text and selection.
struct LegendEdit {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
    bool refused = false; // Insert Break on a legend of five lines
};
LegendEdit Legend_InsertBreak(const QString& text, int selStart, int selLength);
LegendEdit Legend_InsertLink(const QString& text, int selStart, int selLength);
// tag "i", "b" or "u": the trimmed selection wrapped; a final blank survives behind the closing tag
LegendEdit Legend_WrapTag(const QString& text, int selStart, int selLength, const QString& tag);
LegendEdit Legend_UpperCase(const QString& text, int selStart, int selLength);
QString Legend_Reformat(const QString& text);
// The editing commands of the legend editor and the image window, by index:
// 0 Default, 1 Insert Break, 2 Insert Link, 3 Italics, 4 Bold, 5 Underline,
// 6 UPPER CASE, 7 Reformat, 8 Undo, then each window's own.
struct LegendCommand {
    const char* caption;
    const char* tooltip;
};
const LegendCommand& legendCommand(int index); // 0 to 8
// Commands 1 to 6 on a box's text and selection; nothing for other indexes.
std::optional<LegendEdit> Legend_ApplyCommand(int index, const QString& text, int selStart, int selLength);

inline const QString kLinkTemplate = QStringLiteral("<a class=a1 target=_blank href='http://URL'>TEXT</a>");

// The Legend menu of the main window on the selected Java entries.
enum class LegendMenuItem { InsertFront = 0, InsertBehind = 1, Replace = 3, RemoveString = 5, RemoveAll = 7 };
// Applies the item with its rules and messages; false when refused or when
// _jas.js could not be written (the legends are then changed in memory only).
bool LegendMenu_Apply(QuorrelState& state, LegendMenuItem item, const QString& textString, bool editorOpen);

} // namespace quorrel
