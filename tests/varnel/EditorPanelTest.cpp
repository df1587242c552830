/*
 * Drives a shown EditorPanel through its child widgets, found by object name, and through its
 * public calls, and reads the results back from labels, colours and the clipboard. The fixture
 * builds a fresh panel for each of its tests. Three bars hold a colour, a factor scales it, and
 * the rows step down from it by the interval. Many checks concern when things happen: clip marks
 * follow some changes and not others, and locks act at the next change of colour, not when they
 * are checked.
 */
#include "varnel/ui/EditorPanel.h"

#include "tests/support/SpokenNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowFit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace varnel;

namespace {

// The tests compare these colours exactly. White marks a lit row and row 0's editable code, and a
// tint marks a component that has reached 0 or 255.
const QColor kBackground(244, 243, 233);
const QColor kWhite(255, 255, 255);
const QColor kRedTint(255, 225, 222);
const QColor kGreenTint(228, 255, 211);
const QColor kBlueTint(220, 227, 239);

QColor background(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}
QColor base(const QWidget* w) {
    return w->palette().color(QPalette::Base);
}

class EditorPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<EditorPanel>();
        panel->resize(352, 520);
        panel->show();
        QCoreApplication::processEvents();
    }

    template <typename T = QWidget> T* child(const QString& name) const {
        auto* w = panel->findChild<T*>(name);
        // ASSERT needs a function that returns nothing, so EXPECT is used: a missing child is
        // named in the failure, and null still goes back to the caller.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    template <typename T = QWidget> T* child(const char* name, int index) const {
        return child<T>(QString::fromLatin1(name) + u'_' + QString::number(index));
    }
    // For the colour bars, locks and decimal boxes, index 0 is red, 1 green and 2 blue. Gradient 0
    // is the interval bar and gradient 1 the factor bar.
    QScrollBar* colorBar(int c) const { return child<QScrollBar>("ColorSelect", c); }
    QScrollBar* gradient(int g) const { return child<QScrollBar>("ColorGradient", g); }
    QCheckBox* lock(int c) const { return child<QCheckBox>("chkLock", c); }
    QLineEdit* hexBox() const { return child<QLineEdit>(QStringLiteral("txtNewHexValue")); }
    QLineEdit* decBox(int c) const { return child<QLineEdit>("txtNewDec", c); }
    QLineEdit* code(int i) const { return child<QLineEdit>("txtColorCode", i); }
    QLabel* label(const char* name, int i) const { return child<QLabel>(name, i); }
    std::array<QLabel*, 3> labels(int i) const {
        return {label("lblRed", i), label("lblGreen", i), label("lblBlue", i)};
    }
    QString labelTexts(int i) const {
        const auto l = labels(i);
        return l[0]->text() + u' ' + l[1]->text() + u' ' + l[2]->text();
    }
    ShadeRow bars() const { return {panel->red(), panel->green(), panel->blue()}; }
    // the marks are refreshed by any change of the interval bar; a reset to
    // the value it has is the quiet way
    void refreshMarks() { child<QPushButton>("cmdReset", 0)->click(); }

    std::unique_ptr<EditorPanel> panel;
};

} // namespace

