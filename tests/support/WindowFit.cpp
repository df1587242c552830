/*
 * Measures a shown window for text that is cut off and for widgets that stray or collide.
 * windowMisfits walks the window's descendants once: it tests the place of the visible ones, sends
 * labels to labelMisfit and buttons to buttonMisfit, and collects buttons and labels with text in
 * a list whose pairs are then tested for overlap. Sizes come from the widgets as laid out, so the
 * window must have been shown first. The other parts save a picture and scale the application font
 * for a while.
 */
#include "tests/support/WindowFit.h"

#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>

namespace testing_support {
namespace {

constexpr char kPartsMayOverlap[] = "partsMayOverlap";

QString nameOf(const QWidget* w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + text.left(40) +
           QStringLiteral("\"");
}

bool shown(const QWidget* w, const QWidget* window) {
    // The walk ends below the window, so hidden parents in between count and the window's own
    // state does not.
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!p->isVisible())
            return false;
    return true;
}

bool scrolls(const QWidget* w, const QWidget* window) {
    // The walk starts at the parent: a scroll area itself still has to lie inside the window,
    // while what it holds need not.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// the plain text a label shows, with rich text rendered as a document would
QString shownText(const QLabel* l) {
    if (l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
        QTextDocument doc;
        doc.setHtml(l->text());
        return doc.toPlainText();
    }
    if (l->buddy()) { // a mnemonic: "&" marks the letter and takes no room, "&&" shows one
        QString text = l->text();
        // "&&" is set aside first, or the removal of single markers would take both signs. "Save
        // && &Close" becomes "Save & Close".
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        text.replace(u'\x01', u'&');
        return text;
    }
    return l->text();
}

int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

QString labelMisfit(const QLabel* l) {
    // A null pixmap has cache key 0, so this skips labels that show a picture.
    if (l->text().isEmpty() || l->pixmap().cacheKey() != 0)
        return {};
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // A wrapped label can take more lines, so the height needed at its present width decides. One
    // pixel too few passes: with 39 px of height, a need of 40 is accepted and 41 is a fault.
    if (l->wordWrap()) {
        const int needed = l->heightForWidth(l->width());
        if (needed > l->height() + 1)
            return QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(l->height());
        return {};
    }
    const QString text = shownText(l);
    const int wide = widestLine(l->fontMetrics(), text);
    if (wide > room.width() + 1)
        return QStringLiteral("text needs %1 px, has %2").arg(wide).arg(room.width());
    // Lines are counted by their breaks: two lines of 16 px need 32 px, and a room of 30 px still
    // passes.
    const int high = l->fontMetrics().height() * int(text.count(u'\n') + 1);
    if (high > room.height() + 2)
        return QStringLiteral("text needs %1 px of height, has %2").arg(high).arg(room.height());
    return {};
}

QString buttonMisfit(const QAbstractButton* b) {
    if (b->text().isEmpty())
        return {};
    QString text = b->text();
    text.remove(u'&'); // the mnemonic marker takes no room
    // The need is added up from the text, the icon and either the indicator or the frame: 60 px of
    // text with a 16 px icon on a push button need 60 + 20 + 4 = 84 px.
    int needed = widestLine(b->fontMetrics(), text);
    if (!b->icon().isNull())
        needed += b->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
        needed += b->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
    else
        needed += 4; // the frame
    if (needed > b->width())
        return QStringLiteral("text needs %1 px, has %2").arg(needed).arg(b->width());
    if (b->fontMetrics().height() > b->height())
        return QStringLiteral("text needs %1 px of height, has %2")
            .arg(b->fontMetrics().height())
            .arg(b->height());
    return {};
}

} // namespace

QStringList windowMisfits(QWidget* window) {
    QStringList faults;
    const QRect inside = window->rect();
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    QList<QWidget*> leaves;
    for (QWidget* w : all) {
        // A child that is a window of its own, such as a menu or a dialog, does not have to lie
        // inside this one.
        if (!shown(w, window) || w->isWindow())
            continue;
        const QRect where(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!scrolls(w, window) && !inside.contains(where))
            faults << nameOf(w) + QStringLiteral(": lies outside its window (%1,%2 %3x%4 in %5x%6)")
                                      .arg(where.x())
                                      .arg(where.y())
                                      .arg(where.width())
                                      .arg(where.height())
                                      .arg(inside.width())
                                      .arg(inside.height());
        QString misfit;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            misfit = labelMisfit(l);
            // a label without text (a picture, a strip of colour) is a background
            // that texts may lie on; only texts must not cover each other
            if (!l->text().isEmpty())
                leaves << w;
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            misfit = buttonMisfit(b);
            leaves << w;
        }
        if (!misfit.isEmpty())
            faults << nameOf(w) + QStringLiteral(": ") + misfit;
    }
    // labels and buttons of one parent must not cover each other
    for (qsizetype i = 0; i < leaves.size(); ++i)
        for (qsizetype j = i + 1; j < leaves.size(); ++j) {
            const QWidget* a = leaves[i];
            const QWidget* b = leaves[j];
            // edges that meet within a pixel or two cover no text
            const QRect inner = a->geometry().adjusted(1, 1, -1, -1);
            // Geometry is relative to the parent, so only siblings can be compared. With a pixel
            // off each side, an overlap of two pixels passes: a label over x 0 to 99 shrinks to 1
            // to 98, and a neighbour that begins at 98 shrinks to begin at 99. If it begins at 97
            // and shares the height, it is a fault.
            if (a->parentWidget() == b->parentWidget() &&
                !a->parentWidget()->property(kPartsMayOverlap).toBool() &&
                inner.intersects(b->geometry().adjusted(1, 1, -1, -1)))
                faults << nameOf(a) + QStringLiteral(" and ") + nameOf(b) + QStringLiteral(": overlap");
        }
    return faults;
}

void saveWindowShot(QWidget* window, const QString& name) {
    const QString folder = binFolder() + QStringLiteral("/../window-shots");
    QDir().mkpath(folder);
    window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// 12 pt at a factor of 1.5 becomes 18 pt. The size is read before the change, so nested objects
// must end in reverse order to get back to the first one.
ScaledFont::ScaledFont(double factor) : m_pointSize(QApplication::font().pointSizeF()) {
    QFont f = QApplication::font();
    f.setPointSizeF(m_pointSize * factor);
    QApplication::setFont(f);
}

ScaledFont::~ScaledFont() {
    // The present font is taken and only its size put back, so a family set meanwhile stays.
    QFont f = QApplication::font();
    f.setPointSizeF(m_pointSize);
    QApplication::setFont(f);
}

} // namespace testing_support
