#pragma once
#include "common/TextFile.h"

#include <QByteArray>
#include <QString>

// Whole files kept in memory between reads, for the files an open reads again
// and again (the shipped templates, the parts of a slideshow that did not
// change since the last open). Every use checks the file's status first (one
// stat: device, inode, size, time of modification and of change), so a file
// that was changed, replaced or removed is read again: the answers are always
// those of a fresh read, only cheaper when the file is as it was.
//
// A file is kept only when its times are older than the read by a margin
// (kSettledMs): a file changed again within the same tick of the file
// system's clock, with the same size, would otherwise look unchanged. Files
// that are not regular files, and large ones, are read every time.
namespace common::filecache {

// How old a file's times must be, at the read, for its bytes to be kept.
constexpr qint64 kSettledMs = 2000;
// Another margin (tests, which cannot wait for files to settle, make it short);
// returns the one it replaces.
qint64 setSettledMargin(qint64 ms);

// As readFileBytes.
bool readBytes(const QString& path, QByteArray& bytes, QString* error = nullptr);
// As readBytes, for a file that need not be there: `isFile` tells whether
// there is a regular file at `path` (when there is nothing, a folder or a
// device, false is returned without an error).
bool readFile(const QString& path, QByteArray& bytes, bool& isFile, QString* error = nullptr);
// As readTextFile (Windows-1252); the decoded text is kept with the bytes.
TextFileRead readText(const QString& path);
// As fileHolds: a regular file that holds exactly `bytes`.
bool holds(const QString& path, const QByteArray& bytes);
// As writeFileUnlessSame.
bool writeUnlessSame(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Whether the bytes of the file, as it is now, are kept (a later read of it
// is served from memory).
bool isKept(const QString& path);
// Forgets every file.
void clear();

} // namespace common::filecache
