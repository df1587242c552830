/*
 * Lets the user mix a colour and shows the eleven shades derived from it. The three colour bars
 * hold the current colour: presets, entry boxes, row 0's code, placement and scheme loading all
 * write to them through setComponent(). A bar that changes comes back through colorBarChanged() to
 * shadeScaleUpdate(), which applies the locks, recomputes m_rows, refreshes the widgets and emits
 * rowsChanged. The clip tints are a separate pass, markClippedValues(), which has to run after the
 * rows are up to date. Row markers are state of their own in m_marked and do not follow from the
 * colours.
 */
#include "varnel/ui/EditorPanel.h"

#include "common/Palette.h"
#include "common/ui/SymbolNames.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace varnel {

namespace editor_detail {

// A vertical colour bar, 255 at the top: the scroll bar's own value counts
// from the top, so its top arrow and the Up key raise the component.
class ColorBar : public QScrollBar {
public:
    ColorBar() : QScrollBar(Qt::Vertical) {
        setRange(ComponentMin, ComponentMax);
        setSingleStep(1);
        setPageStep(10);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The scroll bar's value runs downwards: value 0 at the top is component 255, value 55 is
    // component 200.
    int component() const { return ComponentMax - value(); }
    // setValue emits valueChanged only when the value differs, so writing the component a bar
    // already has starts no new update. The recursion in shadeScaleUpdate() ends because of this.
    void setComponent(int v) { setValue(ComponentMax - v); }
    std::function<void()> onFocusIn;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QScrollBar::focusInEvent(event);
        // Calling an empty std::function throws, so each of the callbacks in these classes is
        // tested before it is called.
        if (onFocusIn)
            onFocusIn();
    }
};

// A line edit whose keys the editor filters and whose key and mouse releases it handles.
class EntryBox : public QLineEdit {
public:
    // true: the key is taken (discarded or handled)
    std::function<bool(QKeyEvent*)> onKeyPress;
    std::function<void()> onKeyRelease;
    std::function<void(Qt::KeyboardModifiers)> onMouseRelease;
    int selectOnClick = 0; // characters selected from the start by a click

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A taken key does not reach QLineEdit and so cannot change the text by itself. A box
        // without this callback, such as a row's code, keeps the usual key handling.
        if (onKeyPress && onKeyPress(event))
            return;
        QLineEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        QLineEdit::keyReleaseEvent(event);
        // A held key sends a release with every repeat; these are skipped, so the text is read
        // once, when the key really comes up.
        if (onKeyRelease && !event->isAutoRepeat())
            onKeyRelease();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class goes first, since it finishes its own mouse selection here; the selection
        // made below then replaces it.
        QLineEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        if (selectOnClick > 0)
            setSelection(0, selectOnClick);
        if (onMouseRelease)
            onMouseRelease(event->modifiers());
    }
};

// A swatch or label that reacts to a left click (button released over it).
class ClickLabel : public QLabel {
public:
    std::function<void(Qt::KeyboardModifiers)> onClick;

protected:
    // Accepting the press is what brings the release to this label. A plain QLabel ignores the
    // press, and the parent would then receive both.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release arrives here even when the pointer has left the label, so moving off before
        // letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick(event->modifiers());
    }
};

} // namespace editor_detail

using editor_detail::ClickLabel;
using editor_detail::ColorBar;
using editor_detail::EntryBox;

