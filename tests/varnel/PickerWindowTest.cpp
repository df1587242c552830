/*
 * Drives a real PickerWindow through its child widgets, found by object name, and checks the
 * texts, tints, clipboard and signals that follow. The window keeps three colour rows: selected
 * (txtPos_0, txt1Dec), previous (txtPos_3, txt3Dec) and complement (txtPos_4, txt4Dec). A change
 * of the selected colour refills its own row, the complement and the gradient, while the previous
 * row waits for resetPrevious. Clicks on the boxes and buttons copy text, and the pipette feeds
 * screen pixels into the selected colour.
 */
#include "varnel/ui/PickerWindow.h"
#include "tests/support/SpokenNames.h"
#include "tests/support/TestEnvironment.h"
#include "varnel/ui/ScreenColour.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using varnel::PickerWindow;
using varnel::ShadeRow;

namespace {

// A line edit is filled with its palette's Base colour, so this is where a box's tint shows.
QColor base(const QLineEdit* box) {
    return box->palette().color(QPalette::Base);
}

// Every test gets its own shown window, so bar positions, tints and the previous colour do not
// carry over from one test to the next. The clipboard is shared by the whole application and is
// therefore reset as well.
class PickerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A known text keeps something copied by an earlier test from passing as the result of
        // this one.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        win = std::make_unique<PickerWindow>(script.services());
        win->show();
        // Visibility, frame geometry and grabbed pixels can only be relied on once the window is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    }

    // A missing name is recorded as a failure with the name in the message, but the null pointer
    // is still returned, since ASSERT cannot be used in a function that returns a value. Callers
    // use the result at once, so object names must be kept in step with the window.
    template <typename T = QWidget> T* find(const QString& name) const {
        auto* w = win->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(QString::fromLatin1(name)); }
    QScrollBar* bar(const char* name) const { return find<QScrollBar>(QString::fromLatin1(name)); }
    QPushButton* button(int index) const {
        return find<QPushButton>(QStringLiteral("cmdAction_%1").arg(index));
    }
    QWidget* strip() const { return find(QStringLiteral("GradientStrip")); }
    // a point of the strip in the window design's coordinates (the strip starts at x 213)
    static QPoint onStrip(int x, int y) { return {x - 213, y}; }
    // Gathers the hex box and the R, G and B boxes of one row in that order, so a single
    // comparison covers the row and its failure shows all four texts.
    QStringList rowTexts(const char* code, const char* decimals) const {
        const QString prefix = QString::fromLatin1(decimals);
        return {box(code)->text(), find<QLineEdit>(prefix + u'R')->text(),
                find<QLineEdit>(prefix + u'G')->text(), find<QLineEdit>(prefix + u'B')->text()};
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    // a mouse button released over a widget, after its press
    static void release(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(w, button, modifiers);
        QTest::mouseRelease(w, button, modifiers);
    }

    // Declared before win because members are destroyed in reverse order: the window goes first,
    // while the script behind its services still exists.
    testing_support::DialogScript script;
    std::unique_ptr<PickerWindow> win;
};

} // namespace

