/*
 * Maps the enumerations of the dialog seam to fixed values: answers to their names, and button
 * sets to the answer that closing the box gives.
 */
#include "common/Dialogs.h"

#include <QtGlobal>

namespace common {
QString answerName(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok:
        return QStringLiteral("Ok");
    case MsgAnswer::Cancel:
        return QStringLiteral("Cancel");
    case MsgAnswer::Yes:
        return QStringLiteral("Yes");
    case MsgAnswer::No:
        return QStringLiteral("No");
    case MsgAnswer::Retry:
        return QStringLiteral("Retry");
    case MsgAnswer::Abort:
        return QStringLiteral("Abort");
    case MsgAnswer::Ignore:
        return QStringLiteral("Ignore");
    case MsgAnswer::Dismissed:
        return QStringLiteral("Dismissed");
    }
    // Reached only with a value outside the enumeration; with no default label above, a compiler
    // can warn when a new answer is left out of the switch.
    return {};
}

MsgAnswer escapeButtonOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    }
    return MsgAnswer::Cancel;
}

} // namespace common
