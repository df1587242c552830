#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// What a person would see wrong in a shown window: a label's or a button's
// text that does not fit its widget, a widget that lies (partly) outside its
// window, two labels or buttons of one parent that overlap. One line per fault,
// naming the widget by its object name (or class and text). Widgets inside a
// scroll area's viewport may lie outside it; they scroll.
// A widget whose property "partsMayOverlap" is true draws a picture out of
// labels (a page in miniature, its texts where the page puts them): they must
// fit, but may lie on each other.
QStringList windowMisfits(QWidget* window);

// Writes the window's picture to <build>/window-shots/<name>.png for a person to look at.
void saveWindowShot(QWidget* window, const QString& name);

// The application font scaled by `factor` (1.5 for a desktop at 150 %) for as
// long as it lives; windows made meanwhile use it.
class ScaledFont {
public:
    explicit ScaledFont(double factor);
    ~ScaledFont();
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

private:
    double m_pointSize;
};

} // namespace testing_support
