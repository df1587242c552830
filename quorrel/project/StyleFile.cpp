#include "quorrel/project/StyleFile.h"

#include "common/Dialogs.h"
#include "common/FileCache.h"
#include "common/LastMade.h"
#include "common/TextFile.h"
#include "quorrel/project/ProjectValues.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace quorrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The line's text from `from` up to the next ";" (or the line's end), tabs
// read as spaces and the spaces at its ends cut; null past the line's end.
QString valueFrom(QStringView line, qsizetype from) {
    if (from > line.size())
        return {};
    const qsizetype semi = line.indexOf(u';', from);
    QStringView value = semi < 0 ? line.sliced(from) : line.sliced(from, semi - from);
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!value.isEmpty() && blank(value.front()))
        value = value.sliced(1);
    while (!value.isEmpty() && blank(value.back()))
        value.chop(1);
    QString out = value.toString();
    out.replace(u'\t', u' ');
    return out;
}

// the text between the first ":" of the line and the next ";", trimmed
QString valueAfterFirstColon(QStringView line) {
    const qsizetype colon = line.indexOf(u':');
    return colon < 0 ? QString() : valueFrom(line, colon + 1);
}

int pixels(const QString& value) {
    QString v = value;
    v.remove(QStringLiteral("px"));
    return trimSpaces(v).toInt();
}

// Whether the reset of a style file's attributes (its permissions as Qt reads
// them, plus the owner's write) would leave its mode as it is, learnt with one
// stat: the owner may read and write it, it has no set-id or sticky bit (the
// reset drops them), and the owner's execute bit is there unless no one's is
// (the reset gives it to the owner when the user may execute the file). A
// missing file is not reset either.
bool keepsItsMode(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    const mode_t m = st.st_mode;
    return (m & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR) && (m & (S_ISUID | S_ISGID | S_ISVTX)) == 0 &&
           ((m & S_IXUSR) != 0 || (m & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0);
}

// eleven tabs, the line up to the property and one character more (tabs
// removed), the tabs after the property, the value, the rest from the end
// marker; the line as it is when either is missing. Appended to `out`.
void appendReindented(QString& out, QStringView line, QLatin1StringView property, const QString& value,
                      QLatin1StringView endMarker, int tabs) {
    const qsizetype p = line.indexOf(property);
    const qsizetype end = line.indexOf(endMarker);
    if (p < 0 || end < 0) {
        out += line;
        return;
    }
    const auto addTabs = [&out](int count) {
        for (int i = 0; i < count; ++i)
            out += u'\t';
    };
    addTabs(11);
    QStringView head = line.first(qMin(p + property.size() + 1, line.size()));
    for (qsizetype tab = head.indexOf(u'\t'); tab >= 0; tab = head.indexOf(u'\t')) {
        out += head.first(tab);
        head = head.sliced(tab + 1);
    }
    out += head;
    addTabs(tabs);
    out += value;
    out += line.sliced(end);
}

// The editable values of a style file: the marker comment that tags a value's
// line, the value it holds and how it sits on the line. Reader and writer both
// go by this table, first matching row wins. The reader ignores `context`.
struct StyleMarker {
    const char* marker;
    QString ProjectValues::*field;
    // the writer takes a line only when it holds one of these words as well
    const char* context[2];
    enum Read { AfterFirstColon, AfterProperty, NotRead } read;
    enum Write { Reindent, InPlace, NotWritten } write;
    const char* property;  // "width:"
    const char* endMarker; // where the value ends, kept with the rest of the line
    int tabs;              // between property and value
};

const StyleMarker kStyleMarkers[] = {
    {"NavigationColorHexValue_G",
     &ProjectValues::NavigationColorHexValue,
     {},
     StyleMarker::AfterProperty,
     StyleMarker::InPlace,
     "color:",
     ";}/*Navigation",
     0},
    {"MaximumImageHeight_G",
     &ProjectValues::MaximumImageHeight,
     {"COPYRIGHT"},
     StyleMarker::AfterFirstColon,
     StyleMarker::Reindent,
     "top:",
     ";/*Maximum",
     4},
    {"TitleColorHexValue_G",
     &ProjectValues::TitleColorHexValue,
     {"COPYRIGHT"},
     StyleMarker::AfterFirstColon,
     StyleMarker::Reindent,
     "color:",
     ";/*TitleColor",
     4},
    {"LegendLeftValue_G",
     &ProjectValues::LegendLeftValue,
     {},
     StyleMarker::AfterFirstColon,
     StyleMarker::NotWritten,
     "",
     "",
     0},
    {"LegendWidthValue_G",
     &ProjectValues::LegendWidthValue,
     {},
     StyleMarker::AfterFirstColon,
     StyleMarker::Reindent,
     "width:",
     ";/*LegendWidth",
     4},
    {"LegendFontSizeValue_G",
     &ProjectValues::LegendFontSizeValue,
     {},
     StyleMarker::AfterFirstColon,
     StyleMarker::Reindent,
     "font-size:",
     ";/*LegendFont",
     3},
    {"LegendColorHexValue_G",
     &ProjectValues::LegendColorHexValue,
     {},
     StyleMarker::AfterFirstColon,
     StyleMarker::Reindent,
     "color:",
     ";/*LegendColor",
     4},
    {"MaximumImageHeight_G",
     &ProjectValues::MaximumImageHeight,
     {"SUBTITLE"},
     StyleMarker::AfterFirstColon,
     StyleMarker::Reindent,
     "top:",
     ";/*Maximum",
     4},
    {"TitleColorHexValue_G",
     &ProjectValues::TitleColorHexValue,
     {"SUBTITLE"},
     StyleMarker::AfterFirstColon,
     StyleMarker::Reindent,
     "color:",
     ";}/*TitleColor",
     4},
    // worked out from the legend's place and width, never read back
    {"AutoStopLeft_G",
     &ProjectValues::AutoStopLeft,
     {"AUTOSTOP", "COPYRIGHT"},
     StyleMarker::NotRead,
     StyleMarker::Reindent,
     "left:",
     ";/*AutoStopLeft",
     4},
};

bool holdsContext(QStringView line, const StyleMarker& m) {
    if (!m.context[0])
        return true;
    for (const char* word : m.context)
        if (word && line.contains(QLatin1String(word)))
            return true;
    return false;
}

// the value after "color:" and one character more, up to the next ";"
QString valueAfterProperty(QStringView line, QLatin1StringView property) {
    const qsizetype at = line.indexOf(property);
    return at < 0 ? QString() : valueFrom(line, at + property.size() + 1);
}

} // namespace