namespace {

QColor colorOf(int colorInteger) {
    // Red is the lowest byte of a colour integer: EditorBackground, 244 + 256 × 243 + 65536 × 233,
    // becomes QColor(244, 243, 233).
    return QColor(redOf(colorInteger), greenOf(colorInteger), blueOf(colorInteger));
}

void paint(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    // Without a colour group setColor changes the active, inactive and disabled colours alike, so
    // a swatch looks the same in each state.
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

void paintBackground(QWidget* w, int colorInteger) {
    // A child widget does not fill its own background unless told to; without this the palette
    // colour would not show.
    w->setAutoFillBackground(true);
    paint(w, QPalette::Window, colorOf(colorInteger));
}

// code texts are line edits: their background is the base colour
void paintBase(QLineEdit* e, int colorInteger) {
    paint(e, QPalette::Base, colorOf(colorInteger));
}

QString indexed(const char* name, int index) {
    // "lblSample" with index 3 gives "lblSample_3".
    return QString::fromLatin1(name) + u'_' + QString::number(index);
}

// the values line up in a fixed-pitch font of the panel's size
QFont fixedFont(const QWidget* w) {
    QFont f = w->font();
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

QLabel* plainLabel(const QString& text) {
    auto* l = new QLabel(text);
    // With the default format a label guesses whether its text is markup; plain text is shown
    // exactly as given.
    l->setTextFormat(Qt::PlainText);
    return l;
}

const QString kUsedTip = QStringLiteral(
    " LEFT-CLICK: add to Palette, SHIFT-CLICK Palette: Remove,  RIGHT-CLICK Palette: add Description ");
const QString kCodeTip = QStringLiteral(" Shift-Click to Format for Visual Basic 6.0 ");

constexpr int kSwatch = 16;      // a preset swatch
constexpr int kRowHeight = 18;   // one shade row, at least
constexpr int kSampleWidth = 92; // a row's large swatch
constexpr int kColorBarHeight = 236;

} // namespace

EditorPanel::EditorPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EditorPanel"));
    paintBackground(this, EditorBackground);
    setMinimumSize(352, 520);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* barArea = new QWidget;
    // All three parts have to be built before the presets are clicked below: each click moves the
    // bars, and their signals reach the row labels, swatches and code boxes.
    buildBars(barArea);
    top->addWidget(barArea, 0, Qt::AlignTop);
    top->addWidget(buildPresets(), 0, Qt::AlignTop);
    top->addWidget(buildSettings(), 1);
    outer->addLayout(top);
    outer->addWidget(buildRows());
    outer->addStretch(1);

    // the start state: every swatch painted by its own click, then a light grey
    for (int n = 1; n <= PresetCount; ++n)
        presetClicked(n);
    setCurrentColor(228, 228, 228);
    // The bars that changed have already run this update; the explicit call covers the case where
    // none of them did.
    shadeScaleUpdate();
    common::nameSymbolControls(this); // the "!" buttons say their tooltips
}

void EditorPanel::buildBars(QWidget* area) {
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int c = 0; c < 3; ++c) {
        auto* bar = new ColorBar;
        bar->setObjectName(indexed("ColorSelect", c));
        bar->setFixedHeight(kColorBarHeight);
        // valueChanged is emitted for changes made in code as well as by the user, so every way of
        // moving a bar ends in the same update.
        connect(bar, &QScrollBar::valueChanged, this, [this, c] { colorBarChanged(c); });
        // the end of a drag: its last position is what the marks show
        connect(bar, &QScrollBar::sliderReleased, this, &EditorPanel::markClippedValues);
        // One lock alone ties no bars together, so it is dropped as soon as a bar takes the focus.
        // Two or three locks form a group and are kept.
        bar->onFocusIn = [this] {
            const Locks l = locks();
            if (std::count(l.begin(), l.end(), true) == 1)
                clearLocks();
        };
        grid->addWidget(bar, 0, c, Qt::AlignHCenter);
        m_colorBars[size_t(c)] = bar;

        auto* lock = new QCheckBox;
        lock->setObjectName(indexed("chkLock", c));
        lock->setToolTip(QStringLiteral(" Synchronise Scroll Bars "));
        // checking a lock changes no value: the rule acts at the next bar change
        connect(lock, &QCheckBox::toggled, this, &EditorPanel::applyBarEnabling);
        grid->addWidget(lock, 1, c, Qt::AlignHCenter);
        m_locks[size_t(c)] = lock;
    }
}

QWidget* EditorPanel::buildPresets() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (int n = 1; n <= PresetCount; ++n) {
        auto* swatch = new ClickLabel;
        swatch->setObjectName(indexed("lblColor", n));
        swatch->setFixedSize(kSwatch, kSwatch);
        swatch->setFrameShape(QFrame::Box);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->onClick = [this, n](Qt::KeyboardModifiers) { presetClicked(n); };
        // Swatches fill the grid column by column, nine to a column: n = 12 gives row 11 % 9 = 2
        // and column 11 / 9 = 1.
        grid->addWidget(swatch, (n - 1) % 9, (n - 1) / 9);
        m_presets[size_t(n - 1)] = swatch;
    }
    return box;
}

