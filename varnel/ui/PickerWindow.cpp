/*
 * Shows a selected colour beside a previous one and a complement, and lets the user change it with
 * three component bars, a strip of shades or a pipette that reads the screen. Every one of these
 * ways ends in the bars: color_Gradient() reads them back and derives the selected colour, the
 * complement, the gradient table and the texts. Building, showing and copying the rows rely on the
 * same fixed box indices. One event filter turns mouse input on the strip, pipette, boxes and
 * buttons into method calls. Results leave as clipboard text and signals.
 */
#include "varnel/ui/PickerWindow.h"

#include "common/Services.h"
#include "common/ui/SymbolNames.h"
#include "varnel/ColorScheme.h"
#include "varnel/ui/ScreenColour.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace varnel {

namespace {

// At most 20 screen reads a second; samplingTick() skips the ticks in which the pointer has not
// moved.
constexpr int kSamplingInterval = 50; // milliseconds

// The strip's coordinates are those of the window design: the strip starts at
// x 213, entry i lies at y i + 9, and the pointer column follows at x 245 to 252.
constexpr int kStripLeft = 213;
constexpr int kStripRight = 243;
constexpr int kColumnLeft = 245;
constexpr int kColumnRight = 252;
constexpr int kFirstLine = 9;
// Works out as 252 + 3 = 255, which is x 42 inside the strip widget. With the box 64 wide and 2
// pixels to spare, the widget becomes 255 - 213 + 64 + 2 = 108 wide.
constexpr int kCodeBoxLeft = kColumnRight + 3;
constexpr int kCodeBoxWidth = 64;
// The last entry lies at kFirstLine + GradientSize - 1, so two pixel rows remain free below it.
constexpr int kStripHeight = kFirstLine + GradientSize + 2;

const QColor kBoxWhite(255, 255, 255);
const QColor kSelectedTint(255, 255, 192);
const QColor kPreviousTint(212, 231, 237);
const QColor kComplementTint(210, 255, 201);

// A plain QWidget does not fill itself, hence the auto fill. The palette is copied, changed in one
// role and set again, so the other roles keep their values.
void paintBackground(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

void paintBase(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

QColor qcolor(const ShadeRow& c) {
    return QColor(c.red, c.green, c.blue);
}

// Masks the three keys out, so that other flags, such as the keypad's, do not count as a modifier.
bool anyModifier(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// A pipette lying from its tip at the lower left up to its bulb.
void drawPipette(QPainter& p, const QPointF& tip, double length) {
    // y grows downwards, so dir points up and to the right, and normal stands at a right angle to
    // it; both have length 1 (0.7071 is about 1/√2). The bulb's centre at 0.82 plus its radius of
    // 0.16 ends at 0.98, so the drawing stays within the given length.
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF dir(0.7071, -0.7071);
    const QPointF normal(0.7071, 0.7071);
    const QPointF neck = tip + dir * (length * 0.62);
    const QPointF bulb = tip + dir * (length * 0.82);
    QPainterPath glass;
    glass.moveTo(tip);
    glass.lineTo(neck + normal * (length * 0.08));
    glass.lineTo(neck - normal * (length * 0.08));
    glass.closeSubpath();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(230, 240, 250));
    p.drawPath(glass);
    p.setBrush(QColor(150, 30, 30));
    p.drawEllipse(bulb, length * 0.16, length * 0.16);
}

} // namespace

// The gradient strip with its pointer column and the floating code box
// `txtPos_2`, drawn in its own small widget. Its coordinates are the window
// design's, shifted left by the strip's start.
class GradientStrip : public QWidget {
public:
    // Keeps a reference to the table, not a copy: the owner refills the same table and calls
    // update(), and the table must outlive the painting. Mouse tracking makes moves arrive with no
    // button held, which the hover display needs. The widget handles no mouse events itself; the
    // owner's event filter does.
    GradientStrip(const GradientTable& table, QWidget* parent) : QWidget(parent), m_table(table) {
        setObjectName(QStringLiteral("GradientStrip"));
        setFixedSize(kCodeBoxLeft - kStripLeft + kCodeBoxWidth + 2, kStripHeight);
        setMouseTracking(true);
    }
    // the design's coordinates of a point of the widget
    static QPoint designPoint(const QPoint& local) { return local + QPoint(kStripLeft, 0); }
    // The inverse of designPoint() for x: design x 245 is local x 32. y is the same in both
    // systems.
    static int localX(int designX) { return designX - kStripLeft; }

    // The mark is a y in design coordinates, not an entry index; entry 0 has mark 9. An empty
    // value removes the pointer line.
    void setMark(std::optional<int> y) {
        m_mark = y;
        update();
    }
    std::optional<int> mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        for (int i = 0; i < GradientSize; ++i) {
            const GradientEntry& e = m_table[size_t(i)];
            p.setPen(QColor(e.Red, e.Green, e.Blue));
            p.drawLine(localX(kStripLeft), kFirstLine + i, localX(kStripRight), kFirstLine + i);
        }
        if (m_mark) {
            p.setPen(Qt::black);
            p.drawLine(localX(kColumnLeft), *m_mark, localX(kColumnRight), *m_mark);
        }
    }

private:
    const GradientTable& m_table;
    std::optional<int> m_mark;
};

PickerWindow::PickerWindow(common::Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmPicker"));
    setWindowTitle(QStringLiteral(" Color Picker"));
    m_screen = new ScreenColour(services, this);
    // The desktop's picker answers here, after pipetteDown() has asked it. It gives a colour but
    // no position, so the signal carries a null point.
    connect(m_screen, &ScreenColour::picked, this, [this](const QColor& colour) {
        applyPickedColour(colour);
        Q_EMIT sampled(QPoint());
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(buildColourPanel(), 0, Qt::AlignTop);

    // the three colour bars, 255 at the top
    auto* bars = new QGridLayout;
    bars->setHorizontalSpacing(2);
    bars->setVerticalSpacing(0);
    const QString letters[3] = {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")};
    for (int column = 0; column < 3; ++column) {
        const int index = 2 - column; // red is bar 2, blue bar 0
        auto* label = new QLabel(letters[column]);
        label->setAlignment(Qt::AlignCenter);
        bars->addWidget(label, 0, column);
        auto* bar = new QScrollBar(Qt::Vertical);
        bar->setObjectName(QStringLiteral("VScroll1_%1").arg(index));
        bar->setRange(ComponentMin, ComponentMax);
        bar->setPageStep(10);
        // A vertical scroll bar has its minimum at the top; inverting the appearance puts the
        // maximum there, and inverting the controls makes keys and wheel follow.
        bar->setInvertedAppearance(true);
        bar->setInvertedControls(true);
        bar->setFixedHeight(GradientSize + 2);
        // Whichever bar moves, color_Gradient() reads all three again, so the handler needs no
        // argument.
        connect(bar, &QScrollBar::valueChanged, this, [this] { color_Gradient(); });
        bars->addWidget(bar, 1, column, Qt::AlignHCenter);
        m_bars[size_t(index)] = bar;
    }
    top->addLayout(bars);

    m_strip = new GradientStrip(m_gradient, this);
    // The strip has no signals; its moves, leaves and releases are picked up in eventFilter().
    m_strip->installEventFilter(this);
    m_codes[2] = new QLineEdit(m_strip);
    m_codes[2]->setObjectName(QStringLiteral("txtPos_2"));
    m_codes[2]->setReadOnly(true);
    // The box floats over the strip as a mere display, so it must not take the focus when clicked.
    m_codes[2]->setFocusPolicy(Qt::NoFocus);
    m_codes[2]->setGeometry(GradientStrip::localX(kCodeBoxLeft), 2, kCodeBoxWidth, 18);
    m_codes[2]->hide();
    top->addWidget(m_strip, 0, Qt::AlignTop);
    top->addStretch(1);
    outer->addLayout(top);

    m_lightening = new QScrollBar(Qt::Horizontal);
    m_lightening->setObjectName(QStringLiteral("HScroll1"));
    m_lightening->setRange(LighteningMin, LighteningMax);
    connect(m_lightening, &QScrollBar::valueChanged, this, &PickerWindow::onLighteningChanged);
    outer->addWidget(m_lightening);
    outer->addWidget(buildRows());
    outer->addWidget(buildButtons());

    m_sampling = new QTimer(this);
    m_sampling->setInterval(kSamplingInterval);
    connect(m_sampling, &QTimer::timeout, this, &PickerWindow::samplingTick);

    // holds the pointer while the pipette is carried, even with this window hidden
    m_grabHolder = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                            Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    // This helper has no parent, because a child window would be hidden along with the picker; the
    // destructor therefore deletes it by hand.
    m_grabHolder->setObjectName(QStringLiteral("PipetteGrab"));
    m_grabHolder->setAttribute(Qt::WA_TranslucentBackground);
    // Showing the helper must not activate it, since it is there to hold the pointer and not to
    // take part in the focus.
    m_grabHolder->setAttribute(Qt::WA_ShowWithoutActivating);
    m_grabHolder->setCursor(pipetteCursor());
    m_grabHolder->setFixedSize(1, 1);
    m_grabHolder->installEventFilter(this);

    // Has to wait until the bars, strip, lightening bar and rows exist, because setBars() writes
    // to all of them. resetPrevious() comes after it, since it copies the selected colour and
    // would otherwise copy one not yet set.
    setSelectedColor(228, 228, 228);
    resetPrevious();
    tintBoxes(nullptr, SelectedRow);
    setEditorShown(false);
    common::nameSymbolControls(this);
}

PickerWindow::~PickerWindow() {
    delete m_grabHolder;
}

// The panel's own background shows the selected colour. Previous lies along its top and the
// complement along its bottom, 34 pixels each, and the stretch between them leaves the middle of
// the panel visible.
QWidget* PickerWindow::buildColourPanel() {
    m_picture1 = new QWidget;
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setToolTip(QStringLiteral(" Selected "));
    m_picture1->setFixedSize(138, GradientSize + 2);
    auto* column = new QVBoxLayout(m_picture1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_picture3 = new QWidget;
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_picture3->setToolTip(QStringLiteral(" Previous color"));
    m_picture3->setFixedHeight(34);
    m_picture4 = new QWidget;
    m_picture4->setObjectName(QStringLiteral("Picture4"));
    m_picture4->setToolTip(QStringLiteral(" Complementary "));
    m_picture4->setFixedHeight(34);
    column->addWidget(m_picture3);
    column->addStretch(1);
    column->addWidget(m_picture4);
    return m_picture1;
}

QWidget* PickerWindow::buildRows() {
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    struct RowDesign {
        Row row;
        const char* caption;
        int codeIndex;
        const char* decimalPrefix;
    };
    // The code index does not follow the row order: Previous has 3, Selected 0, Complement 4.
    // showRow() and boxReleased() repeat this mapping, so a change here must be made there too.
    // Index 2 is the strip's floating box.
    const RowDesign design[3] = {{PreviousRow, "Previous:", 3, "txt3Dec"},
                                 {SelectedRow, "Selected:", 0, "txt1Dec"},
                                 {ComplementRow, "Complmt:", 4, "txt4Dec"}};
    const int digitsWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10;
    const int codeWidth = fontMetrics().horizontalAdvance(QStringLiteral(" DDDDDD ")) + 10;
    for (int line = 0; line < 3; ++line) {
        const RowDesign& d = design[line];
        grid->addWidget(new QLabel(QString::fromLatin1(d.caption)), line, 0);
        auto* code = new QLineEdit;
        code->setObjectName(QStringLiteral("txtPos_%1").arg(d.codeIndex));
        code->setToolTip(QStringLiteral(" Shift-Click to Format for Visual Basic 6.0 "));
        code->setFixedWidth(codeWidth);
        m_codes[size_t(d.codeIndex)] = code;
        grid->addWidget(code, line, 1);
        const QString letters[3] = {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")};
        for (int c = 0; c < 3; ++c) {
            auto* box = new QLineEdit;
            box->setObjectName(QString::fromLatin1(d.decimalPrefix) + letters[c]);
            box->setFixedWidth(digitsWidth);
            box->setAlignment(Qt::AlignCenter);
            m_decimals[size_t(d.row)][size_t(c)] = box;
            grid->addWidget(box, line, 2 + c);
        }
    }
    // The boxes are for copying, not typing. Without a context menu of their own, a right click is
    // free to act as a copy in boxReleased().
    for (auto& row : m_decimals)
        for (QLineEdit* box : row) {
            box->setReadOnly(true);
            box->setContextMenuPolicy(Qt::NoContextMenu);
            box->installEventFilter(this);
        }
    // The indices are spelled out because m_codes also holds the strip's box at 2, which takes no
    // part in copying, and index 1 receives no box here.
    for (const size_t i : {size_t(0), size_t(3), size_t(4)}) {
        m_codes[i]->setReadOnly(true);
        m_codes[i]->setContextMenuPolicy(Qt::NoContextMenu);
        m_codes[i]->installEventFilter(this);
    }

    // the pipette and the point it read last
    m_pipette = new QLabel;
    m_pipette->setObjectName(QStringLiteral("Picture2"));
    m_pipette->setToolTip(QStringLiteral(" Use pipette to pick screen color "));
    m_pipette->setFixedSize(32, 32);
    m_pipette->setAlignment(Qt::AlignCenter);
    m_pipette->setCursor(Qt::PointingHandCursor);
    m_pipette->installEventFilter(this);
    QPixmap icon(28, 28);
    icon.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label; a pixmap
        // should not be passed on while it is still being painted.
        QPainter p(&icon);
        // With the tip at (3, 25) and length 30, the bulb's centre falls near (20.4, 7.6) with
        // radius 4.8, so the picture fits the 28 by 28 pixels.
        drawPipette(p, QPointF(3, 25), 30);
    }
    m_pipette->setPixmap(icon);
    grid->addWidget(m_pipette, 0, 6, 2, 1, Qt::AlignCenter);
    auto* position = new QHBoxLayout;
    position->setSpacing(3);
    position->addWidget(new QLabel(QStringLiteral("X-Y:")));
    m_x = new QLabel(QStringLiteral("0"));
    m_x->setObjectName(QStringLiteral("lblX"));
    m_y = new QLabel(QStringLiteral("0"));
    m_y->setObjectName(QStringLiteral("lblY"));
    for (QLabel* l : {m_x, m_y}) {
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        position->addWidget(l);
    }
    grid->addLayout(position, 2, 6);
    // Column 5 is empty and takes the spare width, which pushes the pipette and its position in
    // column 6 to the right edge.
    grid->setColumnStretch(5, 1);
    return rows;
}

QWidget* PickerWindow::buildButtons() {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(4);
    // along the bottom, in this order; the captions carry mnemonics
    const std::pair<Button, QString> order[5] = {{ExitButton, QStringLiteral("E&xit")},
                                                 {ResetButton, QStringLiteral("&Reset Previous")},
                                                 {EditorButton, QStringLiteral("Show &Editor")},
                                                 {StoreButton, QStringLiteral("&Store")},
                                                 {MinimizeButton, QStringLiteral("&Minimize")}};
    for (const auto& [which, caption] : order) {
        auto* button = new QPushButton(caption);
        button->setObjectName(QStringLiteral("cmdAction_%1").arg(int(which)));
        button->setAutoDefault(false);
        // The filter is there for the other mouse buttons, for which QPushButton emits no
        // clicked().
        button->installEventFilter(this);
        m_buttons[size_t(which)] = button;
        row->addWidget(button);
        // clicked() also comes from the keyboard and carries no modifiers, so they are asked for
        // at that moment and the left button is assumed. The init-capture copies `which`, since
        // C++17 does not let a lambda capture a structured binding directly.
        connect(button, &QPushButton::clicked, this, [this, which = which] {
            buttonReleased(which, Qt::LeftButton, QGuiApplication::keyboardModifiers());
        });
    }
    m_buttons[StoreButton]->setToolTip(
        QStringLiteral(" left: Selected - right: Complement - shift: Previous  "));
    return buttons;
}

void PickerWindow::showEditorCaption(bool editorShown) {
    // The flag and the caption change together here, because buttonReleased() decides by the flag
    // whether the next click shows or hides the editor.
    m_editorShown = editorShown;
    QPushButton* b = m_buttons[EditorButton];
    b->setText(editorShown ? QStringLiteral("Hide &Editor") : QStringLiteral("Show &Editor"));
    b->setToolTip(editorShown ? QStringLiteral(" Hide Color editor ")
                              : QStringLiteral(" Show Color editor "));
}

// Brings the button in line with the editor without emitting a request, so the owner can call it
// in answer to one without starting a loop.
void PickerWindow::setEditorShown(bool shown) {
    showEditorCaption(shown);
}

// --- the colours ---------------------------------------------------------------------------------

void PickerWindow::setBars(const ShadeRow& colour) {
    {
        // Setting the bars one by one would otherwise run color_Gradient() up to three times, the
        // first times with a mix of old and new components. Going from (10, 20, 30) to (200, 100,
        // 50), blue first, would pass through (10, 20, 50).
        const QSignalBlocker r(m_bars[2]);
        const QSignalBlocker g(m_bars[1]);
        const QSignalBlocker b(m_bars[0]);
        m_bars[0]->setValue(colour.blue);
        m_bars[1]->setValue(colour.green);
        m_bars[2]->setValue(colour.red);
    }
    // Called by hand since the signals were blocked; it also runs when the values are unchanged,
    // and so resets the lightening in that case too.
    color_Gradient();
}

void PickerWindow::setSelectedColor(int red, int green, int blue) {
    // Out-of-range components are brought to the nearest limit, not refused.
    setBars({std::clamp(red, ComponentMin, ComponentMax), std::clamp(green, ComponentMin, ComponentMax),
             std::clamp(blue, ComponentMin, ComponentMax)});
}

void PickerWindow::resetPrevious() {
    // The previous colour is changed here alone: picking and moving the bars leave it as it is, so
    // it stays as a reference until the next reset.
    m_previous = m_selected;
    showRow(PreviousRow);
}

void PickerWindow::color_Gradient() {
    // The bars are stored blue first, so red comes from index 2.
    m_selected = {m_bars[2]->value(), m_bars[1]->value(), m_bars[0]->value()};
    m_complement = complementaryColor(m_selected);
    {
        // A new selected colour starts with an unlightened complement. The signal is blocked and
        // the handler called directly below, because setValue(0) emits nothing when the bar
        // already stands at 0 and the complement row would then keep the old colour.
        const QSignalBlocker quiet(m_lightening);
        m_lightening->setValue(0);
    }
    onLighteningChanged(0);
    showRow(SelectedRow);
    // Refills the table the strip refers to; the strip then needs nothing but a repaint.
    m_gradient = colorGradient(m_selected.red, m_selected.green, m_selected.blue);
    m_strip->update();
}

void PickerWindow::onLighteningChanged(int value) {
    // Computed from the selected colour each time, not from the last complement, so moving the bar
    // to and fro does not add up.
    m_complement = complementaryColor(m_selected, value);
    showRow(ComplementRow);
}

void PickerWindow::showRow(Row row) {
    // Reads the stored colour, so the caller must have assigned the member before. Code box,
    // decimal boxes and picture are written together and cannot drift apart.
    const ShadeRow& c = row == PreviousRow ? m_previous : row == SelectedRow ? m_selected : m_complement;
    const int codeIndex = row == PreviousRow ? 3 : row == SelectedRow ? 0 : 4;
    m_codes[size_t(codeIndex)]->setText(hexCodeText(c.red, c.green, c.blue));
    const int parts[3] = {c.red, c.green, c.blue};
    for (size_t i = 0; i < 3; ++i)
        m_decimals[size_t(row)][i]->setText(componentLabel(parts[i]));
    QWidget* picture = row == PreviousRow ? m_picture3 : row == SelectedRow ? m_picture1 : m_picture4;
    paintBackground(picture, qcolor(c));
}

// --- the strip --------------------------------------------------------------------------------------

void PickerWindow::stripPointerMoved(const QPoint& pos) {
    QLineEdit* box = m_codes[2];
    // After a click the bars have changed but the pointer still lies where it was. The first move
    // is swallowed, so that the mark and box set by stripReleased() are not replaced at once; the
    // next move follows the pointer again.
    if (m_stripClicked) {
        box->move(box->x(), 2);
        box->show();
        m_stripClicked = false;
        return;
    }
    // Design coordinates: x from 214 to 245 counts as over the strip.
    if (pos.x() < kStripLeft + 1 || pos.x() > kColumnLeft || pos.y() < kFirstLine ||
        pos.y() > kFirstLine + GradientSize) {
        m_strip->setMark(std::nullopt);
        box->hide();
        return;
    }
    // The check above lets y reach kFirstLine + GradientSize, one past the last entry, so it is
    // pulled back here to keep the index within the table. y 9 gives entry 0.
    const int y = std::min(pos.y(), kFirstLine + GradientSize - 1);
    const GradientEntry& e = m_gradient[size_t(y - kFirstLine)];
    box->setText(hexCodeText(e.Red, e.Green, e.Blue));
    m_strip->setMark(y);
    // Seven pixels up sets the box beside the mark: a mark at y 9 puts the box at y 2, the same
    // place a click gives it.
    box->move(box->x(), y - 7);
    box->show();
}

void PickerWindow::stripPointerLeft() {
    // A point outside the strip's ranges stands for a pointer that is gone, so hiding needs no
    // code of its own.
    stripPointerMoved(QPoint(-1, -1));
}

void PickerWindow::stripReleased(const QPoint& pos) {
    // Stricter in y than the hover check: the index is not pulled back here, so a release one
    // pixel below the last entry is ignored.
    if (pos.x() < kStripLeft + 1 || pos.x() > kColumnLeft + 1 || pos.y() < kFirstLine ||
        pos.y() > kFirstLine + GradientSize - 1)
        return;
    // Taken as a copy, because setBars() leads to color_Gradient(), which overwrites the table
    // while the entry is in use.
    const GradientEntry e = m_gradient[size_t(pos.y() - kFirstLine)];
    setBars(e.rgb());
    m_strip->setMark(kFirstLine);
    m_codes[2]->move(m_codes[2]->x(), 2);
    m_stripClicked = true;
}

// --- the pipette ------------------------------------------------------------------------------------

QCursor PickerWindow::pipetteCursor() {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    const QPoint hotSpot(19, 1);
    {
        QPainter p(&image);
        // The tip is drawn at sampledPoint() of the hot spot, and samplingTick() applies the same
        // function to the cursor position, so the tip shows which pixel is read. Adding 0.5 aims
        // at the pixel's centre.
        drawPipette(p, QPointF(sampledPoint(hotSpot)) + QPointF(0.5, 0.5), 24);
    }
    return QCursor(image, hotSpot.x(), hotSpot.y());
}

bool PickerWindow::isSampling() const {
    return m_sampling->isActive();
}

void PickerWindow::pipetteDown(Qt::KeyboardModifiers modifiers) {
    if (!ScreenColour::canReadScreen()) {
        // the desktop reads the screen for us, once per press
        m_screen->askDesktopPicker();
        return;
    }
    // A second press during a pick must not grab the pointer or start the timer again.
    if (isSampling())
        return;
    m_x->setText(QStringLiteral("0"));
    m_y->setText(QStringLiteral("0"));
    m_pipette->setPixmap(QPixmap()); // the pipette is in the hand now
    m_lightening->setValue(0);
    // Forgetting the last cursor position makes the first tick read the screen even if the pointer
    // has not moved since the previous pick.
    m_lastCursor.reset();
    if (anyModifier(modifiers)) {
        // out of the way, so that what lies beneath can be picked
        m_hiddenForSampling = true;
        hide();
    }
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // bottomRight() of a QRect is still inside it (1919, 1079 for a 1920 by 1080 screen at the
    // origin), so the one-pixel helper stays on the screen, out of the way.
    if (screen)
        m_grabHolder->move(screen->geometry().bottomRight());
    // Has to come before the grab, since Qt lets only a visible widget grab the mouse.
    m_grabHolder->show();
    m_grabHolder->grabMouse(pipetteCursor());
    m_sampling->start();
}

void PickerWindow::pipetteUp() {
    // Releases arrive from the pipette label and from the helper, and also after a press that went
    // to the desktop's picker. Without a running pick there is no grab to give back.
    if (!isSampling())
        return;
    m_sampling->stop();
    m_grabHolder->releaseMouse();
    m_grabHolder->hide();
    m_x->setText(QString::number(m_lastSampled.x()));
    m_y->setText(QString::number(m_lastSampled.y()));
    QPixmap icon(28, 28);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        drawPipette(p, QPointF(3, 25), 30);
    }
    m_pipette->setPixmap(icon);
    m_complement = complementaryColor(m_selected);
    {
        const QSignalBlocker quiet(m_lightening);
        m_lightening->setValue(0);
    }
    onLighteningChanged(0);
    m_hiddenForSampling = false;
    // Brings the window back if a modifier had hidden it; if it is visible already, this changes
    // nothing.
    show();
}

bool PickerWindow::insideComplementBox(const QPoint& globalPoint) const {
    const QRect box(m_picture4->mapToGlobal(QPoint(0, 0)), m_picture4->size());
    // Works in global coordinates, as the sampled point does. The `true` asks for a point strictly
    // inside, so the box's outermost pixels do not count.
    return box.contains(globalPoint, true);
}

void PickerWindow::samplingTick() {
    const QPoint cursor = QCursor::pos();
    // A resting pointer is not read again, so a colour that changes beneath it is taken up only
    // after the next move.
    if (m_lastCursor && *m_lastCursor == cursor)
        return;
    m_lastCursor = cursor;
    const QPoint point = sampledPoint(cursor);
    m_x->setText(QString::number(point.x()));
    m_y->setText(QString::number(point.y()));
    m_lastSampled = point;
    // picking the complementary box would chase its own tail
    if (insideComplementBox(point))
        return;
    const std::optional<QColor> colour = ScreenColour::readPixel(point);
    // When no pixel could be read, the last colour stays and no signal is sent; sampling goes on.
    if (!colour)
        return;
    applyPickedColour(*colour);
    Q_EMIT sampled(point);
}

void PickerWindow::applyPickedColour(const QColor& colour) {
    setBars({colour.red(), colour.green(), colour.blue()});
}

// --- copying and the buttons -------------------------------------------------------------------------

void PickerWindow::tintBoxes(QLineEdit* clicked, Row row) {
    // Whitening the boxes first leaves at most one tinted, the one copied last. A null `clicked`
    // just clears the tints, as the constructor does.
    for (const size_t i : {size_t(0), size_t(3), size_t(4)})
        paintBase(m_codes[i], kBoxWhite);
    for (auto& r : m_decimals)
        for (QLineEdit* box : r)
            paintBase(box, kBoxWhite);
    if (clicked)
        paintBase(clicked, row == SelectedRow   ? kSelectedTint
                           : row == PreviousRow ? kPreviousTint
                                                : kComplementTint);
}

void PickerWindow::boxReleased(QLineEdit* box, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool right = button == Qt::RightButton;
    for (const Row row : {PreviousRow, SelectedRow, ComplementRow}) {
        const int codeIndex = row == PreviousRow ? 3 : row == SelectedRow ? 0 : 4;
        const ShadeRow& c = row == PreviousRow ? m_previous : row == SelectedRow ? m_selected : m_complement;
        if (box == m_codes[size_t(codeIndex)]) {
            // The right button has priority over modifiers, and the modifiers matter in the
            // Selected row alone; the other rows then copy the plain form.
            const QString text = right ? bbggrr(c)
                                 : row == SelectedRow && anyModifier(modifiers)
                                     ? programLiteral(c.red, c.green, c.blue)
                                     : rrggbb(c);
            clipboard->clear();
            clipboard->setText(text);
            // The signal carries the spaced and decimal forms of the colour, whichever form went
            // to the clipboard.
            Q_EMIT copied(spacedHex(c.red, c.green, c.blue), decimalTriple(c.red, c.green, c.blue));
            tintBoxes(box, row);
            return;
        }
        const auto& decimals = m_decimals[size_t(row)];
        if (std::find(decimals.begin(), decimals.end(), box) != decimals.end()) {
            clipboard->clear();
            // A decimal box copies its single component, without the padding, and sends no
            // copied() signal.
            clipboard->setText(box->text().trimmed());
            tintBoxes(box, row);
            return;
        }
    }
}

void PickerWindow::buttonReleased(Button which, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Runs before the switch, so every button copies the selected colour first, even Store when it
    // goes on to send the previous colour or the complement.
    clipboard->clear();
    clipboard->setText(rrggbb(m_selected));
    Q_EMIT copied(spacedHex(m_selected.red, m_selected.green, m_selected.blue),
                  decimalTriple(m_selected.red, m_selected.green, m_selected.blue));

    switch (which) {
    case EditorButton:
        if (!m_editorShown) {
            // The caption changes before the signal goes out, so a receiver that calls
            // setEditorShown() in answer has the last word.
            showEditorCaption(true);
            Q_EMIT showEditorRequested();
        } else {
            showEditorCaption(false);
            Q_EMIT hideEditorRequested();
        }
        break;
    case MinimizeButton:
        showEditorCaption(false);
        showMinimized();
        Q_EMIT minimiseRequested();
        break;
    case ResetButton:
        resetPrevious();
        break;
    case StoreButton: {
        // the row's decimal boxes hold the colour to store
        const Row row =
            button == Qt::RightButton ? ComplementRow
            : (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier
                ? PreviousRow
                : SelectedRow;
        const auto& boxes = m_decimals[size_t(row)];
        showEditorCaption(true);
        // The texts are turned back into numbers after trimming the label's padding. The
        // complement is therefore stored with its current lightening, as shown.
        Q_EMIT storeRequested(boxes[0]->text().trimmed().toInt(), boxes[1]->text().trimmed().toInt(),
                              boxes[2]->text().trimmed().toInt());
        break;
    }
    case ExitButton:
        Q_EMIT exitRequested();
        break;
    }
}

// --- events ----------------------------------------------------------------------------------------

bool PickerWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_strip) {
        // Positions are shifted into design coordinates first, because the strip methods compare
        // them with the design's constants.
        if (type == QEvent::MouseMove)
            stripPointerMoved(
                GradientStrip::designPoint(static_cast<QMouseEvent*>(event)->position().toPoint()));
        else if (type == QEvent::Leave)
            stripPointerLeft();
        else if (type == QEvent::MouseButtonRelease)
            stripReleased(GradientStrip::designPoint(static_cast<QMouseEvent*>(event)->position().toPoint()));
        // The strip's events are only watched, so they go on to the widget as usual.
        return false;
    }
    if (watched == m_pipette || watched == m_grabHolder) {
        if (type == QEvent::MouseButtonPress && watched == m_pipette) {
            pipetteDown(static_cast<QMouseEvent*>(event)->modifiers());
            return true;
        }
        // With the grab active the release goes to the helper, otherwise to the label; both end
        // the pick the same way.
        if (type == QEvent::MouseButtonRelease) {
            pipetteUp();
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            boxReleased(box, mouse->button(), mouse->modifiers());
            // The line edit still gets its release after the copy, so its own mouse handling is
            // completed.
            return false;
        }
        // the left button clicks; every other button acts on its release over the button
        if (auto* button = qobject_cast<QPushButton*>(watched);
            button && mouse->button() != Qt::LeftButton &&
            button->rect().contains(mouse->position().toPoint())) {
            const auto index = std::find(m_buttons.begin(), m_buttons.end(), button) - m_buttons.begin();
            const auto which = static_cast<Button>(index);
            buttonReleased(which, mouse->button(), mouse->modifiers());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PickerWindow::changeEvent(QEvent* event) {
    // Coming back to the window recomputes the display from the bars, which also returns the
    // lightening to 0. During a pick this is left out, as the sampling sets the colours itself.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isSampling())
        color_Gradient();
    QWidget::changeEvent(event);
}

void PickerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed on the first show alone; later ones, such as the show() that ends a pick, leave the
    // window where the user moved it.
    if (!m_placed) {
        m_placed = true;
        placeAtTopRight();
    }
}

void PickerWindow::placeAtTopRight() {
    QRect area = m_services.screenArea();
    // An invalid area from the services means the screen's own available area is used; with no
    // screen at all the window stays where it is.
    if (!area.isValid()) {
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    const QRect frame = frameGeometry();
    // right() is the last column inside the area, hence the + 1. For an area from x 0, 1920 wide,
    // and a frame of 400, this gives 1919 + 1 - 400 = 1520, and the frame ends at the area's edge.
    move(area.right() + 1 - frame.width(), area.top());
}

void PickerWindow::closeEvent(QCloseEvent* event) {
    // the desktop's own close (there is no close button) counts as "Exit"
    if (event->spontaneous()) {
        event->ignore();
        Q_EMIT exitRequested();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace varnel