TEST_F(EditorPanelTest, StartsLightGreyWithInterval15AndFactor1) {
    EXPECT_EQ(bars(), (ShadeRow{228, 228, 228}));
    EXPECT_EQ(labelTexts(0), QStringLiteral("228 228 228"));
    // Row 1 lies one interval below row 0: 228 - 15 = 213.
    EXPECT_EQ(labelTexts(1), QStringLiteral("213 213 213"));
    EXPECT_EQ(code(0)->text(), QStringLiteral(" E4E4E4"));
    EXPECT_EQ(gradient(0)->value(), 15);
    // 494 is the neutral place of the factor bar: the factor is 494 divided by the bar's value, so
    // a lower value brightens and a higher one darkens.
    EXPECT_EQ(gradient(1)->value(), 494);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblInterval"))->text(), QStringLiteral("15"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFactor"))->text(), QStringLiteral("1.00"));
    EXPECT_EQ(background(panel.get()), kBackground);
    // every swatch shows its own preset
    for (int n = 1; n <= PresetCount; ++n) {
        // Swatch names count from 1, the preset array from 0.
        const ShadeRow& p = presetColors()[size_t(n - 1)];
        EXPECT_EQ(background(label("lblColor", n)), QColor(p.red, p.green, p.blue)) << n;
    }
    for (int i = 0; i < ShadeRowCount; ++i) {
        EXPECT_FALSE(label("lblUsed", i)->isVisible()) << i;
        EXPECT_FALSE(panel->rowMarked(i));
        // Row 0's code is the one that can be typed into; the others are read-only.
        EXPECT_EQ(code(i)->isReadOnly(), i > 0);
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(lock(c)->isChecked());
        EXPECT_TRUE(colorBar(c)->isEnabled());
        EXPECT_EQ(colorBar(c)->pageStep(), 10);
    }
    EXPECT_EQ(gradient(0)->pageStep(), 3);
    EXPECT_EQ(gradient(1)->pageStep(), 55);
    EXPECT_EQ(lock(0)->toolTip(), QStringLiteral(" Synchronise Scroll Bars "));
    EXPECT_EQ(child<QPushButton>("cmdReset", 0)->toolTip(), QStringLiteral(" Reset interval size  "));
    EXPECT_EQ(child<QPushButton>("cmdReset", 1)->toolTip(), QStringLiteral(" Reset adjustment factor "));
    EXPECT_EQ(code(4)->toolTip(), QStringLiteral(" Shift-Click to Format for Visual Basic 6.0 "));
    EXPECT_EQ(label("lblRed", 0)->toolTip(), QStringLiteral(" CTRL+C to copy to clipboard "));
    EXPECT_TRUE(label("lblRed", 1)->toolTip().isEmpty());
}

TEST_F(EditorPanelTest, FitsItsDefaultSize) {
    EXPECT_EQ(testing_support::windowMisfits(panel.get()), QStringList());
    EXPECT_EQ(testing_support::unnamedSymbolControls(panel.get()), QStringList());
    testing_support::saveWindowShot(panel.get(), QStringLiteral("varnel-editor-panel"));
}

TEST(EditorPanelFit, GrowsWithALargeFont) {
    // The font has to change before the panel is built, so this test does without the fixture,
    // whose SetUp would make the panel first.
    const testing_support::ScaledFont large(1.5);
    EditorPanel panel;
    panel.resize(352, 520);
    panel.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(testing_support::windowMisfits(&panel), QStringList());
    testing_support::saveWindowShot(&panel, QStringLiteral("varnel-editor-panel-150"));
}

TEST_F(EditorPanelTest, TheColourBarsShow255AtTheTop) {
    colorBar(0)->setFocus();
    panel->setCurrentColor(100, 100, 100);
    // The bar runs upside down, its position being 255 minus the component. Up and Home therefore
    // raise red, and PageDown lowers it by the page step of 10: 100, 101, 91, 255.
    QTest::keyClick(colorBar(0), Qt::Key_Up);
    EXPECT_EQ(panel->red(), 101);
    QTest::keyClick(colorBar(0), Qt::Key_PageDown);
    EXPECT_EQ(panel->red(), 91);
    QTest::keyClick(colorBar(0), Qt::Key_Home); // the top
    EXPECT_EQ(panel->red(), 255);
}

