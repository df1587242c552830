/*
 * One window class plays three roles and moves between them through m_mode: a viewer filled by one
 * picture, a thumbnail in a grid cell, and that thumbnail enlarged over the grid's screen. A mouse
 * release on the picture comes in through the event filter, which runs pictureReleased for
 * selection or inclusion and then pictureClicked for the change of mode or the closing. An
 * enlarged picture from the Java list also gets the legend box and its buttons. Text typed there
 * stays in the box until acceptAndClose converts it and puts it into the shared record.
 */
#include "quorrel/editing/ui/ImageWindow.h"

#include "common/Dialogs.h"
#include "common/Palette.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/editing/JavaListOps.h"
#include "quorrel/editing/Legends.h"
#include "quorrel/editing/ThumbnailGrid.h"
#include "quorrel/editing/ui/LegendBox.h"
#include "quorrel/editing/ui/LegendPreviewWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace quorrel {
namespace {

const QString& kNotIncluded = kNotIncludedLegend;
// Both the thumbnail window and the picture label inside it take this size, so the picture covers
// the cell.
const int kThumbW = common::tw(kThumbWidthTwips), kThumbH = common::tw(kThumbHeightTwips);
// The legend box, its labels and the button rows are laid out to this width, so changing it moves
// all of them.
const QSize kEnlargedPicture(common::tw(9780), common::tw(7200));

// the window's own buttons after the shared legend commands 0 to 8
const struct {
    // Entries are reached by button number minus 9: button 9 reads entry 0 and button 12 entry 3.
    // The doubled ampersand shows as one on a button; a single one would mark a shortcut key.
    const char* caption;
    const char* tip;
} kOwnButtons[4] = {{"View as HTML", " View legend as HTML "},
                    {"Accept && Close", " Accept changes and save legend "},
                    {"Run Slideshow", " Test run slideshow with saved information "},
                    {"Remove  Image", " Remove image from the slideshow "}};

// Edit-form text of a legend box: QTextEdit keeps bare line feeds.
QString boxText(const QTextEdit* box) {
    return box->toPlainText();
}

} // namespace

