/*
 * Carries out the commands on the pictures of the folder shown and puts their outcome into dialogs
 * and the status line; the file work itself is done by the editing and batch functions it calls.
 * The separator is the one job that outlasts its call: makeSeparator starts the companion program
 * and returns, and later either the process watch or the poll leads into separatorEnded, which has
 * the answer read from the settings. m_separatorRunning keeps that job single from the start until
 * the answer is dealt with. The folder is taken from the shared state at each use, so a folder
 * change during the wait also changes where the separator goes.
 */
#include "quorrel/shell/ui/PictureFilesController.h"

#include "common/Dialogs.h"
#include "common/FileUtils.h"
#include "common/ProcessWatch.h"
#include "quorrel/batchtools/FileNames.h"
#include "quorrel/editing/NewSlideshow.h"
#include "quorrel/editing/PictureFiles.h"
#include "quorrel/editing/ui/NewSlideshowWindow.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/CompanionPrograms.h"
#include "quorrel/shell/ui/ControllerKit.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace quorrel {

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

namespace {
// separatorCheck acts one tick after it has seen the stop, so by polling the answer is read about
// one to two seconds after the running flag falls.
constexpr int kSeparatorCheckMs = 1000;
} // namespace

// Both ways of waiting are connected once here and stay idle until makeSeparator starts one of
// them. The window is the QObject parent, so this controller and its timer go when the window
// goes.
PictureFilesController::PictureFilesController(QuorrelState& state, QWidget* window,
                                               std::function<bool(const QString&)> showFolder)
    : QObject(window), m_state(state), m_window(window), m_showFolder(std::move(showFolder)),
      m_watch(new common::ProcessWatch(this)), m_poll(new QTimer(this)) {
    m_poll->setInterval(kSeparatorCheckMs);
    connect(m_poll, &QTimer::timeout, this, &PictureFilesController::separatorCheck);
    connect(m_watch, &common::ProcessWatch::ended, this, &PictureFilesController::separatorEnded);
}

PictureFilesController::~PictureFilesController() = default;

QString PictureFilesController::folder() const {
    return common::withSlash(m_state.FileListFolder);
}

// Sorts the folder into three cases: inside a slideshow the main window is moved to the parent
// folder and nothing is created, an unusual folder needs an Ok, and a slideshow folder goes
// straight on.
void PictureFilesController::newSlideshow() {
    // A second request only brings the open window forward; the folder check and its questions do
    // not run again.
    if (auto* open = NewSlideshowWindow::shown()) {
        open->raise();
        open->activateWindow();
        return;
    }
    common::Dialogs& dialogs = m_state.services().dialogs();
    const QString here = folder();
    switch (newSlideshowPlace(here)) {
    case NewSlideshowPlace::InsideSlideshow:
        common::showReport(dialogs, common::Report{{insideSlideshowMessage(here)}});
        // cleanPath takes off a closing slash first. For C:/shows/rome/ absolutePath would give
        // C:/shows/rome, the same folder again, and not its parent C:/shows.
        m_showFolder(QFileInfo(QDir::cleanPath(here)).absolutePath());
        return;
    case NewSlideshowPlace::Elsewhere: {
        const MsgAnswer a =
            dialogs.message(MsgIcon::Error, MsgButtons::OkCancel,
                            QStringLiteral(" IS THIS THE CORRECT FOLDER ?"), notStandardFolderQuestion(here));
        // Asked for on either answer. The path in use was copied into here beforehand, so a
        // refresh cannot change it for the steps below.
        Q_EMIT listsRefreshWanted();
        if (a != MsgAnswer::Ok)
            return;
        break;
    }
    case NewSlideshowPlace::SlideshowFolder:
        break;
    }
    if (!isBelowDocumentRoot(here, m_state.ApacheDocumentRoot))
        dialogs.message(MsgIcon::Error, MsgButtons::OkCancel,
                        QStringLiteral(" NOT STANDARD SLIDESHOW LOCATION !"),
                        notStandardLocationText()); // either answer goes on
    auto* window = new NewSlideshowWindow(m_state, here, m_showFolder, m_window);
    connect(window, &NewSlideshowWindow::renameButtonsWanted, this,
            &PictureFilesController::renameButtonsWanted);
    connect(window, &NewSlideshowWindow::slideshowMade, this, &PictureFilesController::slideshowMade);
    Q_EMIT windowOpened(window);
    window->show();
}

