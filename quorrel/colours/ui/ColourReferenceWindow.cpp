/*
 * Shows the named colours as a table of samples, names and codes, beside a converter for six typed
 * digits. Labels have no click signal, so eventFilter receives their mouse events, and the keys of
 * the entry field, and calls the handlers. A click on a sample repaints the table; a click on a
 * code copies it and puts its digits in the entry, where Enter converts them. Row i of the label
 * arrays stands for entry i of namedColours(), and m_results holds web value, program value, name
 * and clipboard text in that order.
 */
#include "quorrel/colours/ui/ColourReferenceWindow.h"

#include "common/Palette.h"
#include "common/ui/Twips.h"
#include "quorrel/colours/ColourCodes.h"

#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace quorrel {

namespace {

using colours::namedColours;

constexpr QRgb kClipboardIdle = 0xE0E0E0;
constexpr int kSampleWidth = 3915; // twips; the chosen background sample is wider
constexpr int kChosenSampleWidth = 4100;

// Changes one role in a copy of the palette and leaves the others, so a label keeps its background
// when its text colour changes.
void paint(QWidget* w, QPalette::ColorRole role, QRgb colour) {
    QPalette p = w->palette();
    p.setColor(role, QColor(colour));
    w->setPalette(p);
}

void paintBackground(QWidget* w, QRgb colour) {
    // Without the fill a label does not paint its Window colour. Once it is on, later changes need
    // only paint().
    w->setAutoFillBackground(true);
    paint(w, QPalette::Window, colour);
}

// The values are shown as they are: "&" is no mnemonic here.
QLabel* plainLabel(const QString& text, const QString& name = QString()) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Lucida Console where it is installed, else a monospace family that is
QFont consoleFont(double pointSize) {
    QFont f;
    f.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"),
                   QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(pointSize);
    return f;
}

bool isHexDigit(const QString& text) {
    // Repeating the character lets the six-digit test judge a single one: "a" passes as "aaaaaa",
    // "g" fails as "gggggg".
    return text.size() == 1 && colours::sixHexDigits(text.repeated(6)).has_value();
}

} // namespace

ColourReferenceWindow::ColourReferenceWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmColors"));
    // close() also destroys the window, so it must be created with new, and no plain pointer to it
    // may be used after the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Font and Back Colors Used in Program and Web"));
    paintBackground(this, common::palette::GreyLightG);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);

    auto* outer = new QHBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize); // a fixed window, as large as its contents
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(14);
    auto* table = new QWidget;
    buildTable(table);
    outer->addWidget(table);
    outer->addWidget(buildConverter());
}

