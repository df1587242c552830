#pragma once
#include "quorrel/project/QuorrelState.h"
#include "quorrel/shell/ui/ControllerKit.h"
#include "quorrel/shell/ui/ModeTable.h"

#include <QObject>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace quorrel {

// The menu bar: File, Save, Legend, Slideshow, Debug, Preferences and Help,
// the small windows they open, the companion programs, and which entries
// need a loaded slideshow.
class MenuController : public QObject {
    Q_OBJECT
public:
    // window: the main window, parent of the windows opened from here
    MenuController(QuorrelState& state, QWidget* window, QMenuBar* bar);

    void addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const;
    void applyMode(Mode mode);
    void SetMenusAndControlsOnMainForm(bool enabled);
    void setImportEnabled(bool enabled);

    void showPreferences();
    void closePreferences();
    void showHelp();
    void showAbout();
    void showColourReference();
    void closeColourReference();
    void debugItemClicked(int entry);
    void startCompanionOrSay(const QString& program, const QStringList& args);
    // opens a web address in the browser, or says that none could be started and gives the address

Q_SIGNALS:
    void saveRequested();
    void exitRequested();
    void importRequested();
    void newSlideshowRequested();
    void uploadRequested();
    void ftpSettingsViewRequested(bool encoded);
    void ftpSettingsEncipherRequested();
    void uploadPasswordChangeRequested();
    void legendItemChosen(int item);
    void layoutEditorRequested();
    void previewRequested();
    // File / Save File List (detailed: with size and date), File / Print File List...
    void fileListSaveRequested(bool detailed);
    void fileListPrintRequested();
    // Save / Save Legend Block...: the order 0 to 4
    void legendBlockExportRequested(int order);
    // the controls of other areas that need a loaded slideshow
    void slideshowControlsEnabled(bool enabled);
    void windowOpened(QWidget* window);

private:
    void buildFileMenus(QMenuBar* bar);
    void buildSlideshowMenus(QMenuBar* bar);
    void buildDebugMenu(QMenuBar* bar);
    void buildHelpMenus(QMenuBar* bar);

    QuorrelState& m_state;
    QWidget* m_window;
    kit::PendingItems m_pending;

    QMenu* fileMenu = nullptr;
    QMenu* saveMenu = nullptr;
    QMenu* legendMenu = nullptr;
    QMenu* slideshowMenu = nullptr;
    QMenu* debugMenu = nullptr;
    QAction* preferencesEntry = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* importEntry = nullptr;
    QAction* newSlideshowEntry = nullptr;
    QAction* layoutEditorEntry = nullptr;
    QAction* previewEntry = nullptr;
    QAction* uploadEntry = nullptr;
    QList<QAction*> legendEntries;
};

} // namespace quorrel
