/*
 * Walks a window's object tree to check two things about its captions: what the accessibility
 * interface says for captions that are symbols, and which Alt letters are used twice. Both checks
 * return fault lines, so an empty list means nothing was found. unnamedSymbolControls passes its
 * candidates to check, which compares the spoken words with the tooltip. mnemonicClashes gathers
 * pairs of name and text, one set for the window and one per menu, and findClashes groups each set
 * by letter.
 */
#include "tests/support/SpokenNames.h"

#include "common/ui/SymbolNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace testing_support {
namespace {

QString nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

QString spokenName(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The name a menu says for one of its entries.
QString spokenEntry(QWidget* menu, QAction* action) {
    // A menu entry is no widget, so its name comes from the accessible child of the menu whose
    // object is the action. A menu without an interface, or an entry without such a child, gives
    // an empty string and so counts as silent.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; iface && i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i); child && child->object() == action)
            return child->text(QAccessible::Name);
    return QString();
}

void check(QStringList& faults, const QString& what, const QString& caption, const QString& spoken,
           const QString& toolTip) {
    // Tooltips may be padded with blanks and are trimmed before the comparison. The spoken name is
    // compared as it is, so padding there is a fault.
    const QString words = toolTip.trimmed();
    if (words.isEmpty()) {
        // without a tooltip, any name will do (Qt names its tab bar's scroll buttons itself)
        if (spoken.trimmed().isEmpty())
            faults << what + QStringLiteral(": caption \"%1\" is a symbol, and it says nothing").arg(caption);
    } else if (spoken != words) {
        faults << what + QStringLiteral(": caption \"%1\" is said as \"%2\", not as its tooltip \"%3\"")
                             .arg(caption, spoken, words);
    }
}

QString letterOf(const QString& text) {
    // "&File" gives "Alt+F"; a text without a marked letter gives an empty string, which
    // findClashes skips.
    return QKeySequence::mnemonic(text).toString();
}

void findClashes(QStringList& clashes, const QString& where, const QList<QPair<QString, QString>>& named) {
    QMap<QString, QStringList> byLetter;
    for (const auto& [what, text] : named)
        if (const QString letter = letterOf(text); !letter.isEmpty())
            byLetter[letter] << what + QStringLiteral(" \"") + text + u'"';
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
        if (it.value().size() > 1)
            clashes << where + u' ' + it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
}

} // namespace

QStringList unnamedSymbolControls(QWidget* window) {
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the object it is called on, and the window may itself be a button.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            continue; // Qt's own parts, such as the menu bar's overflow button
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && common::isSymbolCaption(b->text()))
            check(faults, nameOf(b), b->text(), spokenName(b), b->toolTip());
    }
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->isSeparator() || a->text().isEmpty() || !common::isSymbolCaption(a->text()))
            continue;
        // One action can sit in several menus, and each menu is asked for its own spoken name, so
        // a fault may be listed once per menu.
        for (QObject* shown : a->associatedObjects())
            if (auto* menu = qobject_cast<QWidget*>(shown);
                menu && (qobject_cast<QMenu*>(menu) || qobject_cast<QMenuBar*>(menu)))
                check(faults, nameOf(menu) + u'/' + a->text(), a->text(), spokenEntry(menu, a), a->toolTip());
    }
    return faults;
}

QStringList mnemonicClashes(QWidget* window) {
    QStringList clashes;
    QList<QPair<QString, QString>> shown;
    // isVisibleTo asks whether the control would show if the window did. The window need not be
    // open, and controls on a hidden page do not clash with those in view.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window))
            shown.append({nameOf(b), b->text()});
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(window))
            shown.append({nameOf(l), l->text()});
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisibleTo(window) || bar->parentWidget() == window)
            for (QAction* a : bar->actions())
                if (a->isVisible())
                    shown.append({nameOf(bar), a->text()});
    findClashes(clashes, nameOf(window), shown);
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        QList<QPair<QString, QString>> entries;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                entries.append({nameOf(a), a->text()});
        findClashes(clashes, nameOf(menu), entries);
    }
    return clashes;
}

} // namespace testing_support
