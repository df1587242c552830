#include "quorrel/project/PageLines.h"

#include "common/TextFile.h"
#include "quorrel/project/TextFunctions.h"

namespace quorrel {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

// "[007]" into `to` (five characters) for 0 <= n <= 999
void writeMarker(QChar* to, int n) {
    to[0] = u'[';
    to[1] = QChar(u'0' + n / 100);
    to[2] = QChar(u'0' + n / 10 % 10);
    to[3] = QChar(u'0' + n % 10);
    to[4] = u']';
}

QString pageMarker(int n) {
    if (n < 0 || n > 999)
        return QStringLiteral("[%1]").arg(n, 3, 10, QLatin1Char('0'));
    QString marker(5, Qt::Uninitialized);
    writeMarker(marker.data(), n);
    return marker;
}

QString Page_NumberLines(const QString& page) {
    QString out;
    out.reserve(page.size() + page.size() / 4 + 64);
    int n = 0;
    // the lines as views, each marker written in place: no string per line
    common::forEachLine(page, [&](QStringView line) {
        ++n;
        while (!line.isEmpty() && line.front() == u' ')
            line = line.sliced(1);
        while (!line.isEmpty() && line.back() == u' ')
            line.chop(1);
        if (n <= 999) {
            QChar marker[5];
            writeMarker(marker, n);
            out += QStringView(marker, 5);
        } else {
            out += pageMarker(n);
        }
        out += line;
        out += kCrLf;
    });
    return cleanBlock(out);
}

namespace {
// The marker of line n, made on the stack where it has five characters (no
// string allocated for a search).
class Marker {
public:
    explicit Marker(int n) {
        if (n >= 0 && n <= 999)
            writeMarker(m_chars, n);
        else
            m_long = pageMarker(n);
    }
    QStringView view() const { return m_long.isNull() ? QStringView(m_chars, 5) : QStringView(m_long); }

private:
    QChar m_chars[5];
    QString m_long;
};
} // namespace

QString Page_GetLine(const QString& numbered, int n, bool decode, bool withMarker) {
    if (!numbered.startsWith(QStringLiteral("[0")))
        return {};
    const Marker m(n);
    const QStringView marker = m.view();
    const qsizetype at = numbered.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype eol = numbered.indexOf(kCrLf, start);
    const QStringView body =
        eol < 0 ? QStringView(numbered).sliced(start) : QStringView(numbered).sliced(start, eol + 2 - start);
    // a line without entities is put together in one string, marker and ends included
    const QString decoded =
        decode && body.contains(u'&')
            ? Text_ConvertEntities(eol < 0 ? body.toString() + kCrLf : body.toString(), false)
            : QString();
    const QStringView text = decoded.isNull() ? body : QStringView(decoded);
    const bool endAdded = eol < 0 && decoded.isNull();
    QString line;
    line.reserve((withMarker ? marker.size() + 2 : 0) + text.size() + (endAdded ? 2 : 0));
    if (withMarker)
        line += marker;
    line += text;
    if (endAdded)
        line += kCrLf;
    if (withMarker)
        line += kCrLf;
    return line;
}

QString Page_SetLine(const QString& numbered, int n, const QString& newLine, bool encode) {
    const qsizetype here = numbered.indexOf(Marker(n).view());
    const qsizetype next = numbered.indexOf(Marker(n + 1).view());
    if (here < 0 || next < 0)
        return numbered;
    const QString line = encode ? Text_ConvertEntities(newLine, true) : newLine;
    // one string made, not one per piece joined
    QString out;
    out.reserve(numbered.size() - (next - here) + line.size() + 4);
    out += QStringView(numbered).first(here);
    out += line;
    out += QStringView(numbered).sliced(next);
    out += kCrLf;
    out += kCrLf;
    return out;
}

QString Page_FromNumbered(const QString& numbered) {
    const QString cleaned = cleanBlock(numbered);
    QString kept;
    kept.reserve(cleaned.size());
    bool first = true;
    // lines with a three-digit marker, joined with CR LF, as views (no string per
    // line); a page of 1000 lines and more loses the rest
    common::forEachLine(cleaned, [&](QStringView line) {
        if (line.size() >= 5 && line.at(0) == u'[' && line.at(4) == u']' && line.at(1).isDigit() &&
            line.at(2).isDigit() && line.at(3).isDigit()) {
            if (!first)
                kept += kCrLf;
            first = false;
            kept += line.sliced(5);
        }
    });
    return cleanBlock(kept);
}

int Page_LineCount(const QString& page) {
    int lines = 0;
    common::forEachLine(cleanBlock(page), [&lines](QStringView) { ++lines; });
    return lines;
}

} // namespace quorrel