// With needsSlideshow false the pictures can be added while no script is loaded. A cancelled file
// dialog gives an empty list and ends the command without a report.
void PictureFilesController::importNewFiles(bool needsSlideshow) {
    if (needsSlideshow && m_state.javaFiles.isEmpty()) {
        kit::sayJavaScriptNotLoaded(m_state);
        return;
    }
    const common::FileDialogRequest request = pictureImportRequest(
        QStringLiteral("Add New Image File(s)"), setting(Setting::ImportNewImageFilesFolder, folder()));
    const QStringList files = m_state.services().dialogs().openFiles(request);
    if (files.isEmpty())
        return;
    const ArrivalReport r = ImageFiles_ImportNew(m_state, files);
    common::showReport(m_state.services().dialogs(), r.report);
    // An empty text leaves the status line as it was, unlike deleteFiles, which writes its text in
    // any case.
    if (!r.statusText().isEmpty())
        m_state.InfoLine.setText(r.statusText());
}

// The files are not passed along: ImageFiles_Delete gets only the state. Any answer but Ok, a
// dismissed dialog included, deletes nothing.
void PictureFilesController::deleteFiles(bool needsSlideshow) {
    if (needsSlideshow && m_state.javaFiles.isEmpty()) {
        kit::sayJavaScriptNotLoaded(m_state);
        return;
    }
    const MsgAnswer a = m_state.services().dialogs().ask(MsgIcon::Error, MsgButtons::OkCancel,
                                                         QStringLiteral(" WARNING !"), deleteQuestion());
    if (a != MsgAnswer::Ok)
        return;
    const DeleteReport r = ImageFiles_Delete(m_state);
    common::showReport(m_state.services().dialogs(), r.report);
    m_state.InfoLine.setText(r.statusText());
}

void PictureFilesController::makeSeparator() {
    if (m_separatorRunning)
        return;
    // Glyphon offers the slideshow folder for saving; the answer it gives is this run's only
    m_state.OpenPathImg = folder();
    saveSetting(Setting::OpenPathImg, folder());
    // The reset has to come before the start. Done afterwards, it could wipe out an answer the
    // program had already written.
    saveSetting(Setting::GlyphonImport, boolText(false));
    qint64 pid = 0;
    // A failed start returns before m_separatorRunning is set, so the command can be tried again
    // at once.
    if (!startCompanion(m_state.services(), kGlyphonProgram, {}, &pid)) {
        common::showReport(m_state.services().dialogs(),
                           common::Report{{companionNotStartedMessage(m_state.services(), kGlyphonProgram)}});
        return;
    }
    // Set before the wait begins, because separatorEnded ignores a call that finds no job running.
    m_separatorRunning = true;
    m_sawRunning = false;
    m_sawStopped = false;
    m_state.InfoLine.setText(QStringLiteral(" Waiting for the separator from the Text to JPG Encoder..."));
    // The end of the process is the answer: Glyphon writes every key before it
    // ends, and a Glyphon that dies ends the wait too. Without its process id
    // the keys are watched instead.
    if (pid <= 0) {
        m_poll->start();
        return;
    }
    // The queued call runs from the event loop, after this method has returned, so the dialogs of
    // takeSeparator do not open inside the menu command.
    if (!m_watch->watch(pid)) // it ended already: its answer is written
        QMetaObject::invokeMethod(this, &PictureFilesController::separatorEnded, Qt::QueuedConnection);
}

// Follows the running flag through one rise and one fall. With ticks that read off, on, off, the
// first changes nothing, as the program may still be starting, the second sets m_sawRunning and
// the third m_sawStopped. The fourth ends the wait whatever the flag says by then.
void PictureFilesController::separatorCheck() {
    const bool running = setting(Setting::GlyphonIsRunning) == boolText(true);
    if (m_sawStopped) {
        separatorEnded(); // a check after it stopped: its closing keys are written
        return;
    }
    if (running)
        m_sawRunning = true;
    else if (m_sawRunning)
        m_sawStopped = true;
}

// Poll and watch are stopped before the answer is handled, so that no further tick arrives while a
// dialog is open. The flag falls last, which makes makeSeparator refuse a new run until this
// answer is dealt with.
void PictureFilesController::separatorEnded() {
    if (!m_separatorRunning)
        return;
    m_poll->stop();
    m_watch->stop();
    takeSeparator();
    m_separatorRunning = false;
}