TEST_F(EditorPanelTest, RowsAndTheirClipMarks) {
    panel->setCurrentColor(100, 150, 200);
    EXPECT_EQ(labelTexts(0), QStringLiteral("100 150 200"));
    EXPECT_EQ(code(0)->text(), QStringLiteral(" 6496C8"));
    EXPECT_EQ(labelTexts(1), QStringLiteral("085 135 185"));
    // Ten steps of 15 take off 150: 100 - 150 stops at 0, 150 - 150 is 0, and 200 - 150 leaves 50,
    // which is 32 in hex.
    EXPECT_EQ(labelTexts(10), QStringLiteral("000 000 050"));
    EXPECT_EQ(panel->rowCodeText(10), QStringLiteral(" 000032"));
    EXPECT_EQ(panel->rowLabels(1), QStringLiteral("085, 135, 185"));
    EXPECT_EQ(panel->row(1), (ShadeRow{85, 135, 185}));
    EXPECT_EQ(panel->rowColor(0), 100 + 256 * 150 + 65536 * 200);
    EXPECT_EQ(background(label("lblSample", 1)), QColor(85, 135, 185));
    // setting the bars leaves the marks as they were
    EXPECT_EQ(background(label("lblRed", 10)), kBackground);

    refreshMarks();
    EXPECT_EQ(background(label("lblRed", 10)), kRedTint);
    // Green reached 0 exactly, with nothing cut off, and is marked just the same.
    EXPECT_EQ(background(label("lblGreen", 10)), kGreenTint);
    EXPECT_EQ(background(label("lblBlue", 10)), kBackground);
    EXPECT_EQ(base(code(10)), kBackground);
    EXPECT_EQ(background(label("lblRed", 0)), kBackground);
    EXPECT_EQ(base(code(0)), kWhite);
}

TEST_F(EditorPanelTest, TheFactorBarScalesClampsAndResets) {
    panel->setCurrentColor(200, 200, 200);
    // 494 / 250 = 1.976, so 200 becomes 395 and is held at 255. Moving this bar refreshes the
    // marks by itself.
    gradient(1)->setValue(250);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFactor"))->text(), QStringLiteral("1.98"));
    EXPECT_EQ(labelTexts(0), QStringLiteral("255 255 255"));
    for (QLabel* l : labels(0))
        EXPECT_NE(background(l), kBackground);
    EXPECT_EQ(background(label("lblBlue", 0)), kBlueTint);

    // 494 / 750 = 0.659 and 200 * 0.659 = 131.7, shown as 132. The product starts from the bars'
    // 200, not from the 255 shown before.
    gradient(1)->setValue(750);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFactor"))->text(), QStringLiteral("0.66"));
    EXPECT_EQ(labelTexts(0), QStringLiteral("132 132 132"));
    EXPECT_EQ(background(label("lblRed", 0)), kBackground); // refreshed by the change

    QTest::mouseClick(child<QPushButton>("cmdReset", 1), Qt::LeftButton);
    EXPECT_EQ(gradient(1)->value(), 494);
    EXPECT_EQ(panel->factor(), 1.0f);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFactor"))->text(), QStringLiteral("1.00"));
    EXPECT_EQ(labelTexts(0), QStringLiteral("200 200 200"));
}

TEST_F(EditorPanelTest, TheIntervalBarSpacesTheRows) {
    panel->setCurrentColor(100, 150, 200);
    gradient(0)->setValue(30);
    EXPECT_EQ(panel->interval(), 30);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblInterval"))->text(), QStringLiteral("30"));
    EXPECT_EQ(labelTexts(1), QStringLiteral("070 120 170"));
    EXPECT_EQ(background(label("lblRed", 4)), kRedTint); // 100 − 120 clamps to 0
    QTest::mouseClick(child<QPushButton>("cmdReset", 0), Qt::LeftButton);
    EXPECT_EQ(panel->interval(), 15);
    EXPECT_EQ(labelTexts(1), QStringLiteral("085 135 185"));
    // With steps of 15 again, row 4 is at 100 - 60 = 40 and off the limit.
    EXPECT_EQ(background(label("lblRed", 4)), kBackground);
}

