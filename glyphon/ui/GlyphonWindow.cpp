/*
 * Turns a few typed lines into a JPEG picture. The window opens locked on its instructions, and
 * clearText empties the box and unlocks the controls. Size, colour and bold go through applyLook,
 * which sets the font and palette of the box, while layoutLines rewrites the text itself, aligned
 * left or centred. saveAsJpeg draws the box with renderText and passes the picture to
 * SaveJpegDialog. In slideshow mode a written file leaves m_exportReady set and the controls
 * locked, and closeEvent stores that outcome in the settings.
 */
#include "glyphon/ui/GlyphonWindow.h"

#include "common/Palette.h"
#include "common/ui/SymbolNames.h"

#include "common/Dialogs.h"
#include "common/ui/WindowPlacement.h"
#include "glyphon/GlyphonText.h"
#include "glyphon/Separator.h"
#include "glyphon/image/cImage.h"
#include "glyphon/ui/SaveJpegDialog.h"
#include "quorrel/editing/ui/PathLabel.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <cmath>

namespace glyphon {
namespace {
// Both the fixed size of the text box and the room fitInstructions measures against, so the two
// agree.
const QSize kTextBox = separatorSize();
}

QString GlyphonWindow::caption() {
    // QUORREL_VERSION has to be a macro holding a string literal, as QStringLiteral takes nothing
    // else.
    return QStringLiteral(" TEXT to JPEG Encoder - version ") + QStringLiteral(QUORREL_VERSION);
}

// The controls get their first values before their signals are connected, so filling the combo
// boxes and ticking bold runs no handler. What the handlers would have done is called directly
// where it is needed.
GlyphonWindow::GlyphonWindow(common::Services& services, bool slideshowMode, const QString& currentFolder,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), m_services(services),
      m_slideshow(slideshowMode), m_folder(currentFolder), m_text(new QPlainTextEdit),
      m_currentDir(new quorrel::PathLabel), m_separatorLabel(new QLabel), m_size(new QComboBox),
      m_colour(new QComboBox), m_bold(new QCheckBox(QStringLiteral("Font bold:"))),
      m_centre(new QCheckBox(QStringLiteral("Center text:"))),
      m_left(new QCheckBox(QStringLiteral("Left align text:"))), m_signal(new QLabel),
      m_clear(new QPushButton(QStringLiteral("Clear Text Box"))),
      m_save(new QPushButton(QStringLiteral("Save Text Box As JPG File"))),
      m_exit(new QPushButton(QStringLiteral("Exit"))) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(caption());
    // Lines are centred by their width in Calibri 9.75 bold, whatever the window shows;
    // the window's own texts follow the desktop's font when that is larger.
    QFont windowFont = centringFont();
    // Copied before the size is raised: with a desktop font of 12 points the window shows 12,
    // while measure() goes on using the font centringFont() gave.
    m_measureFont = windowFont;
    // pointSizeF is -1 for a font set in pixels; 9.75 wins then too.
    windowFont.setPointSizeF(std::max(9.75, QApplication::font().pointSizeF()));
    setFont(windowFont);

