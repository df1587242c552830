#pragma once
#include "common/Dialogs.h"

#include <QList>
#include <deque>
#include <functional>

namespace common {

// Dialogs for tests: answers from a script given in advance and records every
// message shown. A message the script did not expect is recorded as a failure
// and answered as Esc would answer it. The answer Dismissed in a script stands
// for Esc or the close button: a box shown with message() then answers its
// escape button, a question put with ask() answers Dismissed.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        MsgIcon icon;
        MsgButtons buttons;
        QString title;
        QString text;
        bool dismissable = false; // put with ask()
        QString proposed;         // the text an input box offered
    };

    // Expect a message with this title (and, when given, exactly this text).
    ScriptedDialogs& expect(const QString& title, MsgAnswer answer,
                            std::optional<QString> text = std::nullopt);
    ScriptedDialogs& expectInput(const QString& title, std::optional<QString> answer);
    ScriptedDialogs& expectOpenFiles(const QStringList& answer);
    ScriptedDialogs& expectSaveFile(const QString& answer);
    ScriptedDialogs& expectFolder(const QString& answer);
    // The print dialog: accepted (the printer is then set up with the printer
    // set-up, when there is one) or cancelled.
    ScriptedDialogs& expectPrinter(bool accept);
    // What an accepted print dialog does to the printer: a test points it at a PDF file.
    void setPrinterSetup(std::function<void(QPrinter&)> setup) { m_printerSetup = std::move(setup); }

    MsgAnswer message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                      std::optional<MsgAnswer> defaultAnswer = std::nullopt) override;
    MsgAnswer ask(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                  std::optional<MsgAnswer> defaultAnswer = std::nullopt) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText = QString()) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    bool choosePrinter(QPrinter& printer) override;

    const QList<Shown>& shown() const { return m_shown; }
    // every save dialog asked for, in order
    const QList<FileDialogRequest>& saveRequests() const { return m_saveRequests; }
    QStringList failures() const { return m_failures; }
    // failures plus every expectation that was never used
    QStringList problems() const;
    int pending() const { return int(m_script.size()); }
    void clear();

private:
    enum class Kind { Message, Input, Open, Save, Folder, Printer };
    struct Step {
        Kind kind;
        QString title;
        std::optional<QString> text;
        MsgAnswer answer = MsgAnswer::Ok;
        std::optional<QString> textAnswer;
        QStringList files;
    };
    std::optional<Step> take(Kind kind, const QString& what);
    MsgAnswer answer(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                     bool dismissable);

    std::deque<Step> m_script;
    QList<Shown> m_shown;
    QList<FileDialogRequest> m_saveRequests;
    QStringList m_failures;
    std::function<void(QPrinter&)> m_printerSetup;
};

} // namespace common