TEST_F(EditorPanelTest, ADragRefreshesTheMarksButArrowsAndPagingDoNot) {
    panel->setCurrentColor(100, 150, 250);
    refreshMarks();
    QScrollBar* blue = colorBar(2);
    QTest::keyClick(blue, Qt::Key_PageUp); // 250 → 255 (the bar's end)
    EXPECT_EQ(panel->blue(), 255);
    EXPECT_EQ(labelTexts(0), QStringLiteral("100 150 255"));
    // Blue now stands at 255 and would be marked, but paging left the marks made for 250 in place.
    EXPECT_EQ(background(label("lblBlue", 0)), kBackground);

    // the handle held and moved: the marks follow as it goes
    blue->setSliderDown(true);
    // Positions count from the top, so 255 - 254 = 1 stands for blue 254, one short of the limit,
    // and position 0 stands for 255.
    blue->setSliderPosition(255 - 254);
    EXPECT_EQ(panel->blue(), 254);
    EXPECT_EQ(background(label("lblBlue", 0)), kBackground);
    blue->setSliderPosition(0);
    EXPECT_EQ(background(label("lblBlue", 0)), kBlueTint);
    blue->setSliderDown(false);
    EXPECT_EQ(background(label("lblBlue", 0)), kBlueTint);
}

TEST_F(EditorPanelTest, LocksTieTheBarsAtTheNextChange) {
    panel->setCurrentColor(10, 20, 30);
    for (int c = 0; c < 3; ++c)
        QTest::mouseClick(lock(c), Qt::LeftButton);
    // checking changes no value, but the followers cannot be moved
    EXPECT_EQ(bars(), (ShadeRow{10, 20, 30}));
    // Blue leads when it is among the locked bars; the locked others are disabled and take its
    // value.
    EXPECT_FALSE(colorBar(0)->isEnabled());
    EXPECT_FALSE(colorBar(1)->isEnabled());
    EXPECT_TRUE(colorBar(2)->isEnabled());

    // The 0 given for red and green is overruled by blue's 90.
    panel->setCurrentColor(0, 0, 90); // red and green follow blue at once
    EXPECT_EQ(bars(), (ShadeRow{90, 90, 90}));
    EXPECT_EQ(labelTexts(0), QStringLiteral("090 090 090"));

    // green and blue locked: green follows blue
    QTest::mouseClick(lock(0), Qt::LeftButton);
    EXPECT_TRUE(colorBar(0)->isEnabled());
    EXPECT_FALSE(colorBar(1)->isEnabled());
    panel->setCurrentColor(5, 6, 70);
    EXPECT_EQ(bars(), (ShadeRow{5, 70, 70}));

    // red and blue: red follows
    QTest::mouseClick(lock(1), Qt::LeftButton);
    QTest::mouseClick(lock(0), Qt::LeftButton);
    EXPECT_FALSE(colorBar(0)->isEnabled());
    EXPECT_TRUE(colorBar(1)->isEnabled());
    // Green is no longer locked and keeps its 2, while red takes blue's 3.
    panel->setCurrentColor(1, 2, 3);
    EXPECT_EQ(bars(), (ShadeRow{3, 2, 3}));
}

TEST_F(EditorPanelTest, FocusOnABarClearsASingleLock) {
    QTest::mouseClick(lock(0), Qt::LeftButton);
    QTest::mouseClick(lock(1), Qt::LeftButton);
    // A lock on its own ties nothing, and focus on a bar clears it; the pair set here does tie two
    // bars and is kept.
    colorBar(2)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(lock(0)->isChecked()); // two locks stay
    EXPECT_TRUE(lock(1)->isChecked());

    // This leaves red's lock alone, the case that focus on a bar clears.
    QTest::mouseClick(lock(1), Qt::LeftButton);
    colorBar(1)->setFocus(Qt::TabFocusReason);
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(lock(c)->isChecked()) << c;
}

TEST_F(EditorPanelTest, APresetClearsTheLocksAndSetsTheColour) {
    QTest::mouseClick(lock(0), Qt::LeftButton);
    QTest::mouseClick(lock(1), Qt::LeftButton);
    QTest::mouseClick(label("lblColor", 14), Qt::LeftButton);
    EXPECT_EQ(bars(), (ShadeRow{0, 0, 255}));
    EXPECT_FALSE(lock(0)->isChecked());
    EXPECT_TRUE(colorBar(0)->isEnabled());
    // Red 255 and green 156 differ, which tied bars could not show, so the locks are off in effect
    // too.
    QTest::mouseClick(label("lblColor", 20), Qt::LeftButton);
    EXPECT_EQ(bars(), (ShadeRow{255, 156, 156}));
}

