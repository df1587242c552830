/*
 * Converts picture legends between their stored and their editable form, measures them, and
 * carries out the editing commands on them. The commands work on plain text and a selection and
 * return a LegendEdit, so they need no window; Legend_ApplyCommand picks one by its index.
 * LegendMenu_Apply instead changes the legends of the selected list entries in the records held by
 * QuorrelState. The last part turns character references into the characters a reader sees and,
 * after an edit, writes them back as the references they were, which is why Legend_Stored needs
 * the earlier stored text.
 */
#include "quorrel/editing/Legends.h"

#include "common/Dialogs.h"
#include "common/Rounding.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRegularExpression>

namespace quorrel {

// "<br>" in any case becomes a line break, but storeConversion writes "<BR>", so a legend that
// passes through both comes back with its breaks in capitals.
QString editConversion(const QString& stored) {
    QString t = stored;
    t.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    t.replace(u'"', u'\'');
    return t;
}

// CR LF has to be replaced before the single characters; otherwise each Windows line end would
// give two breaks. "a\r\nb" becomes "a<BR>b".
QString storeConversion(const QString& edited) {
    QString t = edited;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    t.replace(u'\n', QStringLiteral("<BR>")); // editing widgets keep bare line feeds
    t.replace(u'\r', QStringLiteral("<BR>"));
    t.replace(u'"', u'\'');
    return t;
}

// CR LF is folded to LF first so that it counts once. "a\r\nb<br>c" has three lines, and an empty
// text has one.
int legendLineCount(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return int(t.count(u'\n') + t.count(QStringLiteral("<BR>"), Qt::CaseInsensitive)) + 1;
}

// With line breaks in the text, the width is that of the widest line. Tags are measured as
// ordinary characters, "<BR>" included, because font metrics know nothing of HTML.
int legendPixelLength(const QString& text) {
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetricsF metrics(verdana);
    return int(common::roundHalfEven(metrics.size(0, t).width() + 12));
}

// The last two characters are taken for the unit. 1140 pixels at "760px" give "1.5", and 1520 give
// "2", since a final ".0" is dropped. A width that is empty, not a number or not positive gives
// "0" instead of a division by zero.
QString estimatedLines(int pixelLength, const QString& legendWidth) {
    const double width = legendWidth.left(legendWidth.size() - 2).toDouble();
    if (width <= 0)
        return QStringLiteral("0");
    return QString::number(double(pixelLength) / width, 'f', 1).replace(QStringLiteral(".0"), QString());
}

namespace {
// Start and length are clamped to the text, so a stale selection cannot reach past its end: in a
// text of 6 characters, start 4 and length 10 replace the last two. The inserted text is selected
// afterwards, which lets a further command act on it.
LegendEdit replaceSelection(const QString& text, int start, int length, const QString& with) {
    start = std::clamp(start, 0, int(text.size()));
    length = std::clamp(length, 0, int(text.size()) - start);
    LegendEdit e;
    e.text = text.left(start) + with + text.mid(start + length);
    e.selectionStart = start;
    e.selectionLength = int(with.size());
    return e;
}
// Puts the caret behind the whole text, not behind the inserted part.
LegendEdit caretAtEnd(LegendEdit e) {
    e.selectionStart = int(e.text.size());
    e.selectionLength = 0;
    return e;
}
} // namespace

// The limit is checked before inserting, so four lines may still grow to five. A refusal hands
// text and selection back unchanged with `refused` set. Otherwise the break replaces whatever was
// selected.
LegendEdit Legend_InsertBreak(const QString& text, int selStart, int selLength) {
    if (legendLineCount(text) >= 5)
        return LegendEdit{text, selStart, selLength, true}; // the window says why
    return caretAtEnd(replaceSelection(text, selStart, selLength, QStringLiteral("<BR>")));
}

// The selected text is replaced by the template, not carried over into its TEXT part.
LegendEdit Legend_InsertLink(const QString& text, int selStart, int selLength) {
    return caretAtEnd(replaceSelection(text, selStart, selLength, kLinkTemplate));
}

// Selecting "word " for tag "b" gives "<b>word</b> ", so the blank that separates the next word
// stays outside the tag. Blanks in front are dropped, several behind shrink to one, and an empty
// selection gives an empty pair of tags.
LegendEdit Legend_WrapTag(const QString& text, int selStart, int selLength, const QString& tag) {
    const QString selection = text.mid(selStart, selLength);
    const QString close =
        QStringLiteral("</%1>").arg(tag) + (selection.endsWith(u' ') ? QStringLiteral(" ") : QString());
    return replaceSelection(text, selStart, selLength,
                            QStringLiteral("<%1>").arg(tag) + selection.trimmed() + close);
}

// The new selection is measured on the converted text, whose length can differ from the old one:
// outer blanks are trimmed and "ß" becomes "SS".
LegendEdit Legend_UpperCase(const QString& text, int selStart, int selLength) {
    return replaceSelection(text, selStart, selLength, text.mid(selStart, selLength).trimmed().toUpper());
}

// Turning LF into a blank and deleting CR makes a single blank out of each CR LF before cleanLine
// gets the text.
QString Legend_Reformat(const QString& text) {
    QString t = text;
    t.replace(u'\n', u' ');
    t.remove(u'\r');
    return cleanLine(t);
}

// An index out of range is pulled to the nearest end: below 0 gives Default, above 8 gives Undo.
// The table is static, so the returned reference stays valid.
const LegendCommand& legendCommand(int index) {
    static const LegendCommand commands[9] = {{"Default", " Insert default legend "},
                                              {"Insert Break", " Insert break in legend "},
                                              {"Insert Link", " Insert link in legend "},
                                              {"Italics", " Selected text in italics "},
                                              {"Bold", " Selected text in bold "},
                                              {"Underline", " Underline selected text "},
                                              {"UPPER CASE", " Convert selected text to upper case "},
                                              {"Reformat", " Reformat current legend "},
                                              {"Undo", " Undo changes to selected legend "}};
    return commands[std::clamp(index, 0, 8)];
}

// The numbers are positions in the table of legendCommand, so the two must be changed together.
// Default, Reformat and Undo give no result here and are left to the caller.
std::optional<LegendEdit> Legend_ApplyCommand(int index, const QString& text, int start, int length) {
    switch (index) {
    case 1:
        return Legend_InsertBreak(text, start, length);
    case 2:
        return Legend_InsertLink(text, start, length);
    case 3:
        return Legend_WrapTag(text, start, length, QStringLiteral("i"));
    case 4:
        return Legend_WrapTag(text, start, length, QStringLiteral("b"));
    case 5:
        return Legend_WrapTag(text, start, length, QStringLiteral("u"));
    case 6:
        return Legend_UpperCase(text, start, length);
    default:
        return std::nullopt;
    }
}

// Refusals come before any change. After that the selected legends are edited in memory, the
// selection is announced once, and except for RemoveAll the result goes to _jas.js.
bool LegendMenu_Apply(QuorrelState& s, LegendMenuItem item, const QString& rawText, bool editorOpen) {
    using common::MsgIcon;
    if (editorOpen) {
        s.services().dialogs().inform(
            MsgIcon::Information, QStringLiteral(" WARNING UNSAVED CHANGES !"),
            QStringLiteral("Please close the Legend editor before inserting or     \r\n"
                           "removing default text strings in image legends."));
        return false;
    }
    const QList<int> selected = s.javaFiles.selectedIndexes();
    if (item != LegendMenuItem::RemoveAll && selected.isEmpty()) {
        s.services().dialogs().inform(MsgIcon::Information, QStringLiteral(" NO FILES SELECTED !"),
                                      QStringLiteral("None of the image files were selected!     "));
        return false;
    }
    const QString textString = rawText.trimmed();
    for (int i : selected) {
        // An entry without a record is passed over and also stays selected, because the
        // deselection at the end of the loop is skipped.
        const int record = JavaRecords_IndexOf(s, s.javaFiles.at(i));
        if (record < 0)
            continue;
        // A reference into the records, so the cases below change the stored legend directly.
        QString& legend = s.javaRecords[size_t(record)].Legend;
        switch (item) {
        case LegendMenuItem::InsertFront:
            legend = textString + u' ' + legend.trimmed();
            break;
        case LegendMenuItem::InsertBehind:
            legend = legend.trimmed() + u' ' + textString;
            break;
        case LegendMenuItem::Replace:
            legend = textString;
            break;
        case LegendMenuItem::RemoveString:
            // Every occurrence goes, with case respected, but the blanks around it stay: taking
            // "sea" out of "a sea b" leaves two blanks between the letters.
            if (!textString.isEmpty())
                legend.remove(textString, Qt::CaseSensitive);
            break;
        case LegendMenuItem::RemoveAll:
            legend.clear();
            break;
        }
        // Deselecting without a notice keeps the list from reporting each entry; announceSelection
        // does that once after the loop. The loop runs over its own list of indexes, so this does
        // not disturb it.
        s.javaFiles.setSelectedQuietly(i, false);
    }
    s.javaFiles.announceSelection();
    s.SlideshowModified = true;
    // RemoveAll ends here with neither a write of _jas.js nor a success box; the modified flag is
    // already set.
    if (item == LegendMenuItem::RemoveAll)
        return true;
    // the legends are changed in memory either way; success is told only once they are in _jas.js
    if (!JavaScript_Write(s))
        return false;
    s.services().dialogs().inform(
        MsgIcon::Information, QStringLiteral(" SUCCESS!"),
        QStringLiteral("The selected string successfully inserted / removed.     "));
    return true;
}

namespace {

// The named references of HTML 4 for the characters U+00A0 to U+00FF, in order.
const char* const kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The other named references legends use: typography, currency, a few symbols.
const struct {
    // Written without "&" and ";". Case matters, as "dagger" and "Dagger" are different
    // characters.
    const char* name;
    char32_t code;
} kOtherNames[] = {{"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},
                   {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},
                   {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},   {"hellip", 0x2026},
                   {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033},  {"lsaquo", 0x2039},
                   {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122},  {"larr", 0x2190},
                   {"rarr", 0x2192},   {"harr", 0x2194},   {"uarr", 0x2191},   {"darr", 0x2193},
                   {"OElig", 0x0152},  {"oelig", 0x0153},  {"Scaron", 0x0160}, {"scaron", 0x0161},
                   {"Yuml", 0x0178},   {"fnof", 0x0192},   {"circ", 0x02C6},   {"tilde", 0x02DC},
                   {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009}, {"hearts", 0x2665}};

// Built once from both tables. The position in the first one gives the code: "eacute" is at 73,
// and 0xA0 + 73 is 0xE9. The names for markup, such as "lt" and "amp", are absent, so a lookup
// gives 0 and they stay as written.
const QHash<QString, char32_t>& namedReferences() {
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        for (int i = 0; i < 96; ++i)
            t.insert(QString::fromLatin1(kLatin1Names[i]), char32_t(0xA0 + i));
        for (const auto& o : kOtherNames)
            t.insert(QString::fromLatin1(o.name), o.code);
        return t;
    }();
    return table;
}

// Showing one of these as a plain character would change what the legend's HTML means, so
// referenceAt leaves even their numeric forms alone.
bool isMarkupCharacter(char32_t c) {
    return c == U'<' || c == U'>' || c == U'&' || c == U'"' || c == U'\'';
}

// The character a reference at `at` ("&...;") stands for and its length; 0 when
// there is no reference there, or one that must stay as written.
char32_t referenceAt(const QString& text, qsizetype at, qsizetype* length) {
    // The body between "&" and ";" must have 2 to 9 characters. This stops a lone ampersand from
    // being paired with a semicolon much further on in the sentence.
    const qsizetype semi = text.indexOf(u';', at + 1);
    if (semi < 0 || semi - at > 10 || semi - at < 3)
        return 0;
    const QString body = text.mid(at + 1, semi - at - 1);
    char32_t code = 0;
    if (body.startsWith(u'#')) {
        bool ok = false;
        // Both notations lead to the same code: "&#xE9;" is read in base 16 and "&#233;" in base
        // 10, each giving 233.
        const uint n = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X')
                           ? body.mid(2).toUInt(&ok, 16)
                           : body.mid(1).toUInt(&ok, 10);
        // Surrogate halves (0xD800 to 0xDFFF) and numbers above 0x10FFFF are not characters and
        // could not be turned into valid text.
        if (!ok || n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF))
            return 0;
        code = n;
    } else {
        code = namedReferences().value(body, 0);
    }
    // Control characters stay as references too: a decoded "&#10;" would be a real line feed and
    // count as a line break. `length` is set on success only.
    if (code == 0 || isMarkupCharacter(code) || code < 0x20)
        return 0;
    *length = semi - at + 1;
    return code;
}

} // namespace

