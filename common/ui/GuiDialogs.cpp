/*
 * Shows modal message boxes, input prompts, and file, folder and printer dialogs over the active
 * window and turns what the user did into plain return values. Both kinds of message box go
 * through showBox, which maps the suite's icons and buttons to Qt's and the clicked button back to
 * an answer. The file dialogs are filled from a request, where empty fields leave Qt's defaults in
 * place. Each call blocks in the dialog's own event loop until the user is done.
 */
#include "common/ui/GuiDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <memory>

namespace common {
namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* parentWindow() {
    return QApplication::activeWindow();
}

QMessageBox::StandardButton toStandard(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Retry:
        return QMessageBox::Retry;
    case MsgAnswer::Abort:
        return QMessageBox::Abort;
    case MsgAnswer::Ignore:
        return QMessageBox::Ignore;
    // Dismissed stands for no button at all, so it has no Qt counterpart and falls through to
    // NoButton.
    case MsgAnswer::Dismissed:
        break;
    }
    return QMessageBox::NoButton;
}

// The order matters: showBox takes the first answer as the default button when the caller names
// none.
QList<MsgAnswer> answersOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok:
        return {MsgAnswer::Ok};
    case MsgButtons::OkCancel:
        return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::YesNo:
        return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel:
        return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel:
        return {MsgAnswer::Retry, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    }
    return {MsgAnswer::Ok};
}

QMessageBox::Icon toIcon(MsgIcon i) {
    switch (i) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A box that Esc and the close button leave without pressing any of its buttons.
class DismissableBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            // Closes the box without a click, so clickedButton() stays null and showBox can tell
            // this from a pressed Cancel or a lone OK.
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // QMessageBox would press its escape button; a plain dialog just closes
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

// Shows the box and returns the button pressed. Esc and the close button press
// the box's escape button, or, when `dismissable`, none (Dismissed).
MsgAnswer showBox(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                  std::optional<MsgAnswer> defaultAnswer, bool dismissable) {
    std::unique_ptr<QMessageBox> box =
        dismissable
            ? std::make_unique<DismissableBox>(toIcon(icon), title, text, QMessageBox::NoButton,
                                               parentWindow())
            : std::make_unique<QMessageBox>(toIcon(icon), title, text, QMessageBox::NoButton, parentWindow());
    // File names and other text with "<" or "&" are shown as they are, not read as rich text.
    box->setTextFormat(Qt::PlainText);
    const QList<MsgAnswer> answers = answersOf(buttons);
    // Remembers which button object stands for which answer, for the lookup after exec().
    QList<QPair<QAbstractButton*, MsgAnswer>> pressed;
    for (MsgAnswer a : answers)
        pressed.emplaceBack(box->addButton(toStandard(a)), a);
    // With YesNo and no default given, Enter presses Yes; a caller that wants the harmless choice
    // has to pass No.
    box->setDefaultButton(toStandard(defaultAnswer.value_or(answers.first())));
    // Set explicitly, because Qt finds an escape button by itself only in some button sets, and
    // with YesNo Esc would otherwise do nothing.
    if (!dismissable)
        box->setEscapeButton(box->button(toStandard(escapeButtonOf(buttons))));
    box->exec();
    for (const auto& [button, answer] : pressed)
        if (box->clickedButton() == button)
            return answer;
    // Reached when no button was clicked: a dismissable box reports just that, the other kind
    // answers as if its escape button had been pressed.
    return dismissable ? MsgAnswer::Dismissed : escapeButtonOf(buttons);
}

} // namespace

// The caller always gets one of the box's answers, never Dismissed, so leaving the box counts as
// its escape answer.
MsgAnswer GuiDialogs::message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                              std::optional<MsgAnswer> defaultAnswer) {
    return showBox(icon, buttons, title, text, defaultAnswer, false);
}

// Use this where leaving the box must differ from each of its answers: Esc on a YesNo box gives
// Dismissed, not No.
MsgAnswer GuiDialogs::ask(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                          std::optional<MsgAnswer> defaultAnswer) {
    return showBox(icon, buttons, title, text, defaultAnswer, true);
}

std::optional<QString> GuiDialogs::input(const QString& title, const QString& prompt,
                                         const QString& defaultText) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancelling gives nullopt, while an emptied field that was confirmed gives an empty string;
    // callers can tell the two apart.
    if (!ok)
        return std::nullopt;
    return text;
}

QStringList GuiDialogs::openFiles(const FileDialogRequest& r) {
    QFileDialog dlg(parentWindow(), r.title, r.folder, r.filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Both modes accept existing files only; with ExistingFile the returned list holds a single
    // path.
    dlg.setFileMode(r.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!r.proposedName.isEmpty())
        dlg.selectFile(r.proposedName);
    if (!r.selectedFilter.isEmpty())
        dlg.selectNameFilter(r.selectedFilter);
    // A cancelled dialog gives an empty list.
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

QString GuiDialogs::saveFile(const FileDialogRequest& r) {
    QFileDialog dlg(parentWindow(), r.title, r.folder, r.filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    if (!r.proposedName.isEmpty())
        dlg.selectFile(r.proposedName);
    if (!r.selectedFilter.isEmpty())
        dlg.selectNameFilter(r.selectedFilter);
    // Qt adds the suffix to a name typed without one: "holiday" with the suffix "txt" comes back
    // as "holiday.txt".
    if (!r.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(r.defaultSuffix);
    // Qt asks before an existing file is chosen unless told not to; a caller that turns this off
    // takes over that question.
    if (!r.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

// Cancelling gives an empty string.
QString GuiDialogs::chooseFolder(const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parentWindow(), title, folder);
}

// The dialog works on the caller's printer object, so the chosen settings are in it when this
// returns true; on false nothing should be printed.
bool GuiDialogs::choosePrinter(QPrinter& printer) {
    QPrintDialog dlg(&printer, parentWindow());
    return dlg.exec() == QDialog::Accepted;
}

} // namespace common