TEST_F(EditorPanelTest, PlacingAColourPutsItExactlyInOneRow) {
    QTest::mouseClick(lock(0), Qt::LeftButton);
    gradient(1)->setValue(600);
    panel->setCurrentColor(100, 150, 200); // overrules the marks of the factor change
    QTest::mouseClick(label("lblSample", 7), Qt::LeftButton);

    // Three is the most steps of 15 that fit above blue: 204 + 45 = 249, while 204 + 60 would pass
    // 255. So the bars go to 96, 147, 249, and row 3 comes out as the colour itself.
    panel->placeColor(51, 102, 204);
    EXPECT_EQ(bars(), (ShadeRow{96, 147, 249}));
    // The factor has to return to 1, or row 3 would be scaled away from the exact colour.
    EXPECT_EQ(gradient(1)->value(), 494);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFactor"))->text(), QStringLiteral("1.00"));
    EXPECT_FALSE(lock(0)->isChecked());
    EXPECT_EQ(panel->row(3), (ShadeRow{51, 102, 204}));
    EXPECT_EQ(labelTexts(3), QStringLiteral("051 102 204"));
    for (int i = 0; i < ShadeRowCount; ++i) {
        // The marker set on row 7 above must be gone as well.
        EXPECT_EQ(panel->rowMarked(i), i == 3) << i;
        EXPECT_EQ(label("lblUsed", i)->isVisible(), i == 3) << i;
    }
    // the marks are refreshed: row 10 reaches 0 in red and green
    EXPECT_EQ(background(label("lblRed", 10)), kRedTint);
    EXPECT_EQ(background(label("lblBlue", 10)), kBackground);

    // White leaves no room above it, so it lands in row 0 and the marker moves there.
    panel->placeColor(255, 255, 255);
    EXPECT_EQ(bars(), (ShadeRow{255, 255, 255}));
    EXPECT_TRUE(panel->rowMarked(0));
    EXPECT_FALSE(panel->rowMarked(3));
}

TEST_F(EditorPanelTest, AStoredColourLightsItsRowInstead) {
    panel->placeStoredColor(51, 102, 204);
    EXPECT_EQ(bars(), (ShadeRow{96, 147, 249}));
    for (int i = 0; i < ShadeRowCount; ++i) {
        SCOPED_TRACE(i);
        // After placeColor, row 10 is tinted in red, and at the start row 0's code is white. Here
        // the plain background replaces both, and row 3 alone stands out.
        const QColor expected = i == 3 ? kWhite : kBackground;
        for (QLabel* l : labels(i))
            EXPECT_EQ(background(l), expected);
        EXPECT_EQ(base(code(i)), expected);
        EXPECT_EQ(panel->rowMarked(i), i == 3);
    }
}

TEST_F(EditorPanelTest, ASampleClickTogglesItsRowsMarker) {
    QSignalSpy used(panel.get(), &EditorPanel::rowUsed);
    QTest::mouseClick(label("lblSample", 2), Qt::LeftButton);
    EXPECT_TRUE(label("lblUsed", 2)->isVisible());
    EXPECT_TRUE(panel->rowMarked(2));
    for (QLabel* l : labels(2))
        EXPECT_EQ(background(l), kWhite);
    EXPECT_EQ(base(code(2)), kWhite);
    EXPECT_EQ(background(label("lblUsed", 2)), background(label("lblSample", 2)));

    // A click on the marker reports the row and leaves the marker on, to be turned off by the
    // sample below. The count of 1 also shows that the first click on the sample sent nothing.
    QTest::mouseClick(label("lblUsed", 2), Qt::LeftButton);
    ASSERT_EQ(used.count(), 1);
    EXPECT_EQ(used.at(0).at(0).toInt(), 2);

    QTest::mouseClick(label("lblSample", 2), Qt::LeftButton);
    EXPECT_FALSE(label("lblUsed", 2)->isVisible());
    EXPECT_FALSE(panel->rowMarked(2));
    for (QLabel* l : labels(2))
        EXPECT_EQ(background(l), kBackground);
    EXPECT_EQ(base(code(2)), kBackground);
}

