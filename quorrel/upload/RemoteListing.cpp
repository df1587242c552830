#include "quorrel/upload/RemoteListing.h"

#include <QByteArrayList>
#include <array>

namespace quorrel {

namespace {

bool isDigits(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isMonth(const QByteArray& word) {
    static const std::array<const char*, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    const QByteArray w = word.toLower();
    for (const char* m : months)
        if (w == m)
            return true;
    return false;
}

// "12:00" or "2026": what follows the day in an ls line.
bool isTimeOrYear(const QByteArray& word) {
    if (word.size() == 4 && isDigits(word))
        return true;
    const qsizetype colon = word.indexOf(':');
    return colon > 0 && isDigits(word.left(colon)) && isDigits(word.mid(colon + 1));
}

// The words of a line with where each begins, so that a name keeps its own blanks.
struct Word {
    QByteArray text;
    qsizetype start;
};
QList<Word> words(const QByteArray& line) {
    QList<Word> out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        out.append({line.mid(start, i - start), start});
    }
    return out;
}

bool usableName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

std::optional<RemoteEntry> parseMlsdLine(const QByteArray& raw) {
    QByteArray line = raw;
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    // the facts end at the first "; " ... the name is everything after that one blank
    const qsizetype gap = line.indexOf(' ');
    if (gap < 0)
        return std::nullopt;
    RemoteEntry e;
    e.name = QString::fromUtf8(line.mid(gap + 1));
    bool typed = false;
    for (const QByteArray& fact : line.left(gap).split(';')) {
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = fact.left(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (key == "type") {
            const QByteArray type = value.toLower();
            if (type == "cdir" || type == "pdir")
                return std::nullopt;
            e.folder = type == "dir"; // a link counts as a file
            typed = true;
        } else if (key == "size" && isDigits(value)) {
            e.size = value.toLongLong();
        }
    }
    if (!typed || !usableName(e.name))
        return std::nullopt;
    return e;
}

std::optional<RemoteEntry> parseListLine(const QByteArray& raw) {
    QByteArray line = raw;
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    const QList<Word> w = words(line);
    if (w.size() < 4)
        return std::nullopt;
    RemoteEntry e;
    // DOS form: date, time, "<DIR>" or a size, then the name
    if (w[0].text.size() >= 8 && w[0].text[2] == '-' && w[0].text[5] == '-') {
        const QByteArray& what = w[2].text;
        if (what.compare("<DIR>", Qt::CaseInsensitive) == 0)
            e.folder = true;
        else if (isDigits(what))
            e.size = what.toLongLong();
        else
            return std::nullopt;
        e.name = QString::fromUtf8(line.mid(w[3].start));
        return usableName(e.name) ? std::optional(e) : std::nullopt;
    }
    // ls form: the size is the number just before the date (month, day,
    // time or year); the owner and group columns may be missing
    const char kind = w[0].text.isEmpty() ? '?' : w[0].text[0];
    if (kind == 't' && w[0].text.startsWith("total"))
        return std::nullopt;
    for (qsizetype i = 1; i + 3 < w.size(); ++i) {
        if (!isDigits(w[i].text) || !isMonth(w[i + 1].text) || !isDigits(w[i + 2].text) ||
            !isTimeOrYear(w[i + 3].text))
            continue;
        e.size = w[i].text.toLongLong();
        if (i + 4 >= w.size())
            return std::nullopt;
        // exactly one blank after the time, so that a name may begin with one
        const qsizetype nameStart = w[i + 3].start + w[i + 3].text.size() + 1;
        QByteArray name = line.mid(nameStart);
        if (kind == 'l') {
            const qsizetype arrow = name.indexOf(" -> ");
            if (arrow >= 0)
                name.truncate(arrow);
        }
        e.folder = kind == 'd';
        e.name = QString::fromUtf8(name);
        return usableName(e.name) ? std::optional(e) : std::nullopt;
    }
    return std::nullopt;
}

RemoteListing parseListing(const QByteArray& body, bool mlsd) {
    RemoteListing out;
    for (const QByteArray& line : body.split('\n')) {
        const std::optional<RemoteEntry> e = mlsd ? parseMlsdLine(line) : parseListLine(line);
        if (e)
            out.append(*e);
    }
    return out;
}

} // namespace quorrel