TEST_F(PickerWindowTest, OpensOnTopWithoutCloseButtonAtTheTopRight) {
    EXPECT_EQ(win->windowTitle(), QStringLiteral(" Color Picker"));
    const Qt::WindowFlags flags = win->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    // The available area leaves out panels and task bars. The frame is compared, not the client
    // area, because the title bar and borders must fit inside it too.
    const QRect area = win->screen()->availableGeometry();
    EXPECT_EQ(win->frameGeometry().right(), area.right());
    EXPECT_EQ(win->frameGeometry().top(), area.top());

    EXPECT_EQ(testing_support::unnamedSymbolControls(win.get()), QStringList());
    EXPECT_EQ(testing_support::mnemonicClashes(win.get()), QStringList());
    EXPECT_EQ(find(QStringLiteral("Picture1"))->toolTip(), QStringLiteral(" Selected "));
    EXPECT_EQ(find(QStringLiteral("Picture3"))->toolTip(), QStringLiteral(" Previous color"));
    EXPECT_EQ(find(QStringLiteral("Picture4"))->toolTip(), QStringLiteral(" Complementary "));
    EXPECT_EQ(find(QStringLiteral("Picture2"))->toolTip(),
              QStringLiteral(" Use pipette to pick screen color "));
    // These are the code boxes of the three rows; txtPos_2 is the one that floats beside the
    // gradient and has no part in this.
    for (const char* name : {"txtPos_0", "txtPos_3", "txtPos_4"}) {
        EXPECT_EQ(box(name)->toolTip(), QStringLiteral(" Shift-Click to Format for Visual Basic 6.0 "))
            << name;
    }
    EXPECT_EQ(button(4)->toolTip(),
              QStringLiteral(" left: Selected - right: Complement - shift: Previous  "));
    const std::pair<int, const char*> captions[] = {
        {5, "Exit"}, {3, "Reset Previous"}, {1, "Show Editor"}, {4, "Store"}, {2, "Minimize"}};
    for (const auto& [index, caption] : captions) {
        // The ampersand marks the shortcut letter and is removed, so the check does not depend on
        // which letter that is.
        EXPECT_EQ(button(index)->text().remove(u'&'), QString::fromLatin1(caption));
    }
    // The index runs against the usual colour order: VScroll1_2 is red, VScroll1_1 green and
    // VScroll1_0 blue.
    for (const int index : {2, 1, 0}) {
        QScrollBar* b = find<QScrollBar>(QStringLiteral("VScroll1_%1").arg(index));
        EXPECT_EQ(b->minimum(), 0);
        EXPECT_EQ(b->maximum(), 255);
        EXPECT_EQ(b->pageStep(), 10);
        EXPECT_TRUE(b->invertedAppearance()); // 255 at the top
    }
    EXPECT_EQ(bar("HScroll1")->maximum(), 64);

    // previous and selected start alike, every box white
    EXPECT_EQ(win->previous(), win->selected());
    for (QLineEdit* b : win->findChildren<QLineEdit*>()) {
        // The floating box belongs to no row, so the rule of white boxes is not applied to it.
        if (b->objectName() != QLatin1String("txtPos_2")) {
            EXPECT_EQ(base(b), QColor(Qt::white)) << b->objectName().toStdString();
        }
    }
    EXPECT_FALSE(box("txtPos_2")->isVisible());
}

TEST_F(PickerWindowTest, SelectedColourFillsTheRowsAndTheGradient) {
    win->setSelectedColor(51, 102, 204);
    EXPECT_EQ(bar("VScroll1_2")->value(), 51);
    EXPECT_EQ(bar("VScroll1_1")->value(), 102);
    EXPECT_EQ(bar("VScroll1_0")->value(), 204);
    // Codes have one blank in front, and decimals are padded to three digits, so 51 reads "051".
    EXPECT_EQ(rowTexts("txtPos_0", "txt1Dec"), (QStringList{" 3366CC", "051", "102", "204"}));
    // Each complement channel is 255 minus the selected one: 255 - 51 = 204, 255 - 102 = 153 and
    // 255 - 204 = 51, which is CC9933.
    EXPECT_EQ(rowTexts("txtPos_4", "txt4Dec"), (QStringList{" CC9933", "204", "153", "051"}));
    EXPECT_EQ(find(QStringLiteral("Picture1"))->palette().color(QPalette::Window), QColor(51, 102, 204));
    EXPECT_EQ(find(QStringLiteral("Picture4"))->palette().color(QPalette::Window), QColor(204, 153, 51));
    EXPECT_EQ(win->gradient()[1].rgb(), (ShadeRow{52, 103, 204}));
    // Entry 127 is the middle of entries 0 to 254, so each channel is halfway to 255: red from 51
    // is exactly 153, while green at 178.5 and blue at 229.5 are expected as 179 and 230.
    EXPECT_EQ(win->gradient()[127].rgb(), (ShadeRow{153, 179, 230}));

    // the strip is drawn from the table: entry i at y i + 9
    const QImage drawn = strip()->grab().toImage();
    // The three points differ in x as well, so each entry has to fill its line across the strip.
    // Entry 254, the last one, is white.
    EXPECT_EQ(drawn.pixelColor(onStrip(220, 9)), QColor(51, 102, 204));
    EXPECT_EQ(drawn.pixelColor(onStrip(230, 9 + 127)), QColor(153, 179, 230));
    EXPECT_EQ(drawn.pixelColor(onStrip(243, 9 + 254)), QColor(255, 255, 255));

    // the previous row keeps its colour until it is reset
    EXPECT_EQ(rowTexts("txtPos_3", "txt3Dec"), (QStringList{" E4E4E4", "228", "228", "228"}));
    // Only this call copies the selected colour into the previous row, which until now kept its
    // starting grey, 228 or E4.
    win->resetPrevious();
    EXPECT_EQ(rowTexts("txtPos_3", "txt3Dec"), (QStringList{" 3366CC", "051", "102", "204"}));
    EXPECT_EQ(find(QStringLiteral("Picture3"))->palette().color(QPalette::Window), QColor(51, 102, 204));
}