void ColourReferenceWindow::buildTable(QWidget* table) {
    const QFont console = consoleFont(9);
    const QFontMetrics fm(console);
    // Samples and code labels share this height, and their two layouts the vertical spacing of 1;
    // together these keep each sample level with its codes.
    const int rowHeight = fm.height() + 4;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);

    // the samples, in a column as wide as the widened sample so that choosing
    // one never moves the table
    auto* samples = new QWidget;
    samples->setFixedWidth(common::tw(kChosenSampleWidth));
    auto* sampleColumn = new QVBoxLayout(samples);
    sampleColumn->setContentsMargins(0, 0, 0, 0);
    sampleColumn->setSpacing(1);

    m_panel = new QFrame;
    m_panel->setObjectName(QStringLiteral("PanelColor"));
    paintBackground(m_panel, common::palette::WhiteG);
    auto* cells = new QGridLayout(m_panel);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(0);
    cells->setVerticalSpacing(1);

    const QString copyTip = QStringLiteral(" Click to Copy value to Clipboard and 'Enter Value' Field ");
    const QString columnTitles[4] = {QStringLiteral("Font & Background Color Samples"),
                                     QStringLiteral("VB Constant Name"), QStringLiteral("VB Value"),
                                     QStringLiteral("Web Value")};
    // widths[0] stays 0, because the sample column has its own fixed width. The others take the
    // widest text in the console font, or the title if that is wider, plus 16: a text of 90 under
    // a title of 100 makes a column of 116.
    int widths[4] = {0, 0, 0, 0};
    for (const colours::NamedColour& c : namedColours()) {
        widths[1] = std::max(widths[1], fm.horizontalAdvance(c.name));
        widths[2] = std::max(widths[2], fm.horizontalAdvance(c.programValue));
        widths[3] = std::max(widths[3], fm.horizontalAdvance(c.webValue));
    }
    for (int col = 0; col < 4; ++col) {
        QLabel* title = plainLabel(columnTitles[col]);
        title->setToolTip(col == 0   ? QStringLiteral(" Click = ForeColor, Shift-Click = BackColor ")
                          : col == 1 ? QString()
                                     : copyTip);
        if (col > 0) {
            widths[col] = std::max(widths[col], title->sizeHint().width()) + 16;
            title->setFixedWidth(widths[col]);
            title->setIndent(4);
        }
        grid->addWidget(title, 0, col);
    }

    for (size_t i = 0; i < namedColours().size(); ++i) {
        const colours::NamedColour& c = namedColours()[i];
        const QString index = QString::number(i);
        auto* sample = new QLabel;
        sample->setObjectName(QStringLiteral("lblColors_") + index);
        sample->setToolTip(QStringLiteral(" Click: Set Foreground,  Shift-Click: Set Background"));
        sample->setFrameShape(QFrame::Box);
        sample->setFixedSize(common::tw(kSampleWidth), rowHeight);
        paintBackground(sample, c.swatch);
        sample->installEventFilter(this);
        sampleColumn->addWidget(sample);
        // eventFilter finds the row by comparing pointers with these arrays, so the index here
        // must be the one in namedColours().
        m_samples[i] = sample;

        const QString texts[3] = {c.name, c.programValue, c.webValue};
        const QString names[3] = {QStringLiteral("lblColorName_"), QStringLiteral("lblColorVB_"),
                                  QStringLiteral("lblColorWEB_")};
        for (int col = 0; col < 3; ++col) {
            QLabel* l = plainLabel(texts[col], names[col] + index);
            l->setFont(console);
            l->setIndent(4);
            // widths[0] belongs to the samples, so column col of the panel takes width col + 1,
            // that of its title.
            l->setFixedSize(widths[col + 1], rowHeight);
            paintBackground(l, common::palette::WhiteG);
            if (col > 0) {
                l->setCursor(Qt::PointingHandCursor);
                l->installEventFilter(this);
            }
            cells->addWidget(l, int(i), col);
            (col == 0 ? m_names : col == 1 ? m_programValues : m_webValues)[i] = l;
        }
    }
    grid->addWidget(samples, 1, 0, Qt::AlignTop);
    grid->addWidget(m_panel, 1, 1, 1, 3, Qt::AlignTop);
}

