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
    bool operator==(const ReportMessage&) const = default;
};

// What heavy logic tells instead of raising boxes: its messages in order.
struct Report {
    QList<ReportMessage> messages;
    void add(MsgIcon icon, const QString& title, const QString& text) { messages.append({icon, title, text}); }
    void append(const Report& other) { messages += other.messages; }
};

// Shows the messages as boxes, in order.
inline void showReport(Dialogs& dialogs, const Report& report) {
    for (const ReportMessage& m : report.messages)
        dialogs.inform(m.icon, m.title, m.text);
}

} // namespace common
