// The pipette on a real X server: run under xvfb-run with the xcb platform.
#include "tests/support/TestEnvironment.h"
#include "varnel/ui/PickerWindow.h"
#include "varnel/ui/ScreenColour.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using varnel::PickerWindow;
using varnel::ScreenColour;
using varnel::ShadeRow;

namespace {

// A frameless window of two known colours side by side.
class TwoColours : public QWidget {
public:
    // Bypassing the window manager keeps it from moving or framing the window, so the geometry set
    // here is the exact place on the screen.
    TwoColours() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
        setGeometry(100, 300, 200, 100);
    }

protected:
    // On the screen the blue half covers x 100 to 199 and the red half x 200 to 299, both from y
    // 300 to 399.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, 100, 100, QColor(51, 102, 204));
        p.fillRect(100, 0, 100, 100, QColor(250, 10, 20));
    }
};

class PipetteOnX : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the tests can count on an X server.
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        colours.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&colours));
        // the server has the pixels once a grab shows them
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                // A failed read gives an empty optional, which equals no colour, so the wait
                // simply goes on.
                return ScreenColour::readPixel({150, 350}) == QColor(51, 102, 204);
            },
            10000));
    }
    // A point that cannot be read becomes an invalid QColor, which differs from both painted
    // colours.
    static QColor pixel(int x, int y) { return ScreenColour::readPixel({x, y}).value_or(QColor()); }

    // Tests create their picker locally, so it is gone before this script, whose services it was
    // given, is destroyed.
    testing_support::DialogScript script;
    TwoColours colours;
};

} // namespace

TEST_F(PipetteOnX, ReadsThePixelUnderAScreenPoint) {
    EXPECT_TRUE(ScreenColour::canReadScreen());
    // The four points are the outer corners of the halves and both sides of the seam, 199 and 200,
    // so an offset of one pixel would show.
    EXPECT_EQ(pixel(100, 300), QColor(51, 102, 204));
    EXPECT_EQ(pixel(199, 399), QColor(51, 102, 204));
    EXPECT_EQ(pixel(200, 300), QColor(250, 10, 20));
    EXPECT_EQ(pixel(299, 399), QColor(250, 10, 20));
    // nowhere on a screen
    EXPECT_FALSE(ScreenColour::readPixel({-5000, -5000}).has_value());
}

TEST_F(PipetteOnX, PipetteFollowsTheCursorAndPicksAtItsTip) {
    PickerWindow picker(script.services());
    // Black is in neither half, so the first match below must come from the pipette.
    picker.setSelectedColor(0, 0, 0);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto* pipette = picker.findChild<QLabel*>(QStringLiteral("Picture2"));
    ASSERT_NE(pipette, nullptr);

    QTest::mousePress(pipette, Qt::LeftButton);
    ASSERT_TRUE(picker.isSampling());
    // the tip of the pipette is 17 pixels left of and 15 below the cursor's hot spot
    QCursor::setPos(QPoint(120, 320) + QPoint(17, -15));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker.selected() == ShadeRow{51, 102, 204}; }, 10000));
    QCursor::setPos(QPoint(250, 380) + QPoint(17, -15));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker.selected() == ShadeRow{250, 10, 20}; }, 10000));
    // 255 - 250 = 5, 255 - 10 = 245 and 255 - 20 = 235.
    EXPECT_EQ(picker.complement(), (ShadeRow{5, 245, 235}));
    // The button is still down: the gradient follows each sample and does not wait for the
    // release.
    EXPECT_EQ(picker.gradient()[0].rgb(), (ShadeRow{250, 10, 20}));

    QTest::mouseRelease(pipette, Qt::LeftButton);
    EXPECT_FALSE(picker.isSampling());
    // The labels keep the last sampled point after the release.
    EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("lblX"))->text(), QStringLiteral("250"));
    EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("lblY"))->text(), QStringLiteral("380"));
}

TEST_F(PipetteOnX, WithShiftThePickerHidesAndWhatLayBeneathIsPicked) {
    PickerWindow picker(script.services());
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // the picker lies over the blue half
    picker.move(colours.geometry().topLeft() -
                (picker.geometry().topLeft() - picker.frameGeometry().topLeft()));
    // The move takes effect on the server some time later. Until the pixel stops being blue the
    // picker is not yet on top, and picking blue would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pixel(110, 310) != QColor(51, 102, 204); }, 10000));
    auto* pipette = picker.findChild<QLabel*>(QStringLiteral("Picture2"));
    QTest::mousePress(pipette, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(picker.isVisible());
    QCursor::setPos(QPoint(110, 310) + QPoint(17, -15));
    // Blue can be read here only after the picker is off the screen and the window beneath shows
    // again, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker.selected() == ShadeRow{51, 102, 204}; }, 10000));
    QTest::mouseRelease(pipette, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(picker.isVisible());
}
