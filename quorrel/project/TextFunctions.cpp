#include "quorrel/project/TextFunctions.h"

#include "common/Dialogs.h"

#include <algorithm>
#include <cstring>

namespace quorrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text without the characters `drop` names, runs of spaces made one and
// no space at either end: one walk into one buffer, since the open runs it
// over blocks of megabytes.
QString withoutAndCollapsed(QStringView text, bool dropLineBreaks) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* const begin = out.data();
    QChar* to = begin;
    for (const QChar c : text) {
        if (c == u'\t' || (dropLineBreaks && (c == u'\r' || c == u'\n')))
            continue;
        // a space never leads and never follows another
        if (c == u' ' && (to == begin || to[-1] == u' '))
            continue;
        *to++ = c;
    }
    if (to != begin && to[-1] == u' ')
        --to;
    out.truncate(to - begin);
    return out;
}

QStringView trimmedOfSpaces(QStringView text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.sliced(start, end - start);
}

struct Entity {
    const char16_t* chars;
    const char* entity;
    bool encode;
    bool decode;
};
// order matters: decoding runs the table top to bottom as well
const Entity kEntities[] = {
    {u"\u00E6", "&aelig;", true, true},  {u"\u00F8", "&oslash;", true, true},
    {u"\u00E5", "&aring;", true, true},  {u"\u00C6", "&AElig;", true, true},
    {u"\u00D8", "&Oslash;", true, true}, {u"\u00C5", "&Aring;", true, true},
    {u"\u00A9", "&copy;", true, true},   {u"\u00AE", "&reg;", true, true},
    {u"\u00B5", "&micro;", true, true},  {u"\u20AC", "&euro;", true, true},
    {u"\u00A3", "&pound;", true, false}, {u"\u2122", "&trade;", true, false},
    {u"|\u00A4|", "&9742;", true, true},
};

QString decodeNumericReferences(const QString& text) {
    if (!text.contains(QLatin1String("&#")))
        return text;
    const QStringView all(text);
    QString out;
    out.reserve(text.size());
    // the text between references is copied in pieces, not a character at a time
    qsizetype copied = 0;
    for (qsizetype i = all.indexOf(u'&'); i >= 0; i = all.indexOf(u'&', i + 1)) {
        if (!(i + 2 < all.size() && all[i + 1] == u'#'))
            continue;
        const qsizetype semi = all.indexOf(u';', i + 2);
        if (semi <= i + 2 || semi - i > 10)
            continue;
        const QStringView digits = all.sliced(i + 2, semi - i - 2);
        bool ok = false;
        const uint code = digits.startsWith(u'x', Qt::CaseInsensitive) ? digits.sliced(1).toUInt(&ok, 16)
                                                                       : digits.toUInt(&ok, 10);
        // only characters outside ASCII: a reference to "<" is markup and stays
        if (ok && code >= 0x80 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            out += all.sliced(copied, i - copied);
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            copied = semi + 1;
            i = semi;
        }
    }
    out += all.sliced(copied);
    return out;
}

} // namespace

QString trimSpaces(const QString& text) {
    const QStringView t = trimmedOfSpaces(text);
    return t.size() == text.size() ? text : t.toString();
}

QString Text_Clean(const QString& input, bool leadingBreaks, bool trailingBreaks, bool spaces,
                   bool singleLine) {
    // the ends are cut as views: the only string made is the result
    QStringView t = trimmedOfSpaces(input);
    if (leadingBreaks) {
        qsizetype start = 0;
        while (true) {
            while (start < t.size() && t[start] == u' ')
                ++start;
            if (t.sliced(start).startsWith(kCrLf))
                start += 2;
            else
                break;
        }
        t = t.sliced(start);
    }
    if (trailingBreaks) {
        qsizetype end = t.size();
        while (true) {
            while (end > 0 && t[end - 1] == u' ')
                --end;
            if (end >= 2 && t[end - 2] == u'\r' && t[end - 1] == u'\n')
                end -= 2;
            else
                break;
        }
        t.truncate(end);
    }
    // tabs go (and line breaks for a single line), runs of spaces become one
    if (spaces || singleLine)
        return withoutAndCollapsed(t, singleLine);
    t = trimmedOfSpaces(t);
    // the whole input shares its data instead of a copy
    return t.size() == input.size() ? input : t.toString();
}

