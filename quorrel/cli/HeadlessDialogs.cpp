#include "quorrel/cli/HeadlessDialogs.h"

namespace quorrel::cli {

using common::MsgAnswer;
using common::MsgButtons;

common::MsgAnswer HeadlessDialogs::message(common::MsgIcon icon, common::MsgButtons buttons, const QString& title,
                                           const QString& text, std::optional<common::MsgAnswer>) {
    m_told.messages.append({icon, title, text, buttons});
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

std::optional<QString> HeadlessDialogs::input(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

QStringList HeadlessDialogs::openFiles(const common::FileDialogRequest&) {
    return {};
}

QString HeadlessDialogs::saveFile(const common::FileDialogRequest&) {
    return {};
}

QString HeadlessDialogs::chooseFolder(const QString&, const QString&) {
    return {};
}

} // namespace quorrel::cli
