#pragma once
#include "varnel/ColorScheme.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace varnel {

// A scheme file (*.csc) is positional: 201 lines in a fixed order, Windows-1252
// text with CR LF. Section headers and separators are there for a human reader;
// the reader skips them by position.
inline constexpr int SchemeFileLines = 201;

// What reading a scheme file gave: the whole scheme, or why the file was
// refused. A refused file gives no scheme at all, so the caller's open scheme
// stays as it was.
struct SchemeFileRead {
    std::optional<ColorScheme> scheme;
    int line = 0;    // 1-based line of the fault; 0 when the file could not be read at all
    QString problem; // what was wrong there
    QString message; // for the user: names the file, the line and the problem
    bool ok() const { return scheme.has_value(); }
};

struct SchemeFileSave {
    bool ok = false;
    QString message; // for the user when !ok: names the file and why
};

// The bytes of the scheme file. Line breaks in SchemeDescription are stored
// as "@@"; a line break in any other text would shift every later line, so it
// is written as a space.
QByteArray schemeFileBytes(const ColorScheme& scheme);

// Writes the scheme to the path as given, atomically: a failed save leaves
// the old file whole.
SchemeFileSave FileSave(const QString& path, const ColorScheme& scheme);

// Reads a scheme file. Numbers out of their field's range, text where a number
// or a Boolean belongs and a file shorter than 201 lines are refused.
SchemeFileRead FileOpen(const QString& path);

// The same on bytes already read; the path only names the file in the message.
SchemeFileRead readSchemeBytes(const QByteArray& bytes, const QString& path);

} // namespace varnel
