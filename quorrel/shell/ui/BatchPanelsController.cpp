#include "quorrel/shell/ui/BatchPanelsController.h"

#include "quorrel/batchtools/DateStamp.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace quorrel {

BatchPanelsController::BatchPanelsController(QuorrelState& state, QObject* parent)
    : QObject(parent), m_state(state) {
    buildTitlesPanel();
    buildDateTimePanel();
    showClock();
    // the boxes follow the clock until the user types a stamp of his own
    auto* clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("tmrNewDateTime"));
    clock->setInterval(1000);
    connect(clock, &QTimer::timeout, this, &BatchPanelsController::showClock);
    clock->start();
    trimSideOptions[0]->setChecked(true);
    helpLabel->setText(
        QStringLiteral("ADD: numeric counter [# + start value]\n\nREMOVE: fixed number characters [?'s]"));
}

void BatchPanelsController::showClock() {
    const QDateTime now = QDateTime::currentDateTime();
    if (!newDateEdit->isModified() && !newDateEdit->hasFocus())
        newDateEdit->setText(stampDateText(now.date()));
    if (!newTimeEdit->isModified() && !newTimeEdit->hasFocus())
        newTimeEdit->setText(stampTimeText(now.time()));
}

void BatchPanelsController::buildTitlesPanel() {
    m_titlesPanel = new QFrame;
    m_titlesPanel->setObjectName(QStringLiteral("panelBatch"));
    m_titlesPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(m_titlesPanel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);

    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    const char* opts[3] = {"Modify from LEFT", "Modify from RIGHT", "Remove WORD"};
    for (int i = 0; i < 3; ++i) {
        trimSideOptions[i] = new QRadioButton(QString::fromLatin1(opts[i]));
        trimSideOptions[i]->setObjectName(QStringLiteral("optFront_%1").arg(i));
        frameLayout->addWidget(trimSideOptions[i]);
    }
    titleEdit = new QLineEdit;
    titleEdit->setObjectName(QStringLiteral("txtEditFileTitle"));
    titleEdit->setMaxLength(20);
    frameLayout->addWidget(titleEdit);
    grid->addWidget(frame, 0, 0, 4, 1);

    const char* actions[4] = {"Add", "Remove", "Undo", "Format"};
    for (int i = 0; i < 4; ++i) {
        titleActionButtons[i] =
            kit::button(QStringLiteral("cmdAction_%1").arg(i), QString::fromLatin1(actions[i]));
        grid->addWidget(titleActionButtons[i], i, 1);
        m_pending.mark(titleActionButtons[i]);
    }
    dateTimePanelButton = kit::button(QStringLiteral("cmdDateTime_DT"), QStringLiteral("Date && Time"));
    grid->addWidget(dateTimePanelButton, 4, 1);
    progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    progress->setMaximumHeight(10);
    grid->addWidget(progress, 4, 0);
    helpLabel = kit::label(QString(), QStringLiteral("lblHelp"));
    grid->addWidget(helpLabel, 5, 0, 1, 2);
    playAudioButton =
        kit::button(QStringLiteral("cmdPlaySelected"), QStringLiteral("Play Selected Audio Files"));
    audioSlider = new QSlider(Qt::Horizontal);
    audioSlider->setObjectName(QStringLiteral("Slider1"));
    grid->addWidget(playAudioButton, 6, 0);
    grid->addWidget(audioSlider, 6, 1);
    for (QObject* item : {static_cast<QObject*>(frame), static_cast<QObject*>(playAudioButton),
                          static_cast<QObject*>(audioSlider)})
        m_pending.mark(item);

    connect(dateTimePanelButton, &QPushButton::clicked, this, [this] {
        m_state.imageFiles.setAllSelected(false);
        m_state.setMode(Mode::BatchDateTime);
    });
}

void BatchPanelsController::buildDateTimePanel() {
    m_dateTimePanel = new QFrame;
    m_dateTimePanel->setObjectName(QStringLiteral("panelDateTime"));
    m_dateTimePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(m_dateTimePanel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    newDateEdit = new QLineEdit;
    newDateEdit->setObjectName(QStringLiteral("txtNewDate"));
    newTimeEdit = new QLineEdit;
    newTimeEdit->setObjectName(QStringLiteral("txtNewTime"));
    grid->addWidget(kit::label(QStringLiteral("New Date :")), 0, 0);
    grid->addWidget(newDateEdit, 0, 1);
    grid->addWidget(kit::label(QStringLiteral("New Time :")), 1, 0);
    grid->addWidget(newTimeEdit, 1, 1);
    dateTimeActionButton = kit::button(QStringLiteral("cmdDateTimeAction"), QStringLiteral("Action"));
    selectAllButton = kit::button(QStringLiteral("cmdDateTimeSelAll"), QStringLiteral("Select All"));
    clearButton = kit::button(QStringLiteral("cmdDateTimeClear"), QStringLiteral("Clear"));
    titlesPanelButton = kit::button(QStringLiteral("cmdModeBatch_DT"), QStringLiteral("File Titles"));
    grid->addWidget(dateTimeActionButton, 2, 0);
    grid->addWidget(selectAllButton, 2, 1);
    grid->addWidget(clearButton, 3, 0);
    grid->addWidget(titlesPanelButton, 3, 1);
    currentDateLabel = kit::label(QString(), QStringLiteral("lblCurrentDateTime"));
    grid->addWidget(currentDateLabel, 4, 0, 1, 2);
    for (QPushButton* b : {dateTimeActionButton, selectAllButton, clearButton})
        m_pending.mark(b);
    connect(titlesPanelButton, &QPushButton::clicked, this, [this] { m_state.setMode(Mode::BatchTitles); });
}

void BatchPanelsController::addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const {
    parts.emplace_back(ModeGroup::BatchPanel, m_titlesPanel);
    parts.emplace_back(ModeGroup::DateTimePanel, m_dateTimePanel);
}

void BatchPanelsController::clearCurrentDate() {
    currentDateLabel->clear();
}

} // namespace quorrel
