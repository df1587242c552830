#pragma once
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quorrel {

// Where a window opens: centred on the window it belongs to (or on the screen
// when it has none, or that one is not shown), and wholly on that screen.
// Call it when the window is first shown, once its size and frame are known.
inline void placeCentred(QWidget* window, const QWidget* over) {
    QScreen* screen = over && over->isVisible() ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // a usual size larger than the screen gives way, as far as the window's contents allow
    const QSize frame = window->frameGeometry().size() - window->size();
    if (area.isValid() &&
        (window->frameGeometry().width() > area.width() || window->frameGeometry().height() > area.height()))
        window->resize(window->size().boundedTo(area.size() - frame).expandedTo(window->minimumSize()));
    const QPoint centre = over && over->isVisible() ? over->frameGeometry().center() : area.center();
    QRect r(QPoint(0, 0), window->frameGeometry().size());
    r.moveCenter(centre);
    if (area.isValid()) {
        // a window larger than the screen keeps its title bar on it
        r.moveRight(std::min(r.right(), area.right()));
        r.moveBottom(std::min(r.bottom(), area.bottom()));
        r.moveLeft(std::max(r.left(), area.left()));
        r.moveTop(std::max(r.top(), area.top()));
    }
    window->move(r.topLeft());
}

} // namespace quorrel
