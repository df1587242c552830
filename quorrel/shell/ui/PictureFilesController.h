#pragma once
#include "quorrel/project/QuorrelState.h"

#include <QObject>
#include <functional>

class QTimer;
class QWidget;

namespace common {
class ProcessWatch;
}

namespace quorrel {

// The pictures of the folder shown: a new slideshow, importing and deleting
// pictures, the separator made with Glyphon, and the correction and renaming
// of file names.
class PictureFilesController : public QObject {
    Q_OBJECT
public:
    // showFolder points the main window at a folder and says whether it shows it then
    PictureFilesController(QuorrelState& state, QWidget* window,
                           std::function<bool(const QString&)> showFolder);
    ~PictureFilesController() override;

    // "Create New Slideshow...": the folder check, then the window
    void newSlideshow();
    // "Add New Files" and its pop-up entry (the button needs a loaded slideshow)
    void importNewFiles(bool needsSlideshow);
    // "Delete Files" and its pop-up entry
    void deleteFiles(bool needsSlideshow);
    // "Create Slideshow Separator": starts Glyphon and takes in what it exports
    void makeSeparator();
    bool separatorPending() const { return m_separatorRunning; }
    // "Correct Illegal File Names" and "Change File Name"
    void correctFileNames();
    void renameFile();

Q_SIGNALS:
    void renameButtonsWanted(bool enabled);
    void listsRefreshWanted();
    // a new slideshow's first script is written: read it in
    void slideshowMade(const QString& folder);
    void windowOpened(QWidget* window);

private:
    void separatorCheck();
    void separatorEnded();
    void takeSeparator();
    QString folder() const;

    QuorrelState& m_state;
    QWidget* m_window;
    std::function<bool(const QString&)> m_showFolder;

    bool m_separatorRunning = false;
    bool m_sawRunning = false; // Glyphon marked itself running during this wait
    bool m_sawStopped = false; // ... and then stopped: its answer is read at the next check
    common::ProcessWatch* m_watch = nullptr;
    QTimer* m_poll = nullptr;
};

} // namespace quorrel