ImageWindow::ImageWindow(QuorrelState& state, PictureWindows& owner, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_owner(owner) {
    setObjectName(QStringLiteral("frmImg"));
    // Closing leads to deletion, but Qt does that later from the event loop, so a method that has
    // called close() can still finish using its members.
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
}

ImageWindow::~ImageWindow() {
    // m_preview is a QPointer and is null if the preview has already gone. The owner is told from
    // the destructor, so it hears of the window's end however that comes about.
    if (m_preview)
        m_preview->close();
    m_owner.forget(this);
}

// Creates the child widgets once. Changes of mode afterwards show, hide, move or refill them, so
// none is created again when a thumbnail is enlarged a second time.
void ImageWindow::buildUi() {
    m_removedInfo = new QLabel(
        QStringLiteral(
            "This image has been removed from the Slideshow. Click the thumbnail image to close the form. "
            "The image is not deleted and can be included in the Slideshow again from the main menu."),
        this);
    m_removedInfo->setObjectName(QStringLiteral("lblRemovedInfo"));
    m_removedInfo->setWordWrap(true);
    m_removedInfo->hide(); // shown in place of the legend box once the image is removed
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter); // letter-boxed: the picture keeps its proportions
    // The label does not report clicks by itself; the filter brings its mouse releases to
    // eventFilter. It is active from here on, before the legend box exists.
    m_picture->installEventFilter(this);
    m_picture->setStyleSheet(
        QStringLiteral("background: %1;").arg(common::palette::css(common::palette::ViewerBackground)));
    m_nameLabel = new QLabel(m_picture); // lies on the picture
    m_nameLabel->setObjectName(QStringLiteral("lblImageFileName"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(14.25);
    m_nameLabel->setFont(tahoma);
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameLabel->setAutoFillBackground(true);

    m_legend = new QTextEdit(this);
    m_legend->setObjectName(QStringLiteral("txtJaSLegend"));
    m_legend->setAcceptRichText(false);
    m_legend->installEventFilter(this);
    m_legend->viewport()->installEventFilter(this); // mouse presses reach the viewport
    m_fontLabel = new QLabel(this);
    m_lengthCaption = new QLabel(QStringLiteral("Legend length = "), this);
    m_lengthCaption->setToolTip(QStringLiteral(" Text length in pixels. App. 660 px per legend line "));
    m_lengthLabel = new QLabel(this);
    m_lengthLabel->setObjectName(QStringLiteral("lblLegendLength"));
    m_lengthLabel->setToolTip(
        QStringLiteral(" Text length in pixels. App. 660 px per legend line. Max 3 lines"));
    // The loop number is the button's identity throughout: it picks the caption, names the object
    // and is the index buttonClicked switches on. Numbers 0 to 8 come from the shared commands, 9
    // to 12 from kOwnButtons.
    for (int i = 0; i < 13; ++i) {
        const char* caption = i < 9 ? legendCommand(i).caption : kOwnButtons[i - 9].caption;
        const char* tip = i < 9 ? legendCommand(i).tooltip : kOwnButtons[i - 9].tip;
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        b->setToolTip(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        // The number is captured by value, since the loop variable no longer exists when the
        // button is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttons[size_t(i)] = b;
    }
    showLegendControls(false);
}

// Switches the legend box, its labels and the buttons as one group and, when turning them on, lays
// them out below the picture. The removed notice is hidden either way, so it does not linger over
// a thumbnail or a freshly enlarged picture.
void ImageWindow::showLegendControls(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(m_legend), static_cast<QWidget*>(m_fontLabel),
                       static_cast<QWidget*>(m_lengthCaption), static_cast<QWidget*>(m_lengthLabel)})
        w->setVisible(on);
    for (QPushButton* b : m_buttons)
        b->setVisible(on);
    m_removedInfo->hide();
    if (!on)
        return;
    // legend box, its labels and the buttons below the picture, measured in the window's font
    const QFontMetrics fm = fontMetrics();
    const int left = common::tw(60), top = left + kEnlargedPicture.height() + 6;
    const int lineH = fm.height() + 2;
    // The label column is as wide as the longer of two samples, the font line or the length
    // caption with five digits, plus 8 pixels of air.
    const int labelsW = std::max({fm.horizontalAdvance(QStringLiteral("Font = 16px")),
                                  fm.horizontalAdvance(m_lengthCaption->text()) +
                                      fm.horizontalAdvance(QStringLiteral("00000"))}) +
                        8;
    // Room for three text lines but at least 70 pixels: a line height of 20 gives 60 and so 70, a
    // line height of 30 gives 90.
    const int boxH = std::max(70, 3 * lineH);
    // The box stops 6 pixels short of the label column, which is set flush with the picture's
    // right edge.
    m_legend->setGeometry(left, top, kEnlargedPicture.width() - labelsW - 6, boxH);
    const int labelsX = left + kEnlargedPicture.width() - labelsW;
    m_fontLabel->setGeometry(labelsX, top, labelsW, lineH);
    const int captionW = fm.horizontalAdvance(m_lengthCaption->text()) + 2;
    m_lengthCaption->setGeometry(labelsX, top + lineH, captionW, lineH);
    m_lengthLabel->setGeometry(labelsX + captionW, top + lineH, labelsW - captionW, lineH);
    // as many buttons to a row as their captions allow
    int widest = 0;
    for (QPushButton* b : m_buttons)
        widest = std::max(widest, b->sizeHint().width());
    // A row of n buttons has n - 1 gaps of 2 pixels, so one gap is added to the width before
    // dividing. With a picture 650 wide and a widest caption of 100, 652 / 102 puts 6 in a row,
    // the 13 buttons take 3 rows, and each cell is 108 wide with a button of 106. The lower bound
    // of 1 keeps the next two divisions valid when a caption is wider than the picture.
    const int perRow = std::clamp((kEnlargedPicture.width() + 2) / (widest + 2), 1, 13);
    const int rows = (13 + perRow - 1) / perRow;
    const int bw = (kEnlargedPicture.width() + 2) / perRow;
    const int bh = m_buttons[0]->sizeHint().height();
    const int buttonsTop = top + boxH + 6;
    for (int i = 0; i < 13; ++i)
        m_buttons[size_t(i)]->setGeometry(left + (i % perRow) * bw, buttonsTop + (i / perRow) * (bh + 2),
                                          bw - 2, bh);
    // the window grows when a large font needs more room than its usual size gives
    const int needed = buttonsTop + rows * (bh + 2) + left;
    // The window is made taller here but not shorter. enlarge calls this before it centres the
    // window, so the centring uses the grown height.
    if (height() < needed)
        resize(width(), needed);
}

void ImageWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_mode == Mode::Enlarged)
            shrink(); // back to its cell, as a click does
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The size test saves a second decode: openViewer has already fitted and loaded the picture, so a
// first resize event delivered on showing finds the sizes equal. The empty-name test covers a
// window in which no picture has been opened. Thumbnail and enlarged modes set the picture's
// geometry themselves and are left alone.
void ImageWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // the viewer's picture fills the window at any size it is given
    if (m_mode == Mode::Viewer && !m_name.isEmpty() && m_picture->size() != size()) {
        m_picture->setGeometry(rect());
        placeNameLabel(true);
        loadPicture(m_picture->size());
    }
}

// Call this after the label has its full text and the picture its size, as both are measured. With
// large false the label's text may be replaced by a shortened one, so callers put the whole name
// back before they call again.
void ImageWindow::placeNameLabel(bool large) {
    const QRect picture(QPoint(0, 0), m_picture->size());
    QFont f = font();
    if (large) {
        f = QFont(QStringLiteral("Tahoma"));
        f.setPointSizeF(14.25);
    }
    m_nameLabel->setFont(f);
    const QFontMetrics fm(f);
    const int h = fm.height() + 6;
    if (large) {
        // right-aligned on the picture's lower edge, as wide as the name needs
        const int w = std::min(picture.width(), fm.horizontalAdvance(m_nameLabel->text()) + 8);
        // QRect::right() is left + width - 1, hence the + 1: on a picture 600 wide it is 599, and
        // a label 150 wide starts at 450 and ends flush with the edge. The same holds for
        // bottom().
        m_nameLabel->setGeometry(picture.right() + 1 - w, picture.bottom() + 1 - h, w, h);
        m_nameLabel->setToolTip(QString());
    } else {
        // a thumbnail's name fills its lower edge; a long one is shortened in the middle
        m_nameLabel->setGeometry(picture.left(), picture.bottom() + 1 - h, picture.width(), h);
        const QString whole = m_nameLabel->text();
        // The 8 pixels leave a margin at the sides. Where the name had to be shortened, the
        // tooltip carries it whole.
        const QString shown = fm.elidedText(whole, Qt::ElideMiddle, picture.width() - 8);
        m_nameLabel->setText(shown);
        m_nameLabel->setToolTip(shown == whole ? QString() : whole);
    }
}

// Reuses the text the label shows now, padded or shortened as it is, so the label need not be
// placed again.
void ImageWindow::setNameColour(const QString& colour, const QString& tooltip) {
    setNameLabel(m_nameLabel->text(), colour);
    m_picture->setToolTip(tooltip);
}

void ImageWindow::setNameLabel(const QString& text, const QString& colour) {
    m_nameLabel->setText(text);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(colour));
}

void ImageWindow::loadPicture(const QSize& size) {
    // Folder and name are joined without a separator, so folderOf has to return a path that ends
    // in one. If no such file exists, the label is cleared rather than left with the previous
    // picture.
    const QString path = m_owner.folderOf(m_source) + m_name;
    if (!QFileInfo(path).isFile()) {
        m_picture->clear();
        return;
    }
    // decoded at the size shown: a thumbnail of a large photo never decodes it whole
    m_picture->setPixmap(QPixmap::fromImage(Picture_ReadFitted(path, size)));
}

void ImageWindow::openViewer(const QString& name, Source source) {
    m_mode = Mode::Viewer;
    m_source = source;
    m_name = name;
    setWindowTitle(name);
    // The index found in the file list is applied to the records as well. A name that is not
    // found, or whose index lies past the last record, counts as not included.
    const int record = FileList_IndexOf(m_state, name);
    m_included = record >= 0 && size_t(record) < m_state.javaRecords.size() &&
                 m_state.javaRecords[size_t(record)].Included;
    resize(common::tw(9990), common::tw(7425));
    common::centreWindow(this, m_owner.mainWindow());
    // The order matters from here: the picture gets its size, the label its text, and then
    // placeNameLabel measures both. The padding spaces are part of the measured width.
    m_picture->setGeometry(0, 0, width(), height());
    setNameLabel(u' ' + name + u' ', m_included ? common::palette::css(common::palette::BlueLightG)
                                                : common::palette::css(common::palette::RepairedRed));
    placeNameLabel(true);
    if (!m_included && source == Source::ImageList)
        m_picture->setToolTip(QStringLiteral(" Left-Click the image to include it in the slideshow "));
    loadPicture(m_picture->size());
    show();
    raise();
}

void ImageWindow::openThumbnail(const QString& rawName, const QRect& cellRect, Source source) {
    m_mode = Mode::Thumbnail;
    m_source = source;
    // Kept so that shrink can bring the window back to its cell after an enlargement.
    m_cellRect = cellRect;
    // The result of Name_BeforeMarker, not the raw name, serves as title, lookup key and file
    // name, so a name passed with a marker still finds its record and its file.
    m_name = Name_BeforeMarker(rawName);
    setWindowTitle(m_name);
    const int record = JavaRecords_IndexOf(m_state, m_name);
    m_included = record >= 0 && m_state.javaRecords[size_t(record)].Included;
    // Of the cell only the corner is used; the size comes from the thumbnail constants.
    setGeometry(cellRect.left(), cellRect.top(), kThumbW, kThumbH);
    m_picture->setGeometry(0, 0, kThumbW, kThumbH);
    if (m_included) {
        setNameLabel(m_name, common::palette::css(common::palette::GreyLightG));
        m_picture->setToolTip(QString());
    } else {
        setNameLabel(m_name, common::palette::css(common::palette::RepairedRed));
        m_picture->setToolTip(QStringLiteral(" Not in slideshow! Enlarge and Shift-Click to include "));
    }
    placeNameLabel(false);
    m_nameLabel->show();
    m_nameLabel->raise();
    loadPicture(m_picture->size());
    show();
}

