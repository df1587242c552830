#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace common {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer {
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
    Abort,
    Ignore,
    // Esc or the box's close button, in a question put with ask(): no button was pressed
    Dismissed,
};

// The button that Esc and the close button stand for in a box shown with
// message(): Cancel where the box has one, No in a Yes/No box, Abort in an
// Abort/Retry/Ignore box, OK in an OK box.
MsgAnswer escapeButtonOf(MsgButtons buttons);

struct FileDialogRequest {
    QString title;
    QString folder;         // start folder
    QString proposedName;   // the name a save dialog proposes, an open dialog preselects
    QString filter;         // "Text files (*.txt);;All files (*)"
    QString selectedFilter; // one of the filter's entries; the first when empty
    QString defaultSuffix;  // without dot
    bool confirmOverwrite = true;
    bool multiple = false; // open dialogs
};

// Every message box, question, input box and file dialog of the programs goes
// through this seam: windows get the real dialogs, tests a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The first button of `buttons` is the default unless `defaultAnswer` is given.
    // Esc and the close button answer escapeButtonOf(buttons).
    virtual MsgAnswer message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                              std::optional<MsgAnswer> defaultAnswer = std::nullopt) = 0;
    // A question where one of the buttons loses work (discards edits, erases
    // data) and none of them may stand for Esc: Esc and the close button answer
    // Dismissed, which the caller takes as "leave everything as it is".
    virtual MsgAnswer ask(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                          std::optional<MsgAnswer> defaultAnswer = std::nullopt) = 0;
    // nullopt when cancelled
    virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                         const QString& defaultText = QString()) = 0;
    // empty list when cancelled
    virtual QStringList openFiles(const FileDialogRequest& request) = 0;
    // empty when cancelled
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
    // The print dialog: true when the user accepted it, with `printer` set up
    // as chosen; false when cancelled (nothing is to be printed).
    virtual bool choosePrinter(QPrinter& printer) = 0;

    // An information box with OK, the most common case.
    void inform(MsgIcon icon, const QString& title, const QString& text) {
        message(icon, MsgButtons::Ok, title, text);
    }
};

QString answerName(MsgAnswer a);

} // namespace common