QString styleFileName(int columns) {
    return QStringLiteral("jas_%1-col.css").arg(columns);
}

QString styleFilePath(const QString& layoutPath, int n) {
    return layoutPath + styleFileName(n);
}

QString autoStopLeftFor(const QString& legendLeft, const QString& legendWidth) {
    return QStringLiteral("%1px").arg(pixels(legendLeft) + pixels(legendWidth) + 30);
}

void makeWritable(const QString& styleFile) {
    if (!keepsItsMode(styleFile))
        QFile::setPermissions(styleFile, QFile::permissions(styleFile) | QFileDevice::WriteOwner);
}

QString readStyleFile(const QuorrelState& state, int n, common::Report& report) {
    const QString path = styleFilePath(state.ss.LayoutPath, n);
    // a style file that did not change since the last open is not read again
    const common::TextFileRead r = common::filecache::readText(path);
    if (!r.ok) {
        report.add(common::MsgIcon::Error, QStringLiteral(" FATAL ERROR !"),
                   QStringLiteral("Unable to locate the: \n\n") + path);
        return {};
    }
    // an unchanged file gives the very same text as at the last open: its lines made once
    static common::LastMade<QString, QString> lines;
    return lines(r.text, [](const QString& text) { return common::crLfLines(text); });
}

QString CssFile_Read(const QuorrelState& state, int n) {
    common::Report report;
    const QString text = readStyleFile(state, n, report);
    common::showReport(state.services().dialogs(), report);
    return text;
}

WriteResult writeStyleFile(const QuorrelState& state, int n, const QString& text) {
    const QString path = styleFilePath(state.ss.LayoutPath, n);
    if (text.isEmpty())
        return WriteResult::failed(path, QStringLiteral("nothing to write"));
    makeWritable(path);
    // a file that already holds the text is left as it is (an open writes it back every
    // time); one that did not change since the last open is compared without reading it
    QString error;
    static common::LastMade<QString, QByteArray> bytes; // the same text as at the last open: the same bytes
    if (!common::filecache::writeUnlessSame(
            path, bytes(text, [](const QString& t) { return common::textFileBytes(t + kCrLf); }), &error))
        return WriteResult::failed(path, error);
    return {path, {}};
}

bool CssFile_Write(const QuorrelState& state, int n, const QString& text) {
    return writeStyleFile(state, n, text).ok();
}

// Every marker ends so: a line without it holds none and is passed over
// without a string made for it.
const QLatin1String kMarkerEnd("_G");

void CssFile_ReadValues(const QString& css, ProjectValues& v) {
    // the lines as views: tabs count as spaces only in the values taken (no
    // marker or property has either)
    common::forEachLine(css, [&v](QStringView line) {
        if (!line.contains(kMarkerEnd))
            return;
        for (const StyleMarker& m : kStyleMarkers) {
            if (m.read == StyleMarker::NotRead || !line.contains(QLatin1String(m.marker)))
                continue;
            if (m.read == StyleMarker::AfterFirstColon)
                v.*m.field = valueAfterFirstColon(line);
            else if (line.contains(QLatin1String(m.property)))
                v.*m.field = valueAfterProperty(line, QLatin1StringView(m.property));
            break;
        }
    });
}

QString CssFile_WriteValues(const QString& css, ProjectValues& v) {
    QString out;
    out.reserve(css.size() + 256);
    bool first = true;
    common::forEachLine(css, [&](QStringView line) {
        // the lines joined with CR LF, as a list joined would be
        if (!first)
            out += kCrLf;
        first = false;
        if (!line.contains(kMarkerEnd)) {
            out += line;
            return;
        }
        const StyleMarker* row = nullptr;
        for (const StyleMarker& m : kStyleMarkers)
            if (m.write != StyleMarker::NotWritten && line.contains(QLatin1String(m.marker)) &&
                holdsContext(line, m)) {
                row = &m;
                break;
            }
        if (!row) {
            out += line;
            return;
        }
        if (row->field == &ProjectValues::AutoStopLeft)
            v.AutoStopLeft = autoStopLeftFor(v.LegendLeftValue, v.LegendWidthValue);
        const QLatin1StringView property(row->property), endMarker(row->endMarker);
        if (row->write == StyleMarker::InPlace) {
            const qsizetype at = line.indexOf(property);
            const qsizetype end = line.indexOf(endMarker);
            if (at >= 0 && end >= 0) {
                out += line.first(qMin(at + property.size() + 1, line.size()));
                out += v.*row->field;
                out += line.sliced(end);
            } else {
                out += line;
            }
        } else {
            appendReindented(out, line, property, v.*row->field, endMarker, row->tabs);
        }
    });
    return out;
}

} // namespace quorrel
