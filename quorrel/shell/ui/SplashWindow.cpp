/*
 * Shows a frameless start-up window that paints its own picture and reports once when its time is
 * over. start() runs two timers side by side: a repeating one that steps the fade and a
 * single-shot one that ends the show after kWaitMs. The timeout and a mouse click meet in
 * finish(), which emits the signal and closes the window. Closing also deletes it through
 * WA_DeleteOnClose, so it has to live on the heap and must not be used after that.
 */
#include "quorrel/shell/ui/SplashWindow.h"

#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace quorrel {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmLoad"));
    setFixedSize(common::tw(4485), common::tw(3495));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* caption = new QLabel(QStringLiteral("version"));
    auto* lblversion = new QLabel(QStringLiteral(QUORREL_VERSION));
    lblversion->setObjectName(QStringLiteral("lblversion"));
    // the two labels under the picture, bottom left
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 6);
    layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (QLabel* l : {caption, lblversion}) {
        // Clicks on a label fall through to the window, so mousePressEvent() gets them too.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(l);
    }
    row->addStretch(1);
    layout->addLayout(row);

    m_fadeTimer.setInterval(SplashFade::kIntervalMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] {
        setOpacity(m_fade.tick());
        if (m_fade.done())
            m_fadeTimer.stop();
    });
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setInterval(kWaitMs);
    connect(&m_waitTimer, &QTimer::timeout, this, &SplashWindow::finish);
}

void SplashWindow::start() {
    common::centreWindow(this);
    // Set before show(), or the window would flash at full strength until the first tick.
    setOpacity(0);
    show();
    m_fadeTimer.start();
    m_waitTimer.start();
}

void SplashWindow::setOpacity(int level) {
    m_opacity = level;
    // the offscreen platform has no translucent windows and says so at every step
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setWindowOpacity(level / 255.0);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // the picture: a strip of slides over a soft sky
    const QRect band(16, 16, width() - 32, height() - 64);
    QLinearGradient sky(band.topLeft(), band.bottomLeft());
    sky.setColorAt(0, QColor(0xCF, 0xE2, 0xF9));
    sky.setColorAt(1, QColor(0xFF, 0xFF, 0xE5));
    p.fillRect(band, sky);
    p.setRenderHint(QPainter::Antialiasing);
    // For a band 267 wide a slide is 66 wide, and the three start 14, 92 and 170 from the band's
    // left edge.
    const int slideW = band.width() / 4;
    for (int i = 0; i < 3; ++i) {
        const QRect slide(band.left() + 14 + i * (slideW + 12), band.top() + 24, slideW, slideW * 3 / 4);
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
        p.setBrush(QColor::fromHsv(200 + i * 40, 90, 230));
        p.drawRoundedRect(slide, 4, 4);
    }
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0xD2));
    p.drawText(band.adjusted(0, 0, 0, -12), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Quorrel"));
}

void SplashWindow::mousePressEvent(QMouseEvent*) {
    // Hidden first, so the window is gone while the receivers of finished() do their work.
    hide();
    finish();
}

void SplashWindow::finish() {
    // A click and the timeout can both lead here; the flag keeps the signal to one emission.
    if (m_finished)
        return;
    m_finished = true;
    m_fadeTimer.stop();
    m_waitTimer.stop();
    Q_EMIT finished();
    close();
}

} // namespace quorrel
