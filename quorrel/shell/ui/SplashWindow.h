#pragma once
#include "quorrel/shell/SplashFade.h"

#include <QTimer>
#include <QWidget>

namespace quorrel {

// The start-up window (frmLoad): fades in, waits four seconds, then hands
// over to the main window. A click ends it at once.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 4000;

    explicit SplashWindow(QWidget* parent = nullptr);
    void start();
    int opacity() const { return m_opacity; } // 0..255

Q_SIGNALS:
    void finished(); // once: show the main window now

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish();
    void setOpacity(int level);

    SplashFade m_fade;
    QTimer m_fadeTimer;
    QTimer m_waitTimer;
    bool m_finished = false;
    int m_opacity = 0;
};

} // namespace quorrel