QWidget* ColourReferenceWindow::buildConverter() {
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // the colours in use
    auto* selection = new QGridLayout;
    const QString captions[2] = {QStringLiteral("ForeColor = "), QStringLiteral("BackColor = ")};
    const QString initial[2] = {namedColours().front().name, namedColours().back().name};
    for (int i = 0; i < 2; ++i) {
        selection->addWidget(plainLabel(captions[i], QStringLiteral("lblSelColor_%1").arg(i)), i, 0);
        m_selected[size_t(i)] = plainLabel(initial[i], QStringLiteral("lblColorValue_%1").arg(i));
        selection->addWidget(m_selected[size_t(i)], i, 1);
    }
    selection->setColumnStretch(1, 1);
    column->addLayout(selection);
    column->addSpacing(10);

    QLabel* title = plainLabel(QStringLiteral("Convert Web & VB Codes :"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    m_sample = new QLabel;
    m_sample->setObjectName(QStringLiteral("lblColorsSample"));
    m_sample->setToolTip(QStringLiteral(" Color Sample "));
    m_sample->setFrameShape(QFrame::Box);
    m_sample->setFixedHeight(common::tw(600));
    paintBackground(m_sample, common::palette::WhiteG);
    column->addWidget(m_sample);

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(plainLabel(QStringLiteral("Enter Value:")));
    m_entry = new QLineEdit;
    m_entry->setObjectName(QStringLiteral("txtConvertHeXColorValues"));
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setMaxLength(6);
    m_entry->setFont(consoleFont(9.75));
    m_entry->setToolTip(QStringLiteral(" Change value and press [Enter]"));
    // typed keys go through the filter; a pasted text must be hexadecimal too
    m_entry->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), m_entry));
    // setText does not emit textEdited, so this does not call itself. It does move the cursor to
    // the end, which is why the position is put back: after a paste in the middle, typing goes on
    // there.
    connect(m_entry, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int cursor = m_entry->cursorPosition();
            m_entry->setText(text.toUpper());
            m_entry->setCursorPosition(cursor);
        }
    });
    m_entry->installEventFilter(this);
    m_entry->setFixedWidth(QFontMetrics(m_entry->font()).horizontalAdvance(QStringLiteral("WWWWWWWW")) + 12);
    entryRow->addWidget(m_entry);
    entryRow->addStretch(1);
    column->addLayout(entryRow);

    auto* results = new QGridLayout;
    // index is the slot in m_results, not the row on screen: the web value is slot 0 but shown
    // last, the clipboard text slot 3 but shown first.
    const struct {
        int index;
        const char* caption;
    } rows[4] = {{3, "Clipboard = "}, {2, "VB Name = "}, {1, "VB Value = "}, {0, "Web Value = "}};
    for (int r = 0; r < 4; ++r) {
        const int index = rows[r].index;
        results->addWidget(
            plainLabel(QString::fromLatin1(rows[r].caption), QStringLiteral("lbnConversion_%1").arg(index)),
            r, 0);
        QLabel* value = plainLabel(QStringLiteral("?"), QStringLiteral("lblConvertValue_%1").arg(index));
        value->setFont(consoleFont(9));
        // The longest name in the table sets the width, so that a name shown later does not widen
        // the window, which follows its contents.
        value->setMinimumWidth(
            QFontMetrics(value->font()).horizontalAdvance(QStringLiteral("vbYELLOW_LIGHT_G")) + 8);
        if (index <= 1) {
            value->setCursor(Qt::PointingHandCursor);
            value->installEventFilter(this);
        }
        results->addWidget(value, r, 1);
        m_results[size_t(index)] = value;
    }
    results->setColumnStretch(1, 1);
    column->addLayout(results);
    column->addStretch(1);

    auto* varnel = new QPushButton(QStringLiteral("Open Advanced Color Editor"));
    varnel->setObjectName(QStringLiteral("cmdVarnel"));
    varnel->setToolTip(QStringLiteral(" Open Varnel - an advanced program for color management "));
    connect(varnel, &QPushButton::clicked, this, &ColourReferenceWindow::advancedEditorRequested);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton* b : {varnel, close}) {
        b->setAutoDefault(false);
        column->addWidget(b);
    }
    return side;
}

void ColourReferenceWindow::lblColors_MouseDown(int row, Qt::KeyboardModifiers modifiers) {
    const colours::NamedColour& chosen = namedColours().at(size_t(row));
    // Any one of the three keys chooses the background, Ctrl and Alt as well as the Shift that the
    // tooltips name.
    const bool background = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The colour goes to the labels of all rows, not just the clicked one, so every row shows it
    // against its other colour.
    for (size_t i = 0; i < namedColours().size(); ++i)
        for (QLabel* l : {m_names[i], m_programValues[i], m_webValues[i]})
            paint(l, background ? QPalette::Window : QPalette::WindowText, chosen.swatch);
    if (!background) {
        m_selected[0]->setText(chosen.name);
        return;
    }
    // The panel shows through the gaps between the rows, so it must take the colour too.
    paint(m_panel, QPalette::Window, chosen.swatch);
    m_selected[1]->setText(chosen.name);
    // Setting every sample again undoes the previous choice: the chosen one gets 4100 twips and no
    // frame, the others 3915 and a box.
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const bool isChosen = int(i) == row;
        m_samples[i]->setFixedWidth(common::tw(isChosen ? kChosenSampleWidth : kSampleWidth));
        m_samples[i]->setFrameShape(isChosen ? QFrame::NoFrame : QFrame::Box);
    }
}

void ColourReferenceWindow::showOnClipboard(const QString& value) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(value);
    m_results[3]->setText(value);
    // Yellow marks that slot 3 shows a copied value; resetConversion turns it back to grey.
    paintBackground(m_results[3], common::palette::YellowDarkG);
}

