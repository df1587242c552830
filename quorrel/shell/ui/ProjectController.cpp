/*
 * Stands between the user's unsaved legends and the actions that would lose them: importing again,
 * erasing and closing the program. An import passes confirmReimport, clears the old data, opens
 * the project and fills the list, and tells the rest of the shell about each stage through
 * signals. mayClose is the matching check at the end of the program, and its result says whether
 * closing may go on.
 */
#include "quorrel/shell/ui/ProjectController.h"

#include "common/Dialogs.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ShellSettings.h"
#include "quorrel/shell/ui/ControllerKit.h"

namespace quorrel {

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

ProjectController::ProjectController(QuorrelState& state, QObject* parent)
    : QObject(parent), m_state(state) {}

// True means that the import may go on. The erasing branch returns false although it has done its
// work, because nothing is to be imported after it: No, then Ok, then Yes clears the data and ends
// here, while Yes to the first question returns true with the data untouched.
bool ProjectController::confirmReimport() {
    const ProjectState st = m_state.projectState();
    // Only these two states bring up the questions. After an erasure the state is Erased, so the
    // next import starts without asking.
    if (st != ProjectState::Loaded && st != ProjectState::Exported)
        return true;
    common::Dialogs& dialogs = m_state.services().dialogs();
    // each step loses work: only its own button goes on, Esc and Cancel leave everything as it is
    const MsgAnswer first =
        dialogs.ask(MsgIcon::Warning, MsgButtons::YesNoCancel, QStringLiteral(" WARNING !"),
                    QStringLiteral("If you import the legends from the JavaScript at this point,     \n"
                                   "all the changes you have made to the legends so far will be     \n"
                                   "irreversibly lost!     \n\n"
                                   "Yes:\tImport original JavaScript data.     \n\n"
                                   "No:\tErase current JavaScript data.     \n\n"
                                   "Cancel:\tExit without importing original JavaScript data.     "));
    if (first == MsgAnswer::Yes)
        return true;
    if (first != MsgAnswer::No)
        return false;
    const MsgAnswer second = dialogs.ask(
        MsgIcon::Error, MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
        QStringLiteral("SERIOUS WARNING !!!\n\n"
                       "If you save the slideshow now, ALL LEGENDS WILL BE IRREVERSIBLY LOST!     \n\n"
                       "OK:\tDelete ALL JavaScript data now.     \n\n"
                       "Cancel:\tExit operation without deleting JavaScript data.     "));
    if (second != MsgAnswer::Ok)
        return false;
    const MsgAnswer third =
        dialogs.ask(MsgIcon::Error, MsgButtons::YesNo, QStringLiteral(" WARNING !"),
                    QStringLiteral("Are you really sure you know what you are doing?     \n\n"
                                   "Yes:\tDelete ALL JavaScript data now.     \n\n"
                                   "No:\tExit operation without deleting JavaScript data.     "));
    if (third != MsgAnswer::Yes)
        return false;
    m_state.clearJavaData();
    m_state.setProjectState(ProjectState::Erased);
    Q_EMIT picturesCloseRequested();
    return false;
}

// The earlier data is cleared before the folder is opened, so an import that fails does not bring
// the old legends back. The slideshow controls are switched off for the same stretch and come on
// again only once the list is filled.
void ProjectController::importDataFromJavascript(const QString& folder) {
    if (!confirmReimport())
        return;
    Q_EMIT importStarting();
    Q_EMIT slideshowControlsWanted(false);
    m_state.clearJavaData();
    Q_EMIT picturesCloseRequested(); // the sort button keeps its caption; an undo then says it cannot

    const bool opened = SlideShowProject_Open(m_state, folder);
    if (m_state.ProgramEnding)
        return; // the repair found the slideshow beyond mending and closes the program
    if (opened && JavaScript_FillList(m_state)) {
        // the pictures' sizes learnt with the slideshow, so that the first list button does not
        // wait for them
        (void)JavaScript_BuildLegendBlock(m_state);
        Q_EMIT importLoaded();
        Q_EMIT slideshowControlsWanted(true);
        // Sent only on success; a failed import leaves this switch as it was, so it can be tried
        // again if it was possible before.
        Q_EMIT importPossible(false);
        return;
    }
    // Tells the two failures apart: this text appears when the project opened but its list could
    // not be filled. Both then get the error dialog below.
    if (opened) {
        Q_EMIT slideshowControlsWanted(false);
        m_state.InfoLine.setText(QStringLiteral(" Error! - Opening system files failed..."));
    }
    m_state.services().dialogs().inform(MsgIcon::Error, QStringLiteral(" ERROR!"),
                                        QStringLiteral("Error in SlideshowItem_Click Index = 0"));
}

void ProjectController::saveFromMenu() {
    kit::saveLoadedProject(m_state);
}

// Asks up to two independent questions, and either can stop the closing. What the first one did is
// not taken back by the second: Yes to saving followed by Cancel at the undo warning leaves the
// slideshow saved and the program open.
bool ProjectController::mayClose() {
    // Outside image mode only the batch paths are stored, and unsaved slideshow changes are not
    // asked about.
    if (!m_state.ImageModeOn) {
        saveSetting(Setting::OpenPathBatch, m_state.OpenPathBatch);
        saveSetting(Setting::SavePathBatch, m_state.SavePathBatch);
    } else if (m_state.SlideshowModified) {
        const MsgAnswer a = m_state.services().dialogs().ask(
            MsgIcon::Information, MsgButtons::YesNo, QStringLiteral(" CHANGES NOT SAVED !"),
            QStringLiteral("The modifications to this slideshow have not been saved!     \n\n"
                           "Do you want to save them now?"));
        if (a == MsgAnswer::Dismissed)
            return false; // Esc keeps the program and the edits
        // No falls through to the undo question, and the changes are given up if the closing goes
        // on.
        if (a == MsgAnswer::Yes) {
            if (!kit::saveIfLoaded(m_state))
                return false; // the save said why; the edits stay in the program
            Settings_SavePaths(m_state);
        }
    }
    // Checked in both modes, since a pending undo does not depend on the branch taken above.
    if (m_state.UndoPending) {
        const MsgAnswer a = m_state.services().dialogs().ask(
            MsgIcon::Warning, MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
            QStringLiteral("If you close the program now, you will NOT be able to use      \n"
                           "the undo function to cancel the changes later."));
        if (a != MsgAnswer::Ok)
            return false;
    }
    return true;
}

} // namespace quorrel