QWidget* EditorPanel::buildSettings() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // interval and factor: caption, value, bar and reset button
    const struct {
        const char* caption;
        int min, max, page, value;
        const char* resetTip;
    } gradients[2] = {
        {"Interval =", IntervalMin, IntervalMax, 3, IntervalDefault, " Reset interval size  "},
        {"Factor =", FactorBarMin, FactorBarMax, 55, FactorNeutral, " Reset adjustment factor "}};
    // The first pass builds the interval bar, the second the factor bar; the index chooses the
    // names, the reset slot and the members that are set.
    for (int g = 0; g < 2; ++g) {
        auto* captionRow = new QHBoxLayout;
        captionRow->addWidget(plainLabel(QString::fromLatin1(gradients[g].caption)));
        QLabel* value = plainLabel(QString());
        value->setObjectName(g == 0 ? QStringLiteral("lblInterval") : QStringLiteral("lblFactor"));
        captionRow->addWidget(value);
        captionRow->addStretch(1);
        column->addLayout(captionRow);

        auto* barRow = new QHBoxLayout;
        barRow->setSpacing(2);
        auto* bar = new QScrollBar(Qt::Horizontal);
        bar->setObjectName(indexed("ColorGradient", g));
        bar->setRange(gradients[g].min, gradients[g].max);
        bar->setPageStep(gradients[g].page);
        // Set after the range, which would otherwise clamp it, and before the connection below:
        // gradientChanged() reads both bars, and in the first pass the second does not exist yet.
        bar->setValue(gradients[g].value);
        bar->setFocusPolicy(Qt::StrongFocus);
        connect(bar, &QScrollBar::valueChanged, this, &EditorPanel::gradientChanged);
        barRow->addWidget(bar, 1);
        auto* reset = new QPushButton(QStringLiteral("!"));
        reset->setObjectName(indexed("cmdReset", g));
        reset->setToolTip(QString::fromLatin1(gradients[g].resetTip));
        // In a dialog an auto-default button would answer the Enter key pressed in an entry box.
        reset->setAutoDefault(false);
        reset->setFixedWidth(reset->fontMetrics().horizontalAdvance(u'!') + 14);
        connect(reset, &QPushButton::clicked, this,
                g == 0 ? &EditorPanel::resetInterval : &EditorPanel::resetFactor);
        barRow->addWidget(reset);
        column->addLayout(barRow);
        (g == 0 ? m_intervalScroll : m_factorScroll) = bar;
        (g == 0 ? m_intervalLabel : m_factorLabel) = value;
    }
    // The bars got their start values before they were connected, so gradientChanged() has not run
    // and both labels are filled by hand.
    m_intervalLabel->setText(QString::number(m_interval));
    m_factorLabel->setText(QStringLiteral("1.00"));
    column->addSpacing(6);

    // the entry boxes: hex above, the three decimals beside each other
    const QFont fixed = fixedFont(this);
    m_hexBox = new EntryBox;
    m_hexBox->setObjectName(QStringLiteral("txtNewHexValue"));
    m_hexBox->setToolTip(QStringLiteral(" Enter RGB value (Hex) "));
    m_hexBox->setFont(fixed);
    // Room for six digits and one leading character, the space that hexKeyReleased() puts there or
    // a pasted "#".
    m_hexBox->setMaxLength(7);
    // A click selects the whole text, so the next typed digit replaces it.
    m_hexBox->selectOnClick = 7;
    m_hexBox->onKeyPress = [this](QKeyEvent* e) { return hexKeyPress(e); };
    m_hexBox->onKeyRelease = [this] { hexKeyReleased(); };
    m_hexBox->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("WWWWWWWW")) + 10);
    column->addWidget(m_hexBox);

    auto* decimals = new QHBoxLayout;
    decimals->setSpacing(3);
    const QString decimalTips[3] = {QStringLiteral(" Enter decimal value for red "),
                                    QStringLiteral(" Enter decimal value for green "),
                                    QStringLiteral(" Enter decimal value for blue ")};
    for (int c = 0; c < 3; ++c) {
        auto* box = new EntryBox;
        box->setObjectName(indexed("txtNewDec", c));
        box->setToolTip(decimalTips[c]);
        box->setFont(fixed);
        box->selectOnClick = 3;
        box->onKeyPress = [this](QKeyEvent* e) { return decimalKeyPress(e); };
        box->onKeyRelease = [this] { decimalKeyReleased(); };
        box->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("0000")) + 10);
        decimals->addWidget(box);
        m_decBoxes[size_t(c)] = box;
    }
    decimals->addStretch(1);
    column->addLayout(decimals);
    column->addStretch(1);

    // what was copied last
    column->addWidget(plainLabel(QStringLiteral("Hex value in Clipboard:")));
    for (int k = 0; k < 2; ++k) {
        QLabel* l = plainLabel(QString());
        l->setObjectName(indexed("lblClipBoard", k));
        l->setFont(fixed);
        l->setFrameShape(QFrame::Box);
        l->setIndent(3);
        // Measured with the literal of program code, the longest form that copyRowCode() shows
        // here, so the label does not grow after a copy.
        l->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("&H00CC6633&")) + 12);
        l->setAutoFillBackground(true);
        if (k == 0) {
            paint(l, QPalette::Window, QColor(common::palette::YellowLightG));
            paint(l, QPalette::WindowText, QColor(common::palette::RedDarkG));
        } else {
            paint(l, QPalette::Window, QColor(common::palette::WhiteG));
        }
        column->addWidget(l);
        m_clipboard[size_t(k)] = l;
    }
    return box;
}

