#pragma once
#include "quorrel/batchtools/FileTitles.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/shell/ui/ControllerKit.h"
#include "quorrel/shell/ui/ModeTable.h"

#include <QObject>
#include <array>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace quorrel {
class AudioSequence;

// The two panels of batch mode: the file titles (adding, removing, re-casing
// and undoing, the audio preview) and the date and time stamps of the files
// the file list shows.
class BatchPanelsController : public QObject {
    Q_OBJECT
public:
    BatchPanelsController(QuorrelState& state, QObject* parent);

    QFrame* titlesPanel() const { return m_titlesPanel; }
    QFrame* dateTimePanel() const { return m_dateTimePanel; }
    void addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const;
    void clearCurrentDate();
    // a record applies only to the folder it was taken in
    void clearUndo();
    const TitleUndoStack& undoStack() const { return m_undo; }
    // The user clicked this entry of the file list: the audio controls show for an
    // audio file and hide for any other. Only a click counts: the list's current
    // entry also moves when logic changes the list.
    void onFileClicked(int index);

private:
    enum class TitleAction { Add = 0, Remove = 1, Undo = 2, Format = 3 };
    void buildTitlesPanel();
    void buildDateTimePanel();
    void showClock(); // the current date and time in the boxes the user has not typed in
    void onSideChosen(int side);
    void runTitleAction(TitleAction action);
    TitleRun runTitleStep(TitleAction action, bool* ran);
    void afterRenames(const QList<NameChange>& renamed);
    void setTitleActionsEnabled(bool enabled);
    TitleSide chosenSide() const;
    TitleFeedback feedback();
    QString folderCountText() const;
    void selectAllFiles(bool selected);
    void stampSelectedFiles();
    void playOrStopAudio();
    void onAudioEnded();

    QuorrelState& m_state;
    TitleUndoStack m_undo;
    AudioSequence* m_audio = nullptr;
    QStringList m_playing;   // the names handed to the player, in order
    QStringList m_notPlayed; // "name: reason"

    QFrame* m_titlesPanel = nullptr;
    std::array<QRadioButton*, 3> trimSideOptions{};
    QLineEdit* titleEdit = nullptr;
    std::array<QPushButton*, 4> titleActionButtons{};
    QPushButton* dateTimePanelButton = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* helpLabel = nullptr;
    QPushButton* playAudioButton = nullptr;
    QSlider* audioSlider = nullptr;

    QFrame* m_dateTimePanel = nullptr;
    QLineEdit* newDateEdit = nullptr;
    QLineEdit* newTimeEdit = nullptr;
    QPushButton* dateTimeActionButton = nullptr;
    QPushButton* selectAllButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* titlesPanelButton = nullptr;
    QLabel* currentDateLabel = nullptr;
};

} // namespace quorrel
