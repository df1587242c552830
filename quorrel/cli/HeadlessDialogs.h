#pragma once
#include "common/Dialogs.h"

namespace quorrel::cli {

// The dialogs of a program without windows. The logic tells through its
// reports, so a message shows nothing; every question gets the answer Esc
// would give (Cancel, No, Abort, or no button at all for a question that could
// lose work; no input, no file, no folder, no printer): nothing changes that the user did
// not ask for.
class HeadlessDialogs : public common::Dialogs {
public:
    common::MsgAnswer message(common::MsgIcon icon, common::MsgButtons buttons, const QString& title,
                              const QString& text, std::optional<common::MsgAnswer> defaultAnswer) override;
    common::MsgAnswer ask(common::MsgIcon icon, common::MsgButtons buttons, const QString& title,
                          const QString& text, std::optional<common::MsgAnswer> defaultAnswer) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText) override;
    QStringList openFiles(const common::FileDialogRequest& request) override;
    QString saveFile(const common::FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    bool choosePrinter(QPrinter& printer) override;
};

} // namespace quorrel::cli