QWidget* EditorPanel::buildRows() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    const QFont fixed = fixedFont(this);
    const int labelWidth = QFontMetrics(fixed).horizontalAdvance(QStringLiteral("000")) + 8;
    // The row grows with the font but does not fall below kRowHeight; swatch, labels and code box
    // share this height.
    const int rowHeight = std::max(kRowHeight, QFontMetrics(fixed).height() + 2);
    const char* labelNames[3] = {"lblRed", "lblGreen", "lblBlue"};
    for (int i = 0; i < ShadeRowCount; ++i) {
        auto* sample = new ClickLabel;
        sample->setObjectName(indexed("lblSample", i));
        sample->setToolTip(QStringLiteral(" LEFT-CLICK to Select, SHIFT-LEFT-CLICK to Deselect "));
        sample->setFixedSize(kSampleWidth, rowHeight);
        sample->setAutoFillBackground(true);
        sample->onClick = [this, i](Qt::KeyboardModifiers) { rowSampleClicked(i); };
        grid->addWidget(sample, i, 0);
        m_samples[size_t(i)] = sample;

        auto* marker = new ClickLabel;
        marker->setObjectName(indexed("lblUsed", i));
        marker->setToolTip(kUsedTip);
        marker->setFixedSize(rowHeight - 4, rowHeight - 4);
        marker->setFrameShape(QFrame::Box);
        marker->setAutoFillBackground(true);
        marker->setCursor(Qt::PointingHandCursor);
        // a hidden marker keeps its place, so the row does not shift
        QSizePolicy keep = marker->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        marker->setSizePolicy(keep);
        marker->onClick = [this, i](Qt::KeyboardModifiers) {
            // Only a marked row can be used; the row number is passed on, and the receiver can ask
            // for its colour through rowColor() or row().
            if (m_marked[size_t(i)])
                Q_EMIT rowUsed(i);
        };
        marker->hide();
        grid->addWidget(marker, i, 1);
        m_markers[size_t(i)] = marker;

        for (int c = 0; c < 3; ++c) {
            QLabel* l = plainLabel(QString());
            l->setObjectName(indexed(labelNames[c], i));
            l->setFont(fixed);
            l->setAlignment(Qt::AlignCenter);
            l->setFixedSize(labelWidth, rowHeight);
            l->setAutoFillBackground(true);
            if (i == 0)
                l->setToolTip(QStringLiteral(" CTRL+C to copy to clipboard "));
            grid->addWidget(l, i, 2 + c);
            m_labels[size_t(i)][size_t(c)] = l;
        }

        grid->addWidget(plainLabel(QStringLiteral("#")), i, 5);
        auto* code = new EntryBox;
        code->setObjectName(indexed("txtColorCode", i));
        code->setToolTip(kCodeTip);
        code->setFont(fixed);
        code->setFrame(false);
        code->setFixedSize(QFontMetrics(fixed).horizontalAdvance(QStringLiteral(" 000000")) + 10, rowHeight);
        // A click on a code copies it at once; the modifiers of the release choose the form.
        code->onMouseRelease = [this, i](Qt::KeyboardModifiers m) { copyRowCode(i, m); };
        // textEdited reports typing by the user but not setText, so showRows() can rewrite the box
        // without starting an edit.
        if (i == 0) {
            // row 0's code can be typed into: each edit goes to the bars
            connect(code, &QLineEdit::textEdited, this, &EditorPanel::codeEdited);
            code->onKeyRelease = [this] {
                // the rows follow the keys; the typed text stays the user's
                m_editingCode = true;
                shadeScaleUpdate();
                markClippedValues();
                m_editingCode = false;
            };
            // done typing: the text shows the row again
            connect(code, &QLineEdit::editingFinished, this, &EditorPanel::showRows);
        } else {
            // Read-only boxes still receive mouse releases, so the codes of rows 1 to 10 can be
            // clicked to copy them.
            code->setReadOnly(true);
        }
        grid->addWidget(code, i, 6);
        m_codes[size_t(i)] = code;
    }
    grid->setColumnStretch(7, 1);
    return box;
}

