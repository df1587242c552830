#pragma once
#include "quorrel/project/QuorrelState.h"

#include <QSet>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QObject;
class QPushButton;

// Small pieces the main window's controllers share.
namespace quorrel::kit {

QPushButton* button(const QString& name, const QString& caption, const QString& tip = QString());
QLabel* label(const QString& text, const QString& name = QString());
void paintButton(QPushButton* b, QRgb colour, double pointSize = 0);

// Entries whose work comes later: shown, but never enabled.
class PendingItems {
public:
    void mark(QObject* item);
    QAction* addTo(QMenu* menu, const QString& caption);
    // enables an item unless its work comes later
    void setEnabled(QObject* item, bool enabled) const;

private:
    QSet<QObject*> m_items;
};

// " JavaScript not loaded": the box of every action that needs a slideshow.
void sayJavaScriptNotLoaded(QuorrelState& state);
// A slideshow is loaded (or just exported) from its folder.
bool projectLoaded(const QuorrelState& state);
// Says so when no slideshow is loaded.
bool requireLoadedProject(QuorrelState& state);
// Saves a loaded slideshow; false when there is none or the save failed.
bool saveLoadedProject(QuorrelState& state);
// Saves before the slideshow is left: false when the save failed (it has shown
// why); true when it was saved, or when none is loaded (which it says).
bool saveIfLoaded(QuorrelState& state);
// The preview's temporary pages in the slideshow folder.
void deletePreviewFiles(const QuorrelState& state);

} // namespace quorrel::kit
