#pragma once
#include "quorrel/project/QuorrelState.h"

#include <QObject>

namespace quorrel {

// Importing a slideshow from its JavaScript, saving it, and the questions
// before the program closes.
class ProjectController : public QObject {
    Q_OBJECT
public:
    ProjectController(QuorrelState& state, QObject* parent);

    void importDataFromJavascript(const QString& folder);
    void saveFromMenu();
    // asks about unsaved work; false when the user keeps the program open
    bool mayClose();

Q_SIGNALS:
    void importStarting();
    void importLoaded();
    void picturesCloseRequested();
    void slideshowControlsWanted(bool enabled);
    void importPossible(bool possible);

private:
    bool confirmReimport(); // false when the import stops here

    QuorrelState& m_state;
};

} // namespace quorrel