// --- colour bars and locks ---

int EditorPanel::red() const {
    return component(0);
}
int EditorPanel::green() const {
    return component(1);
}
int EditorPanel::blue() const {
    return component(2);
}

ShadeRow EditorPanel::bars() const {
    return {component(0), component(1), component(2)};
}

int EditorPanel::component(int index) const {
    return m_colorBars.at(size_t(index))->component();
}

void EditorPanel::setComponent(int index, int value) {
    // setValue alone would clamp: 300 would move the bar to 255. Here such a value leaves the bar
    // where it stands.
    if (value < ComponentMin || value > ComponentMax)
        return; // outside the bar's range: ignored
    m_colorBars.at(size_t(index))->setComponent(value);
}

Locks EditorPanel::locks() const {
    return {m_locks[0]->isChecked(), m_locks[1]->isChecked(), m_locks[2]->isChecked()};
}

void EditorPanel::clearLocks() {
    // Each box that really changes emits toggled and so runs applyBarEnabling(); after the last
    // one all three bars can be moved again.
    for (QCheckBox* lock : m_locks)
        lock->setChecked(false);
}

void EditorPanel::applyBarEnabling() {
    // With all three locked only blue stays movable; with red and green locked, red follows green
    // and is disabled. Disabling stops the user, not setComponent(), so the lock rule can still
    // move the bar.
    const std::array<bool, 3> following = followingBars(locks());
    for (size_t c = 0; c < 3; ++c)
        m_colorBars[c]->setEnabled(!following[c]);
}

void EditorPanel::colorBarChanged(int index) {
    shadeScaleUpdate();
    // a drag refreshes the marks as it goes; arrows, paging and settings do not
    if (m_colorBars.at(size_t(index))->isSliderDown())
        markClippedValues();
}

void EditorPanel::setCurrentColor(int red, int green, int blue) {
    // The bars move one after another, and each that changes runs a full update, so rowsChanged
    // can be emitted with a half-set colour. presetClicked() and placeOnScale() clear the locks
    // first so that the lock rule does not act on such a mixture.
    setComponent(0, red);
    setComponent(1, green);
    setComponent(2, blue);
}

// --- the shade scale ---

void EditorPanel::shadeScaleUpdate() {
    const ShadeRow current = bars();
    // Blue needs no line below, because the lock rule makes other bars follow it but never moves
    // it.
    const ShadeRow locked = applyLockRule(current, locks());
    // each value the locks set is a bar change of its own, which lands here again
    if (locked.red != current.red)
        setComponent(0, locked.red);
    // This compares with the bars as they were on entry. With all locked and bars 10, 20, 30,
    // setting red to 30 runs a nested update that already sets green to 30; the outer call then
    // sets green to 30 again, which changes nothing and emits nothing.
    if (locked.green != current.green)
        setComponent(1, locked.green);
    // The bars are read again, since the lock rule may have moved them. With a component of 228,
    // interval 15 and factor 1, row 10 gets 228 − 10 × 15 = 78.
    m_rows = shadeRows(bars(), m_interval, m_factor);
    // The widgets are refreshed before the signal, so a receiver finds m_rows and the display in
    // agreement.
    showRows();
    Q_EMIT rowsChanged();
}

void EditorPanel::showRows() {
    for (int i = 0; i < ShadeRowCount; ++i) {
        // The display is rebuilt from m_rows alone; nothing is computed here, so the function can
        // also serve to restore row 0's text after typing.
        const ShadeRow& r = m_rows[size_t(i)];
        const int values[3] = {r.red, r.green, r.blue};
        for (int c = 0; c < 3; ++c)
            m_labels[size_t(i)][size_t(c)]->setText(componentLabel(values[c]));
        const QColor color(r.red, r.green, r.blue);
        paint(m_samples[size_t(i)], QPalette::Window, color);
        paint(m_markers[size_t(i)], QPalette::Window, color);
        // While row 0's code is being typed its box is left alone, otherwise the text would be
        // rewritten under the caret; the other rows still follow.
        if (i > 0 || !m_editingCode)
            m_codes[size_t(i)]->setText(hexCodeText(r.red, r.green, r.blue));
    }
}

