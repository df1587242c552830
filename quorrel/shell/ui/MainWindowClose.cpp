// The import question chain, the project save hook and closing the program.
#include "quorrel/shell/ui/MainWindow.h"

#include "common/Dialogs.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "common/ui/SelectableListView.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/shell/ScratchFolder.h"
#include "quorrel/shell/ui/FolderListWidget.h"
#include "quorrel/shell/ShellSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace quorrel {

// Imports the slideshow of the current folder, or erases the loaded data. With a project that is
// loaded or exported the user is asked first; in any other state the import starts at once. Yes
// goes on to the import, Cancel leaves, and No leads to the erase after two more confirmations.
void MainWindow::importDataFromJavascript() {
    using common::MsgAnswer;
    using common::MsgButtons;
    using common::MsgIcon;
    const ProjectState st = m_state.projectState();
    if (st == ProjectState::Loaded || st == ProjectState::Exported) {
        const MsgAnswer first = m_state.services().dialogs().message(
            MsgIcon::Warning, MsgButtons::YesNoCancel, QStringLiteral(" WARNING !"),
            QStringLiteral("If you import the legends from the JavaScript at this point,     \n"
                           "all the changes you have made to the legends so far will be     \n"
                           "irreversibly lost!     \n\n"
                           "Yes:\tImport original JavaScript data.     \n\n"
                           "No:\tErase current JavaScript data.     \n\n"
                           "Cancel:\tExit without importing original JavaScript data.     "));
        if (first == MsgAnswer::Cancel)
            return;
        // Erasing takes three answers in a row: No, then OK, then Yes. Any other answer to the
        // second or third question returns with the data unchanged.
        if (first == MsgAnswer::No) {
            const MsgAnswer second = m_state.services().dialogs().message(
                MsgIcon::Error, MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
                QStringLiteral("SERIOUS WARNING !!!\n\n"
                               "If you save the slideshow now, ALL LEGENDS WILL BE IRREVERSIBLY LOST!     \n\n"
                               "OK:\tDelete ALL JavaScript data now.     \n\n"
                               "Cancel:\tExit operation without deleting JavaScript data.     "));
            if (second != MsgAnswer::Ok)
                return;
            const MsgAnswer third = m_state.services().dialogs().message(
                MsgIcon::Error, MsgButtons::YesNo, QStringLiteral(" WARNING !"),
                QStringLiteral("Are you really sure you know what you are doing?     \n\n"
                               "Yes:\tDelete ALL JavaScript data now.     \n\n"
                               "No:\tExit operation without deleting JavaScript data.     "));
            if (third != MsgAnswer::Yes)
                return;
            // The state becomes Erased, not unloaded, and the method returns here, so no import
            // follows. The picture windows are closed as well, so none stays open on data that is
            // gone.
            m_state.clearJavaData();
            m_state.setProjectState(ProjectState::Erased);
            m_pictures->closeAll();
            return;
        }
    }
    // Puts the lists, the legend box and the controls back to their look without a loaded
    // slideshow. If the import fails below, the window is already in the right condition.
    File1->setBackgroundColor(QColor(colors::YellowLightG));
    List1->setBackgroundColor(QColor(colors::YellowLightG));
    txtJaSLegend->setStyleSheet(QStringLiteral("QTextEdit { background-color: #F0F0F0; }"));
    SetMenusAndControlsOnMainForm(false);
    // The old data goes before the project is opened, so nothing of the last slideshow mixes with
    // what the open reads in.
    m_state.clearJavaData();
    m_pictures->closeAll(); // the sort button keeps its caption; an undo then says it cannot

    const bool opened = SlideShowProject_Open(m_state, Dir1->path());
    // Tested before the result is looked at: otherwise a program that is about to close would
    // still show the error message below.
    if (m_state.ProgramEnding)
        return; // the repair found the slideshow beyond mending and closes the program
    // The list is filled only if opening succeeded. Failure of either step falls through to the
    // messages below.
    if (opened && JavaScript_FillList(m_state)) {
        lblJavaList->setText(QStringLiteral("Java File List :"));
        File1->setBackgroundColor(QColor(colors::YellowLightG));
        cmdValidateTitles[1]->setToolTip(
            QStringLiteral(" Renaming files is not possible AFTER the JavaScript is loaded "));
        SetMenusAndControlsOnMainForm(true);
        // Comes after the controls were switched on together, so that the import entries end up
        // disabled for a slideshow that is already loaded.
        setItemEnabled(actImportJs, false);
        setItemEnabled(popJavaImport, false);
        return;
    }
    // Opening worked but the list could not be filled, so the information line names this case.
    // The error box after it appears for both kinds of failure.
    if (opened) {
        SetMenusAndControlsOnMainForm(false);
        m_state.InfoLine.setText(QStringLiteral(" Error! - Opening system files failed..."));
    }
    m_state.services().dialogs().inform(MsgIcon::Error, QStringLiteral(" ERROR!"),
                             QStringLiteral("Error in SlideshowItem_Click Index = 0"));
}

