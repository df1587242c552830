#pragma once
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace quorrel {

// A label for a path: shown whole on as many lines as it needs, broken after a "/"
// where it can and anywhere inside a folder name too long for one line, so a long
// path makes the window taller, never wider, and is never cut.
class PathLabel : public QLabel {
public:
    explicit PathLabel(QWidget* parent = nullptr) : QLabel(parent) {
        setWordWrap(true); // layouts ask for the height at a width
    }

    int heightForWidth(int width) const override {
        const QMargins m = contentsMargins();
        return linesHeight(width - m.left() - m.right() - 2 * margin()) + m.top() + m.bottom() + 2 * margin();
    }
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const int w = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 1;
        return {w, heightForWidth(w)};
    }
    QSize minimumSizeHint() const override {
        const QMargins m = contentsMargins();
        return {fontMetrics().averageCharWidth() * 12 + m.left() + m.right(),
                fontMetrics().height() + m.top() + m.bottom()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        QTextLayout lines(text(), font());
        lay(lines, room.width());
        lines.draw(&p, room.topLeft());
    }

private:
    static void fill(QTextLayout& lines, int width, qreal* height) {
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        lines.setTextOption(o);
        qreal y = 0;
        lines.beginLayout();
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLineWidth(std::max(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        lines.endLayout();
        if (height)
            *height = y;
    }
    static void lay(QTextLayout& lines, int width) { fill(lines, width, nullptr); }
    int linesHeight(int width) const {
        QTextLayout lines(text(), font());
        qreal h = 0;
        fill(lines, width, &h);
        return std::max(fontMetrics().height(), int(std::ceil(h)));
    }
};

} // namespace quorrel
