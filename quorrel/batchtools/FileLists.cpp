/*
 * Sorts file names, lists a folder's files as text or on paper, and exports the legends of the
 * selected pictures as script entries. Both listings work on ListedFile records such as
 * readListedFiles() builds and share the small formatting helpers, so names, sizes and dates read
 * the same in both. printFileList() draws through ListPainter, which places text by PageScale's
 * page units and records each drawn text in the result. LegendBlock_Export() collects the
 * pictures, sorts them as combined texts of name and date, and writes the file only when every
 * selected picture was found.
 */
#include "quorrel/batchtools/FileLists.h"

#include "common/FileUtils.h"

#include "common/Rounding.h"
#include "common/TextFile.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace quorrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The quicksort of both orders; `before(a, b)` says that a sorts before b.
// It recurses into the smaller part and goes on with the larger one in place,
// which sorts exactly as recursing into both but never runs deep.
template <class Before> void quickSort(QStringList& list, int first, int last, Before before) {
    while (first < last) {
        // The pivot is a copy, since the swaps below move the items. The sort is not stable, so
        // another choice of pivot, even another rounding of a middle such as 2.5, can change the
        // order of names that compare equal.
        const QString pivot = list.at(int(common::roundHalfEven((first + last) / 2.0)));
        int i = first;
        int j = last;
        while (i <= j) {
            // Items equal to the pivot stop both scans, because the comparison is strict. The
            // tests against last and first keep the indexes inside the range.
            while (before(list.at(i), pivot) && i < last)
                ++i;
            while (before(pivot, list.at(j)) && j > first)
                --j;
            if (i <= j) {
                list.swapItemsAt(i, j);
                ++i;
                --j;
            }
        }
        // Here j is below i, and whatever lies between them equals the pivot. With first 0, j 2, i
        // 4 and last 9 the left part is smaller (2 against 5), so the call sorts 0 to 2 and the
        // loop goes on with 4 to 9.
        if (j - first < last - i) {
            if (first < j)
                quickSort(list, first, j, before);
            first = i;
        } else {
            if (i < last)
                quickSort(list, i, last, before);
            last = j;
        }
    }
}

// Compares by character code without regard to case: "IMG2.jpg" and "img2.JPG" are equal, and
// "img10" comes before "img2" because digits are not read as numbers.
int compareText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// An empty list gives last = -1, below first, so the sort loop does not run.
void clampRange(const QStringList& list, int& first, int& last) {
    first = std::max(first, 0);
    last = std::min(last, int(list.size()) - 1);
}

// Moves the line on to a column (counted from 1): blanks up to it, or one
// blank when the line has already passed it.
void tabTo(QString& line, int column) {
    // For column 61 a line of 20 characters gets 40 blanks, a line of exactly 60 gets none, and a
    // longer one gets a single blank so the fields do not run together.
    if (line.size() < column - 1)
        line += QString(column - 1 - line.size(), u' ');
    else if (line.size() > column - 1)
        line += u' ';
}

