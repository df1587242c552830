/*
 * Puts the same questions to the real dialogs and to the scripted ones and holds both to one
 * expected answer, so that a test using the script sees what a user would cause. A real dialog
 * blocks its caller until it is closed, so the handler that closes it is handed to
 * whenModalOpens() before the call. The scripted dialogs get their answers beforehand through
 * expect() and expectPrinter(), and tell through problems() and failures() whether the calls kept
 * to the script.
 */
#include "common/ui/GuiDialogs.h"
#include "common/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

namespace {

enum class Leave { EscKey, CloseButton, Yes };

// Closes the open message box the way a user would, which lets the blocked call in the test
// return. Leave::Yes needs a box that has a Yes button, since button() gives null for one that is
// not there.
void leave(QWidget* modal, Leave how) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    switch (how) {
    case Leave::EscKey:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Leave::CloseButton:
        box->close();
        break;
    case Leave::Yes:
        box->button(QMessageBox::Yes)->click();
        break;
    }
}

} // namespace

// What Esc and the close button answer, in the real boxes and in the scripted
// ones the window tests use: a plain message answers its escape button, a
// question put with ask() answers no button at all.
TEST(GuiDialogs, EscAndTheCloseButtonAnswerAsTheScriptSays) {
    struct Row {
        const char* name;
        MsgButtons buttons;
        // Chooses between ask() and message(); the same buttons and the same way out can give
        // different answers, such as Dismissed and No for yes/no with Esc.
        bool asked;
        Leave how;
        MsgAnswer expected;
    };
    const Row rows[] = {
        {"message yes/no, Esc", MsgButtons::YesNo, false, Leave::EscKey, MsgAnswer::No},
        {"message yes/no, closed", MsgButtons::YesNo, false, Leave::CloseButton, MsgAnswer::No},
        {"message ok/cancel, Esc", MsgButtons::OkCancel, false, Leave::EscKey, MsgAnswer::Cancel},
        {"message abort/retry/ignore, Esc", MsgButtons::AbortRetryIgnore, false, Leave::EscKey,
         MsgAnswer::Abort},
        {"ask yes/no, Esc", MsgButtons::YesNo, true, Leave::EscKey, MsgAnswer::Dismissed},
        {"ask yes/no, closed", MsgButtons::YesNo, true, Leave::CloseButton, MsgAnswer::Dismissed},
        {"ask yes/no/cancel, Esc", MsgButtons::YesNoCancel, true, Leave::EscKey, MsgAnswer::Dismissed},
        {"ask ok/cancel, closed", MsgButtons::OkCancel, true, Leave::CloseButton, MsgAnswer::Dismissed},
        {"ask yes/no, Yes pressed", MsgButtons::YesNo, true, Leave::Yes, MsgAnswer::Yes},
    };
    common::GuiDialogs gui;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Has to come before the call below, which returns only after the box is closed. The way
        // to leave is copied into the handler.
        testing_support::whenModalOpens([how = r.how](QWidget* modal) { leave(modal, how); });
        const MsgAnswer real = r.asked ? gui.ask(MsgIcon::Warning, r.buttons, " T", "text")
                                       : gui.message(MsgIcon::Warning, r.buttons, " T", "text");
        EXPECT_EQ(real, r.expected);

        common::ScriptedDialogs scripted;
        // The script is told Dismissed even where another answer is expected. For "message
        // ok/cancel, Esc" it gets Dismissed and message() itself must turn that into Cancel, while
        // ask() hands Dismissed on unchanged.
        scripted.expect(" T", r.how == Leave::Yes ? MsgAnswer::Yes : MsgAnswer::Dismissed);
        const MsgAnswer played = r.asked ? scripted.ask(MsgIcon::Warning, r.buttons, " T", "text")
                                         : scripted.message(MsgIcon::Warning, r.buttons, " T", "text");
        EXPECT_EQ(played, r.expected);
        EXPECT_TRUE(scripted.problems().isEmpty());
    }
}

// Nothing is expected here, yet both calls return instead of blocking. message() still gives the
// escape button, No for yes/no, and the two calls count as two failures.
TEST(GuiDialogs, AnUnexpectedQuestionIsDismissed) {
    common::ScriptedDialogs scripted;
    EXPECT_EQ(scripted.ask(MsgIcon::Information, MsgButtons::YesNo, " Q", "lose it?"), MsgAnswer::Dismissed);
    EXPECT_EQ(scripted.message(MsgIcon::Information, MsgButtons::YesNo, " Q", "lose it?"), MsgAnswer::No);
    EXPECT_EQ(scripted.failures().size(), 2);
}

// The print dialog: the real one answers whether it was accepted; the scripted
// one plays the answer and, when accepted, lets the test set the printer up.
TEST(GuiDialogs, ThePrintDialogRealAndScripted) {
    common::GuiDialogs gui;
    QPrinter printer;
    // The real dialog is rejected as soon as it opens, so choosePrinter() must answer false.
    testing_support::whenModalOpens([](QWidget* modal) {
        EXPECT_NE(qobject_cast<QPrintDialog*>(modal), nullptr);
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(gui.choosePrinter(printer));

    common::ScriptedDialogs scripted;
    int setUp = 0;
    // Counts its runs, so the test can tell that the setup is left out when the dialog is
    // cancelled. Setting the file name prints nothing.
    scripted.setPrinterSetup([&setUp](QPrinter& p) {
        p.setOutputFileName("/tmp/x.pdf");
        ++setUp;
    });
    // The answers are played in this order: the first call is cancelled and leaves setUp at 0, the
    // second is accepted and raises it to 1.
    scripted.expectPrinter(false).expectPrinter(true);
    EXPECT_FALSE(scripted.choosePrinter(printer));
    EXPECT_EQ(setUp, 0);
    EXPECT_TRUE(scripted.choosePrinter(printer));
    EXPECT_EQ(setUp, 1);
    EXPECT_EQ(printer.outputFileName(), "/tmp/x.pdf");
    EXPECT_TRUE(scripted.problems().isEmpty());
    // Both expected answers are used up by now, so this third call is the one failure counted
    // below.
    EXPECT_FALSE(scripted.choosePrinter(printer)) << "a print dialog the script did not expect is cancelled";
    EXPECT_EQ(scripted.failures().size(), 1);
}

// A save dialog opens with the filter the request chose.
TEST(GuiDialogs, SaveDialogSelectsTheChosenFilter) {
    common::GuiDialogs gui;
    common::FileDialogRequest request;
    request.title = "Save File List";
    request.filter = "All files (*);;Text files (*.txt)";
    // Must be one of the entries that ";;" separates in filter. It is the second one, because a
    // dialog that ignored the choice would show the first and the test would notice.
    request.selectedFilter = "Text files (*.txt)";
    request.proposedName = "list.txt";
    QString shownFilter;
    testing_support::whenModalOpens([&shownFilter](QWidget* modal) {
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        // Read while the dialog is still open, and kept in a variable of the test, since the
        // dialog is rejected right after.
        shownFilter = dlg->selectedNameFilter();
        dlg->reject();
    });
    // A cancelled dialog gives an empty name, not the proposed "list.txt".
    EXPECT_EQ(gui.saveFile(request), "") << "cancelled";
    EXPECT_EQ(shownFilter, "Text files (*.txt)");
}