bool ImageWindow::eventFilter(QObject* watched, QEvent* event) {
    // pictureReleased has to run first because it acts on the mode as it was at the click. In the
    // other order a Shift-click on an enlarged picture would find it already shrunk to a thumbnail
    // and change the list selection instead of including the image. No button is tested, so a
    // release of the right button counts too.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        pictureReleased(me->modifiers());
        pictureClicked();
        return true;
    }
    if (watched == m_legend) {
        // A typed quote that was turned into an apostrophe is swallowed here, or the box would
        // insert the quote as well. Other key presses mark the slideshow as modified, even arrow
        // keys. The length is measured on release, when the box already holds the new text.
        if (event->type() == QEvent::KeyPress) {
            if (typedQuoteBecomesApostrophe(m_legend, event))
                return true;
            m_state.SlideshowModified = true;
        } else if (event->type() == QEvent::KeyRelease) {
            updatePixelLength(3000);
        }
    }
    // The null test must come before viewport(): buildUi installs the filter on the picture before
    // it creates the legend box, so events can arrive while m_legend is still null.
    if (m_legend && watched == m_legend->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_legendEdited = true;
        m_state.SlideshowModified = true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImageWindow::updatePixelLength(int redAbove) {
    // Measures the converted text, the form acceptAndClose stores, rather than the text as typed.
    // A length equal to the limit stays black: with a limit of 1900, 1900 is black and 1901 red.
    const int length = legendPixelLength(storeConversion(boxText(m_legend)));
    m_lengthLabel->setText(QString::number(length));
    m_lengthLabel->setStyleSheet(
        length > redAbove ? QStringLiteral("color: %1;").arg(common::palette::css(common::palette::RedDarkG))
                          : QStringLiteral("color: black;"));
}

void ImageWindow::pictureReleased(Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (m_mode == Mode::Thumbnail && m_state.ThumbnailsShown) {
        // Both lists are treated alike so that they show the same image selected. With items 2 and
        // 5 selected, a plain click on item 3 leaves 3 alone, while a Shift-click gives 2, 3 and 5
        // before the list goes to keepFirstRun. The plain click announces the selection once for
        // each list after the quiet changes. Names are compared without regard to case.
        for (common::SelectableList* list : {&m_state.imageFiles, &m_state.javaFiles}) {
            if (!shift) {
                for (int i = 0; i < list->count(); ++i)
                    list->setSelectedQuietly(i, false);
            }
            for (int i = 0; i < list->count(); ++i)
                if (list->at(i).compare(m_name, Qt::CaseInsensitive) == 0)
                    list->setSelectedQuietly(i, true);
            if (shift)
                keepFirstRun(*list);
            else
                list->announceSelection();
        }
    } else if (m_mode == Mode::Enlarged && shift) {
        if (!m_included) {
            const int record = JavaRecords_IndexOf(m_state, m_name);
            // The image is included only if it has a record and the name check returns an empty
            // list; otherwise nothing changes and the label keeps its colour.
            if (record >= 0 && JavaScript_RefuseUnusableNames(m_state, {m_name}).isEmpty()) {
                JavaFileRecord& r = m_state.javaRecords[size_t(record)];
                // The marker legend would otherwise stay behind as the text of an image that is
                // now in the slideshow.
                if (r.Legend == kNotIncluded)
                    r.Legend = QStringLiteral("legend.");
                r.Included = true;
                // The record's flag, the Java file list and this window's own flag change
                // together; inSlideshow() answers from the last of them.
                m_state.javaFiles.append(m_name);
                m_included = true;
                setNameLabel(m_nameLabel->text(), common::palette::css(common::palette::GreyLightG));
                m_picture->setToolTip(QString());
                m_state.SlideshowModified = true;
            }
        } else {
            // A Shift-click on an enlarged image that is already included saves instead: the lists
            // are compared first, then the script is written.
            JavaScript_CompareLists(m_state);
            JavaScript_Write(m_state);
        }
    }
}

// Also the way out for acceptAndClose, not just for the mouse. Without the thumbnail grid a click
// closes the window in any mode. With the grid, Enlarged and Thumbnail change places and a viewer
// stays as it is.
void ImageWindow::pictureClicked() {
    if (m_preview)
        m_preview->close();
    m_fontLabel->setText(QStringLiteral("Font = ") + m_state.values.LegendFontSizeValue);
    // Worked out before the mode changes below, so a thumbnail gets the editing hint just as it is
    // being enlarged. In the other cases the picture is given its own tooltip back.
    m_picture->setToolTip(
        m_mode == Mode::Thumbnail && m_state.ThumbnailsShown
            ? QStringLiteral(" Click thumbnail to edit legend; Shift-click to multi-select image "
                             "files for changing their position in Java File List ")
            : m_picture->toolTip());
    if (!m_state.ThumbnailsShown) {
        const int i = FileList_IndexOf(m_state, m_name);
        if (i >= 0)
            m_state.imageFiles.setSelected(i, false);
        Q_EMIT m_owner.mainLegendGreyRequested();
        close();
        return;
    }
    if (m_mode == Mode::Enlarged)
        shrink();
    else if (m_mode == Mode::Thumbnail)
        enlarge();
}

void ImageWindow::enlarge() {
    const bool java = m_source == Source::JavaList;
    int record = -1;
    // The record is looked up before anything is changed, so a Java-list image whose record is
    // gone closes the window instead of indexing with -1. For the image list record stays -1 and
    // is not used.
    if (java) {
        record = JavaRecords_IndexOf(m_state, m_name);
        if (record < 0) {
            close();
            return;
        }
    }
    m_mode = Mode::Enlarged;
    // The Java-list window is taller because the legend box and buttons go below the picture.
    resize(common::tw(9990), java ? common::tw(9870) : common::tw(7720));
    m_picture->setGeometry(common::tw(60), common::tw(60), kEnlargedPicture.width(),
                           kEnlargedPicture.height());
    // The full name is put back, as the thumbnail's label may hold a shortened one.
    m_nameLabel->setText(u' ' + m_name + u' ');
    placeNameLabel(true);
    m_nameLabel->show();
    loadPicture(kEnlargedPicture);
    showLegendControls(java);
    // over the grid's screen, where the thumbnail was
    const QRect screen = m_owner.screenArea();
    QRect r(QPoint(0, 0), size());
    r.moveCenter(screen.center());
    move(r.topLeft());
    if (java) {
        // The box is refilled from the record on each enlargement, so the edited mark of an
        // earlier one is dropped. The length comes last because it is read from the box.
        m_legend->setPlainText(editConversion(m_state.javaRecords[size_t(record)].Legend));
        m_legendEdited = false;
        updatePixelLength(1900);
    } else {
        Q_EMIT m_owner.mainLegendGreyRequested();
    }
    raise();
}

// Returns the window to its cell without storing the legend: text not accepted is lost, since the
// next enlarge reloads the record. The whole name is set again so that placeNameLabel shortens
// from the full text.
void ImageWindow::shrink() {
    m_mode = Mode::Thumbnail;
    showLegendControls(false);
    setGeometry(m_cellRect.left(), m_cellRect.top(), kThumbW, kThumbH);
    m_picture->setGeometry(0, 0, kThumbW, kThumbH);
    m_nameLabel->setText(m_name);
    placeNameLabel(false);
    loadPicture(m_picture->size());
}

void ImageWindow::buttonClicked(int index) {
    for (QPushButton* b : m_buttons)
        b->setEnabled(true);
    // Any of the buttons marks the slideshow as modified, including the one that merely opens the
    // HTML view.
    m_state.SlideshowModified = true;
    // The shared commands are tried first, and true means the click has been dealt with. The
    // switch sees just the numbers that applyLegendCommand turned down.
    if (applyLegendCommand(m_legend, index, m_state.services().dialogs()))
        return;
    const QString text = boxText(m_legend);
    switch (index) {
    case 0:
        // The callback may be unset, and then the button leaves the box as it is.
        if (m_owner.mainLegendText)
            m_legend->setPlainText(m_owner.mainLegendText());
        break;
    case 7: {
        // Works on the text read before the switch. The font that follows applies to the whole box
        // and is not set back here.
        m_legend->setPlainText(Legend_Reformat(text));
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSize(8);
        m_legend->setFont(f);
        break;
    }
    case 8: {
        const int record = JavaRecords_IndexOf(m_state, m_name);
        if (record >= 0)
            m_legend->setPlainText(m_state.javaRecords[size_t(record)].Legend);
        break;
    }
    case 9:
        viewAsHtml();
        break;
    case 10:
        acceptAndClose();
        break;
    case 11:
        if (m_owner.runSlideshow)
            m_owner.runSlideshow();
        break;
    case 12:
        removeImage();
        break;
    default:
        break;
    }
}

void ImageWindow::acceptAndClose() {
    // The question depends on a mouse press in the legend box since the last enlarge. Any answer
    // but Yes leaves the window open with its text intact.
    if (m_legendEdited) {
        const auto answer = m_state.services().dialogs().message(
            common::MsgIcon::Warning, common::MsgButtons::YesNo, QStringLiteral(" OVERWRITE WARNING !"),
            QStringLiteral("Save changes?     "));
        if (answer != common::MsgAnswer::Yes)
            return;
    }
    // Supplies a closing full stop where it is missing: "  A bridge " becomes "A bridge.", and an
    // empty box becomes ".". Text that already ends in one, such as "A bridge. ", is left as it
    // is, outer spaces included.
    if (!boxText(m_legend).trimmed().endsWith(u'.'))
        m_legend->setPlainText(boxText(m_legend).trimmed() + u'.');
    const int record = JavaRecords_IndexOf(m_state, m_name);
    if (record >= 0)
        m_state.javaRecords[size_t(record)].Legend = storeConversion(boxText(m_legend));
    // The record is filled before this call, because the click shrinks or closes the window. Even
    // after a close the object lives until the event loop runs again, so m_state can still be used
    // for the write.
    pictureClicked();
    JavaScript_Write(m_state);
}

void ImageWindow::viewAsHtml() {
    // The button works as a switch: with a preview open it closes it. The QPointer turns null once
    // the preview is destroyed, so a later click builds a new one.
    if (m_preview) {
        m_preview->close();
        return;
    }
    m_preview = new LegendPreviewWindow(this);
    // Shows the converted text straight from the box, so the preview reflects edits not yet
    // accepted; the record is not touched.
    m_preview->showLegend(m_name, storeConversion(boxText(m_legend)),
                          QFileInfo(m_owner.folderOf(m_source) + m_name).lastModified(),
                          m_state.FileInfoFontSize);
}

void ImageWindow::removeImage() {
    setWindowTitle(QStringLiteral("    ***** REMOVED *****"));
    JavaScript_RemoveFile(m_state, m_name);
    // After a removal no button of this window can act on the image any more. buttonClicked
    // enables them before its switch, not after, so this state lasts.
    for (QPushButton* b : m_buttons)
        b->setEnabled(false);
    if (m_legend->isVisible()) {
        // The notice takes over the exact rectangle of the legend box, which must be read while
        // the box still has its place in the layout.
        m_removedInfo->setGeometry(m_legend->geometry());
        m_legend->hide();
        m_removedInfo->show();
    }
    m_included = false;
    // Rebuilt after the removal, since a block built earlier would come from the old lists.
    m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
}

} // namespace quorrel
