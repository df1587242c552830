#pragma once
#include "common/Dialogs.h"
#include "quorrel/editing/Legends.h"

#include <QKeyEvent>
#include <QTextEdit>

namespace quorrel {

// Runs legend command `index` (1 to 6) on a text box's text and selection; true when it was one.
// A refused command is told through the dialogs.
inline bool applyLegendCommand(QTextEdit* box, int index, common::Dialogs& dialogs) {
    const QTextCursor c = box->textCursor();
    const auto edit = Legend_ApplyCommand(index, box->toPlainText(), c.selectionStart(),
                                          c.selectionEnd() - c.selectionStart());
    if (!edit)
        return false;
    if (edit->refused) {
        dialogs.inform(common::MsgIcon::Information, QStringLiteral(" TOO MANY LINES !"),
                       QStringLiteral("Maximum number of lines in the legend is five!     "));
        return true;
    }
    box->setPlainText(edit->text);
    QTextCursor cur = box->textCursor();
    cur.setPosition(edit->selectionStart);
    cur.setPosition(edit->selectionStart + edit->selectionLength, QTextCursor::KeepAnchor);
    box->setTextCursor(cur);
    box->setFocus();
    return true;
}

// Legends never hold a double quote: a typed one enters an apostrophe.
// True when the event was such a key press and has been handled.
inline bool typedQuoteBecomesApostrophe(QTextEdit* box, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != QLatin1String("\""))
        return false;
    box->insertPlainText(QStringLiteral("'"));
    return true;
}

} // namespace quorrel