TEST_F(PickerWindowTest, LighteningBarLightensTheComplementAndABarChangeResetsIt) {
    win->setSelectedColor(200, 200, 200);
    bar("HScroll1")->setValue(64);
    // The complement of 200 is 55, and the bar adds its value to each channel: 55 + 64 = 119, or
    // 77 in hex.
    EXPECT_EQ(win->complement(), (ShadeRow{119, 119, 119}));
    EXPECT_EQ(rowTexts("txtPos_4", "txt4Dec"), (QStringList{" 777777", "119", "119", "119"}));
    win->setSelectedColor(0, 10, 250);
    bar("HScroll1")->setValue(30);
    // The plain complement is 255, 245, 5. Adding 30 gives 285, 275 and 35, and the first two are
    // held at 255.
    EXPECT_EQ(win->complement(), (ShadeRow{255, 255, 35})); // held at 255

    // moving a colour bar rebuilds everything and takes the lightening back
    bar("VScroll1_2")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page step is 10, so red goes from 0 to 10.
    EXPECT_EQ(win->red(), 10);
    EXPECT_EQ(bar("HScroll1")->value(), 0);
    // 255 - 10 = 245, 255 - 10 = 245 and 255 - 250 = 5, with none of the earlier 30 left in it.
    EXPECT_EQ(win->complement(), (ShadeRow{245, 245, 5}));
    EXPECT_EQ(win->gradient()[0].rgb(), (ShadeRow{10, 10, 250}));
}

TEST_F(PickerWindowTest, PointerOverTheStripShowsTheEntryAndAClickSelectsIt) {
    win->setSelectedColor(0, 0, 0);
    QLineEdit* floating = box("txtPos_2");
    QTest::mouseMove(strip(), onStrip(228, 9 + 128));
    EXPECT_TRUE(floating->isVisible());
    // From black, entry 128 lies just past the middle of the way to white: 129, or 81 in hex.
    EXPECT_EQ(floating->text(), QStringLiteral(" 818181"));
    // The box's top edge sits 7 pixels above the line under the pointer, so here it is at 130.
    EXPECT_EQ(floating->y(), 9 + 128 - 7);
    // below the last line counts as the last line
    QTest::mouseMove(strip(), onStrip(228, 264));
    // The last line is 9 + 254 = 263. The pointer at 264 is one below it and still gets entry 254,
    // and the box is placed as for 263.
    EXPECT_EQ(floating->text(), QStringLiteral(" FFFFFF"));
    EXPECT_EQ(floating->y(), 263 - 7);
    // off the strip the box goes away
    QTest::mouseMove(strip(), onStrip(250, 100));
    EXPECT_FALSE(floating->isVisible());

    // a click takes the entry; the gradient then starts from it
    QTest::mouseMove(strip(), onStrip(220, 9 + 127));
    QTest::mouseClick(strip(), Qt::LeftButton, {}, onStrip(220, 9 + 127));
    // Halfway from black to white is 127.5, which this table holds as 127.
    EXPECT_EQ(win->selected(), (ShadeRow{127, 127, 127}));
    EXPECT_EQ(bar("VScroll1_2")->value(), 127);
    EXPECT_EQ(win->complement(), (ShadeRow{128, 128, 128}));
    EXPECT_EQ(win->gradient()[0].rgb(), (ShadeRow{127, 127, 127}));
    // 2 is 9 + 0 - 7, the place for entry 0, which now holds the colour just taken.
    EXPECT_EQ(floating->y(), 2);
    // the next move leaves the box at the top
    QTest::mouseMove(strip(), onStrip(250, 200));
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating->y(), 2);
    QTest::mouseMove(strip(), onStrip(250, 201));
    // The exception after a click covers a single move; the second one off the strip hides the box
    // as usual.
    EXPECT_FALSE(floating->isVisible());

    // a release beside the strip selects nothing
    QTest::mouseClick(strip(), Qt::LeftButton, {}, onStrip(250, 100));
    EXPECT_EQ(win->selected(), (ShadeRow{127, 127, 127}));
}