TEST_F(EditorPanelTest, ClickingACodeCopiesItForTheWebOrWithShiftForProgramCode) {
    panel->setCurrentColor(51, 102, 204);
    // The blank that leads the shown code is dropped and a # put in front.
    QTest::mouseClick(code(0), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#3366CC"));
    EXPECT_EQ(label("lblClipBoard", 0)->text(), QStringLiteral("#3366CC"));
    EXPECT_EQ(label("lblClipBoard", 1)->text(), QStringLiteral("51, 102, 204"));

    // With Shift the bytes run blue, green, red: 33, 66, CC becomes CC6633. The decimal label
    // keeps the order red, green, blue.
    QTest::mouseClick(code(0), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&H00CC6633&"));
    EXPECT_EQ(label("lblClipBoard", 0)->text(), QStringLiteral("&H00CC6633&"));
    EXPECT_EQ(label("lblClipBoard", 1)->text(), QStringLiteral("51, 102, 204"));

    // any row, read-only or not
    QTest::mouseClick(code(1), Qt::LeftButton);
    // Row 1 is 15 below row 0 in each part: 36, 87, 189, or 24, 57, BD in hex.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#2457BD"));
    EXPECT_EQ(label("lblClipBoard", 1)->text(), QStringLiteral("36, 87, 189"));

    // the first clipboard label: dark red on light yellow, as set by the main window too
    EXPECT_EQ(label("lblClipBoard", 0)->textFormat(), Qt::PlainText);
    panel->showClipboard(QStringLiteral("33 66 CC"), QStringLiteral("51, 102, 204"));
    EXPECT_EQ(label("lblClipBoard", 0)->text(), QStringLiteral("33 66 CC"));
}

TEST_F(EditorPanelTest, TheHexBoxTakesHexDigitsAndSetsTheBars) {
    QLineEdit* box = hexBox();
    // The #, the g and the blank are dropped, which leaves 3366cc. Letters become capitals, and
    // the full six digits get a blank in front, seven characters in all, with the cursor behind
    // them.
    QTest::keyClicks(box, QStringLiteral("#3g 366cc"));
    EXPECT_EQ(box->text(), QStringLiteral(" 3366CC"));
    EXPECT_EQ(box->cursorPosition(), 7);
    EXPECT_EQ(bars(), (ShadeRow{51, 102, 204}));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(decBox(c)->text(), componentLabel(std::array{51, 102, 204}[size_t(c)]));
    EXPECT_EQ(labelTexts(0), QStringLiteral("051 102 204"));
    // Backspace is no way out: a click selects the whole text instead
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral(" 3366CC"));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->selectedText(), QStringLiteral(" 3366CC"));

    // one digit: red only, and the handling stops there
    QTest::keyClick(box, Qt::Key_A);
    // The digit typed over the selection counts as 0A, so red becomes 10, while green, blue and
    // red's decimal box keep the values of the full code.
    EXPECT_EQ(box->text(), QStringLiteral("A"));
    EXPECT_EQ(bars(), (ShadeRow{10, 102, 204}));
    EXPECT_EQ(decBox(0)->text(), QStringLiteral("051"));
}

