#include "quorrel/editing/ui/ImageWindow.h"

#include "common/Dialogs.h"
#include "common/Palette.h"
#include "common/ui/Twips.h"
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

const QString kNotIncluded = QStringLiteral("This image is NOT included in the Slideshow..!");
const int kThumbW = common::tw(kThumbWidthTwips), kThumbH = common::tw(kThumbHeightTwips);
const QSize kEnlargedPicture(common::tw(9780), common::tw(7200));

// the window's own buttons after the shared legend commands 0 to 8
const struct {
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
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
}

ImageWindow::~ImageWindow() {
    if (m_preview)
        m_preview->close();
    m_owner.forget(this);
}

void ImageWindow::buildUi() {
    m_removedInfo = new QLabel(
        QStringLiteral(
            "This image has been removed from the Slideshow. Click the thumbnail image to close the form. "
            "The image is not deleted and can be included in the Slideshow again from the main menu."),
        this);
    m_removedInfo->setObjectName(QStringLiteral("lblRemovedInfo"));
    m_removedInfo->setWordWrap(true);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setScaledContents(true);
    m_picture->installEventFilter(this);
    m_picture->setStyleSheet(
        QStringLiteral("background: %1;").arg(common::palette::css(common::palette::ViewerBackground)));
    m_nameLabel = new QLabel(this);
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
    for (int i = 0; i < 13; ++i) {
        const char* caption = i < 9 ? legendCommand(i).caption : kOwnButtons[i - 9].caption;
        const char* tip = i < 9 ? legendCommand(i).tooltip : kOwnButtons[i - 9].tip;
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        b->setToolTip(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttons[size_t(i)] = b;
    }
    showLegendControls(false);
}

void ImageWindow::showLegendControls(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(m_legend), static_cast<QWidget*>(m_fontLabel),
                       static_cast<QWidget*>(m_lengthCaption), static_cast<QWidget*>(m_lengthLabel)})
        w->setVisible(on);
    for (QPushButton* b : m_buttons)
        b->setVisible(on);
    if (!on)
        return;
    // legend box and buttons below the picture
    const int top = common::tw(60) + kEnlargedPicture.height() + 6;
    m_legend->setGeometry(common::tw(60), top, kEnlargedPicture.width() - 150, 70);
    m_fontLabel->setGeometry(kEnlargedPicture.width() - 140, top, 140, 16);
    m_lengthCaption->setGeometry(kEnlargedPicture.width() - 140, top + 18, 90, 16);
    m_lengthLabel->setGeometry(kEnlargedPicture.width() - 50, top + 18, 50, 16);
    const int bw = (kEnlargedPicture.width() + 2) / 7;
    for (int i = 0; i < 13; ++i)
        m_buttons[size_t(i)]->setGeometry(common::tw(60) + (i % 7) * bw, top + 76 + (i / 7) * 24, bw - 2, 22);
}

void ImageWindow::setNameColour(const QString& colour, const QString& tooltip) {
    setNameLabel(m_nameLabel->text(), colour);
    m_picture->setToolTip(tooltip);
}

void ImageWindow::setNameLabel(const QString& text, const QString& colour) {
    m_nameLabel->setText(text);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(colour));
}

void ImageWindow::loadPicture(const QSize& size) {
    const QString path = m_owner.folderOf(m_source) + m_name;
    if (!QFileInfo(path).isFile()) {
        m_picture->clear();
        return;
    }
    // decode at the size shown: a thumbnail of a large photo never decodes it whole
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.size().isValid())
        reader.setScaledSize(size);
    m_picture->setPixmap(QPixmap::fromImage(reader.read()));
}

void ImageWindow::openViewer(const QString& name, Source source) {
    m_mode = Mode::Viewer;
    m_source = source;
    m_name = name;
    setWindowTitle(name);
    const int record = FileList_IndexOf(m_state, name);
    m_included = record >= 0 && size_t(record) < m_state.javaRecords.size() &&
                 m_state.javaRecords[size_t(record)].Included;
    setGeometry(common::tw(60), common::tw(60), common::tw(9990), common::tw(7425));
    m_picture->setGeometry(0, 0, width(), height());
    m_nameLabel->setGeometry(width() - 320, height() - 30, 316, 26);
    setNameLabel(u' ' + name + u' ', m_included ? common::palette::css(common::palette::BlueLightG)
                                                : common::palette::css(common::palette::RepairedRed));
    if (!m_included && source == Source::ImageList)
        m_picture->setToolTip(QStringLiteral(" Left-Click the image to include it in the slideshow "));
    loadPicture(m_picture->size());
    show();
    raise();
}

void ImageWindow::openThumbnail(const QString& rawName, const QRect& cellRect, Source source) {
    m_mode = Mode::Thumbnail;
    m_source = source;
    m_cellRect = cellRect;
    m_name = Name_BeforeMarker(rawName);
    setWindowTitle(m_name);
    const int record = JavaRecords_IndexOf(m_state, m_name);
    m_included = record >= 0 && m_state.javaRecords[size_t(record)].Included;
    setGeometry(cellRect.left(), cellRect.top(), kThumbW, kThumbH);
    m_picture->setGeometry(0, 0, kThumbW, kThumbH);
    m_nameLabel->setGeometry(0, kThumbH - 22, kThumbW, 22);
    m_nameLabel->setFont(font());
    if (m_included) {
        setNameLabel(m_name, common::palette::css(common::palette::GreyLightG));
        m_picture->setToolTip(QString());
    } else {
        setNameLabel(m_name, common::palette::css(common::palette::RepairedRed));
        m_picture->setToolTip(QStringLiteral(" Not in slideshow! Enlarge and Shift-Click to include "));
    }
    m_nameLabel->show();
    m_nameLabel->raise();
    loadPicture(m_picture->size());
    show();
}