QString Legend_Shown(const QString& stored) {
    if (!stored.contains(u'&'))
        return stored;
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size();) {
        qsizetype length = 0;
        // Each "&" is tried once and the result is not decoded again, so "&amp;eacute;" stays
        // exactly as it is.
        const char32_t code = stored.at(i) == u'&' ? referenceAt(stored, i, &length) : 0;
        if (code != 0) {
            out += QString::fromUcs4(&code, 1);
            i += length;
        } else {
            out += stored.at(i++);
        }
    }
    return out;
}

QString Legend_Stored(const QString& shown, const QString& storedBefore) {
    if (shown == Legend_Shown(storedBefore))
        return storedBefore;          // unchanged: exactly as it was, whichever reference each character had
    QHash<char32_t, QString> written; // a character and the reference it was stored as
    // Collects the references of the earlier text; the check with `contains` keeps the first
    // spelling when a character had several.
    for (qsizetype i = storedBefore.indexOf(u'&'); i >= 0; i = storedBefore.indexOf(u'&', i + 1)) {
        qsizetype length = 0;
        if (const char32_t code = referenceAt(storedBefore, i, &length); code != 0 && !written.contains(code))
            written.insert(code, storedBefore.mid(i, length));
    }
    // Without references in the earlier text there is nothing to restore, and the shown text is
    // already the stored form.
    if (written.isEmpty())
        return shown;
    QString out;
    out.reserve(shown.size() + 16);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        char32_t code = shown.at(i).unicode();
        qsizetype units = 1;
        // A character above U+FFFF takes two units in a QString. They must be joined to match the
        // key that referenceAt delivered, and the second unit is skipped at the end of the loop.
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(shown.at(i), shown.at(i + 1));
            units = 2;
        }
        // The rule goes by character, not by place: with "Caf&#233;" before, "Café é" is stored as
        // "Caf&#233; &#233;", so a newly typed é gets the reference as well.
        const auto found = written.constFind(code);
        if (found != written.constEnd())
            out += *found;
        else
            out += shown.mid(i, units);
        i += units - 1;
    }
    return out;
}

} // namespace quorrel
