#include "quorrel/cli/HeadlessDialogs.h"

namespace quorrel::cli {

common::MsgAnswer HeadlessDialogs::message(common::MsgIcon icon, common::MsgButtons buttons,
                                           const QString& title, const QString& text,
                                           std::optional<common::MsgAnswer>) {
    m_told.messages.append({icon, title, text, buttons});
    return common::escapeButtonOf(buttons);
}

common::MsgAnswer HeadlessDialogs::ask(common::MsgIcon icon, common::MsgButtons buttons, const QString& title,
                                       const QString& text, std::optional<common::MsgAnswer>) {
    m_told.messages.append({icon, title, text, buttons});
    return common::MsgAnswer::Dismissed;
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
