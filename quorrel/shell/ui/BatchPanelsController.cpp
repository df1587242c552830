/*
 * Builds the two batch panels, one for editing file titles and one for date and time stamps, and
 * carries out what their buttons ask for. Both work on the file list and its selection in the
 * shared QuorrelState, and report through its InfoLine and dialogs. A title step gathers names and
 * selection, renames the files, refreshes the list and then passes the new names on to the loaded
 * slideshow; the steps share one undo history. The titles panel can also play the selected audio
 * files, with controls that stay hidden until an audio file is clicked.
 */
#include "quorrel/shell/ui/BatchPanelsController.h"

#include "common/Dialogs.h"
#include "common/FileUtils.h"
#include "quorrel/batchtools/AudioPreview.h"
#include "quorrel/batchtools/DateStamp.h"
#include "quorrel/editing/JavaListOps.h"
#include "quorrel/editing/PictureFiles.h"

#include <QDateTime>
#include <QElapsedTimer>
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
#include <QValidator>
#include <memory>

namespace quorrel {
namespace {

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

// Typing in the title box: upper case, and no character a name must not get.
class TitleInputValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit refuse the change and keep its former text. Accepted text is
    // written back into `input`, which is how the filtered form reaches the box.
    State validate(QString& input, int&) const override {
        const std::optional<QString> accepted = FileTitle_FilterInput(input);
        if (!accepted)
            return Invalid;
        input = *accepted;
        return Acceptable;
    }
};

const QString kAlterQuestion = QStringLiteral("Altering file names may have catastrofic effects     \r\n"
                                              "on your data and operating system.     ");

} // namespace

BatchPanelsController::BatchPanelsController(QuorrelState& state, QObject* parent)
    : QObject(parent), m_state(state) {
    // Both panels must exist before showClock and the lines below, which write to their widgets.
    buildTitlesPanel();
    buildDateTimePanel();
    // Fills the boxes at once; the timer's first tick comes only after a second.
    showClock();
    // the boxes follow the clock until the user types a stamp of his own
    auto* clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("tmrNewDateTime"));
    clock->setInterval(1000);
    connect(clock, &QTimer::timeout, this, &BatchPanelsController::showClock);
    clock->start();
    // setChecked does not emit clicked, so onSideChosen does not run here and the InfoLine is left
    // as it was.
    trimSideOptions[0]->setChecked(true);
    helpLabel->setText(
        QStringLiteral("ADD: numeric counter [# + start value]\n\nREMOVE: fixed number characters [?'s]"));
}

void BatchPanelsController::showClock() {
    // Date and time come from one reading of the clock; two readings around midnight could pair
    // the old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    // Typing sets isModified, while setText resets it, so the clock's own updates do not stop the
    // clock. The focus test keeps the text from changing under the cursor before the user has
    // typed anything.
    if (!newDateEdit->isModified() && !newDateEdit->hasFocus())
        newDateEdit->setText(stampDateText(now.date()));
    if (!newTimeEdit->isModified() && !newTimeEdit->hasFocus())
        newTimeEdit->setText(stampTimeText(now.time()));
}