void EditorPanel::markClippedValues() {
    for (int i = 0; i < ShadeRowCount; ++i) {
        // A component of 100 with interval 15 and factor 1 falls below 0 in row 7 (100 − 105), is
        // held at 0 and gets its tint. A value that is exactly 0 or 255 without any clipping is
        // marked as well.
        const std::array<bool, 3> marks = clipMarks(m_rows[size_t(i)]);
        bool any = false;
        for (size_t c = 0; c < 3; ++c) {
            paint(m_labels[size_t(i)][c], QPalette::Window,
                  colorOf(marks[c] ? ClipTints[c] : EditorBackground));
            any = any || marks[c];
        }
        // The code box turns white only when none of the row's three components is marked.
        paintBase(m_codes[size_t(i)], any ? EditorBackground : ColorWhite);
    }
}

void EditorPanel::paintRow(int i, int colorInteger) {
    // Labels and code get one common colour, which replaces the clip tints until
    // markClippedValues() runs again.
    for (QLabel* l : m_labels[size_t(i)])
        paint(l, QPalette::Window, colorOf(colorInteger));
    paintBase(m_codes[size_t(i)], colorInteger);
}

void EditorPanel::setMarker(int i, bool shown) {
    // The state is kept apart from the widget because isVisible() is also false while the panel
    // itself is hidden.
    m_marked[size_t(i)] = shown;
    m_markers[size_t(i)]->setVisible(shown);
}

void EditorPanel::gradientChanged() {
    // Both bars are connected here, and both are read whichever of them moved.
    m_interval = m_intervalScroll->value();
    m_intervalLabel->setText(QString::number(m_interval));
    m_factorBar = m_factorScroll->value();
    // The factor is 494 divided by the bar's value, so it falls as the bar rises: 494 gives
    // exactly 1.
    m_factor = factorOf(m_factorBar);
    m_factorLabel->setText(QString::number(double(m_factor), 'f', 2));
    shadeScaleUpdate();
    markClippedValues();
}

void EditorPanel::resetInterval() {
    m_intervalScroll->setValue(IntervalDefault);
    // A bar that already stands at the default emits nothing, so these calls are needed to bring
    // the rows and clip tints up to date in that case too.
    shadeScaleUpdate();
    markClippedValues();
}

void EditorPanel::resetFactor() {
    m_factorScroll->setValue(FactorNeutral);
    // Set by hand as well, so factor and label are right even when the bar did not move and
    // gradientChanged() did not run.
    m_factor = 1.0f;
    m_factorLabel->setText(QStringLiteral("1.00"));
    shadeScaleUpdate();
    markClippedValues();
}

void EditorPanel::placeOnScale(int red, int green, int blue, bool stored) {
    // The factor has to be 1 before the colour is placed: only then does row k equal the bars
    // minus k × interval, which is the colour asked for.
    resetFactor();
    clearLocks();
    // For (200, 100, 50) and interval 15, k is 3, since 200 + 45 = 245 still fits and 260 does
    // not. The bars go to 245, 145, 95, and row 3 shows 200, 100, 50 again.
    const int k = placementRow(red, green, blue, m_interval);
    setCurrentColor(red + k * m_interval, green + k * m_interval, blue + k * m_interval);
    for (int i = 0; i < ShadeRowCount; ++i)
        setMarker(i, i == k);
    // The tints painted by resetFactor() belong to the previous colour. A colour that is not
    // stored gets fresh ones; a stored one has its row painted white and the others in the
    // background colour instead.
    if (!stored) {
        markClippedValues();
        return;
    }
    for (int i = 0; i < ShadeRowCount; ++i)
        paintRow(i, i == k ? ColorWhite : EditorBackground);
}

void EditorPanel::placeColor(int red, int green, int blue) {
    placeOnScale(red, green, blue, false);
}

void EditorPanel::placeStoredColor(int red, int green, int blue) {
    placeOnScale(red, green, blue, true);
}

