#include "quorrel/project/PageLines.h"

#include "common/TextFile.h"
#include "quorrel/project/TextFunctions.h"

namespace quorrel {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString pageMarker(int n) {
    return QStringLiteral("[%1]").arg(n, 3, 10, QLatin1Char('0'));
}

QString Page_NumberLines(const QString& page) {
    const QStringList lines = common::splitLines(page);
    QString out;
    out.reserve(page.size() + lines.size() * 8);
    for (int i = 0; i < lines.size(); ++i)
        out += pageMarker(i + 1) + trimSpaces(lines.at(i)) + kCrLf;
    return cleanBlock(out);
}

QString Page_GetLine(const QString& numbered, int n, bool decode, bool withMarker) {
    if (!numbered.startsWith(QStringLiteral("[0")))
        return {};
    const QString marker = pageMarker(n);
    const qsizetype at = numbered.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype eol = numbered.indexOf(kCrLf, start);
    QString line = eol < 0 ? numbered.mid(start) + kCrLf : numbered.mid(start, eol + 2 - start);
    if (decode)
        line = Text_ConvertEntities(line, false);
    if (withMarker)
        line = marker + line + kCrLf;
    return line;
}

QString Page_SetLine(const QString& numbered, int n, const QString& newLine, bool encode) {
    const qsizetype here = numbered.indexOf(pageMarker(n));
    const qsizetype next = numbered.indexOf(pageMarker(n + 1));
    if (here < 0 || next < 0)
        return numbered;
    return numbered.left(here) + (encode ? Text_ConvertEntities(newLine, true) : newLine) +
           numbered.mid(next) + kCrLf + kCrLf;
}

QString Page_FromNumbered(const QString& numbered) {
    QStringList kept;
    // lines with a three-digit marker; a page of 1000 lines and more loses the rest
    for (const QString& line : common::splitLines(cleanBlock(numbered)))
        if (line.size() >= 5 && line.at(0) == u'[' && line.at(4) == u']' && line.at(1).isDigit() &&
            line.at(2).isDigit() && line.at(3).isDigit())
            kept << line.mid(5);
    return cleanBlock(kept.join(kCrLf));
}

int Page_LineCount(const QString& page) {
    return int(common::splitLines(cleanBlock(page)).size());
}

} // namespace quorrel
