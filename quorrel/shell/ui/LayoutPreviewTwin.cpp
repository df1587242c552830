#include "quorrel/shell/ui/LayoutPreviewTwin.h"

#include "common/ui/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace quorrel {
namespace {

// the editor's preview is 1155 x 1605 twips; the main window has room for half of it
constexpr double kScale = 0.5;
// half of the page's 12-pixel text
constexpr int kPartTextPixels = 6;

int scaled(int pixels) {
    return int(pixels * kScale + 0.5);
}
int fromTwips(int twips) {
    return scaled(common::tw(twips));
}

QLabel* part(QWidget* parent, const QString& name, const QString& text, const QRect& editorGeometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(scaled(editorGeometry.x()), scaled(editorGeometry.y()), scaled(editorGeometry.width()),
                   scaled(editorGeometry.height()));
    // a picture of the page at half its size: its texts do not follow the desktop's font size
    QFont small = l->font();
    small.setPixelSize(kPartTextPixels);
    l->setFont(small);
    return l;
}

void colour(QLabel* l, const QString& css) {
    l->setStyleSheet(QStringLiteral("color: %1;").arg(css));
}

} // namespace

LayoutPreviewTwin::LayoutPreviewTwin(QWidget* parent) : QWidget(parent) {
    const int width = common::tw(1155);
    const int height = common::tw(1605);
    setFixedSize(scaled(width), scaled(height));
    // a picture of the page: its texts lie where the page puts them, the subtitle
    // over the legend's place when the pictures are low
    setProperty("partsMayOverlap", true);
    m_picture = part(this, QStringLiteral("ImgGradient_main"), QString(), QRect(0, 0, width, height));
    m_picture->setScaledContents(true);
    m_picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture->setToolTip(QStringLiteral(" Click to open Layout Editor "));
    // the places the editor gives its labels
    m_legend = part(this, QStringLiteral("lblLegend_main"), QStringLiteral("Legend"),
                    QRect(10, 70, common::tw(950), common::tw(280)));
    m_legend->setFrameStyle(QFrame::Box);
    m_columns = part(this, QStringLiteral("lblNumColumns_main"), QStringLiteral("|"), QRect(4, 20, 30, 14));
    m_auto = part(this, QStringLiteral("lblauto_main"), QStringLiteral("auto"), QRect(width - 30, 2, 28, 14));
    m_time = part(this, QStringLiteral("lblTimePerSlide_main"), QStringLiteral("?"), QRect(4, 2, 40, 14));
    m_time->setToolTip(QStringLiteral(" This value MUST be set before UPLOADING "));
    m_subtitle = part(this, QStringLiteral("lblSubTitle_main"), QStringLiteral("Subtitle..."),
                      QRect(10, common::tw(1300), 60, 14));
    // unpainted strips along the bottom and the right edge: the largest width and height
    m_widthStrip = part(this, QStringLiteral("lblWidth_dummy"), QString(), QRect(0, height - 8, width, 8));
    m_heightStrip = part(this, QStringLiteral("lblHeight_dummy"), QString(), QRect(width - 8, 0, 8, height));
    for (QLabel* l :
         {m_picture, m_legend, m_columns, m_auto, m_time, m_subtitle, m_widthStrip, m_heightStrip})
        l->installEventFilter(this);
}

void LayoutPreviewTwin::showLook(const LayoutPreviewLook& look, const QString& picturePath) {
    m_picture->setPixmap(QPixmap(picturePath));
    m_columns->setText(look.columns);
    colour(m_legend, look.legendColour);
    QFont legendFont = m_legend->font();
    legendFont.setPointSizeF(look.legendPointSize * kScale);
    m_legend->setFont(legendFont);
    m_legend->resize(fromTwips(look.legendWidthTwips), m_legend->height());
    colour(m_subtitle, look.subtitleColour);
    if (look.subtitleTopTwips)
        setSubtitleTop(*look.subtitleTopTwips);
    colour(m_auto, look.autoColour);
    m_time->setText(look.time);
}

void LayoutPreviewTwin::setSubtitleTop(int twips) {
    m_subtitle->move(m_subtitle->x(), fromTwips(twips));
}

bool LayoutPreviewTwin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        using L = LayoutEditorWindow;
        const QList<QPair<QObject*, L::List>> parts = {
            {m_picture, L::Gradient}, {m_legend, L::LegendWidth}, {m_columns, L::Columns},
            {m_auto, L::AutoStop},    {m_time, L::Time},          {m_subtitle, L::SubtitleColour},
            {m_widthStrip, L::Width}, {m_heightStrip, L::Height}};
        for (const auto& [p, list] : parts)
            if (watched == p) {
                Q_EMIT partClicked(list);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorrel
