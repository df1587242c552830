/*
 * Gives buttons with wordless captions an accessible name taken from their tooltip, now and
 * whenever the tooltip changes. nameSymbolControls names the existing buttons and installs one
 * follower object per window as their event filter; the follower then repeats the same test and
 * naming on each tooltip change.
 */
#include "common/ui/SymbolNames.h"

#include <QAbstractButton>
#include <QEvent>
#include <algorithm>

namespace common {
namespace {

bool namedByToolTip(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && isSymbolCaption(b->text());
}

void nameFromToolTip(QWidget* w) {
    const QString words = w->toolTip().trimmed();
    // A blank tooltip leaves the present accessible name alone.
    if (!words.isEmpty())
        w->setAccessibleName(words);
}

// Keeps the names of one window's symbol controls in step with their tooltips.
// Found again by its name: without a meta-object of its own, a search by type
// would take any child object for it.
const char kFollowerName[] = "quorrel-tooltip-follower";

class ToolTipFollower : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Tested again here, as the caption may have become words since the filter was
            // installed.
            if (namedByToolTip(w))
                nameFromToolTip(w);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// "&Save && close" becomes "Save & close"; a single "&" at the very end is dropped.
QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != u'&') {
            shown += caption.at(i);
        } else if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
            shown += u'&';
            ++i;
        }
    }
    return shown;
}

bool isSymbolCaption(const QString& caption) {
    const QString shown = shownCaption(caption);
    // An empty caption passes too, since none_of is true for an empty range.
    return std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

void nameSymbolControls(QWidget* window) {
    if (!window)
        return;
    auto* follower = dynamic_cast<ToolTipFollower*>(
        window->findChild<QObject*>(QLatin1String(kFollowerName), Qt::FindDirectChildrenOnly));
    if (!follower) {
        // The window is the parent, so the follower is deleted with it.
        follower = new ToolTipFollower(window);
        follower->setObjectName(QLatin1String(kFollowerName));
    }
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself.
    controls.prepend(window);
    for (QWidget* w : controls) {
        if (!namedByToolTip(w))
            continue;
        nameFromToolTip(w);
        // Installing the same filter again does not make it run twice, so repeated calls do no
        // harm.
        w->installEventFilter(follower);
    }
}

} // namespace common