TEST_F(PickerWindowTest, CopiesEachBoxInItsFormAndTintsIt) {
    win->setSelectedColor(51, 102, 204);
    // The order gives each row its own colour: the previous row takes 51, 102, 204 here, before
    // the next line makes the selected colour 1, 2, 3 and the complement 254, 253, 252.
    win->resetPrevious();
    win->setSelectedColor(1, 2, 3);
    // Each row has its own tint: yellow for selected, blue for previous and green for complement.
    const QColor yellow(255, 255, 192);
    const QColor blue(212, 231, 237);
    const QColor green(210, 255, 201);
    struct Case {
        const char* box;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QString clipboard;
        QStringList displays; // empty: no display changes
        QColor tint;
    };
    // For the selected code, left with Shift or Ctrl gives the Visual Basic form, whose bytes run
    // blue, green, red: 1, 2, 3 becomes &H00030201&. The right button copies the reversed digits
    // without that frame, and Shift changes nothing there. On txtPos_3 Shift has no effect. The
    // two display texts keep the normal order whatever was copied.
    const Case cases[] = {
        {"txtPos_0", Qt::LeftButton, {}, "010203", {"01 02 03", "1, 2, 3"}, yellow},
        {"txtPos_0", Qt::LeftButton, Qt::ShiftModifier, "&H00030201&", {"01 02 03", "1, 2, 3"}, yellow},
        {"txtPos_0", Qt::LeftButton, Qt::ControlModifier, "&H00030201&", {"01 02 03", "1, 2, 3"}, yellow},
        {"txtPos_0", Qt::RightButton, Qt::ShiftModifier, "030201", {"01 02 03", "1, 2, 3"}, yellow},
        {"txtPos_3", Qt::LeftButton, Qt::ShiftModifier, "3366CC", {"33 66 CC", "51, 102, 204"}, blue},
        {"txtPos_3", Qt::RightButton, {}, "CC6633", {"33 66 CC", "51, 102, 204"}, blue},
        {"txtPos_4", Qt::LeftButton, Qt::AltModifier, "FEFDFC", {"FE FD FC", "254, 253, 252"}, green},
        {"txtPos_4", Qt::RightButton, {}, "FCFDFE", {"FE FD FC", "254, 253, 252"}, green},
        {"txt3DecG", Qt::LeftButton, {}, "102", {}, blue},
        {"txt1DecB", Qt::RightButton, {}, "003", {}, yellow},
        {"txt4DecR", Qt::LeftButton, {}, "254", {}, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // A new spy for each case starts its count at zero.
        QSignalSpy copied(win.get(), &PickerWindow::copied);
        release(box(c.box), c.button, c.modifiers);
        EXPECT_EQ(clipboard(), c.clipboard);
        // The single-channel boxes copy their three digits but do not announce the copy with the
        // signal.
        if (c.displays.isEmpty()) {
            EXPECT_EQ(copied.count(), 0);
        } else {
            ASSERT_EQ(copied.count(), 1);
            EXPECT_EQ(copied[0][0].toString(), c.displays[0]);
            EXPECT_EQ(copied[0][1].toString(), c.displays[1]);
        }
        // Walking all the boxes shows that the tint moves to the one just used and that the box
        // before it turns white again.
        for (QLineEdit* b : win->findChildren<QLineEdit*>()) {
            if (b->objectName() != QLatin1String("txtPos_2")) {
                EXPECT_EQ(base(b), b == box(c.box) ? c.tint : QColor(Qt::white))
                    << b->objectName().toStdString();
            }
        }
    }
    // the floating box copies nothing
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    release(box("txtPos_2"), Qt::LeftButton);
    EXPECT_EQ(clipboard(), QStringLiteral("kept"));
}

TEST_F(PickerWindowTest, ButtonsCopyTheSelectedColourThenAct) {
    win->setSelectedColor(51, 102, 204);
    QSignalSpy copied(win.get(), &PickerWindow::copied);
    QSignalSpy show(win.get(), &PickerWindow::showEditorRequested);
    QSignalSpy hide(win.get(), &PickerWindow::hideEditorRequested);
    QSignalSpy exit(win.get(), &PickerWindow::exitRequested);
    QSignalSpy minimise(win.get(), &PickerWindow::minimiseRequested);

    // A button copies the selected colour first and then does its own work, so every click below
    // also adds to the copied count.
    QTest::mouseClick(button(1), Qt::LeftButton);
    EXPECT_EQ(clipboard(), QStringLiteral("3366CC"));
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied[0][0].toString(), QStringLiteral("33 66 CC"));
    EXPECT_EQ(copied[0][1].toString(), QStringLiteral("51, 102, 204"));
    // The caption and tooltip name the next action, so they change with each request: after "show"
    // the button offers to hide.
    EXPECT_EQ(show.count(), 1);
    EXPECT_EQ(button(1)->text().remove(u'&'), QStringLiteral("Hide Editor"));
    EXPECT_EQ(button(1)->toolTip(), QStringLiteral(" Hide Color editor "));
    QTest::mouseClick(button(1), Qt::LeftButton);
    EXPECT_EQ(hide.count(), 1);
    EXPECT_EQ(button(1)->text().remove(u'&'), QStringLiteral("Show Editor"));
    EXPECT_EQ(button(1)->toolTip(), QStringLiteral(" Show Color editor "));
    // the right button acts as well
    release(button(1), Qt::RightButton);
    EXPECT_EQ(show.count(), 2);
    // The caption also follows when the editor's state is set by a call and not by a click.
    win->setEditorShown(false);
    EXPECT_EQ(button(1)->text().remove(u'&'), QStringLiteral("Show Editor"));

    // Reset Previous
    win->setSelectedColor(9, 8, 7);
    QTest::mouseClick(button(3), Qt::LeftButton);
    EXPECT_EQ(win->previous(), (ShadeRow{9, 8, 7}));
    EXPECT_EQ(clipboard(), QStringLiteral("090807"));

    // Minimize takes the editor along
    win->setEditorShown(true);
    QTest::mouseClick(button(2), Qt::LeftButton);
    EXPECT_EQ(minimise.count(), 1);
    EXPECT_TRUE(win->isMinimized());
    // The caption was set to "Hide Editor" just before, so this text shows that minimizing counts
    // the editor as hidden.
    EXPECT_EQ(button(1)->text().remove(u'&'), QStringLiteral("Show Editor"));
    // The window has to be back on screen before the Exit button is clicked.
    win->showNormal();

    QTest::mouseClick(button(5), Qt::LeftButton);
    EXPECT_EQ(exit.count(), 1);
    // Three clicks on button 1 and one each on Reset Previous, Minimize and Exit, each with one
    // copy.
    EXPECT_EQ(copied.count(), 6);
}