// --- rows ---

ShadeRow EditorPanel::row(int i) const {
    return m_rows.at(size_t(i));
}

QString EditorPanel::rowCodeText(int i) const {
    // Taken from the computed row and not from the code box, so a half-typed text in row 0 does
    // not show up here.
    const ShadeRow& r = m_rows.at(size_t(i));
    return hexCodeText(r.red, r.green, r.blue);
}

QString EditorPanel::rowLabels(int i) const {
    const ShadeRow& r = m_rows.at(size_t(i));
    return componentLabel(r.red) + QStringLiteral(", ") + componentLabel(r.green) + QStringLiteral(", ") +
           componentLabel(r.blue);
}

int EditorPanel::rowColor(int i) const {
    const ShadeRow& r = m_rows.at(size_t(i));
    return colorInteger(r.red, r.green, r.blue);
}

bool EditorPanel::rowMarked(int i) const {
    return m_marked.at(size_t(i));
}

void EditorPanel::rowSampleClicked(int i) {
    // Each click turns the marker over; the row is white while marked and takes the background
    // colour when the mark goes.
    const bool shown = !m_marked[size_t(i)];
    setMarker(i, shown);
    paintRow(i, shown ? ColorWhite : EditorBackground);
}

void EditorPanel::copyRowCode(int i, Qt::KeyboardModifiers modifiers) {
    const QString code = m_codes[size_t(i)]->text().trimmed();
    // Checked before the clipboard is touched, so a code that cannot be read leaves the earlier
    // contents in place.
    const std::optional<ShadeRow> c = readRrggbb(code);
    if (!c)
        return; // row 0 half typed: nothing to copy
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // "3366CC" is copied as "&H00CC6633&" with Shift and as "#3366CC" without; the second label
    // shows "51, 102, 204" either way.
    const QString copied = (modifiers & Qt::ShiftModifier) ? programLiteral(c->red, c->green, c->blue)
                                                           : webCode(c->red, c->green, c->blue);
    clipboard->setText(copied);
    showClipboard(copied, decimalTriple(c->red, c->green, c->blue));
}

void EditorPanel::showClipboard(const QString& first, const QString& second) {
    m_clipboard[0]->setText(first);
    m_clipboard[1]->setText(second);
}

// --- presets and entry boxes ---

void EditorPanel::presetClicked(int n) {
    // Swatches count from 1 and the array from 0; at() throws for an n outside 1 to 27.
    const ShadeRow& p = presetColors().at(size_t(n - 1));
    clearLocks();
    setCurrentColor(p.red, p.green, p.blue);
    // This is also where a swatch first gets its colour: the constructor clicks each of them once.
    paint(m_presets[size_t(n - 1)], QPalette::Window, QColor(p.red, p.green, p.blue));
    m_presets[size_t(n - 1)]->setAutoFillBackground(true);
}

namespace {

// Shortcuts (copy, paste, select all) and keys without a character (arrows,
// Delete, Home) pass; a typed character is the box's to judge.
bool typesCharacter(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    const QString t = e->text();
    // Delete, Enter and Tab may carry a control character, which is not printable, so they pass to
    // the box. Backspace is named separately because the boxes judge it like a typed character.
    return !t.isEmpty() && (t.at(0).isPrint() || e->key() == Qt::Key_Backspace);
}

} // namespace

bool EditorPanel::hexKeyPress(QKeyEvent* event) {
    if (!typesCharacter(event))
        return false;
    const QString upper = event->text().toUpper();
    // A typed "c" goes in as "C". insert() replaces the selection and keeps to the maximum length,
    // and the key still counts as taken, since the base class would otherwise add the character a
    // second time.
    if (upper.size() == 1 && QStringLiteral("ABCDEF1234567890").contains(upper))
        m_hexBox->insert(upper);
    return true; // anything else, Backspace and "#" too, is discarded
}