// Fills the name and the entry but converts nothing: slots 0 and 1 and the colour sample keep what
// they show until Enter is pressed, for which the entry takes the focus. The white row's
// "&H00FEFFFF&" puts "FFFFFE" in the entry.
void ColourReferenceWindow::lblColorVB_Click(int row) {
    const QString value = m_programValues.at(size_t(row))->text();
    showOnClipboard(value);
    m_results[2]->setText(namedColours().at(size_t(row)).name);
    m_entry->setText(colours::digitsOfProgramValue(value).value_or(QString()));
    m_entry->setFocus();
}

// Works as lblColorVB_Click does, from the web value. The digits come from the clicked code and
// not from the swatch: the web value of vbBLACK_G is "#000002" and puts "000002" in the entry.
void ColourReferenceWindow::lblColorWEB_Click(int row) {
    const QString value = m_webValues.at(size_t(row))->text();
    showOnClipboard(value);
    m_results[2]->setText(namedColours().at(size_t(row)).name);
    m_entry->setText(colours::digitsOfWebValue(value).value_or(QString()));
    m_entry->setFocus();
}

// With fewer than six digits nothing changes, and earlier results stay. "154280" puts "#154280" in
// slot 0 and "&H00804215&" in slot 1; the name and clipboard slots are left alone. Both
// dereferences rely on colourOf having accepted the same text.
void ColourReferenceWindow::convertEntry() {
    const QString text = m_entry->text();
    const auto colour = colours::colourOf(text);
    if (!colour)
        return;
    m_results[0]->setText(*colours::webValue(text));
    m_results[1]->setText(*colours::programValue(text));
    paint(m_sample, QPalette::Window, *colour);
}

// Runs for each hexadecimal digit typed, before it is inserted, so that old results do not stand
// beside the new digit. It empties the system clipboard as well as the label. The emptied slots 0
// and 1 then fail the test in copyConvertedValue.
void ColourReferenceWindow::resetConversion() {
    QGuiApplication::clipboard()->clear();
    for (QLabel* l : m_results)
        l->clear();
    paintBackground(m_results[3], kClipboardIdle);
    paint(m_sample, QPalette::Window, common::palette::WhiteG);
}

void ColourReferenceWindow::copyConvertedValue(int index) {
    // only a converted value: "?" or an emptied label is nothing to copy
    const QString value = m_results.at(size_t(index))->text();
    const bool converted = index == 0 ? colours::digitsOfWebValue(value).has_value()
                                      : colours::digitsOfProgramValue(value).has_value();
    if (converted)
        showOnClipboard(value);
}

// True swallows an event, false lets the widget handle it. Samples act when the button goes down,
// codes and results when it is released.
bool ColourReferenceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_entry && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            convertEntry();
            return true;
        case Qt::Key_Backspace:
            // The sample and the name no longer fit the shortened digits. The field itself still
            // has to delete the character, hence false; slots 0 and 1 stay.
            paint(m_sample, QPalette::Window, common::palette::WhiteG);
            m_results[2]->clear();
            return false;
        default:
            break;
        }
        const QString text = key->text();
        // This test must come before the refusal below, because a digit is printable too. The
        // capital is inserted here, and true keeps the field from adding the same character again.
        // In a full field with nothing selected the insert adds nothing, yet the reset has been
        // done.
        if (isHexDigit(text)) {
            resetConversion();
            m_entry->insert(text.toUpper());
            return true;
        }
        // any other character is refused; editing keys (Delete, Home, a paste) pass
        return !text.isEmpty() && text.at(0).isPrint();
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto modifiers = static_cast<QMouseEvent*>(event)->modifiers();
        for (size_t i = 0; i < m_samples.size(); ++i) {
            if (watched == m_samples[i]) {
                lblColors_MouseDown(int(i), modifiers);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        // Qt sends the release to the label where the button went down, even when the pointer has
        // left it. The test lets the user cancel a click by dragging off the label.
        if (!label || !label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return QWidget::eventFilter(watched, event);
        for (size_t i = 0; i < m_samples.size(); ++i) {
            if (label == m_programValues[i]) {
                lblColorVB_Click(int(i));
                return true;
            }
            if (label == m_webValues[i]) {
                lblColorWEB_Click(int(i));
                return true;
            }
        }
        for (int index : {0, 1}) {
            if (label == m_results[size_t(index)]) {
                copyConvertedValue(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ColourReferenceWindow::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself. The filter on the
    // entry lets the key pass, since its text is not printable.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace quorrel