bool ImageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        pictureReleased(me->modifiers());
        pictureClicked();
        return true;
    }
    if (watched == m_legend) {
        if (event->type() == QEvent::KeyPress) {
            if (typedQuoteBecomesApostrophe(m_legend, event))
                return true;
            m_state.SlideshowModified = true;
        } else if (event->type() == QEvent::KeyRelease) {
            updatePixelLength(3000);
        }
    }
    if (m_legend && watched == m_legend->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_legendEdited = true;
        m_state.SlideshowModified = true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImageWindow::updatePixelLength(int redAbove) {
    const int length = legendPixelLength(storeConversion(boxText(m_legend)));
    m_lengthLabel->setText(QString::number(length));
    m_lengthLabel->setStyleSheet(
        length > redAbove ? QStringLiteral("color: %1;").arg(common::palette::css(common::palette::RedDarkG))
                          : QStringLiteral("color: black;"));
}

void ImageWindow::pictureReleased(Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (m_mode == Mode::Thumbnail && m_state.ThumbnailsShown) {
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
            if (record >= 0 && JavaScript_RefuseUnusableNames(m_state, {m_name}).isEmpty()) {
                JavaFileRecord& r = m_state.javaRecords[size_t(record)];
                if (r.Legend == kNotIncluded)
                    r.Legend = QStringLiteral("legend.");
                r.Included = true;
                m_state.javaFiles.append(m_name);
                m_included = true;
                setNameLabel(m_nameLabel->text(), common::palette::css(common::palette::GreyLightG));
                m_picture->setToolTip(QString());
                m_state.SlideshowModified = true;
            }
        } else {
            JavaScript_CompareLists(m_state);
            JavaScript_Write(m_state);
        }
    }
}

void ImageWindow::pictureClicked() {
    if (m_preview)
        m_preview->close();
    m_fontLabel->setText(QStringLiteral("Font = ") + m_state.values.LegendFontSizeValue);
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
    if (java) {
        record = JavaRecords_IndexOf(m_state, m_name);
        if (record < 0) {
            close();
            return;
        }
    }
    m_mode = Mode::Enlarged;
    resize(common::tw(9990), java ? common::tw(9870) : common::tw(7720));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    m_picture->setGeometry(common::tw(60), common::tw(60), kEnlargedPicture.width(),
                           kEnlargedPicture.height());
    m_nameLabel->setFont([] {
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSizeF(14.25);
        return f;
    }());
    m_nameLabel->setGeometry(common::tw(60) + kEnlargedPicture.width() - 320,
                             common::tw(60) + kEnlargedPicture.height() - 30, 316, 26);
    m_nameLabel->setText(u' ' + m_name + u' ');
    m_nameLabel->show();
    loadPicture(kEnlargedPicture);
    showLegendControls(java);
    if (java) {
        m_legend->setPlainText(editConversion(m_state.javaRecords[size_t(record)].Legend));
        m_legendEdited = false;
        updatePixelLength(1900);
    } else {
        Q_EMIT m_owner.mainLegendGreyRequested();
    }
    raise();
}

void ImageWindow::shrink() {
    m_mode = Mode::Thumbnail;
    showLegendControls(false);
    setGeometry(m_cellRect.left(), m_cellRect.top(), kThumbW, kThumbH);
    m_picture->setGeometry(0, 0, kThumbW, kThumbH);
    m_nameLabel->setFont(font());
    m_nameLabel->setGeometry(0, kThumbH - 22, kThumbW, 22);
    m_nameLabel->setText(m_name);
    loadPicture(m_picture->size());
}

void ImageWindow::buttonClicked(int index) {
    for (QPushButton* b : m_buttons)
        b->setEnabled(true);
    m_state.SlideshowModified = true;
    if (applyLegendCommand(m_legend, index, m_state.services().dialogs()))
        return;
    const QString text = boxText(m_legend);
    switch (index) {
    case 0:
        if (m_owner.mainLegendText)
            m_legend->setPlainText(m_owner.mainLegendText());
        break;
    case 7: {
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
    if (m_legendEdited) {
        const auto answer = m_state.services().dialogs().message(
            common::MsgIcon::Warning, common::MsgButtons::YesNo, QStringLiteral(" OVERWRITE WARNING !"),
            QStringLiteral("Save changes?     "));
        if (answer != common::MsgAnswer::Yes)
            return;
    }
    if (!boxText(m_legend).trimmed().endsWith(u'.'))
        m_legend->setPlainText(boxText(m_legend).trimmed() + u'.');
    const int record = JavaRecords_IndexOf(m_state, m_name);
    if (record >= 0)
        m_state.javaRecords[size_t(record)].Legend = storeConversion(boxText(m_legend));
    pictureClicked();
    JavaScript_Write(m_state);
}

void ImageWindow::viewAsHtml() {
    if (m_preview) {
        m_preview->close();
        return;
    }
    m_preview = new LegendPreviewWindow(this);
    m_preview->showLegend(m_name, storeConversion(boxText(m_legend)),
                          QFileInfo(m_owner.folderOf(m_source) + m_name).lastModified(),
                          m_state.FileInfoFontSize);
}

void ImageWindow::removeImage() {
    setWindowTitle(QStringLiteral("    ***** REMOVED *****"));
    JavaScript_RemoveFile(m_state, m_name);
    for (QPushButton* b : m_buttons)
        b->setEnabled(false);
    m_included = false;
    m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
}

} // namespace quorrel