// The panel is created without a parent, so it belongs to nobody until it is placed in a window.
void BatchPanelsController::buildTitlesPanel() {
    m_titlesPanel = new QFrame;
    m_titlesPanel->setObjectName(QStringLiteral("panelBatch"));
    m_titlesPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(m_titlesPanel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);

    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setToolTip(QStringLiteral("Edit the parts of file title from left or right "));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    // The order of the entries matters: chosenSide casts the index to TitleSide, and onSideChosen
    // picks its text by the same index.
    const struct {
        const char* caption;
        const char* tip;
    } opts[3] = {{"Modify from &LEFT", " Change characters at start of name or extension "},
                 {"Modify from RI&GHT", " Change characters at end of name or extension "},
                 {"Remove &WORD", " Remove single word in file title "}};
    for (int i = 0; i < 3; ++i) {
        trimSideOptions[i] = new QRadioButton(QString::fromUtf8(opts[i].caption));
        trimSideOptions[i]->setObjectName(QStringLiteral("optFront_%1").arg(i));
        trimSideOptions[i]->setToolTip(QString::fromUtf8(opts[i].tip));
        frameLayout->addWidget(trimSideOptions[i]);
        // clicked, not toggled: the handler runs for the user's choice, not when code checks a
        // button.
        connect(trimSideOptions[i], &QRadioButton::clicked, this, [this, i] { onSideChosen(i); });
    }
    auto* inputLabel = kit::label(QStringLiteral("&Characters to Add / Remove"), QStringLiteral("Label1"));
    frameLayout->addWidget(inputLabel);
    titleEdit = new QLineEdit;
    titleEdit->setObjectName(QStringLiteral("txtEditFileTitle"));
    titleEdit->setMaxLength(kTitleInputMaxLength);
    // The validator's parent is the line edit, which deletes it; setValidator does not take
    // ownership.
    titleEdit->setValidator(new TitleInputValidator(titleEdit));
    inputLabel->setBuddy(titleEdit);
    frameLayout->addWidget(titleEdit);
    grid->addWidget(frame, 0, 0, 4, 1);

    // The index of each entry is cast to TitleAction when its button is clicked, so the order here
    // must follow that enum.
    const struct {
        const char* caption;
        const char* tip;
    } actions[4] = {{"&Add", " Append selected characters to file titles "},
                    {"&Remove", " Remove selected characters from file titles "},
                    {"&Undo", " Undo batch changes (max 10 operations) "},
                    {"F&ormat", " First character upper case, rest lower case "}};
    for (int i = 0; i < 4; ++i) {
        titleActionButtons[i] =
            kit::button(QStringLiteral("cmdAction_%1").arg(i), QString::fromUtf8(actions[i].caption),
                        QString::fromUtf8(actions[i].tip));
        grid->addWidget(titleActionButtons[i], i, 1);
        connect(titleActionButtons[i], &QPushButton::clicked, this,
                [this, i] { runTitleAction(TitleAction(i)); });
    }
    dateTimePanelButton = kit::button(QStringLiteral("cmdDateTime_DT"), QStringLiteral("Da&te && Time"),
                                      QStringLiteral(" Switch to Date Time mode "));
    grid->addWidget(dateTimePanelButton, 4, 1);
    progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("progress"));
    progress->setToolTip(QStringLiteral(" Renaming progress "));
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setMaximumHeight(10);
    grid->addWidget(progress, 4, 0);
    helpLabel = kit::label(QString(), QStringLiteral("lblHelp"));
    grid->addWidget(helpLabel, 5, 0, 1, 2);
    playAudioButton =
        kit::button(QStringLiteral("cmdPlaySelected"), QStringLiteral("&Play Selected Audio Files"));
    audioSlider = new QSlider(Qt::Horizontal);
    audioSlider->setObjectName(QStringLiteral("Slider1"));
    audioSlider->setRange(0, 100);
    audioSlider->setValue(80);
    audioSlider->setToolTip(QStringLiteral(" Volume "));
    grid->addWidget(playAudioButton, 6, 0);
    grid->addWidget(audioSlider, 6, 1);
    playAudioButton->hide();
    audioSlider->hide();

    m_audio = new AudioSequence(this);
    // The slider got its starting value before it was connected, so the volume has to be handed
    // over once by hand.
    m_audio->setVolume(audioSlider->value());
    connect(audioSlider, &QSlider::valueChanged, m_audio, &AudioSequence::setVolume);
    connect(playAudioButton, &QPushButton::clicked, this, &BatchPanelsController::playOrStopAudio);
    // The index counts the files handed to play(), and m_playing holds their names in the same
    // order. It is not an index into the file list.
    connect(m_audio, &AudioSequence::entryStarted, this, [this](int i, const QString&) {
        playAudioButton->setText(QStringLiteral("&Stop Playing Audio Files"));
        m_state.InfoLine.setText(QStringLiteral(" Playing: ") + audioTitle(m_playing.value(i)));
    });
    // Failures are only collected here, so that playback goes on without a dialog for each file;
    // onAudioEnded shows them together.
    connect(m_audio, &AudioSequence::entryFailed, this, [this](int i, const QString&, const QString& reason) {
        m_notPlayed << m_playing.value(i) + QStringLiteral(": ") + reason;
    });
    connect(m_audio, &AudioSequence::entryDone, this, [this](int i) {
        // The row is looked up by name, since the list may have changed during playback. A name
        // that is gone gives -1 and nothing is deselected.
        const int at = int(m_state.imageFiles.texts().indexOf(m_playing.value(i)));
        if (at >= 0)
            m_state.imageFiles.setSelected(at, false);
    });
    connect(m_audio, &AudioSequence::sequenceEnded, this, &BatchPanelsController::onAudioEnded);

    connect(dateTimePanelButton, &QPushButton::clicked, this, [this] {
        // The selection made for titles is dropped before the switch, so files have to be chosen
        // anew for stamping, which cannot be undone.
        m_state.imageFiles.setAllSelected(false);
        m_state.setMode(Mode::BatchDateTime);
    });
}

