/*
 * Answers a dialog request at once with the value a cancelled dialog would give, so code written
 * against the dialog interface runs on without a user. Only the button set of a message influences
 * its answer; the other arguments go unused, and no state is kept between calls.
 */
#include "quorrel/cli/HeadlessDialogs.h"

namespace quorrel::cli {

common::MsgAnswer HeadlessDialogs::message(common::MsgIcon, common::MsgButtons buttons, const QString&,
                                           const QString&, std::optional<common::MsgAnswer>) {
    return common::escapeButtonOf(buttons);
}

common::MsgAnswer HeadlessDialogs::ask(common::MsgIcon, common::MsgButtons, const QString&, const QString&,
                                       std::optional<common::MsgAnswer>) {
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

bool HeadlessDialogs::choosePrinter(QPrinter&) {
    return false;
}

} // namespace quorrel::cli