TEST_F(PickerWindowTest, StoreSendsTheRowTheButtonAndKeysChoose) {
    QSignalSpy store(win.get(), &PickerWindow::storeRequested);
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QList<int> expected;
    };
    win->setSelectedColor(10, 20, 30);
    // The previous row takes 10, 20, 30 before the selected colour turns black and the complement
    // white, so the stored numbers tell which row was sent.
    win->resetPrevious();
    win->setSelectedColor(0, 0, 0);
    const Case cases[] = {
        {Qt::LeftButton, {}, {0, 0, 0}},                                      // selected
        {Qt::RightButton, {}, {255, 255, 255}},                               // complement
        {Qt::RightButton, Qt::ShiftModifier, {255, 255, 255}},                // the button wins
        {Qt::LeftButton, Qt::ShiftModifier, {10, 20, 30}},                    // previous
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, {0, 0, 0}}, // Shift alone only
        {Qt::LeftButton, Qt::ControlModifier, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << int(c.modifiers));
        store.clear();
        // Starting each case with the editor hidden lets the "Hide Editor" check below show that
        // storing brings it up.
        win->setEditorShown(false);
        if (c.button == Qt::LeftButton)
            QTest::mouseClick(button(4), c.button, c.modifiers);
        else
            release(button(4), c.button, c.modifiers);
        ASSERT_EQ(store.count(), 1);
        EXPECT_EQ((QList<int>{store[0][0].toInt(), store[0][1].toInt(), store[0][2].toInt()}), c.expected);
        EXPECT_EQ(button(1)->text().remove(u'&'), QStringLiteral("Hide Editor"));
        // Whichever row is stored, the clipboard gets the selected colour, here black.
        EXPECT_EQ(clipboard(), QStringLiteral("000000"));
    }
    // a lightened complement is stored as shown
    bar("HScroll1")->setValue(5);
    store.clear();
    release(button(4), Qt::RightButton);
    ASSERT_EQ(store.count(), 1);
    // White raised by 5 stays held at 255.
    EXPECT_EQ(store[0][2].toInt(), 255);
}

