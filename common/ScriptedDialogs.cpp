/*
 * Plays the user for code that raises dialogs, from one queue of steps. The expect functions
 * append steps and return the object, so that calls can be chained; each dialog then draws its
 * step from the front through take(). A dialog that does not fit adds a line to m_failures instead
 * of stopping the run, so a test has to look at failures() or problems() afterwards. Messages and
 * input boxes are recorded in m_shown, save requests in a list of their own.
 */
#include "common/ScriptedDialogs.h"

namespace common {
namespace {
// The names follow the order of the enum Kind, which is the unchecked index here: a new kind needs
// its name at the same place.
const char* kindName(int k) {
    static const char* names[] = {"message",     "input box",     "open dialog",
                                  "save dialog", "folder dialog", "print dialog"};
    return names[k];
}
} // namespace

ScriptedDialogs& ScriptedDialogs::expect(const QString& title, MsgAnswer answer,
                                         std::optional<QString> text) {
    m_script.push_back(Step{Kind::Message, title, std::move(text), answer, {}, {}});
    return *this;
}

// An answer of nullopt plays a cancelled input box; an empty string is an input confirmed without
// text.
ScriptedDialogs& ScriptedDialogs::expectInput(const QString& title, std::optional<QString> answer) {
    m_script.push_back(Step{Kind::Input, title, {}, MsgAnswer::Ok, std::move(answer), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectOpenFiles(const QStringList& answer) {
    m_script.push_back(Step{Kind::Open, {}, {}, MsgAnswer::Ok, {}, answer});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& answer) {
    m_script.push_back(Step{Kind::Save, {}, {}, MsgAnswer::Ok, answer, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFolder(const QString& answer) {
    m_script.push_back(Step{Kind::Folder, {}, {}, MsgAnswer::Ok, answer, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPrinter(bool accept) {
    // The printer step has no text to carry, so acceptance travels in the message answer, which
    // choosePrinter compares with Ok.
    m_script.push_back(Step{Kind::Printer, {}, {}, accept ? MsgAnswer::Ok : MsgAnswer::Cancel, {}, {}});
    return *this;
}

// A step of another kind stays in the queue. If a message comes while an input is expected, the
// message is noted as unexpected and the input step still waits for its box.
std::optional<ScriptedDialogs::Step> ScriptedDialogs::take(Kind kind, const QString& what) {
    if (m_script.empty() || m_script.front().kind != kind) {
        m_failures << QStringLiteral("unexpected %1: %2").arg(QString::fromLatin1(kindName(int(kind))), what);
        return std::nullopt;
    }
    // Copied before the pop, which destroys the element that front() refers to.
    Step s = m_script.front();
    m_script.pop_front();
    return s;
}

MsgAnswer ScriptedDialogs::answer(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                                  bool dismissable) {
    // Recorded before the script is consulted, so that unexpected messages appear in shown() too.
    m_shown.append(Shown{icon, buttons, title, text, dismissable, QString()});
    const MsgAnswer escaped = dismissable ? MsgAnswer::Dismissed : escapeButtonOf(buttons);
    auto step = take(Kind::Message, QStringLiteral("[%1] %2").arg(title, text));
    if (!step)
        return escaped;
    // A wrong title or text is noted, but the step is used up and its answer still given, so the
    // steps after it stay aligned with the dialogs. A step without a text accepts any text.
    if (step->title != title || (step->text && *step->text != text)) {
        m_failures << QStringLiteral("message [%1] %2 does not match the expected [%3] %4")
                          .arg(title, text, step->title, step->text.value_or(QStringLiteral("*")));
    }
    return step->answer == MsgAnswer::Dismissed ? escaped : step->answer;
}

// The default answer is ignored here and in ask(): only the script decides.
MsgAnswer ScriptedDialogs::message(MsgIcon icon, MsgButtons buttons, const QString& title,
                                   const QString& text, std::optional<MsgAnswer>) {
    return answer(icon, buttons, title, text, false);
}

MsgAnswer ScriptedDialogs::ask(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                               std::optional<MsgAnswer>) {
    return answer(icon, buttons, title, text, true);
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt,
                                              const QString& defaultText) {
    m_shown.append(Shown{MsgIcon::None, MsgButtons::OkCancel, title, prompt, false, defaultText});
    auto step = take(Kind::Input, title);
    if (!step)
        return std::nullopt;
    // As with messages, a wrong title is a failure but the scripted text is still returned.
    if (step->title != title)
        m_failures << QStringLiteral("input box [%1] expected [%2]").arg(title, step->title);
    return step->textAnswer;
}

// The request's title serves only the failure text; a step for a file dialog has no title to
// compare. Without a fitting step the list is empty, as if cancelled.
QStringList ScriptedDialogs::openFiles(const FileDialogRequest& request) {
    auto step = take(Kind::Open, request.title);
    return step ? step->files : QStringList();
}

QString ScriptedDialogs::saveFile(const FileDialogRequest& request) {
    // Kept even when no step fits, so a test can check what was proposed.
    m_saveRequests.append(request);
    auto step = take(Kind::Save, request.title);
    return step ? step->textAnswer.value_or(QString()) : QString();
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString&) {
    auto step = take(Kind::Folder, title);
    return step ? step->textAnswer.value_or(QString()) : QString();
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer) {
    auto step = take(Kind::Printer, QStringLiteral("printer"));
    if (!step || step->answer != MsgAnswer::Ok)
        return false;
    // Calling an empty std::function would throw, and the set-up is optional.
    if (m_printerSetup)
        m_printerSetup(printer);
    return true;
}

// Every step still queued counts as never shown, so this is meant for the end of a run; called
// earlier it reports dialogs that may yet come.
QStringList ScriptedDialogs::problems() const {
    QStringList all = m_failures;
    for (const Step& s : m_script)
        all << QStringLiteral("expected %1 never shown: %2")
                   .arg(QString::fromLatin1(kindName(int(s.kind))), s.title);
    return all;
}

// The printer set-up is kept, so it also serves the next script.
void ScriptedDialogs::clear() {
    m_script.clear();
    m_shown.clear();
    m_saveRequests.clear();
    m_failures.clear();
}

} // namespace common