TEST_F(EditorPanelTest, TheDecimalBoxesTakeDigitsUpTo255) {
    // The x and the minus are dropped; 300 is above the limit and becomes 255.
    QTest::keyClicks(decBox(0), QStringLiteral("3x0-0"));
    EXPECT_EQ(decBox(0)->text(), QStringLiteral("255"));
    EXPECT_EQ(panel->red(), 255);
    // green's box is empty: the handling stops there
    EXPECT_EQ(panel->green(), 228);
    EXPECT_TRUE(hexBox()->text().isEmpty());

    QTest::keyClicks(decBox(1), QStringLiteral("102"));
    QTest::keyClicks(decBox(2), QStringLiteral("204"));
    EXPECT_EQ(bars(), (ShadeRow{255, 102, 204}));
    // The hex box, empty before, is filled now that the three decimal boxes hold values, and red
    // at 255 is marked without a further step.
    EXPECT_EQ(hexBox()->text(), QStringLiteral(" FF66CC"));
    EXPECT_EQ(background(label("lblRed", 0)), kRedTint);

    QTest::mouseClick(decBox(1), Qt::LeftButton);
    EXPECT_EQ(decBox(1)->selectedText(), QStringLiteral("102"));
    // A single digit over the selected text counts as 7, without waiting for three digits.
    QTest::keyClicks(decBox(1), QStringLiteral("7"));
    EXPECT_EQ(panel->green(), 7);
}

TEST_F(EditorPanelTest, RowZerosCodeCanBeTypedIntoTheBars) {
    panel->setCurrentColor(100, 150, 200);
    QLineEdit* box = code(0);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3366CC"));
    EXPECT_EQ(bars(), (ShadeRow{51, 102, 204}));
    EXPECT_EQ(labelTexts(1), QStringLiteral("036 087 189"));
    EXPECT_EQ(box->text(), QStringLiteral("3366CC")); // as typed, until the typing is done
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral(" 3366CC"));
    // the other rows' codes react to no key
    QTest::keyClicks(code(1), QStringLiteral("00"));
    EXPECT_EQ(code(1)->text(), QStringLiteral(" 2457BD"));
}

TEST_F(EditorPanelTest, TheSchemeLoadsAndStoresTheEditorsFields) {
    ColorScheme s;
    s.Red = 10;
    s.Green = 20;
    s.Blue = 255;
    s.Interval = 5;
    s.FactorBar = 600;
    s.RowSelected[1] = true;
    s.RowSelected[9] = true;
    s.NewDecText = {QStringLiteral("010"), QStringLiteral("020"), QStringLiteral("255")};
    s.NewHexText = QStringLiteral(" 0A14FF");
    panel->loadScheme(s);
    EXPECT_EQ(bars(), (ShadeRow{10, 20, 255}));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblInterval"))->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFactor"))->text(), QStringLiteral("0.82"));
    EXPECT_TRUE(label("lblUsed", 1)->isVisible());
    EXPECT_TRUE(label("lblUsed", 9)->isVisible());
    EXPECT_FALSE(label("lblUsed", 0)->isVisible());
    EXPECT_EQ(decBox(2)->text(), QStringLiteral("255"));
    EXPECT_EQ(hexBox()->text(), QStringLiteral(" 0A14FF"));
    // 494 / 600 = 0.823, so 10 becomes 8, 20 becomes 16 and 255 becomes 210. The bars keep the
    // unscaled values.
    EXPECT_EQ(labelTexts(0), QStringLiteral("008 016 210"));
    EXPECT_EQ(background(label("lblRed", 10)), kRedTint); // marks refreshed

    ColorScheme back;
    panel->storeInto(back);
    // back starts as a default scheme, so the two are equal only if storeInto writes the fields
    // set above and leaves the others at their defaults.
    EXPECT_EQ(back, s);

    // the locks in force act on the loaded colour
    QTest::mouseClick(lock(1), Qt::LeftButton);
    QTest::mouseClick(lock(2), Qt::LeftButton);
    s.Green = 40;
    s.Blue = 50;
    // Unlike a click on a preset, loading does not clear the locks: green, tied to blue, takes 50
    // instead of its own 40.
    panel->loadScheme(s);
    EXPECT_EQ(bars(), (ShadeRow{10, 50, 50}));
}