TEST_F(PickerWindowTest, PipetteWithShiftHidesThePickerUntilReleased) {
    win->setSelectedColor(200, 200, 200);
    bar("HScroll1")->setValue(20);
    QLabel* pipette = find<QLabel>(QStringLiteral("Picture2"));
    QTest::mousePress(pipette, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(win->isSampling());
    EXPECT_FALSE(win->isVisible());
    // Starting the pipette takes the lightening back, so the complement is plain while colours are
    // sampled.
    EXPECT_EQ(bar("HScroll1")->value(), 0);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblX"))->text(), QStringLiteral("0"));
    EXPECT_TRUE(pipette->pixmap().isNull()); // the pipette is in the hand
    // With the picker hidden no widget lies under the cursor, so the mouse must be grabbed for its
    // release to reach the picker.
    EXPECT_NE(QWidget::mouseGrabber(), nullptr);

    QTest::mouseRelease(pipette, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(win->isSampling());
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(pipette->pixmap().isNull());
    // The grab must end with the sampling, or the application's other widgets would get no mouse
    // events.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // without a modifier the picker stays
    QTest::mousePress(pipette, Qt::LeftButton);
    EXPECT_TRUE(win->isSampling());
    EXPECT_TRUE(win->isVisible());
    QTest::mouseRelease(pipette, Qt::LeftButton);
    EXPECT_FALSE(win->isSampling());
}

// The offscreen platform composes its screen from the windows shown, so the
// pipette can be tried on a window of known colours here as well.
TEST_F(PickerWindowTest, PipetteSamplesBelowAndLeftOfTheCursor) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("offscreen")))
        GTEST_SKIP() << "the screen is read under X in the pipette's own test";
    QWidget target(nullptr, Qt::FramelessWindowHint);
    target.setAutoFillBackground(true);
    QPalette p = target.palette();
    p.setColor(QPalette::Window, QColor(51, 102, 204));
    target.setPalette(p);
    // The window covers x 40 to 99 and y 300 to 359, so the point 70, 330 read below lies in its
    // middle.
    target.setGeometry(40, 300, 60, 60);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    // Reads the pixel once without the pipette, so a platform that cannot show it skips the test
    // and does not fail it.
    if (!varnel::ScreenColour::readPixel(QPoint(70, 330)).has_value() ||
        *varnel::ScreenColour::readPixel(QPoint(70, 330)) != QColor(51, 102, 204))
        GTEST_SKIP() << "this platform shows no pixels of its windows";

    QSignalSpy sampled(win.get(), &PickerWindow::sampled);
    QLabel* pipette = find<QLabel>(QStringLiteral("Picture2"));
    QTest::mousePress(pipette, Qt::LeftButton);
    // The sampled point lies 17 pixels left of the cursor and 15 below it, so a cursor at 87, 315
    // reads 70, 330.
    QCursor::setPos(70 + 17, 330 - 15);
    ASSERT_TRUE(sampled.wait(5000));
    EXPECT_EQ(sampled.last()[0].toPoint(), QPoint(70, 330));
    EXPECT_EQ(win->selected(), (ShadeRow{51, 102, 204}));
    EXPECT_EQ(win->complement(), (ShadeRow{204, 153, 51}));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblX"))->text(), QStringLiteral("70"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblY"))->text(), QStringLiteral("330"));

    // the picker's own complementary box is never sampled
    QWidget* complement = find(QStringLiteral("Picture4"));
    const QPoint inside = complement->mapToGlobal(complement->rect().center());
    QCursor::setPos(inside + QPoint(17, -15));
    // The position label still follows the cursor over the box, which shows that a sampling step
    // has run there; only the colour is left alone.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return find<QLabel>(QStringLiteral("lblX"))->text() == QString::number(inside.x()); }, 5000));
    EXPECT_EQ(win->selected(), (ShadeRow{51, 102, 204}));

    // No events are processed between this move and the release, and the release takes no last
    // sample, so the label keeps the earlier position and the signal count stays at one.
    QCursor::setPos(70 + 17, 330 - 15);
    QTest::mouseRelease(pipette, Qt::LeftButton);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblX"))->text(), QString::number(inside.x()));
    EXPECT_EQ(sampled.count(), 1);
    EXPECT_EQ(win->gradient()[0].rgb(), (ShadeRow{51, 102, 204}));
}
