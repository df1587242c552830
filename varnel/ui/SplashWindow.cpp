/*
 * Paints a fixed-size start-up picture and fades it in while a second timer counts towards its
 * end. start() shows the window and sets both timers going; fadeStep() raises the opacity tick by
 * tick, and finish() hides the window and emits finished(). Opacity changes pass through
 * setOpacityValue(), which keeps m_opacity, the window and the listeners in step.
 */
#include "varnel/ui/SplashWindow.h"

#include "common/Rounding.h"
#include "common/ui/WindowPlacement.h"

#include <QConicalGradient>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <array>

namespace varnel {

namespace {

const QColor DarkRed(0x80, 0x00, 0x00);

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    auto* lblVersion = new QLabel(QStringLiteral("version ") + QStringLiteral(QUORREL_VERSION));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QPalette pal = lblVersion->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lblVersion->setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 0, 14, 8);
    layout->addStretch(1);
    layout->addWidget(lblVersion, 0, Qt::AlignRight);
    // paintEvent() derives its layout from this size; the figures given there hold for 360 by 240.
    setFixedSize(360, 240);

    m_fadeTimer.setInterval(FadeIntervalMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, &SplashWindow::fadeStep);
    m_stayTimer.setSingleShot(true);
    m_stayTimer.setInterval(StayMs);
    connect(&m_stayTimer, &QTimer::timeout, this, &SplashWindow::finish);
}

void SplashWindow::start() {
    m_fadeSum = 0;
    // Set before show(), or the full picture could flash up ahead of the fade.
    setOpacityValue(0);
    common::centreWindow(this);
    show();
    m_fadeTimer.start();
    // Started together with the fade, so the 3000 ms include its roughly 600 ms.
    m_stayTimer.start();
}

// The rounded value, not the exact one, is carried into the next tick: 13 + 12.8 = 25.8 gives 26,
// so 19 steps of 13 reach 247. The twentieth tick gets 259.8 and ends the fade.
void SplashWindow::fadeStep() {
    // 12.8 a tick, rounded each time: 13, 26, ..., 247, then the last step
    // would pass 255 and the window turns fully opaque
    const double sum = m_fadeSum + 12.8;
    if (sum < 256.0) {
        m_fadeSum = double(common::roundHalfEven(sum));
        setOpacityValue(int(m_fadeSum));
        return;
    }
    m_fadeTimer.stop();
    setOpacityValue(255);
}

void SplashWindow::setOpacityValue(int value) {
    m_opacity = value;
    // the offscreen platform has no translucent windows and complains at every step
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setWindowOpacity(value / 255.0);
    Q_EMIT opacityChanged(value);
}

void SplashWindow::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_fadeTimer.stop();
    // Late ticks on a busy event loop can leave the fade short; listeners then still get a last
    // 255, but no second one after a full fade.
    if (m_opacity != 255)
        setOpacityValue(255);
    hide();
    Q_EMIT finished();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), DarkRed);
    p.setRenderHint(QPainter::Antialiasing);

    // a colour wheel fading to white in its middle, on the left
    const int d = height() - 70;
    const QRectF wheel(24, 24, d, d);
    QConicalGradient hues(wheel.center(), 0);
    // The seventh stop wraps to hue 0, so the wheel closes on the red it began with.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.setPen(QPen(QColor(0x40, 0x00, 0x00), 2));
    p.setBrush(hues);
    p.drawEllipse(wheel);
    QRadialGradient white(wheel.center(), d / 2.0);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawEllipse(wheel);

    // a column of swatches, the shades of one colour, on the right
    const std::array<QColor, 5> swatches = {QColor(0xFF, 0xE5, 0xCC), QColor(0xFF, 0xB2, 0x66),
                                            QColor(0xFF, 0x80, 0x00), QColor(0xB2, 0x59, 0x00),
                                            QColor(0x66, 0x33, 0x00)};
    // With d = 170 the wheel ends at 194, so left is 222, w is 114 and h is 146 / 5 = 29; five
    // swatches and four gaps take 169 pixels.
    const int left = int(wheel.right()) + 28;
    const int w = width() - left - 24;
    const int h = (d - 4 * 6) / 5;
    p.setPen(QPen(QColor(0x40, 0x00, 0x00), 1));
    for (int i = 0; i < int(swatches.size()); ++i) {
        p.setBrush(swatches[size_t(i)]);
        p.drawRoundedRect(QRectF(left, 24 + i * (h + 6), w, h), 3, 3);
    }

    // the name is part of the picture, which keeps its size whatever the desktop's font
    QFont f = font();
    f.setPixelSize(26);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(24, height() - 44, width() / 2, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Varnel"));
}

} // namespace varnel