// Digits grouped by thousands with ",".
QString groupedSize(qint64 size) {
    // Commas go in from the right, so positions still to come do not shift: 1234567 becomes
    // 1234,567 and then 1,234,567. The size must not be negative, as a minus sign would count as a
    // digit; fileSize() sees to that.
    QString digits = QString::number(size);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

QString headerDate(const QDateTime& now) {
    return QLocale().toString(now.date(), QStringLiteral("dd. MMMM yyyy"));
}

QString headerTime(const QDateTime& now) {
    return now.time().toString(QStringLiteral("hh:mm:ss"));
}

QString folderLine(const QString& folder) {
    return QDir::cleanPath(folder).toUpper();
}

QString entryNumber(int k) {
    return QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
}

QString fileDate(const ListedFile& f) {
    return f.modified.isValid() ? fileInfoDate(f.modified) : QString();
}

QString fileSize(const ListedFile& f) {
    return f.size >= 0 ? groupedSize(f.size) : QString();
}

// Page units of the printed list: x from -2 at the paper's left edge to 21
// at its right edge, y from -2.5 at the top edge to 27.5 at the bottom; the
// list starts at (0, 0).
class PageScale {
public:
    explicit PageScale(QPagedPaintDevice& device) {
        const int dpi = device.logicalDpiX();
        const QPageLayout layout = device.pageLayout();
        const QRect full = layout.fullRectPixels(dpi);
        const QRect paint = layout.paintRectPixels(dpi);
        // On paper 2300 pixels wide a unit is 100 pixels. If the printable area starts 50 pixels
        // in, x(0) is 150 and x(-2) is -50, the paper's left edge.
        m_perUnitX = full.width() / 23.0;
        m_perUnitY = full.height() / 30.0;
        // the painter's origin is the corner of the printable area
        m_originX = 2.0 * m_perUnitX - paint.left();
        m_originY = 2.5 * m_perUnitY - paint.top();
    }
    double x(double units) const { return m_originX + units * m_perUnitX; }
    double y(double units) const { return m_originY + units * m_perUnitY; }
    double unitsOfHeight(double pixels) const { return pixels / m_perUnitY; }

private:
    double m_perUnitX = 1, m_perUnitY = 1, m_originX = 0, m_originY = 0;
};

// Draws the texts of one printed list and keeps what it drew, page by page.
class ListPainter {
public:
    ListPainter(QPagedPaintDevice& device, QPainter& painter, QList<QStringList>& pages)
        : m_device(device), m_painter(painter), m_scale(device), m_pages(pages) {
        m_pages.append(QStringList());
    }

    // Measures in the device's own resolution, so widths and heights match what is drawn. Call it
    // before the other methods: until then the metrics belong to the default font, and
    // right-aligned texts and line heights depend on them.
    void setFont(int pointSize, bool bold = false) {
        QFont font(QStringLiteral("Times New Roman"), pointSize);
        font.setBold(bold);
        m_painter.setFont(font);
        m_metrics = QFontMetricsF(font, &m_device);
    }
    // the height of a line of the current font, in page units
    double lineHeight() const { return m_scale.unitsOfHeight(m_metrics.height()); }
    // a column of the current font (counted from 1), in device pixels from x = 0: columns
    // are as wide as the font's average lower-case letter (the font's own "average
    // width" counts every glyph it has, and some fonts' many wide glyphs would push
    // the date column off the paper)
    double columnOffset(int column) const {
        return (column - 1) * m_metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyz")) /
               26.0;
    }

    // drawText() expects the baseline; adding the ascent lets y name the top of the line. x and y
    // are page units, while offset is in device pixels.
    void textAt(double x, double y, const QString& text, double offset = 0) {
        m_painter.drawText(QPointF(m_scale.x(x) + offset, m_scale.y(y) + m_metrics.ascent()), text);
        m_pages.last() << text;
    }
    void textEndingAt(double x, double y, const QString& text, double offset = 0) {
        textAt(x, y, text, offset - m_metrics.horizontalAdvance(text));
    }
    // A page the device refuses gets no text list, so the record ends with the last page that was
    // opened.
    bool newPage() {
        if (!m_device.newPage())
            return false;
        m_pages.append(QStringList());
        return true;
    }

private:
    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    PageScale m_scale;
    QList<QStringList>& m_pages;
    QFontMetricsF m_metrics{QFont()};
};

QString orderLine(LegendOrder order) {
    switch (order) {
    case LegendOrder::Original:
        return QStringLiteral("List not sorted. Files are in Original JavaScript order.");
    case LegendOrder::NameAscending:
        return QStringLiteral("List sorted according to Ascending Name of image files.");
    case LegendOrder::NameDescending:
        return QStringLiteral("List sorted according to Descending Name of image files.");
    case LegendOrder::DateAscending:
    case LegendOrder::DateDescending:
        break;
    }
    return QString();
}

const QString kFormSeparator = QStringLiteral(" > ");

LegendExportReport exportFailure(const QString& reason, common::MsgIcon icon, const QString& title,
                                 const QString& text) {
    LegendExportReport r;
    r.reason = reason;
    r.report.add(icon, title, text);
    return r;
}

} // namespace

void Sort_Ascending(QStringList& list, int first, int last) {
    clampRange(list, first, last);
    quickSort(list, first, last, [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
}

void Sort_Descending(QStringList& list, int first, int last) {
    clampRange(list, first, last);
    quickSort(list, first, last, [](const QString& a, const QString& b) { return compareText(a, b) > 0; });
}

QList<ListedFile> readListedFiles(const QString& folder, const QStringList& names) {
    QList<ListedFile> files;
    files.reserve(names.size());
    const QDir dir(folder);
    for (const QString& name : names) {
        // Each name keeps its place in the result. Size -1 and the invalid date stay when the name
        // is missing or is a folder, which tells it from an empty file of size 0.
        ListedFile f{name, -1, {}};
        const QFileInfo info(dir.filePath(name));
        if (info.isFile()) {
            f.size = info.size();
            f.modified = info.lastModified();
        }
        files.append(f);
    }
    return files;
}

// "IMG_01.JPG" becomes "Img_01.jpg"; an empty name stays empty.
QString listedName(const QString& name) {
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString fileListText(FileListForm form, const QString& folder, const QList<ListedFile>& files,
                     const QDateTime& now) {
    QStringList lines{QStringLiteral("All %1 in Folder:").arg(files.size()),
                      QString(),
                      folderLine(folder),
                      QString(),
                      headerDate(now) + QStringLiteral("   [") + headerTime(now) + u']',
                      QString()};
    int k = 0;
    for (const ListedFile& f : files) {
        ++k;
        if (form == FileListForm::NamesOnly) {
            lines << listedName(f.name);
            continue;
        }
        // Number and blanks take eight characters for up to 999 files, so the name starts in
        // column 9.
        QString line = entryNumber(k) + QStringLiteral("     ") + listedName(f.name);
        if (f.size >= 0) { // a file gone meanwhile keeps its line, without size and date
            tabTo(line, 61);
            line += fileSize(f);
            tabTo(line, 75);
            line += fileDate(f);
        }
        lines << line;
    }
    return lines.join(kCrLf) + kCrLf;
}

bool writeFileList(const QString& path, FileListForm form, const QString& folder,
                   const QList<ListedFile>& files, const QDateTime& now, QString* error) {
    return common::writeFileAtomically(path, fileListText(form, folder, files, now).toUtf8(), error);
}

// Rounds up: one entry more than a full page opens another, and an empty list still prints one
// page with its heading.
int printedPageCount(int entries) {
    return std::max(1, (entries + kPrintedEntriesPerPage - 1) / kPrintedEntriesPerPage);
}

QString proposedListId(const QDate& today) {
    return QStringLiteral("unknown ") + today.toString(QStringLiteral("yyMMdd"));
}

PrintedFileList printFileList(QPagedPaintDevice& device, const QString& folder,
                              const QList<ListedFile>& files, const QDateTime& now, const QString& listId) {
    PrintedFileList result;
    QPainter painter;
    if (!painter.begin(&device)) {
        result.error = QStringLiteral("the printer could not be started");
        return result;
    }
    ListPainter out(device, painter, result.pages);
    const int n = int(files.size());
    const int total = printedPageCount(n);
    const QString folderText = folderLine(folder);
    const QString stamp = headerDate(now) + QStringLiteral("   ") + headerTime(now);
    for (int page = 1; page <= total; ++page) {
        // The painter already stands on the first page, so only later ones are requested. On
        // refusal the pages drawn so far remain in the result beside the error.
        if (page > 1 && !out.newPage()) {
            painter.end();
            result.error = QStringLiteral("the printer refused page %1").arg(page);
            return result;
        }
        // Entries are counted from 1. With no files first is 1 and last is 0, so the entry loop
        // draws nothing.
        const int first = (page - 1) * kPrintedEntriesPerPage + 1;
        const int last = std::min(n, page * kPrintedEntriesPerPage);
        if (!listId.isEmpty()) {
            // The font is set before the text, as textEndingAt() measures with it; x 20.8 and y -2
            // lie near the paper's upper right corner.
            out.setFont(14);
            out.textEndingAt(20.8, -2, QStringLiteral("ID:  ") + listId);
        }
        out.setFont(11);
        double y = 0;
        out.textAt(0, y,
                   page == 1 ? QStringLiteral("File 1 - 40 of %1 files in:").arg(n)
                             : QStringLiteral("File %1 - %2 of %3 files in:").arg(first).arg(last).arg(n));
        y += 2 * out.lineHeight();
        out.textAt(0, y, folderText);
        out.textEndingAt(17.5, y, stamp);
        y += out.lineHeight();
        out.setFont(11, true);
        out.textAt(0, y, QString(75, u'_'));
        y += out.lineHeight() + 0.2;
        out.setFont(11);
        for (int k = first; k <= last; ++k) {
            const ListedFile& f = files.at(k - 1);
            out.textAt(0, y, entryNumber(k));
            out.textAt(0, y, listedName(f.name), out.columnOffset(8));
            const QString size = fileSize(f);
            if (!size.isEmpty())
                out.textEndingAt(0, y, size, out.columnOffset(71));
            const QString date = fileDate(f);
            if (!date.isEmpty())
                out.textAt(0, y, date, out.columnOffset(75));
            y += out.lineHeight();
            // Every fifth entry is followed by a gap of 0.4 units and the others close up by
            // 0.005, so a group of five adds 0.38. Counting from first starts the groups anew on
            // each page.
            y += (k - first + 1) % 5 == 0 ? 0.4 : -0.005;
        }
        out.textAt(17.5, 26.0, QStringLiteral("Page %1 of %2").arg(page).arg(total));
    }
    if (!painter.end()) {
        result.error = QStringLiteral("the print job could not be finished");
        return result;
    }
    result.ok = true;
    return result;
}

// Looks at the last three characters only, so "a.JPG" passes and "a.jpeg" does not.
bool isExportablePicture(const QString& name) {
    const QString ending = name.right(3);
    for (const char* picture : {"jpg", "gif", "bmp"})
        if (ending.compare(QLatin1String(picture), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

LegendExportReport LegendBlock_Export(const QuorrelState& state, int order, const QString& path,
                                      const QDateTime& now) {
    // An order outside the range falls to the nearer end: -1 is taken as 0 and 9 as 4.
    const LegendOrder sortOrder = LegendOrder(std::clamp(order, 0, 4));
    const bool byDate = sortOrder == LegendOrder::DateAscending || sortOrder == LegendOrder::DateDescending;
    const QString folder = common::withSlash(state.ss.Path.isEmpty() ? state.FileListFolder : state.ss.Path);

    // every selected picture twice: "name > date" to sort by name, "date > name" to sort by date
    QStringList byNameForm, byDateForm;
    QHash<QString, QDateTime> modified;
    const common::SelectableList& list = state.javaFiles;
    for (int i = 0; i < list.count(); ++i) {
        if (!list.isSelected(i))
            continue;
        const QString name = Name_BeforeMarker(list.at(i));
        if (!isExportablePicture(name))
            continue;
        // One missing picture ends the whole export here, before anything is written.
        const QFileInfo file(folder + name);
        if (!file.isFile())
            return exportFailure(QStringLiteral("%1 is not in %2").arg(name, folder), common::MsgIcon::Error,
                                 QStringLiteral(" ERROR !"),
                                 QStringLiteral("The picture %1 is not in the folder %2     \n\n"
                                                "The legend block was not saved.")
                                     .arg(name, folder));
        const QDateTime when = file.lastModified();
        modified.insert(name, when);
        byNameForm << name + kFormSeparator + fileInfoDate(when);
        // With the year first and fixed widths, text order equals time order. Pictures changed in
        // the same second are then ordered by name, because the name follows in the same text.
        byDateForm << when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + kFormSeparator + name;
    }
    if (byNameForm.isEmpty())
        return exportFailure(QStringLiteral("no picture is selected"), common::MsgIcon::None, QString(),
                             QStringLiteral("None of the JavaScript files were selected     "));

    // At least one picture is present here, so last is 0 or more. Only the list that belongs to
    // the chosen order is sorted and read below.
    const int last = int(byNameForm.size()) - 1;
    switch (sortOrder) {
    case LegendOrder::Original:
        break;
    case LegendOrder::NameAscending:
        Sort_Ascending(byNameForm, 0, last);
        break;
    case LegendOrder::NameDescending:
        Sort_Descending(byNameForm, 0, last);
        break;
    case LegendOrder::DateAscending:
        Sort_Ascending(byDateForm, 0, last);
        break;
    case LegendOrder::DateDescending:
        Sort_Descending(byDateForm, 0, last);
        break;
    }
    QStringList names;
    names.reserve(byNameForm.size());
    if (byDate) {
        // The date text holds no separator, so the first one found is the border even if the name
        // contains the same characters.
        for (const QString& form : byDateForm)
            names << form.mid(form.indexOf(kFormSeparator) + kFormSeparator.size());
    } else {
        for (const QString& form : byNameForm)
            names << Name_BeforeMarker(form);
    }

    QStringList lines{QStringLiteral("List includes %1 selected image files in:").arg(names.size()),
                      QString(), folderLine(folder), QString(),
                      QStringLiteral("List created on: ") + headerDate(now) + QStringLiteral("   [") +
                          headerTime(now) + u']'};
    if (!byDate)
        lines << orderLine(sortOrder);
    lines << QString();
    const QString fontSize = QString::number(state.FileInfoFontSize);
    for (int k = 0; k < names.size(); ++k) {
        const QString& name = names.at(k);
        // The date kept while collecting is used instead of asking the file again, so the sorted
        // order and the written date agree even if a file changes meanwhile.
        const QDateTime when = modified.value(name);
        const QString date =
            byDate ? when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : fileInfoDate(when);
        const QString legend = Text_ConvertEntities(legendForScript(JavaScript_GetLegend(state, name)), true);
        // Each line is a script array of three strings, the third empty. A comma follows each
        // entry but the last, so three pictures give two separating commas.
        lines << QStringLiteral("[\"") + name + QStringLiteral("\",\"") + legend +
                     QStringLiteral("<br><font style='font-size:") + fontSize +
                     QStringLiteral("px'><i>FileInfo: </i><b>") + name.toUpper() +
                     QStringLiteral("</b><i>, ") + date + QStringLiteral("</i></font>\", \"\"") +
                     (k == names.size() - 1 ? QStringLiteral("]") : QStringLiteral("],"));
    }

    QString error;
    if (!common::writeFileAtomically(path, (lines.join(kCrLf) + kCrLf).toUtf8(), &error))
        return exportFailure(error, common::MsgIcon::Error, QStringLiteral(" ERROR !"),
                             QStringLiteral("The legend block could not be saved as %1:     \n\n%2")
                                 .arg(QDir::toNativeSeparators(path), error));
    LegendExportReport r;
    r.ok = true;
    r.path = path;
    r.count = int(names.size());
    return r;
}

} // namespace quorrel
