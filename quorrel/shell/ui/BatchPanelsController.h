#pragma once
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

// The two panels of batch mode: file titles and date and time. Their tools
// come later; until then their controls are shown but not available.
class BatchPanelsController : public QObject {
    Q_OBJECT
public:
    BatchPanelsController(QuorrelState& state, QObject* parent);

    QFrame* titlesPanel() const { return m_titlesPanel; }
    QFrame* dateTimePanel() const { return m_dateTimePanel; }
    void addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const;
    void clearCurrentDate();

private:
    void buildTitlesPanel();
    void buildDateTimePanel();
    void showClock(); // the current date and time in the boxes the user has not typed in

    QuorrelState& m_state;
    kit::PendingItems m_pending;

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
