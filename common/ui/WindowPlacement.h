#pragma once

class QWidget;

namespace common {

// Places a window where the user looks: centred on the window `over` belongs
// to or, without one, on the free area of the screen, and kept inside that
// area; a window that belongs to another and is larger than that area first
// gives way as far as its contents allow. Call it before the window is shown or as it is first shown.
void centreWindow(QWidget* window, const QWidget* over = nullptr);

// Resizes a window to its default size, or larger where its layout needs more
// (a large font). The layout keeps it from being made smaller than it needs.
void resizeToDefault(QWidget* window, int width, int height);

} // namespace common