// GlyphonImport decides first: only when it is not true does GlyphonExit tell a deliberate exit,
// noted on the status line, from a run that ended without any answer, which gets an error dialog.
void PictureFilesController::takeSeparator() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    if (setting(Setting::GlyphonImport) != boolText(true)) {
        if (setting(Setting::GlyphonExit) == boolText(true)) {
            // Cleared once read; left at true, it would make a later run that broke off look like
            // a deliberate exit.
            saveSetting(Setting::GlyphonExit, boolText(false)); // left without exporting
            m_state.InfoLine.setText(QStringLiteral(" No separator was exported..."));
            return;
        }
        dialogs.inform(MsgIcon::Error, QStringLiteral(" NO SEPARATOR !"),
                       QStringLiteral("The Text to JPG Encoder ended without handing a separator over.     "
                                      "\r\n\r\nNothing was added to the slideshow project."));
        m_state.InfoLine.setText(QStringLiteral(" No separator was exported..."));
        return;
    }
    const QString path = setting(Setting::GlyphonFileName, QString());
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    // Canonical paths are compared, so a link or a ".." in one of them does not make the same
    // folder look like two.
    const bool inFolder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() ==
                          QFileInfo(QDir::cleanPath(folder())).canonicalFilePath();
    // A listed name is refused only when the file comes from elsewhere. A sep.jpg saved straight
    // into the folder shown may already be in the list as that very file, and passes.
    if (!inFolder && m_state.imageFiles.texts().contains(name)) {
        dialogs.inform(
            MsgIcon::Error, QStringLiteral(" ERROR"),
            QStringLiteral("The separator file ") + name +
                QStringLiteral(" already exists in the slideshow project and cannot be imported. "));
        return;
    }
    const SeparatorImport r = Separator_Import(m_state, path);
    if (r.ok) {
        m_state.InfoLine.setText(QStringLiteral(" Separator added to the project as: ") + r.storedName);
        dialogs.inform(
            MsgIcon::Information, QStringLiteral(" SUCCESS"),
            QStringLiteral("The separator file was succesfully added to the slideshow project...!"));
    } else {
        m_state.InfoLine.setText(QStringLiteral(" Separator not added: ") + r.error);
        dialogs.inform(MsgIcon::Error, QStringLiteral(" FAILURE"),
                       QStringLiteral("Adding the separator file to the slideshow project failed...!"));
    }
}

// The names are read before the correction and the list is refreshed before the report, so the
// refresh happens whatever the report says.
void PictureFilesController::correctFileNames() {
    const CorrectAllReport r = FileName_CorrectAll(folder(), m_state.imageFiles.texts(), false);
    m_state.refreshFileList();
    common::showReport(m_state.services().dialogs(), r.report);
}

void PictureFilesController::renameFile() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    const int current = m_state.imageFiles.currentIndex();
    // A row can be current without being selected, so both are required. The range test comes
    // first and covers -1, the index when there is no current row.
    const bool selected =
        current >= 0 && current < m_state.imageFiles.count() && m_state.imageFiles.isSelected(current);
    if (!m_state.javaFiles.isEmpty() || !selected) {
        if (m_state.javaFiles.isEmpty())
            dialogs.inform(MsgIcon::Information, QStringLiteral(" FILE NOT SELECTED!"),
                           QStringLiteral("Please select a file to rename.     "));
        else
            dialogs.inform(
                MsgIcon::Information, QStringLiteral(" JAVASCRIPT LOADED!"),
                QStringLiteral("You cannot change filenames AFTER the JavaScript has been loaded.     "));
        return;
    }
    const QString name = m_state.imageFiles.at(current);
    // The name is offered with a leading space and the answer is handed on untrimmed, so
    // FileName_RenameOne has to cope with that space. Cancel gives no value, whereas an emptied
    // field is still passed on.
    const std::optional<QString> answer = dialogs.input(QStringLiteral(" Change Selected Filename"),
                                                        QStringLiteral("Edit This Filename:"), u' ' + name);
    if (!answer)
        return;
    const SingleRename r = FileName_RenameOne(folder(), m_state.imageFiles.texts(), name, *answer);
    common::showReport(dialogs, r.report);
    if (r.verdict != RenameVerdict::Renamed)
        return;
    m_state.refreshFileList();
    // The refresh may have moved the row, so it is looked up by its new name. If the list does not
    // contain it, nothing is selected.
    const int at = int(m_state.imageFiles.texts().indexOf(r.newName));
    if (at >= 0) {
        m_state.imageFiles.setSelected(at, true);
        m_state.imageFiles.setCurrentIndex(at);
    }
    m_state.InfoLine.setText(QStringLiteral(" File renamed to: ") + r.newName);
    m_state.services().letEventsRun();
}

} // namespace quorrel