// Like the titles panel, this one is created without a parent. Its two edit boxes are the ones
// showClock keeps up to date until the user types in them.
void BatchPanelsController::buildDateTimePanel() {
    m_dateTimePanel = new QFrame;
    m_dateTimePanel->setObjectName(QStringLiteral("panelDateTime"));
    m_dateTimePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(m_dateTimePanel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(kit::label(QStringLiteral("Current Date and Time Format:"), QStringLiteral("Label3")), 0,
                    0, 1, 2);
    currentDateLabel = kit::label(QString(), QStringLiteral("lblCurrentDateTime"));
    grid->addWidget(currentDateLabel, 1, 0, 1, 2);
    auto* warning =
        kit::label(QStringLiteral("Warning!    This operation cannot be undone. When entering new date "
                                  "and time values, use the displayed format."),
                   QStringLiteral("Label6"));
    warning->setWordWrap(true);
    grid->addWidget(warning, 2, 0, 1, 2);
    newDateEdit = new QLineEdit;
    newDateEdit->setObjectName(QStringLiteral("txtNewDate"));
    newDateEdit->setAlignment(Qt::AlignCenter);
    newTimeEdit = new QLineEdit;
    newTimeEdit->setObjectName(QStringLiteral("txtNewTime"));
    newTimeEdit->setAlignment(Qt::AlignCenter);
    auto* dateLabel = kit::label(QStringLiteral("&New date:"), QStringLiteral("Label4"));
    auto* timeLabel = kit::label(QStringLiteral("New ti&me:"), QStringLiteral("Label5"));
    dateLabel->setBuddy(newDateEdit);
    timeLabel->setBuddy(newTimeEdit);
    grid->addWidget(dateLabel, 3, 0);
    grid->addWidget(newDateEdit, 3, 1);
    grid->addWidget(timeLabel, 4, 0);
    grid->addWidget(newTimeEdit, 4, 1);
    dateTimeActionButton = kit::button(QStringLiteral("cmdDateTimeAction"), QStringLiteral("&Action"),
                                       QStringLiteral(" Change Date and Time stamp for all files "));
    selectAllButton = kit::button(QStringLiteral("cmdDateTimeSelAll"), QStringLiteral("&Select All"),
                                  QStringLiteral(" Select all files "));
    clearButton = kit::button(QStringLiteral("cmdDateTimeClear"), QStringLiteral("C&lear"),
                              QStringLiteral(" Clear selection "));
    titlesPanelButton = kit::button(QStringLiteral("cmdModeBatch_DT"), QStringLiteral("File &Titles"),
                                    QStringLiteral(" Switch to Batch mode "));
    grid->addWidget(dateTimeActionButton, 5, 0);
    grid->addWidget(selectAllButton, 5, 1);
    grid->addWidget(clearButton, 6, 0);
    grid->addWidget(titlesPanelButton, 6, 1);
    connect(dateTimeActionButton, &QPushButton::clicked, this, &BatchPanelsController::stampSelectedFiles);
    connect(titlesPanelButton, &QPushButton::clicked, this, [this] { m_state.setMode(Mode::BatchTitles); });
    connect(selectAllButton, &QPushButton::clicked, this, [this] { selectAllFiles(true); });
    connect(clearButton, &QPushButton::clicked, this, [this] { selectAllFiles(false); });
}

void BatchPanelsController::addModeParts(std::vector<std::pair<ModeGroup, QObject*>>& parts) const {
    parts.emplace_back(ModeGroup::BatchPanel, m_titlesPanel);
    parts.emplace_back(ModeGroup::DateTimePanel, m_dateTimePanel);
}

void BatchPanelsController::clearCurrentDate() {
    currentDateLabel->clear();
}

void BatchPanelsController::clearUndo() {
    m_undo.clear();
}

void BatchPanelsController::selectAllFiles(bool selected) {
    m_state.imageFiles.setAllSelected(selected);
    currentDateLabel->clear();
    m_state.InfoLine.setText(
        selected ? QStringLiteral(" All %1 files in this folder selected.").arg(m_state.imageFiles.count())
                 : QStringLiteral(" No files currently selected."));
}

// Stamps the selected files with the texts as they stand in the two boxes. Nothing is touched
// unless the user answers the warning with OK, and files that fail are listed by name afterwards.
void BatchPanelsController::stampSelectedFiles() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    if (dialogs.message(MsgIcon::Error, MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
                        QStringLiteral("Altering file date and time may have catastrofic effects     \r\n"
                                       "on your data and operating system.     ")) != MsgAnswer::Ok)
        return;
    QStringList names;
    for (int i : m_state.imageFiles.selectedIndexes())
        names << m_state.imageFiles.at(i);
    const StampReport r = stampFiles(common::withSlash(m_state.FileListFolder), names, newDateEdit->text(),
                                     newTimeEdit->text());
    m_state.InfoLine.setText(r.statusText());
    if (!r.failed.isEmpty()) {
        // The list is cut so that the dialog stays readable: with 34 failures it shows 30 names
        // and "... and 4 more".
        constexpr qsizetype kListed = 30;
        QString list = r.failed.mid(0, kListed).join(QStringLiteral("\r\n"));
        if (r.failed.size() > kListed)
            list += QStringLiteral("\r\n... and %1 more").arg(r.failed.size() - kListed);
        dialogs.inform(MsgIcon::Warning, QStringLiteral(" DATE-TIME STAMP FAILED !"),
                       QStringLiteral("These files keep their date and time:     \r\n\r\n") + list);
    }
}