void EditorPanel::hexKeyReleased() {
    const QString before = m_hexBox->text();
    const int cursor = m_hexBox->cursorPosition();
    // Pasted text does not pass the key filter, so it is cleaned and read here, when the key comes
    // up.
    const HexEntry entry = readHexEntry(before);
    // "12" yields one component: red becomes 18, while green, blue and the decimal boxes stay as
    // they were.
    for (int c = 0; c < entry.count; ++c)
        setComponent(c, entry.values[size_t(c)]);
    if (entry.count < 3)
        return; // the pieces before the failing one stay applied
    for (int c = 0; c < 3; ++c)
        m_decBoxes[size_t(c)]->setText(componentLabel(component(c)));
    shadeScaleUpdate();
    markClippedValues();
    // The box is tidied only once all three components were read, so a half-typed entry is not
    // disturbed. "#3366cc" becomes " 3366CC".
    const QString after = u' ' + entry.text;
    // setText drops the selection and moves the caret to the end, so an equal text is not written
    // again. From "3366CC" with the caret at 6, the new text is one longer and the caret goes to
    // 7.
    if (after != before) {
        m_hexBox->setText(after);
        // the caret stays behind the character it was behind
        m_hexBox->setCursorPosition(
            std::clamp(cursor + int(after.size() - before.size()), 0, int(after.size())));
    }
}

bool EditorPanel::decimalKeyPress(QKeyEvent* event) {
    if (!typesCharacter(event))
        return false;
    const QString t = event->text();
    // The range is compared directly because QChar::isDigit would also accept the digits of other
    // scripts. Whatever is not 0 to 9 is taken and thereby discarded.
    return !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9');
}

void EditorPanel::decimalKeyReleased() {
    for (int c = 0; c < 3; ++c) {
        EntryBox* box = m_decBoxes[size_t(c)];
        // The boxes are read from red to blue and the first unreadable one ends the pass: with
        // "12", "" and "40" red becomes 12 and nothing else changes.
        const std::optional<DecimalEntry> entry = readDecimalEntry(box->text());
        if (!entry)
            return;
        // A text of "300" is rewritten as "255", and the value passed to the bar is 255 too.
        if (entry->tooLarge)
            box->setText(componentLabel(ComponentMax));
        setComponent(c, entry->value);
    }
    const ShadeRow b = bars();
    // Filled from the bars, not from the typed texts. setText does not run the key handlers, so
    // the two kinds of boxes do not set each other off.
    m_hexBox->setText(hexCodeText(b.red, b.green, b.blue));
    shadeScaleUpdate();
    markClippedValues();
}

void EditorPanel::codeEdited(const QString& text) {
    const HexEntry entry = readHexEntry(text);
    // Each setComponent() call may refresh the rows; the flag keeps showRows() from replacing the
    // text that is being typed.
    m_editingCode = true;
    for (int c = 0; c < entry.count; ++c)
        setComponent(c, entry.values[size_t(c)]);
    m_editingCode = false;
}

// --- the scheme ---

void EditorPanel::loadScheme(const ColorScheme& s) {
    setCurrentColor(s.Red, s.Green, s.Blue);
    // A stored value outside the bar's range is ignored and the present setting stays; setValue
    // would otherwise clamp it to the nearest end.
    if (s.Interval >= IntervalMin && s.Interval <= IntervalMax)
        m_intervalScroll->setValue(s.Interval);
    if (s.FactorBar >= FactorBarMin && s.FactorBar <= FactorBarMax)
        m_factorScroll->setValue(s.FactorBar);
    // Only the markers are restored here; the row backgrounds come from markClippedValues() at the
    // end.
    for (size_t i = 0; i < s.RowSelected.size(); ++i)
        setMarker(int(i), s.RowSelected[i]);
    // The entry texts are put back as they were stored, without being read: setText starts no key
    // handler, so they do not alter the bars.
    for (size_t c = 0; c < 3; ++c)
        m_decBoxes[c]->setText(s.NewDecText[c]);
    m_hexBox->setText(s.NewHexText);
    // Needed when the scheme equals the present state: no bar changes then, and no signal would
    // bring the rows up to date.
    shadeScaleUpdate();
    markClippedValues();
}

void EditorPanel::storeInto(ColorScheme& s) const {
    s.Red = red();
    s.Green = green();
    s.Blue = blue();
    s.Interval = m_interval;
    // The bar's whole number is stored, not the factor or its label, which is rounded to two
    // decimals; loading it back gives exactly the same factor.
    s.FactorBar = m_factorBar;
    for (size_t i = 0; i < s.RowSelected.size(); ++i)
        s.RowSelected[i] = m_marked[i];
    // The texts are kept as they stand, even half typed, because they need not match the current
    // colour.
    for (size_t c = 0; c < 3; ++c)
        s.NewDecText[c] = m_decBoxes[c]->text();
    s.NewHexText = m_hexBox->text();
}

} // namespace varnel
