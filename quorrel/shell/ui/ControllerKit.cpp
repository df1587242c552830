/*
 * Builds and styles plain buttons and labels, keeps a set of entries that must stay disabled, and
 * ties saving to a loaded slideshow. The saving helpers all rest on projectLoaded: when it says no
 * they show the message box, and they go on to SlideShowProject_Save only when it says yes.
 */
#include "quorrel/shell/ui/ControllerKit.h"

#include "common/Dialogs.h"
#include "quorrel/project/ProjectSave.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace quorrel::kit {

QPushButton* button(const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // Set explicitly, because a push button placed in a QDialog is otherwise auto-default and
    // Enter could press it.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& text, const QString& name) {
    auto* l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

void paintButton(QPushButton* b, QRgb colour, double pointSize) {
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; padding: 1px 4px; }")
                         .arg(common::palette::css(colour)));
    // Zero, the default, keeps the font size the button already has.
    if (pointSize > 0) {
        QFont f = b->font();
        f.setPointSizeF(pointSize);
        b->setFont(f);
    }
}

void PendingItems::mark(QObject* item) {
    // setEnabled looks the item up in this set, so the entry stays off from here on; nothing takes
    // it out again.
    m_items.insert(item);
    const QString note = QStringLiteral(" Not available in this version ");
    if (auto* w = qobject_cast<QWidget*>(item)) {
        w->setEnabled(false);
        // A tip the widget already has is kept, while an action's status tip is replaced.
        if (w->toolTip().isEmpty())
            w->setToolTip(note);
    } else if (auto* a = qobject_cast<QAction*>(item)) {
        a->setEnabled(false);
        a->setStatusTip(note);
    }
}

QAction* PendingItems::addTo(QMenu* menu, const QString& caption) {
    QAction* a = menu->addAction(caption);
    mark(a);
    return a;
}

void PendingItems::setEnabled(QObject* item, bool enabled) const {
    if (!item)
        return;
    // A marked item is forced off: setEnabled(item, true) ends as false, so callers can switch
    // whole groups without knowing which entries are pending.
    if (m_items.contains(item))
        enabled = false;
    if (auto* w = qobject_cast<QWidget*>(item))
        w->setEnabled(enabled);
    else if (auto* a = qobject_cast<QAction*>(item))
        a->setEnabled(enabled);
}

void sayJavaScriptNotLoaded(QuorrelState& state) {
    state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" JavaScript not loaded"),
                                      QStringLiteral("JavaScript is not loaded!"));
}

bool projectLoaded(const QuorrelState& state) {
    const ProjectState st = state.projectState();
    return !state.ss.jsFile.isEmpty() && (st == ProjectState::Loaded || st == ProjectState::Exported);
}

bool requireLoadedProject(QuorrelState& state) {
    if (projectLoaded(state))
        return true;
    sayJavaScriptNotLoaded(state);
    return false;
}

bool saveLoadedProject(QuorrelState& state) {
    if (!requireLoadedProject(state))
        return false;
    return SlideShowProject_Save(state);
}

bool saveIfLoaded(QuorrelState& state) {
    if (!projectLoaded(state)) {
        sayJavaScriptNotLoaded(state); // nothing was saved, and nothing is lost
        return true;
    }
    return SlideShowProject_Save(state);
}

void deletePreviewFiles(const QuorrelState& state) {
    // An empty path must stop here: QDir would take it as the current directory, and files with
    // these names would be deleted there.
    if (state.ss.Path.isEmpty())
        return;
    const QDir dir(state.ss.Path);
    for (const char* name : {"_tmp_url.htm", "_tmp_url.php"})
        if (dir.exists(QString::fromLatin1(name)))
            QFile::remove(dir.filePath(QString::fromLatin1(name)));
}

} // namespace quorrel::kit
