#pragma once
#include "common/Dialogs.h"

#include <QList>
#include <QString>

namespace common {

// One message a piece of logic has for the user: shown by a window as a box
// with an OK button, printed by a command line.
struct ReportMessage {
    MsgIcon icon = MsgIcon::Information;
    QString title;
    QString text;
    // the buttons of the box; a message needs no answer, so any button just closes it
    MsgButtons buttons = MsgButtons::Ok;
    bool operator==(const ReportMessage&) const = default;
};

// What heavy logic tells instead of raising boxes: its messages in order.
struct Report {
    QList<ReportMessage> messages;
    void add(MsgIcon icon, const QString& title, const QString& text) {
        messages.append({icon, title, text});
    }
    void append(const Report& other) { messages += other.messages; }
    bool isEmpty() const { return messages.isEmpty(); }
};

// Shows the messages from `from` on (those not shown yet) and returns how many
// are shown now: for a window that shows a report in parts around a question.
inline qsizetype showReportFrom(Dialogs& dialogs, const Report& report, qsizetype from) {
    for (qsizetype i = from; i < report.messages.size(); ++i) {
        const ReportMessage& m = report.messages.at(i);
        dialogs.message(m.icon, m.buttons, m.title, m.text);
    }
    return qMax(from, report.messages.size());
}

// Shows the messages as boxes, in order.
inline void showReport(Dialogs& dialogs, const Report& report) {
    showReportFrom(dialogs, report, 0);
}

} // namespace common
