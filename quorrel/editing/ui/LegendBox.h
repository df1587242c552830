#pragma once
#include "quorrel/editing/Legends.h"

#include <QTextEdit>

namespace quorrel {

// Runs legend command `index` (1 to 6) on a text box's text and selection; true when it was one.
inline bool applyLegendCommand(QTextEdit* box, int index) {
    const QTextCursor c = box->textCursor();
    const auto edit = Legend_ApplyCommand(index, box->toPlainText(), c.selectionStart(),
                                          c.selectionEnd() - c.selectionStart());
    if (!edit)
        return false;
    if (edit->refused)
        return true;
    box->setPlainText(edit->text);
    QTextCursor cur = box->textCursor();
    cur.setPosition(edit->selectionStart);
    cur.setPosition(edit->selectionStart + edit->selectionLength, QTextCursor::KeepAnchor);
    box->setTextCursor(cur);
    box->setFocus();
    return true;
}

} // namespace quorrel