// ---- audio preview ----

void BatchPanelsController::onFileClicked(int index) {
    // Clicks during playback change nothing, because the button now serves to stop the sequence
    // and must stay visible.
    if (m_state.mode() != Mode::BatchTitles || m_audio->isPlaying())
        return;
    // An index outside the list, such as -1 for no row, counts as no audio file and hides the
    // controls.
    const bool audio =
        index >= 0 && index < m_state.imageFiles.count() && isAudioFileName(m_state.imageFiles.at(index));
    playAudioButton->setVisible(audio);
    audioSlider->setVisible(audio);
}

// One button starts and stops. When starting, it copies the names of the selected audio files
// first, because the selection shrinks as entries finish.
void BatchPanelsController::playOrStopAudio() {
    if (m_audio->isPlaying()) {
        m_audio->stop(); // ends the sequence: onAudioEnded
        return;
    }
    m_playing.clear();
    m_notPlayed.clear();
    for (int i : m_state.imageFiles.selectedIndexes())
        if (isAudioFileName(m_state.imageFiles.at(i)))
            m_playing << m_state.imageFiles.at(i);
    if (m_playing.isEmpty()) {
        m_state.InfoLine.setText(QStringLiteral(" No audio files selected."));
        return;
    }
    QStringList paths;
    // The names are appended directly to the folder, so it needs its closing slash.
    const QString folder = common::withSlash(m_state.FileListFolder);
    for (const QString& name : m_playing)
        paths << folder + name;
    m_audio->setVolume(audioSlider->value());
    m_audio->play(paths);
}

