/*
 * Drives the colour reference window with key and mouse events and checks its labels, entry box,
 * sample and clipboard afterwards. Widgets are looked up by object name, so renaming one breaks
 * these tests. A click on a table value copies it and puts its six digits in the entry; Enter then
 * turns the entry into the web form #RRGGBB and the program form &H00BBGGRR&, with the bytes
 * reversed. A typed digit clears the clipboard and the results, so the order of typing and
 * clicking matters.
 */
#include "quorrel/colours/ui/ColourReferenceWindow.h"

#include "common/Palette.h"
#include "common/ui/Twips.h"
#include "quorrel/colours/ColourCodes.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using quorrel::ColourReferenceWindow;
using quorrel::colours::namedColours;

namespace {

QColor background(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}
QColor textColour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

class ColourWindowTest : public ::testing::Test {
protected:
    // The clipboard outlives the window, so it gets a known text first; a test that expects no
    // copying looks for "before" again. The window is shown and pending events are run before keys
    // and clicks are sent to it.
    void SetUp() override {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        win = new ColourReferenceWindow;
        win->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { delete win.data(); }

    QLabel* label(const QString& name) const {
        auto* l = win->findChild<QLabel*>(name);
        EXPECT_NE(l, nullptr) << name.toStdString();
        return l;
    }
    // Builds an object name from a column prefix and a row counted from 0: "lblColors_" and 8 give
    // "lblColors_8".
    QLabel* cell(const char* column, int row) const {
        return label(QString::fromLatin1(column) + QString::number(row));
    }
    QLineEdit* entry() const {
        return win->findChild<QLineEdit*>(QStringLiteral("txtConvertHeXColorValues"));
    }
    // Index 0 is the web form, 1 the program form, 2 the name of the colour clicked in the table
    // and 3 the text last copied.
    QString result(int index) const { return label(QStringLiteral("lblConvertValue_%1").arg(index))->text(); }
    QColor sampleColour() const { return background(label(QStringLiteral("lblColorsSample"))); }
    // Sends the keys one at a time, unlike setText(), so the digit filter and the clearing of old
    // results take part. Pass false to look at the entry before it is converted.
    void type(const QString& keys, bool enter = true) {
        QTest::keyClicks(entry(), keys);
        if (enter)
            QTest::keyClick(entry(), Qt::Key_Return);
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    // QPointer turns null when the window is destroyed, which is how the closing tests see that it
    // is gone. TearDown() then deletes a null pointer, which does nothing.
    QPointer<ColourReferenceWindow> win;
};

} // namespace

TEST_F(ColourWindowTest, OpensWithTheTableAndNothingConverted) {
    EXPECT_EQ(win->windowTitle(), QStringLiteral(" Font and Back Colors Used in Program and Web"));
    EXPECT_EQ(background(win), QColor(240, 240, 240));
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const auto& c = namedColours()[size_t(i)];
        EXPECT_EQ(cell("lblColorName_", i)->text(), c.name);
        // one ampersand each side, shown as it is
        EXPECT_EQ(cell("lblColorVB_", i)->text(), c.programValue);
        EXPECT_EQ(cell("lblColorVB_", i)->textFormat(), Qt::PlainText);
        EXPECT_EQ(cell("lblColorWEB_", i)->text(), c.webValue);
        EXPECT_EQ(background(cell("lblColors_", i)), QColor(c.swatch));
        EXPECT_EQ(cell("lblColors_", i)->width(), common::tw(3915));
        EXPECT_TRUE(QFontInfo(cell("lblColorVB_", i)->font()).fixedPitch());
    }
    // A worked value for row 4: web #154280 is 15, 42, 80, written backwards as 80, 42, 15 behind
    // a 00 byte.
    EXPECT_EQ(cell("lblColorVB_", 4)->text(), QStringLiteral("&H00804215&"));
    EXPECT_EQ(label("lblColorValue_0")->text(), QStringLiteral("vbBLACK_G"));
    EXPECT_EQ(label("lblColorValue_1")->text(), QStringLiteral("vbWHITE_G"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(result(i), QStringLiteral("?"));
    EXPECT_EQ(entry()->maxLength(), 6);
    EXPECT_EQ(entry()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(QFontInfo(entry()->font()).fixedPitch());
}

TEST_F(ColourWindowTest, EnterConvertsSixDigitsIntoBothForms) {
    type(QStringLiteral("154280"));
    EXPECT_EQ(result(0), QStringLiteral("#154280"));
    EXPECT_EQ(result(1), QStringLiteral("&H00804215&"));
    EXPECT_EQ(sampleColour(), QColor(common::palette::BlueDarkG));

    // typed lower case comes out upper case
    entry()->clear();
    type(QStringLiteral("cfe2f9"));
    EXPECT_EQ(entry()->text(), QStringLiteral("CFE2F9"));
    EXPECT_EQ(result(1), QStringLiteral("&H00F9E2CF&"));
    EXPECT_EQ(sampleColour(), QColor(0xCF, 0xE2, 0xF9));
}

TEST_F(ColourWindowTest, TheEntryTakesOnlySixHexDigits) {
    // Of the 14 characters typed, g, space, h, #, Z and - are no hex digits and are dropped. 1 to
    // 6 fill the entry, and 7 and 8 find no room.
    type(QStringLiteral("1g2 h#3Z45-678"), false);
    EXPECT_EQ(entry()->text(), QStringLiteral("123456"));
    // Left and Right move the cursor; Backspace removes the digit before it
    QTest::keyClick(entry(), Qt::Key_Left);
    QTest::keyClick(entry(), Qt::Key_Left);
    // The cursor now stands between 4 and 5. Backspace takes the 4, Right passes the 5, and the a
    // goes in before the 6: 123456, 12356, 1235A6.
    QTest::keyClick(entry(), Qt::Key_Backspace);
    QTest::keyClick(entry(), Qt::Key_Right);
    type(QStringLiteral("a"), false);
    EXPECT_EQ(entry()->text(), QStringLiteral("1235A6"));
    // a pasted text is held to the same rule
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    // With everything selected an accepted paste would replace the text, so finding the old six
    // digits shows that xyz was refused.
    entry()->selectAll();
    entry()->paste();
    EXPECT_EQ(entry()->text(), QStringLiteral("1235A6"));
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    entry()->clear();
    entry()->paste();
    EXPECT_EQ(entry()->text(), QStringLiteral("ABC"));
}

TEST_F(ColourWindowTest, EnterWithFewerDigitsChangesNothing) {
    type(QStringLiteral("154280"));
    entry()->clear();
    type(QStringLiteral("12345"), false);
    // Taken after the five digits are typed, since typing already clears the results; only the
    // effect of Enter is compared.
    const QStringList before = {result(0), result(1), result(2), result(3)};
    const QColor sample = sampleColour();
    QTest::keyClick(entry(), Qt::Key_Return);
    EXPECT_EQ((QStringList{result(0), result(1), result(2), result(3)}), before);
    EXPECT_EQ(sampleColour(), sample);
    EXPECT_EQ(entry()->text(), QStringLiteral("12345"));
}

// The digits reach the entry in web order. Row 13 copies &H00FEFFFF&, whose last three bytes FE,
// FF, FF are turned round to FFFFFE; a web value just loses its #.
TEST_F(ColourWindowTest, ClickingATableValueCopiesItAndHandsItsDigitsToTheConverter) {
    const struct {
        const char* column;
        int row;
        const char* copied;
        const char* digits;
    } cases[] = {
        {"lblColorVB_", 4, "&H00804215&", "154280"},
        {"lblColorWEB_", 4, "#154280", "154280"},
        {"lblColorWEB_", 0, "#000002", "000002"}, // black's web value as the table shows it
        {"lblColorVB_", 13, "&H00FEFFFF&", "FFFFFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + std::to_string(c.row));
        // The first two cases yield the same 154280, so without this the second could pass on the
        // digits left by the first.
        entry()->clear();
        QTest::mouseClick(cell(c.column, c.row), Qt::LeftButton);
        EXPECT_EQ(clipboard(), QString::fromLatin1(c.copied));
        EXPECT_EQ(result(3), QString::fromLatin1(c.copied));
        EXPECT_EQ(background(label("lblConvertValue_3")), QColor(255, 255, 0));
        EXPECT_EQ(result(2), namedColours()[size_t(c.row)].name);
        EXPECT_EQ(entry()->text(), QString::fromLatin1(c.digits));
        EXPECT_TRUE(entry()->hasFocus());
    }

    // Enter then gives row 4's values back
    QTest::mouseClick(cell("lblColorVB_", 4), Qt::LeftButton);
    // The click alone has filled the entry, so Enter converts 154280 with no digit typed before
    // it.
    QTest::keyClick(entry(), Qt::Key_Return);
    EXPECT_EQ(result(0), namedColours()[4].webValue);
    EXPECT_EQ(result(1), namedColours()[4].programValue);
    EXPECT_EQ(sampleColour(), QColor(namedColours()[4].swatch));
}

TEST_F(ColourWindowTest, ADigitTypedClearsTheClipboardAndTheResults) {
    QTest::mouseClick(cell("lblColorVB_", 4), Qt::LeftButton);
    QTest::keyClick(entry(), Qt::Key_Return);
    entry()->clear();
    type(QStringLiteral("9"), false);
    EXPECT_TRUE(clipboard().isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(result(i), QString()) << i;
    EXPECT_EQ(background(label("lblConvertValue_3")), QColor(224, 224, 224));
    EXPECT_EQ(sampleColour(), QColor(Qt::white));

    // Backspace whitens the sample and forgets the name, but leaves the clipboard
    type(QStringLiteral("60000"));
    // The click comes after the typing, because a later digit would empty the clipboard again. It
    // puts #960000 there, which Backspace must then leave alone.
    QTest::mouseClick(cell("lblColorWEB_", 8), Qt::LeftButton);
    QTest::keyClick(entry(), Qt::Key_Return);
    ASSERT_EQ(sampleColour(), QColor(common::palette::RedDarkG));
    QTest::keyClick(entry(), Qt::Key_Backspace);
    EXPECT_EQ(sampleColour(), QColor(Qt::white));
    EXPECT_EQ(result(2), QString());
    EXPECT_EQ(clipboard(), QStringLiteral("#960000"));
    EXPECT_EQ(entry()->text(), QStringLiteral("96000"));
}

TEST_F(ColourWindowTest, TheConvertedValuesCopyOnAClick) {
    // nothing converted yet: "?" is nothing to copy
    QTest::mouseClick(label("lblConvertValue_0"), Qt::LeftButton);
    QTest::mouseClick(label("lblConvertValue_1"), Qt::LeftButton);
    EXPECT_EQ(clipboard(), QStringLiteral("before"));

    type(QStringLiteral("154280"));
    QTest::mouseClick(label("lblConvertValue_0"), Qt::LeftButton);
    EXPECT_EQ(clipboard(), QStringLiteral("#154280"));
    EXPECT_EQ(result(3), QStringLiteral("#154280"));
    EXPECT_EQ(background(label("lblConvertValue_3")), QColor(255, 255, 0));
    QTest::mouseClick(label("lblConvertValue_1"), Qt::LeftButton);
    EXPECT_EQ(clipboard(), QStringLiteral("&H00804215&"));
    EXPECT_EQ(result(3), QStringLiteral("&H00804215&"));
}

// A plain click changes the text colour of all three columns in all rows; with Shift, Ctrl or Alt
// it changes their background and the panel instead. The two choices are independent, and
// lblColorValue_0 and lblColorValue_1 name them.
TEST_F(ColourWindowTest, ASampleClickSetsTheTextColourAndWithAModifierTheBackground) {
    const QColor darkRed(common::palette::RedDarkG);
    const QColor white(Qt::white);
    QTest::mouseClick(cell("lblColors_", 8), Qt::LeftButton);
    for (int i = 0; i < 14; ++i)
        for (const char* column : {"lblColorName_", "lblColorVB_", "lblColorWEB_"}) {
            EXPECT_EQ(textColour(cell(column, i)), darkRed) << column << i;
            EXPECT_EQ(background(cell(column, i)), white) << column << i;
        }
    EXPECT_EQ(label("lblColorValue_0")->text(), QStringLiteral("vbRED_DARK_G"));
    EXPECT_EQ(label("lblColorValue_1")->text(), QStringLiteral("vbWHITE_G"));
    EXPECT_EQ(cell("lblColors_", 8)->width(), common::tw(3915));

    // One modifier per case, each on another row, so the loop also checks that the sample chosen
    // before goes back to its normal width and frame.
    const struct {
        Qt::KeyboardModifier modifier;
        int row;
    } cases[] = {{Qt::ShiftModifier, 8}, {Qt::ControlModifier, 5}, {Qt::AltModifier, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const auto& chosen = namedColours()[size_t(c.row)];
        QTest::mouseClick(cell("lblColors_", c.row), Qt::LeftButton, c.modifier);
        QCoreApplication::processEvents();
        for (int i = 0; i < 14; ++i) {
            for (const char* column : {"lblColorName_", "lblColorVB_", "lblColorWEB_"})
                EXPECT_EQ(background(cell(column, i)), QColor(chosen.swatch)) << column << i;
            QLabel* sample = cell("lblColors_", i);
            EXPECT_EQ(sample->width(), common::tw(i == c.row ? 4100 : 3915)) << i;
            EXPECT_EQ(sample->frameShape(), i == c.row ? QFrame::NoFrame : QFrame::Box) << i;
        }
        EXPECT_EQ(background(win->findChild<QWidget*>(QStringLiteral("PanelColor"))), QColor(chosen.swatch));
        EXPECT_EQ(label("lblColorValue_1")->text(), chosen.name);
        // the text colour chosen before stays
        EXPECT_EQ(textColour(cell("lblColorName_", 0)), darkRed);
        EXPECT_EQ(label("lblColorValue_0")->text(), QStringLiteral("vbRED_DARK_G"));
    }
}

TEST_F(ColourWindowTest, TheButtonsAskForTheEditorAndClose) {
    QSignalSpy editor(win.data(), &ColourReferenceWindow::advancedEditorRequested);
    auto* varnel = win->findChild<QPushButton*>(QStringLiteral("cmdVarnel"));
    EXPECT_EQ(varnel->text(), QStringLiteral("Open Advanced Color Editor"));
    EXPECT_EQ(varnel->toolTip(), QStringLiteral(" Open Varnel - an advanced program for color management "));
    QTest::mouseClick(varnel, Qt::LeftButton);
    EXPECT_EQ(editor.count(), 1);
    EXPECT_TRUE(win->isVisible()); // the window stays open

    QTest::mouseClick(win->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    // The window is deleted by a deferred delete event. No event loop runs here, so the event is
    // sent by hand before win is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull());
}

TEST_F(ColourWindowTest, EscapeClosesEvenFromTheEntryBox) {
    type(QStringLiteral("15"), false);
    // The key goes to the entry, not to the window, so this fails if the entry keeps Escape to
    // itself.
    QTest::keyClick(entry(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull());
}