// Both directions walk the text once: the same as replacing each entity of
// the table in turn, since no replacement can make or break a match of
// another (the characters replaced are outside ASCII and the entities
// ASCII; each entity starts with its only "&"), then the remaining
// characters outside ASCII as numeric references (encoding) or "&#64;" and
// the numeric references (decoding).
QString Text_ConvertEntities(const QString& text, bool toEntities) {
    if (text.isEmpty())
        return text;
    const qsizetype n = text.size();
    if (toEntities) {
        // pure ASCII, the common case, has nothing to encode
        const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
        if (std::all_of(data, data + n, [](char16_t c) { return c < 0x80; }))
            return text;
        QString out;
        out.reserve(n + n / 8);
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            if (c.unicode() < 0x80 &&
                !(c == u'|' && i + 2 < n && text.at(i + 1) == QChar(0x00A4) && text.at(i + 2) == u'|')) {
                out += c;
                continue;
            }
            const Entity* found = nullptr;
            for (const Entity& e : kEntities) {
                const QStringView chars(e.chars);
                if (e.encode && QStringView(text).sliced(i).startsWith(chars)) {
                    found = &e;
                    break;
                }
            }
            if (found) {
                out += QLatin1String(found->entity);
                i += QStringView(found->chars).size() - 1;
                continue;
            }
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, text.at(i + 1));
                ++i;
            }
            out += QStringLiteral("&#%1;").arg(uint(code));
        }
        return out;
    }
    if (!text.contains(u'&'))
        return text;
    const QStringView all(text);
    QString out;
    out.reserve(n);
    qsizetype copied = 0;
    for (qsizetype i = all.indexOf(u'&'); i >= 0; i = all.indexOf(u'&', i)) {
        out += all.sliced(copied, i - copied);
        const QStringView rest = all.sliced(i);
        const Entity* found = nullptr;
        for (const Entity& e : kEntities)
            if (e.decode && rest.startsWith(QLatin1String(e.entity))) {
                found = &e;
                break;
            }
        if (found) {
            out += QStringView(found->chars);
            i += qsizetype(std::strlen(found->entity));
        } else if (rest.startsWith(QLatin1String("&#64;"))) {
            out += u'@';
            i += 5;
        } else {
            out += u'&';
            i += 1;
        }
        copied = i;
    }
    out += all.sliced(copied);
    return decodeNumericReferences(out);
}

bool FileTitle_IsInvalid(const QString& title, bool strict) {
    const QString t = trimSpaces(title);
    if (t.isEmpty() || t == kCrLf)
        return true;
    const QString forbidden = strict ? QStringLiteral("()\\/?&<>%#\"") : QStringLiteral("{}()<>/\\|?#%&*,\"");
    for (QChar c : t)
        if (forbidden.contains(c))
            return true;
    return false;
}

common::ReportMessage invalidTitleMessage(const QString& title) {
    return {common::MsgIcon::Error, QStringLiteral(" INVALID FILE TITLE !"),
            QStringLiteral("The file title of image file:   ") + trimSpaces(title) +
                QStringLiteral("    contains     \none or more invalid characters and will not be "
                               "included     \nin the project.     ")};
}

bool FileName_PageCanCarry(const QString& name) {
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    return !FileTitle_IsInvalid(name, false);
}

common::ReportMessage unusableNameMessage(const QString& name) {
    QString shown;
    for (QChar c : name)
        shown += c.category() == QChar::Other_Control ? QChar(0xfffd) : c;
    return {common::MsgIcon::Error, QStringLiteral(" NAME NOT USABLE !"),
            QStringLiteral("The file name:   ") + shown +
                QStringLiteral("\n\ncontains a character the slideshow page cannot carry "
                               "(one of  { } ( ) < > / \\ | ? # % & * ,  a double quote or a control "
                               "character), so the picture is not put in the list.\n\n"
                               "Correct the name first: unload the slideshow and use \"Correct Illegal "
                               "File Names\" or \"Change File Name\", or rename the file in the folder.")};
}

QString legendForScript(const QString& legend) {
    QString out;
    out.reserve(legend.size() + 8);
    for (const QChar c : legend) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'"') // the box never lets one in; a string of the script must not end early
            out += u'\'';
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) || c == QChar(0x2029))
            out += u' ';
        else
            out += c;
    }
    return out;
}

QString legendFromScript(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        // a pair is one backslash; a lone one (files of older versions) stays itself
        if (text.at(i) == u'\\' && i + 1 < text.size() && text.at(i + 1) == u'\\')
            ++i;
    }
    return out;
}

qsizetype JavaScript_ArrayEnd(const QString& text, qsizetype from) {
    int depth = 0;
    bool inString = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            // the entries never hold a double quote: a backslash before one is a lone
            // backslash of an older file at the end of its string, not an escape
            if (c == u'\\' && i + 1 < text.size() && text.at(i + 1) == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"')
            inString = true;
        else if (c == u'[')
            ++depth;
        else if (c == u']' && depth-- == 0)
            return i;
    }
    return -1;
}

std::optional<ParsedEntry> Entry_Parse(const QString& input, QString* refusedTitle) {
    QString line = input;
    line.replace(QStringLiteral("\",\""), QStringLiteral("/-/"));
    if (!line.startsWith(QStringLiteral("[\"")) || trimSpaces(line).size() < 10)
        return std::nullopt;
    line.remove(u'"');
    line.remove(u'[');
    const QStringList parts = line.split(QStringLiteral("/-/"));
    const QString name = parts.value(0);
    QString legendText;
    if (parts.size() == 2)
        legendText = parts.at(1);
    else if (parts.size() >= 3)
        legendText = parts.at(1) + parts.last();
    if (name.isEmpty() || legendText.isEmpty())
        return std::nullopt;
    if (FileTitle_IsInvalid(name, false)) {
        if (refusedTitle)
            *refusedTitle = name;
        return std::nullopt;
    }
    if (!legendText.contains(u']'))
        return std::nullopt;

    QString legend;
    const qsizetype info =
        legendText.indexOf(QStringLiteral("<br><font style='font-size:"), 0, Qt::CaseInsensitive);
    if (info >= 0)
        legend = legendText.left(info);
    else // an entry without the file information ends at the array's closing bracket
        legend = legendText.left(legendText.lastIndexOf(u']'));
    legend = legendFromScript(legend);

    if (legend.isEmpty() ||
        legend.contains(QStringLiteral("This image is NOT included"), Qt::CaseInsensitive))
        legend = QStringLiteral("legend.");
    if (legend.endsWith(QStringLiteral("<BR>"), Qt::CaseInsensitive))
        legend.chop(4);
    legend = cleanLine(legend);
    // trailing full stops go and one comes back below, so "legend..." reads as "legend."
    if (legend.endsWith(u'.')) {
        while (legend.endsWith(u'.'))
            legend.chop(1);
        legend = cleanLine(legend);
    }
    legend.replace(QStringLiteral("<br>"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    if (!legend.endsWith(u'.') && !legend.endsWith(u'!') && !legend.endsWith(u'?'))
        legend += u'.';
    return ParsedEntry{trimSpaces(name), legend};
}

QString JavaScript_GetDisplayInterval(const QString& text) {
    const qsizetype at = text.indexOf(kIntervalMarker);
    if (at >= 0)
        return text.mid(at + kIntervalMarker.size(), 4);
    return text.mid(25, 4);
}

QString JavaScript_SetDisplayInterval(const QString& text, const QString& interval) {
    const QString current = JavaScript_GetDisplayInterval(text);
    QString out = text;
    out.replace(kIntervalMarker + current, kIntervalMarker + interval);
    return out;
}

QString JavaScript_ActivateReplay(const QString& text, bool on) {
    const QString disabled = QStringLiteral("//this.stopSlideshow();");
    QString out = text;
    if (on) {
        if (!out.contains(disabled)) {
            const qsizetype at = out.indexOf(QStringLiteral("this.stopSlideshow();"), 0, Qt::CaseInsensitive);
            if (at >= 0)
                out.replace(at, 21, QStringLiteral("//this.stopSlideshow();//Disable replay"));
        }
    } else if (out.contains(disabled)) {
        const qsizetype at = out.indexOf(disabled, 0, Qt::CaseInsensitive);
        out.replace(at, disabled.size(), QStringLiteral("this.stopSlideshow();//Disable replay"));
    }
    return out;
}

} // namespace quorrel