// Brings the controls back to their idle state, hidden until an audio file is clicked again. The
// failure list is shown before it is cleared, and playOrStopAudio clears it again before the next
// run.
void BatchPanelsController::onAudioEnded() {
    playAudioButton->setText(QStringLiteral("&Play Selected Audio Files"));
    playAudioButton->hide();
    audioSlider->hide();
    m_state.InfoLine.setText(QString());
    if (!m_notPlayed.isEmpty())
        m_state.services().dialogs().inform(MsgIcon::Warning, QStringLiteral(" AUDIO NOT PLAYED !"),
                                            QStringLiteral("These files could not be played:     \r\n\r\n") +
                                                m_notPlayed.join(QStringLiteral("\r\n")));
    m_notPlayed.clear();
}

// ---- file titles ----------------------------------------------------------

void BatchPanelsController::onSideChosen(int side) {
    static const char* const texts[3] = {" Modify file titles from LEFT...",
                                         " Modify file titles from RIGHT...",
                                         " Remove word from file titles..."};
    m_state.InfoLine.setText(QString::fromLatin1(texts[side]));
    // A whole word can only be removed, so Add is switched off for that side and comes back with
    // either of the others.
    titleActionButtons[size_t(TitleAction::Add)]->setEnabled(side != int(TitleSide::Word));
}

TitleSide BatchPanelsController::chosenSide() const {
    for (int i = 0; i < 3; ++i)
        if (trimSideOptions[i]->isChecked())
            return TitleSide(i);
    // Reached only if no button is checked; the constructor checks the first one, which is the
    // same choice.
    return TitleSide::Left;
}

void BatchPanelsController::setTitleActionsEnabled(bool enabled) {
    for (QPushButton* b : titleActionButtons)
        b->setEnabled(enabled);
    // Switching all buttons on would bring Add back as well, so the rule of onSideChosen is
    // applied again here.
    if (enabled && chosenSide() == TitleSide::Word)
        titleActionButtons[size_t(TitleAction::Add)]->setEnabled(false);
}

QString BatchPanelsController::folderCountText() const {
    return QStringLiteral(" Folder contains %1 Files").arg(m_state.imageFiles.count());
}

// Makes the callbacks through which a title step reports. Each call creates a fresh clock and a
// fresh last percentage, shared by the two lambdas through shared pointers, so they outlive this
// function and one step does not inherit the timing of another.
TitleFeedback BatchPanelsController::feedback() {
    TitleFeedback f;
    f.status = [this](const QString& text) { m_state.InfoLine.setText(text); };
    // the window repaints a few dozen times a second, not after each of thousands of files: the
    // bar paints itself at once on every new value, so a value between two repaints waits for the
    // next (0, the start and the end of a step, is shown at once)
    const auto since = std::make_shared<QElapsedTimer>();
    // -1 means that no percentage has been reported yet; the yield then leaves the bar as it is.
    const auto shown = std::make_shared<int>(-1);
    f.progress = [this, since, shown](int percent) {
        *shown = percent;
        if (percent == 0 || !since->isValid() || since->elapsed() >= 30)
            progress->setValue(percent);
    };
    // The clock starts invalid, so the first call lets events run at once. If 40 percent is
    // reported 10 ms later it is only remembered; a yield after 35 ms puts it on the bar, lets
    // events run and restarts the clock.
    f.yield = [this, since, shown] {
        if (since->isValid() && since->elapsed() < 30)
            return;
        if (*shown >= 0)
            progress->setValue(*shown);
        m_state.services().letEventsRun();
        // Restarted after the events have run, so that time spent on them does not count and the
        // renaming gets its full 30 ms.
        since->start();
    };
    return f;
}

