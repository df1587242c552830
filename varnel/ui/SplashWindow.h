#pragma once
#include <QTimer>
#include <QWidget>

namespace varnel {

// The start-up window: a frameless picture with the version that fades in over
// the first 20 ticks of a 30 ms timer, stays three seconds and then reports
// finished(), hiding itself. It is not deleted on close: its owner decides.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int FadeIntervalMs = 30;
    static constexpr int StayMs = 3000;

    explicit SplashWindow(QWidget* parent = nullptr);
    // Centres the window on the screen, shows it and starts the fade and the wait.
    void start();
    // The opacity reached so far, 0 (invisible) to 255 (opaque).
    int opacityValue() const { return m_opacity; }

Q_SIGNALS:
    void opacityChanged(int value);
    void finished(); // once, when the three seconds are over

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeStep();
    void setOpacityValue(int value);
    void finish();

    QTimer m_fadeTimer;
    QTimer m_stayTimer;
    double m_fadeSum = 0;
    int m_opacity = 0;
    bool m_finished = false;
};

} // namespace varnel
