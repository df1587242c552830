#include "quorrel/editing/Legends.h"

#include "common/Dialogs.h"
#include "common/Rounding.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>

namespace quorrel {

QString editConversion(const QString& stored) {
    QString t = stored;
    t.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    t.replace(u'"', u'\'');
    return t;
}

QString storeConversion(const QString& edited) {
    QString t = edited;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    t.replace(u'\n', QStringLiteral("<BR>")); // editing widgets keep bare line feeds
    t.replace(u'\r', QStringLiteral("<BR>"));
    t.replace(u'"', u'\'');
    return t;
}

int legendLineCount(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return int(t.count(u'\n') + t.count(QStringLiteral("<BR>"), Qt::CaseInsensitive)) + 1;
}

int legendPixelLength(const QString& text) {
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetricsF metrics(verdana);
    return int(common::roundHalfEven(metrics.size(0, t).width() + 12));
}

QString estimatedLines(int pixelLength, const QString& legendWidth) {
    const double width = legendWidth.left(legendWidth.size() - 2).toDouble();
    if (width <= 0)
        return QStringLiteral("0");
    return QString::number(double(pixelLength) / width, 'f', 1).replace(QStringLiteral(".0"), QString());
}

namespace {
LegendEdit replaceSelection(const QString& text, int start, int length, const QString& with) {
    start = std::clamp(start, 0, int(text.size()));
    length = std::clamp(length, 0, int(text.size()) - start);
    LegendEdit e;
    e.text = text.left(start) + with + text.mid(start + length);
    e.selectionStart = start;
    e.selectionLength = int(with.size());
    return e;
}
LegendEdit caretAtEnd(LegendEdit e) {
    e.selectionStart = int(e.text.size());
    e.selectionLength = 0;
    return e;
}
} // namespace

LegendEdit Legend_InsertBreak(const QString& text, int selStart, int selLength) {
    if (legendLineCount(text) >= 5)
        return LegendEdit{text, selStart, selLength, true}; // the window says why
    return caretAtEnd(replaceSelection(text, selStart, selLength, QStringLiteral("<BR>")));
}

LegendEdit Legend_InsertLink(const QString& text, int selStart, int selLength) {
    return caretAtEnd(replaceSelection(text, selStart, selLength, kLinkTemplate));
}

LegendEdit Legend_WrapTag(const QString& text, int selStart, int selLength, const QString& tag) {
    const QString selection = text.mid(selStart, selLength);
    const QString close =
        QStringLiteral("</%1>").arg(tag) + (selection.endsWith(u' ') ? QStringLiteral(" ") : QString());
    return replaceSelection(text, selStart, selLength,
                            QStringLiteral("<%1>").arg(tag) + selection.trimmed() + close);
}

LegendEdit Legend_UpperCase(const QString& text, int selStart, int selLength) {
    return replaceSelection(text, selStart, selLength, text.mid(selStart, selLength).trimmed().toUpper());
}

QString Legend_Reformat(const QString& text) {
    QString t = text;
    t.replace(u'\n', u' ');
    t.remove(u'\r');
    return cleanLine(t);
}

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
        const int record = JavaRecords_IndexOf(s, s.javaFiles.at(i));
        if (record < 0)
            continue;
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
            if (!textString.isEmpty())
                legend.remove(textString, Qt::CaseSensitive);
            break;
        case LegendMenuItem::RemoveAll:
            legend.clear();
            break;
        }
        s.javaFiles.setSelectedQuietly(i, false);
    }
    s.javaFiles.announceSelection();
    s.SlideshowModified = true;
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

} // namespace quorrel
