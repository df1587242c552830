/*
 * Declares the Qt implementation of the Dialogs interface, so code that holds a Dialogs reference
 * can ask the user without depending on widgets.
 */
#pragma once
#include "common/Dialogs.h"

class QWidget;

namespace common {

// The real message boxes and file dialogs.
class GuiDialogs : public Dialogs {
public:
    MsgAnswer message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                      std::optional<MsgAnswer> defaultAnswer = std::nullopt) override;
    // Unlike message, reports Dismissed when the box is left without pressing a button.
    MsgAnswer ask(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                  std::optional<MsgAnswer> defaultAnswer = std::nullopt) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText = QString()) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    // An empty path means that the user cancelled.
    QString saveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    bool choosePrinter(QPrinter& printer) override;
};

} // namespace common
