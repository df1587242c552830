#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace common {

// Text files of the suite are Windows-1252 with CR LF line ends, read and
// written whole. A write goes through a temporary file that replaces the old
// one only when every byte is on disk, so a failed write never leaves half a file.
struct TextFileRead {
    bool ok = false;
    QString text;  // line ends as stored
    QString error; // set when !ok
};

TextFileRead readTextFile(const QString& path);
// A file's bytes read whole (one allocation of the size the file has, no
// buffering); false, with the reason in `error`, when it cannot be read.
bool readFileBytes(const QString& path, QByteArray& bytes, QString* error = nullptr);
// Reads an open file from where it stands to its end into `bytes` (`sizeHint`:
// its size as last seen); 0, or the errno of the read that failed.
int readToEnd(int fd, qint64 sizeHint, QByteArray& bytes);
// The same for files that may have been saved by another editor as UTF-8: a
// file with a UTF-8 byte-order mark, or one that is valid UTF-8 and holds
// multi-byte sequences, is read as UTF-8; any other as Windows-1252.
TextFileRead readTextFileDetectingUtf8(const QString& path);
// The decision of readTextFileDetectingUtf8 on bytes already read.
QString decodeDetectingUtf8(const QByteArray& bytes);

// Lines split at CR LF, LF or CR; a final line end does not add an empty line.
QStringList splitLines(const QString& text);

// The same lines, each handed to `f` as a view into `text`, without a string made per line.
// The line ends are found with the library's searches (vectorised), not a character at a time.
template <class F> void forEachLine(QStringView all, F&& f) {
    const qsizetype n = all.size();
    qsizetype start = 0;
    qsizetype cr = all.indexOf(u'\r'), lf = all.indexOf(u'\n');
    while (cr >= 0 || lf >= 0) {
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : qMin(cr, lf);
        f(all.sliced(start, end - start));
        start = end + (all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n' ? 2 : 1);
        if (cr >= 0 && cr < start)
            cr = all.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = all.indexOf(u'\n', start);
    }
    if (start < n)
        f(all.sliced(start));
}

// Turns every line end (CR LF, LF or CR) into CR LF.
QString toCrLf(const QString& text);

// Every line of the text followed by CR LF, the last one too.
QString crLfLines(const QString& text);

// Writes the text as Windows-1252 with CR LF line ends.
bool writeTextFile(const QString& path, const QString& text, QString* error = nullptr);

// Writes raw bytes atomically: the new file is whole on disk before it takes
// the place of the old one (the file at the end of the links, when `path` is
// one), and keeps the old one's permissions. A file the user may not write
// and a folder are not replaced.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes raw bytes whole under a temporary name beside `path` and renames it
// over `path`, without waiting for the disk: for files made from others
// (page thumbnails, display copies) that are checked when read and made
// again when missing or damaged. A reader never sees half a file; after a
// crash the file may be missing or empty. Safe on several threads at once.
bool writeDerivedFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// True when the file at `path` is a regular file that holds exactly `bytes`
// (the size is compared first, so most differing files are not read).
bool fileHolds(const QString& path, const QByteArray& bytes);

// writeFileAtomically, except that nothing is written (no temporary file, no
// sync) when the file there already holds exactly these bytes: what a user
// can see of the file is the same either way, and opening a slideshow again
// rewrites none of its backups and template copies.
bool writeFileUnlessSame(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a copy of the file `from` (false, with the reason, when it
// cannot be read), as File_CopyReplacing copies.
bool copyFileUnlessSame(const QString& from, const QString& to, QString* error = nullptr);

// The bytes writeTextFile puts on disk for the text.
QByteArray textFileBytes(const QString& text);

// Files that belong together (a slideshow's script, page and style file) are
// written as one: each is first written whole beside its target, and only when
// every one is on disk do they replace their targets. A failure before that
// point changes no target. Empty when all were written, else the file that
// failed and why.
struct PendingFile {
    QString path;
    QByteArray bytes;
};
struct FileFailure {
    QString path;
    QString error;
};
std::optional<FileFailure> writeFilesTogether(const QList<PendingFile>& files);

} // namespace common