// Wraps runTitleStep with what is common to the four actions: the buttons, the final status line
// and the dialogs about what went wrong.
void BatchPanelsController::runTitleAction(TitleAction action) {
    m_state.InfoLine.setText(folderCountText());
    // Events run in the middle of a step, so a click could otherwise start a second one on the
    // same files and undo history.
    setTitleActionsEnabled(false);
    // Must start as false: runTitleStep sets it only when it gets as far as the renaming and
    // leaves it alone when the user cancels or has typed nothing.
    bool ran = false;
    const TitleRun run = runTitleStep(action, &ran);
    setTitleActionsEnabled(true);
    if (ran && action == TitleAction::Format && run.ok)
        m_state.InfoLine.setText(
            folderCountText() +
            QStringLiteral(" - %1 included in JavaScript.").arg(m_state.javaFiles.count()));
    else
        m_state.InfoLine.setText(folderCountText());
    common::Dialogs& dialogs = m_state.services().dialogs();
    // An empty undo history is no failure and brings up no dialog.
    if (!run.ok && !run.nothingToUndo)
        dialogs.inform(MsgIcon::Warning, QStringLiteral(" RENAMING STOPPED !"), run.failureText());
    // Asked separately from run.ok, so names that could not be given back are listed whether or
    // not the undo succeeded otherwise.
    if (!run.notRestored.isEmpty())
        dialogs.inform(MsgIcon::Information, QStringLiteral(" NAMES NOT RESTORED !"),
                       QStringLiteral("Other files hold the former names of these files now; they keep "
                                      "their names:     \r\n\r\n") +
                           run.notRestored.join(QStringLiteral("\r\n")));
}

// Carries out one action and returns its result. `selected` runs parallel to `names`, so both must
// be taken from the list together, before any refresh changes the rows.
TitleRun BatchPanelsController::runTitleStep(TitleAction action, bool* ran) {
    const QString folder = common::withSlash(m_state.FileListFolder);
    const QStringList names = m_state.imageFiles.texts();
    std::vector<bool> selected(size_t(names.size()));
    for (int i = 0; i < int(names.size()); ++i)
        selected[size_t(i)] = m_state.imageFiles.isSelected(i);
    common::Dialogs& dialogs = m_state.services().dialogs();

    // Undo works from m_undo alone: it asks no question and takes no account of the selection or
    // the text box.
    if (action == TitleAction::Undo) {
        const TitleRun run = FileTitle_Undo(folder, m_undo, feedback());
        *ran = true;
        m_state.refreshFileList();
        if (!run.renamed.isEmpty())
            afterRenames(run.renamed);
        if (m_state.imageFiles.count() > 0)
            m_state.imageFiles.setCurrentIndex(0);
        return run;
    }
    if (action == TitleAction::Add || action == TitleAction::Remove) {
        // Only Add and Remove ask first. Cancelling returns before the disk or the list is
        // touched.
        if (dialogs.message(MsgIcon::Error, MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
                            kAlterQuestion) != MsgAnswer::Ok)
            return {};
        if (titleEdit->text().isEmpty()) {
            progress->setValue(0);
            m_state.UndoPending = true;
            titleEdit->clear();
            m_state.refreshFileList();
            return {};
        }
    }
    const QString text = titleEdit->text();
    TitleRun run;
    switch (action) {
    // Each step receives m_undo, so that a later Undo can take its renames back.
    case TitleAction::Add:
        run = FileTitle_Add(folder, names, selected, text, chosenSide(), m_undo, feedback());
        break;
    case TitleAction::Remove:
        run = FileTitle_Remove(folder, names, selected, text, chosenSide(), m_undo, feedback());
        break;
    case TitleAction::Format:
        run = FileTitle_Format(folder, names, selected, m_undo, feedback());
        break;
    case TitleAction::Undo: // above
        break;
    }
    *ran = true;
    progress->setValue(0);
    m_state.UndoPending = true;
    // The list still shows the old names until this refresh, which also has to come before the
    // first row is made current.
    m_state.refreshFileList();
    // Called even when the run stopped early, so that files renamed up to then are followed in the
    // slideshow too.
    afterRenames(run.renamed);
    if (m_state.imageFiles.count() > 0)
        m_state.imageFiles.setCurrentIndex(0);
    titleEdit->clear();
    if (run.ok)
        m_state.InfoLine.setText(action == TitleAction::Format
                                     ? QStringLiteral(" Selected file names successfully formatted.")
                                     : QStringLiteral(" Selected file names successfully changed."));
    return run;
}

// Uses the folder of the current file list, so it has to run before another folder is opened.
void BatchPanelsController::afterRenames(const QList<NameChange>& renamed) {
    // pictures of the loaded slideshow keep their places and legends under their new names
    const FollowReport follow =
        JavaList_FollowRenames(m_state, common::withSlash(m_state.FileListFolder), renamed);
    common::showReport(m_state.services().dialogs(), follow.report);
}

} // namespace quorrel