    auto* grid = new QGridLayout(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setFixedSize(kTextBox);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(m_text, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Current Path:")), 1, 0);
    grid->addWidget(m_currentDir, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Separator:")), 2, 0);
    grid->addWidget(m_separatorLabel, 2, 1, 1, 3);
    m_currentDir->setObjectName(QStringLiteral("lblCurrentDir"));
    // a long folder takes more lines: the window keeps the width of the text box
    m_currentDir->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_separatorLabel->setWordWrap(true);
    m_separatorLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_separatorLabel->setObjectName(QStringLiteral("lblSeparatorTitle_1"));
    grid->addWidget(new QLabel(QStringLiteral("Font size:")), 3, 0);
    grid->addWidget(m_size, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Color scheme:")), 3, 2);
    grid->addWidget(m_colour, 3, 3);
    grid->addWidget(m_bold, 4, 0);
    grid->addWidget(m_centre, 4, 1);
    grid->addWidget(m_left, 4, 2);
    auto* moves = new QHBoxLayout;
    moves->addWidget(new QLabel(QStringLiteral("Move line:")));
    // The position in both arrays is the direction: 0 down, 1 up, 2 right, 3 left. The handler
    // below and the object names cmdMove_0 to cmdMove_3 rely on the same order.
    const char* arrows[4] = {"\u25BC", "\u25B2", "\u25B6", "\u25C0"};
    const char* tips[4] = {" Move text blok DOWN ", " Move text blok UP ", " Move text blok RIGHT ",
                           " Move text blok LEFT "};
    for (int i = 0; i < 4; ++i) {
        m_move[size_t(i)] = new QPushButton(QString::fromUtf8(arrows[i]));
        m_move[size_t(i)]->setObjectName(QStringLiteral("cmdMove_%1").arg(i));
        m_move[size_t(i)]->setToolTip(QString::fromLatin1(tips[i]));
        moves->addWidget(m_move[size_t(i)]);
        connect(m_move[size_t(i)], &QPushButton::clicked, this, [this, i] {
            // The box holds bare \n between lines, but the move functions are given \r\n, so the
            // text is converted on the way in and back again on the way out.
            const QString t = m_text->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
            const QString moved = i == 0   ? moveDown(t)
                                  : i == 1 ? moveUp(t)
                                  : i == 2 ? moveRight(t)
                                           : moveLeft(t);
            m_text->setPlainText(QString(moved).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        });
    }
    grid->addLayout(moves, 5, 0, 1, 4);
    m_signal->setObjectName(QStringLiteral("lblSignal_0"));
    m_signal->setToolTip(QStringLiteral(" Red = Controlled by Quorrel "));
    grid->addWidget(m_signal, 6, 0, 1, 2);
    m_clear->setObjectName(QStringLiteral("cmdClearText"));
    m_save->setObjectName(QStringLiteral("cmdSaveAs"));
    m_exit->setObjectName(QStringLiteral("cmdExit"));
    m_exit->setToolTip(QStringLiteral(" Export image to Slideshow "));
    grid->addWidget(m_clear, 7, 0);
    grid->addWidget(m_save, 7, 1, 1, 2);
    grid->addWidget(m_exit, 7, 3);
    // The window follows the size its layout asks for, so it grows when a long path wraps and the
    // user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Exit is left out so that the window can be left while locked, and Clear because lock()
    // treats it separately.
    m_lockable = {m_text, m_save,    m_size,    m_colour,  m_bold,   m_centre,
                  m_left, m_move[0], m_move[1], m_move[2], m_move[3]};

    m_currentDir->setText(m_folder);
    // The callback tells separatorName whether a name is already present in the current folder, so
    // m_folder must be set by now.
    m_separator =
        glyphon::separatorName([this](const QString& n) { return QFileInfo::exists(m_folder + u'/' + n); });
    m_separatorLabel->setText(m_separator);
    // The combo index is used directly as the index into colourSchemes(), and below into
    // fontSizes(), so entries must be added in table order.
    for (int i = 0; i < 6; ++i)
        m_colour->addItem(QString::fromLatin1(colourSchemes()[i].name));
    for (int i = 0; i < 11; ++i)
        m_size->addItem(QString::fromLatin1(fontSizes()[i].entry));
    m_colour->setCurrentIndex(5);
    m_size->setCurrentIndex(0);
    m_bold->setChecked(true); // the box shows its first tick, the font stays regular
    m_text->setPlainText(instructions(m_slideshow).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    applyLook();
    // applyLook has just made the font bold because the box is ticked; only the instructions undo
    // that, and the next applyLook brings it back.
    QFont f = m_text->font();
    f.setBold(false);
    m_text->setFont(f);
    // Starts from the font now in the box, so it has to come after the bold change.
    fitInstructions();
    // Clear stays enabled: it is the way from the instructions to an empty box that can be typed
    // in.
    lock(true, false);
    quorrel::saveSetting(quorrel::Setting::GlyphonIsRunning, quorrel::boolText(true));
    m_signal->setText(m_slideshow ? QStringLiteral("Slideshow Mode") : QStringLiteral("Stand Alone Mode"));
    m_signal->setStyleSheet(QStringLiteral("color: %1;")
                                .arg(common::palette::css(m_slideshow ? common::palette::SignalGreen
                                                                      : common::palette::SignalRed)));

    connect(m_clear, &QPushButton::clicked, this, &GlyphonWindow::clearText);
    connect(m_save, &QPushButton::clicked, this, &GlyphonWindow::saveAsJpeg);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        quorrel::saveSetting(quorrel::Setting::GlyphonIsRunning, quorrel::boolText(false));
        close();
    });
    // The size changes the font and also the width the lines are centred in, so the text is laid
    // out again. A colour change needs only the look.
    connect(m_size, &QComboBox::currentIndexChanged, this, [this] {
        applyLook();
        layoutLines();
    });
    connect(m_colour, &QComboBox::currentIndexChanged, this, [this] { applyLook(); });
    connect(m_bold, &QCheckBox::toggled, this, [this] {
        applyLook();
        layoutLines();
    });
    // clicked comes only from the user, unlike toggled, so unticking the other box here does not
    // start a second layout.
    connect(m_centre, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_left->setChecked(false);
        layoutLines();
    });
    connect(m_left, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_centre->setChecked(false);
        layoutLines();
    });
    // From here on layoutLines may rewrite the text.
    m_loading = false;
    common::nameSymbolControls(this); // the move arrows say their tooltips
}

// Tries the current size first and goes down in half points, stopping at the first that fits. From
// 9 points it tries 9, 8.5, 8 and so on to 5; if none fits, the last size tried is kept.
void GlyphonWindow::fitInstructions() {
    // The instructions are read, never saved: their size steps down until every line
    // shows whole in the box, whatever font stands in for Calibri.
    const int margin = 2 * (m_text->frameWidth() + int(std::ceil(m_text->document()->documentMargin())));
    const QSize room = kTextBox - QSize(margin, margin);
    const QStringList lines = m_text->toPlainText().split(u'\n');
    QFont f = m_text->font();
    for (qreal size = f.pointSizeF(); size >= 5.0; size -= 0.5) {
        f.setPointSizeF(size);
        const QFontMetrics fm(f);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        // The widest line and the height of all lines together must both fit, since the scroll
        // bars are off and anything beyond would be hidden.
        if (widest <= room.width() && fm.lineSpacing() * int(lines.size()) <= room.height())
            break;
    }
    m_text->setFont(f);
}

// Used in three ways: (true, false) at the start leaves Clear usable, (true, true) during a save
// disables it as well, and (false, false) enables everything. clearToo has no effect when
// unlocking.
void GlyphonWindow::lock(bool locked, bool clearToo) {
    for (QWidget* w : m_lockable)
        w->setEnabled(!locked);
    m_clear->setEnabled(!(locked && clearToo));
}

// Sets the look on the text box itself, which is where renderText reads it, so the saved picture
// follows from what is set here. An index of -1, a combo box without a selection, counts as 0.
void GlyphonWindow::applyLook() {
    m_text->setFont(textFont(std::max(0, m_size->currentIndex()), m_bold->isChecked()));
    const ColourScheme& s = colourSchemes()[std::max(0, m_colour->currentIndex())];
    QPalette p = m_text->palette();
    // A negative first background value marks the scheme that takes its colours from the desktop's
    // palette instead of the table.
    if (s.bg[0] < 0) {
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        p.setColor(QPalette::Text, QApplication::palette().color(QPalette::ButtonText));
    } else {
        p.setColor(QPalette::Base, QColor(s.bg[0], s.bg[1], s.bg[2]));
        p.setColor(QPalette::Text, QColor(s.fg[0], s.fg[1], s.fg[2]));
    }
    m_text->setPalette(p);
}

// Uses the centring font and not the one in the box, because the centring widths in the size table
// belong to it.
int GlyphonWindow::measure(const QString& line) const {
    return QFontMetrics(m_measureFont).horizontalAdvance(line);
}

// Does nothing while controls are being set by code or while the box is locked, so the
// instructions and a text waiting for export keep their lines. Otherwise the text is replaced as a
// whole, which also resets the undo history.
void GlyphonWindow::layoutLines() {
    if (m_loading || !m_text->isEnabled())
        return;
    const QString text = m_text->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    const QString laid =
        m_left->isChecked()
            ? layoutLeft(text)
            : layoutCentred(text, fontSizes()[std::max(0, m_size->currentIndex())].centringWidth,
                            [this](const QString& l) { return measure(l); });
    m_text->setPlainText(QString(laid).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void GlyphonWindow::clearText() {
    // Holds back layoutLines, which the changes to bold and size below would otherwise call on the
    // old text.
    m_loading = true;
    m_bold->setChecked(true);
    m_size->setCurrentIndex(kClearedSizeIndex);
    m_colour->setCurrentIndex(kClearedColourIndex);
    // Called directly because a control that already has the wanted value sends no signal, and the
    // box may still have the reduced, regular font of the instructions.
    applyLook();
    m_text->clear();
    m_loading = false;
    // Must precede setFocus, as a disabled box cannot take the focus.
    lock(false, false);
    m_text->setFocus();
}

QImage GlyphonWindow::renderText() const {
    return renderSeparator(m_text->toPlainText(), m_text->font(), m_text->palette().color(QPalette::Base),
                           m_text->palette().color(QPalette::Text));
}

// The picture is drawn before any dialog opens. The chosen folder and name are kept even if
// encoding then fails, so the next save proposes them again.
void GlyphonWindow::saveAsJpeg() {
    cImage picture;
    int bits = 0;
    const bool loaded = picture.CopyStdPicture(renderText(), bits);
    setWindowTitle(QStringLiteral(" TEXT to JPEG Encoder - separator.bmp"));
    common::FileDialogRequest request;
    request.title = QStringLiteral("Save As ...");
    request.filter = QStringLiteral("JPEG Files [*.jpg; *.jpeg] (*.jpg *.jpeg);;All Files [*.*] (*)");
    request.proposedName = m_separator;
    request.defaultSuffix = QStringLiteral("jpg");
    request.folder = m_folder;
    const QString path = m_services.dialogs().saveFile(request);
    bool written = false;
    if (!path.isEmpty()) {
        quorrel::saveSetting(quorrel::Setting::GlyphonFileName, path);
        m_folder = QFileInfo(path).absolutePath();
        m_separator = QFileInfo(path).fileName();
        m_currentDir->setText(m_folder);
        m_separatorLabel->setText(m_separator);
        lock(true, true);
        SaveJpegDialog dialog(m_services, this);
        // The dialog gets a pointer to the local picture, which is valid because exec() returns
        // before picture goes out of scope. Null stands for a picture that could not be loaded.
        dialog.SaveImage(loaded ? &picture : nullptr, path);
        dialog.exec();
        written = dialog.written();
        // Standing alone, the controls are unlocked after each attempt. In slideshow mode a
        // success keeps them locked, leaving the Export button to finish.
        setExportReady(written && m_slideshow); // one separator per run
        if (!m_exportReady)
            lock(false, false);
    }
    if (written)
        m_services.dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" SUCCESS"),
            m_slideshow ? QStringLiteral("The text was encoded and saved as a jpg file.\r\n"
                                         "Click \"Export\" to add the jpg file to the slideshow project.")
                        : QStringLiteral("The text was saved as a jpg file."));
    else
        m_services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" FAILURE"),
                                    QStringLiteral("The text was NOT saved as a jpg file..!"));
    setWindowTitle(caption());
}

// Flag and button text change together, so the button shows what closeEvent will store.
void GlyphonWindow::setExportReady(bool ready) {
    m_exportReady = ready;
    m_exit->setText(ready ? QStringLiteral("Export") : QStringLiteral("Exit"));
}

// Runs however the window is closed, so the title bar's button exports a waiting separator just as
// Export does. GlyphonExit and GlyphonImport are always stored as opposites: with a separator
// waiting, false and true.
void GlyphonWindow::closeEvent(QCloseEvent* event) {
    const bool exportIt = m_exportReady;
    quorrel::saveSetting(quorrel::Setting::GlyphonExit, quorrel::boolText(!exportIt));
    quorrel::saveSetting(quorrel::Setting::GlyphonImport, quorrel::boolText(exportIt));
    quorrel::saveSetting(quorrel::Setting::GlyphonIsRunning, quorrel::boolText(false));
    event->accept();
}

void GlyphonWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again when the window is hidden and shown, hence the flag.
    if (!m_placed) { // where it first opens; the user may move it afterwards
        m_placed = true;
        common::centreWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
}

} // namespace glyphon
