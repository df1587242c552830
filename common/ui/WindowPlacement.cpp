#include "common/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace common {
namespace {

QRect freeArea(const QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void centreWindow(QWidget* window, const QWidget* over) {
    const QWidget* anchor = over ? over->window() : nullptr;
    const QRect area = freeArea(anchor ? anchor : window);
    const QRect target = anchor && anchor->isVisible() ? anchor->frameGeometry() : area;
    if (!target.isValid())
        return;
    // a window not shown yet takes the size its layout gives it first
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    // a window that belongs to another and is larger than the screen gives way,
    // as far as its contents allow (a main window keeps its default size)
    const QSize border = window->frameGeometry().size() - window->size();
    if (anchor && area.isValid() &&
        (window->frameGeometry().width() > area.width() || window->frameGeometry().height() > area.height()))
        window->resize(window->size().boundedTo(area.size() - border).expandedTo(window->minimumSize()));
    QRect frame = window->frameGeometry();
    frame.moveCenter(target.center());
    if (area.isValid()) {
        // a window larger than the screen keeps its title bar reachable
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        if (frame.bottom() > area.bottom())
            frame.moveBottom(area.bottom());
        if (frame.left() < area.left())
            frame.moveLeft(area.left());
        if (frame.top() < area.top())
            frame.moveTop(area.top());
    }
    window->move(frame.topLeft());
}

void resizeToDefault(QWidget* window, int width, int height) {
    window->resize(QSize(width, height).expandedTo(window->minimumSizeHint()));
}

} // namespace common
