/*
 * Turns a colour scheme into a fixed sequence of text lines and back. walkScheme visits the fields
 * in file order and calls a visitor, which is either Writer, appending a line per call, or Reader,
 * consuming one. Since fields are known by position alone, each visitor call must stand for
 * exactly one line on both sides. Reader keeps the first fault and lets the rest of the walk run
 * idle, so the walk needs no error checks. A read scheme is handed out after the whole text was
 * accepted.
 */
#include "varnel/SchemeFile.h"

#include "common/TextFile.h"
#include "common/Windows1252.h"

#include <QStringList>

namespace varnel {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString DescriptionBreak = QStringLiteral("@@");

// One walk over the record in file order drives both the writer and the
// reader, so the two cannot drift apart.
template <class Visitor, class Scheme> void walkScheme(Visitor& v, Scheme& s) {
    // The writer passes a const scheme and the reader a mutable one, which is why the loops use
    // auto&. Adding, dropping or moving a call changes the file format, and SchemeFileLines,
    // quoted in the messages, has to match the number of calls.
    v.header(QStringLiteral("[GENERAL SETTINGS]"));
    v.integer(s.Red, ComponentMin, ComponentMax, QStringLiteral("the red value"));
    v.integer(s.Green, ComponentMin, ComponentMax, QStringLiteral("the green value"));
    v.integer(s.Blue, ComponentMin, ComponentMax, QStringLiteral("the blue value"));
    v.integer(s.Interval, IntervalMin, IntervalMax, QStringLiteral("the interval"));
    v.integer(s.FactorBar, FactorBarMin, FactorBarMax, QStringLiteral("the factor bar"));
    for (auto& selected : s.RowSelected)
        v.boolean(selected, QStringLiteral("a row marker"));
    for (auto& text : s.NewDecText)
        v.text(text);
    v.text(s.NewHexText);
    v.separator();

    v.header(QStringLiteral("[FINAL COLORS 1 - 10]"));
    for (auto& slot : s.FinalColors) {
        v.boolean(slot.Shown, QStringLiteral("a palette colour shown"));
        v.boolean(slot.NumberShown, QStringLiteral("a palette number shown"));
        v.integer(slot.Color, ColorIntegerMin, ColorIntegerMax, QStringLiteral("a palette colour"));
        v.text(slot.Description);
        v.boolean(slot.HexShown, QStringLiteral("a palette hex code shown"));
        v.boolean(slot.DecShown, QStringLiteral("a palette decimal code shown"));
        v.text(slot.HexText);
        v.text(slot.DecText);
    }
    v.separator();

    v.header(QStringLiteral("[PREFERENCES]"));
    v.text(s.UserName);
    v.description(s.SchemeDescription);
    v.text(s.Initials);
    v.separator();

    // Six lines per sample; links and texts share the layout.
    const auto samples = [&v](auto& list) {
        for (auto& sample : list) {
            v.text(sample.ForeHexText);
            v.text(sample.ForeDecText);
            v.text(sample.BackHexText);
            v.text(sample.BackDecText);
            v.integer(sample.ForeColor, ColorIntegerMin, ColorIntegerMax,
                      QStringLiteral("a sample's text colour"));
            v.integer(sample.BackColor, ColorIntegerMin, ColorIntegerMax,
                      QStringLiteral("a sample's background colour"));
        }
    };
    v.header(QStringLiteral("[LINKS]"));
    samples(s.LinkSamples);
    v.separator();
    v.header(QStringLiteral("[TEXT]"));
    samples(s.TextSamples);
}

// A line break inside a one-line text would shift every later line.
QString oneLine(const QString& text) {
    QString line = text;
    // The pair goes first, or a single CR LF would become two spaces.
    line.replace(CrLf, QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

struct Writer {
    QString out;
    void line(const QString& text) {
        out += text;
        out += CrLf;
    }
    void header(const QString& title) { line(title); }
    void separator() { line(QStringLiteral(" ")); }
    // The range and the name serve the reader alone. 204 is written as " 204 " and -5 as "-5 ";
    // the reader trims both.
    void integer(int value, int, int, const QString&) {
        // a space stands where a minus sign would
        line((value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + u' ');
    }
    void boolean(bool value, const QString&) {
        line(value ? QStringLiteral("True") : QStringLiteral("False"));
    }
    void text(const QString& value) { line(oneLine(value)); }
    void description(const QString& value) {
        QString stored = value;
        // Replacing the pair first gives one "@@" per break. A lone LF is stored the same way and
        // so reads back as CR LF.
        stored.replace(CrLf, DescriptionBreak);
        stored.replace(u'\r', DescriptionBreak);
        stored.replace(u'\n', DescriptionBreak);
        line(stored);
    }
};

// Quotes what stood on a faulty line, shortened so a damaged file cannot flood the message.
QString quoted(const QString& text) {
    constexpr qsizetype shown = 40;
    QString cut = text.left(shown);
    // Control characters such as tabs become "?", which also keeps the message on one line.
    for (QChar& c : cut) {
        if (c.unicode() < 0x20)
            c = u'?';
    }
    return u'"' + cut + (text.size() > shown ? QStringLiteral("...\"") : QStringLiteral("\""));
}

// next is the 0-based index of the line to be read; faultLine is 1-based and doubles as the failed
// flag, so 0 means no fault. lines is a reference, and the list must outlive the reader.
struct Reader {
    explicit Reader(const QStringList& fileLines) : lines(fileLines) {}
    const QStringList& lines;
    qsizetype next = 0;
    int faultLine = 0;
    QString problem;

    bool failed() const { return faultLine != 0; }
    void fail(const QString& why) {
        faultLine = int(next) + 1;
        problem = why;
    }
    // The next line, or nothing when the file has ended (or an earlier line was refused).
    const QString* take() {
        if (failed())
            return nullptr;
        if (next >= lines.size()) {
            fail(lines.isEmpty() ? QStringLiteral("the file is empty")
                                 : QStringLiteral("the file ends after line %1; a scheme file has %2 lines")
                                       .arg(lines.size())
                                       .arg(SchemeFileLines));
            return nullptr;
        }
        return &lines.at(next);
    }
    void advance() {
        if (!failed())
            ++next;
    }

    void header(const QString&) { skip(); }
    void separator() { skip(); }
    void skip() {
        // take() is called for its end-of-file check; the text on the line is not compared with
        // the title.
        take();
        advance();
    }
    void integer(int& field, int min, int max, const QString& what) {
        const QString* line = take();
        if (!line)
            return;
        bool ok = false;
        // Reading 64 bits lets a number too big for int, such as 3000000000, get the range message
        // below instead of the one for text.
        const qlonglong value = line->trimmed().toLongLong(&ok, 10);
        if (!ok) {
            fail(QStringLiteral("%1 is not a whole number (%2)").arg(quoted(*line), what));
            return;
        }
        if (value < min || value > max) {
            fail(QStringLiteral("%1 is outside %2 to %3 (%4)").arg(value).arg(min).arg(max).arg(what));
            return;
        }
        field = int(value);
        advance();
    }
    void boolean(bool& field, const QString& what) {
        const QString* line = take();
        if (!line)
            return;
        const QString word = line->trimmed();
        bool isNumber = false;
        // Numbers count as well: 0 is false, and 1 or -1 is true.
        const qlonglong number = word.toLongLong(&isNumber, 10);
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            field = true;
        else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            field = false;
        else if (isNumber)
            field = number != 0;
        else {
            fail(QStringLiteral("%1 is neither True, False nor a number (%2)").arg(quoted(*line), what));
            return;
        }
        advance();
    }
    void text(QString& field) {
        // The line is stored untrimmed, so the blanks around a code such as " 3366CC " survive a
        // save and a load.
        if (const QString* line = take())
            field = *line;
        advance();
    }
    void description(QString& field) {
        if (const QString* line = take())
            field = QString(*line).replace(DescriptionBreak, CrLf);
        advance();
    }
};

QString refusal(const QString& path, int line, const QString& problem) {
    // The three-argument arg() fills all places in one pass, so a path containing "%2" is not
    // mistaken for a place.
    return QStringLiteral("The colour scheme file \"%1\" cannot be opened: line %2: %3.")
        .arg(path, QString::number(line), problem);
}

} // namespace

QByteArray schemeFileBytes(const ColorScheme& scheme) {
    Writer writer;
    walkScheme(writer, scheme);
    return common::encodeWindows1252(writer.out);
}

SchemeFileSave FileSave(const QString& path, const ColorScheme& scheme) {
    SchemeFileSave result;
    QString error;
    result.ok = common::writeFileAtomically(path, schemeFileBytes(scheme), &error);
    if (!result.ok)
        result.message = QStringLiteral("The colour scheme file \"%1\" cannot be saved: %2").arg(path, error);
    return result;
}

namespace {
SchemeFileRead readSchemeText(const QString& text, const QString& path) {
    const QStringList lines = common::splitLines(text);
    // Fields before a fault are already set in this local scheme, which is dropped on refusal.
    ColorScheme scheme;
    Reader reader(lines);
    walkScheme(reader, scheme);
    // blank lines after the last are harmless; anything else means the file is not what it seems
    for (qsizetype i = reader.next; !reader.failed() && i < lines.size(); ++i) {
        if (!lines.at(i).trimmed().isEmpty()) {
            // fail() takes the line number from next, so next is moved to the stray text first;
            // the failed reader then ends the loop.
            reader.next = i;
            reader.fail(QStringLiteral("more text after the last line (%1)").arg(SchemeFileLines));
        }
    }
    SchemeFileRead result;
    if (reader.failed()) {
        result.line = reader.faultLine;
        result.problem = reader.problem;
        result.message = refusal(path, result.line, result.problem);
        return result;
    }
    result.scheme = std::move(scheme);
    return result;
}

} // namespace

SchemeFileRead readSchemeBytes(const QByteArray& bytes, const QString& path) {
    return readSchemeText(common::decodeWindows1252(bytes), path);
}

SchemeFileRead FileOpen(const QString& path) {
    const common::TextFileRead read = common::readTextFile(path);
    if (!read.ok) {
        // line stays 0 and scheme stays empty, so ok() is false and the message names no line.
        SchemeFileRead result;
        result.problem = read.error;
        result.message =
            QStringLiteral("The colour scheme file \"%1\" cannot be read: %2").arg(path, read.error);
        return result;
    }
    return readSchemeText(read.text, path);
}

} // namespace varnel