// Returns false both when no project is loaded and when the save itself fails, so a caller cannot
// tell the two apart from the result.
bool MainWindow::saveProject() {
    if (!requireLoadedProject())
        return false;
    return SlideShowProject_Save(m_state);
}

void MainWindow::saveProjectFromMenu() { saveProject(); }

void MainWindow::endProgramNow() {
    // nothing more is written or asked: the files on disk stay as they are
    m_closing = true;
    TmpFolder_Remove();
    closeOtherWindows();
    hide();
    // Ends the event loop with the exit code 1, so the caller of the program can tell this from a
    // normal end with 0.
    QCoreApplication::exit(1);
}

void MainWindow::closeOtherWindows() {
    for (int i = int(m_windows.size()) - 1; i >= 0; --i)
        if (QWidget* w = m_windows.at(i))
            w->close();
    m_windows.clear();
}

// Asks at most two questions: whether to save a changed slideshow, and whether to give up the
// pending undo. Only Cancel on the second keeps the window open; No on the first means closing
// without saving.
void MainWindow::closeEvent(QCloseEvent* event) {
    using common::MsgAnswer;
    if (m_closing) {
        event->accept();
        return;
    }
    // In a batch mode the two batch paths are stored and the question about unsaved changes is not
    // asked; it belongs to the image mode.
    if (!m_state.ImageModeOn) {
        saveSetting(Setting::OpenPathBatch, m_state.OpenPathBatch);
        saveSetting(Setting::SavePathBatch, m_state.SavePathBatch);
    } else if (m_state.SlideshowModified) {
        const MsgAnswer a = m_state.services().dialogs().message(
            common::MsgIcon::Information, common::MsgButtons::YesNo, QStringLiteral(" CHANGES NOT SAVED !"),
            QStringLiteral("The modifications to this slideshow have not been saved!     \n\n"
                           "Do you want to save them now?"));
        if (a == MsgAnswer::Yes) {
            saveProject();
            Settings_SavePaths(m_state);
        }
    }
    // Checked in both kinds of mode and after the saving, so a Cancel here keeps the program open
    // but does not take back what was just saved.
    if (m_state.UndoPending) {
        const MsgAnswer a = m_state.services().dialogs().message(
            common::MsgIcon::Warning, common::MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
            QStringLiteral("If you close the program now, you will NOT be able to use      \n"
                           "the undo function to cancel the changes later."));
        if (a == MsgAnswer::Cancel) {
            event->ignore();
            return;
        }
    }
    // From here on the close is final. The flag is set before other windows are closed, so a
    // second close event skips the questions.
    m_closing = true;
    m_pictures->closeAll();
    TmpFolder_Remove();
    closeOtherWindows();
    deletePreviewFiles();
    DebugViewer_CleanUp();
    event->accept();
}

} // namespace quorrel
