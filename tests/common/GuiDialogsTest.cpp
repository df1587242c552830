#include "common/ui/GuiDialogs.h"
#include "common/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

namespace {

enum class Leave { EscKey, CloseButton, Yes };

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
        testing_support::whenModalOpens([how = r.how](QWidget* modal) { leave(modal, how); });
        const MsgAnswer real = r.asked ? gui.ask(MsgIcon::Warning, r.buttons, " T", "text")
                                       : gui.message(MsgIcon::Warning, r.buttons, " T", "text");
        EXPECT_EQ(real, r.expected);

        common::ScriptedDialogs scripted;
        scripted.expect(" T", r.how == Leave::Yes ? MsgAnswer::Yes : MsgAnswer::Dismissed);
        const MsgAnswer played = r.asked ? scripted.ask(MsgIcon::Warning, r.buttons, " T", "text")
                                         : scripted.message(MsgIcon::Warning, r.buttons, " T", "text");
        EXPECT_EQ(played, r.expected);
        EXPECT_TRUE(scripted.problems().isEmpty());
    }
}

TEST(GuiDialogs, AnUnexpectedQuestionIsDismissed) {
    common::ScriptedDialogs scripted;
    EXPECT_EQ(scripted.ask(MsgIcon::Information, MsgButtons::YesNo, " Q", "lose it?"), MsgAnswer::Dismissed);
    EXPECT_EQ(scripted.message(MsgIcon::Information, MsgButtons::YesNo, " Q", "lose it?"), MsgAnswer::No);
    EXPECT_EQ(scripted.failures().size(), 2);
}
