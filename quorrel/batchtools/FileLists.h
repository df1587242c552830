#pragma once
#include "common/Report.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// Lists of what the main window shows: the folder's files saved as text or
// printed, and the legend block of the slideshow's selected pictures exported
// to a text file. None of them changes the folder or the slideshow.
namespace quorrel {
class QuorrelState;

// Sort list[first..last] in place, letter case ignored: a quicksort whose
// pivot is the middle element (a half index rounded to even) and that sorts
// the two parts it leaves the same way. Indexes outside the list are clamped.
void Sort_Ascending(QStringList& list, int first, int last);
void Sort_Descending(QStringList& list, int first, int last);

// One entry of a file list with what the folder says of it.
struct ListedFile {
    QString name;
    qint64 size = -1;   // -1: no such file (any more)
    QDateTime modified; // invalid when there is no such file
};
// The names with their sizes and dates, read from `folder`.
QList<ListedFile> readListedFiles(const QString& folder, const QStringList& names);

// A name as the lists show it: first character upper case, the rest lower case.
QString listedName(const QString& name);

enum class FileListForm { Detailed, NamesOnly };

// The text of a saved file list: the number of entries, the folder in upper
// case and `now`, then a line per entry (numbered, with size at column 61 and
// date at column 75 in the detailed form). Every line ends in CR LF.
QString fileListText(FileListForm form, const QString& folder, const QList<ListedFile>& files,
                     const QDateTime& now);
// Writes the list as UTF-8, whole or not at all; false with the reason in `error`.
bool writeFileList(const QString& path, FileListForm form, const QString& folder,
                   const QList<ListedFile>& files, const QDateTime& now, QString* error = nullptr);

// Printed file lists: 40 entries to a page, at least one page.
inline constexpr int kPrintedEntriesPerPage = 40;
int printedPageCount(int entries);
// The list ID offered before printing: "unknown " and the date as yymmdd.
QString proposedListId(const QDate& today);

struct PrintedFileList {
    bool ok = false;
    QString error;            // why nothing was printed
    QList<QStringList> pages; // the texts put on each page, in the order drawn
};
// Prints the list on a printer or PDF writer: on each page a header (the ID
// line when `listId` is not empty, the entries' range, the folder with `now`,
// a rule), its forty entries and the footer "Page p of n".
PrintedFileList printFileList(QPagedPaintDevice& device, const QString& folder,
                              const QList<ListedFile>& files, const QDateTime& now, const QString& listId);

// The orders of a legend block export.
enum class LegendOrder { Original = 0, NameAscending, NameDescending, DateAscending, DateDescending };

// Whether the legend block export takes an entry: it ends in "jpg", "gif" or
// "bmp", letter case ignored.
bool isExportablePicture(const QString& name);

struct LegendExportReport {
    bool ok = false;
    QString path;          // the file written
    int count = 0;         // its entries
    QString reason;        // why nothing was written
    common::Report report; // what to show the user when nothing was written
};
// Writes the legend block of the Java file list's selected pictures (an entry
// cut before any ">") to `path` as UTF-8, in `order` (0 to 4, see LegendOrder):
// a header, then one entry line per picture in the form of the slideshow's
// data file, the legend's special characters as entities. It writes that file
// and nothing else; the list, its selection and the slideshow's files stay as
// they are.
LegendExportReport LegendBlock_Export(const QuorrelState& state, int order, const QString& path,
                                      const QDateTime& now);

} // namespace quorrel
