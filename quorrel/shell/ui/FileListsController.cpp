/*
 * Writes the file list to text or paper and exports the legend block of the selected pictures.
 * Each job asks the user first and returns early on a cancel, then raises the wait pointer, reads
 * or exports the data, and reports through the info line or an error box. The listing jobs take
 * their entries from imageFiles, while the export depends on the selection in javaFiles. The
 * chosen save paths are kept, so that the next dialog starts from them.
 */
#include "quorrel/shell/ui/FileListsController.h"

#include "common/Dialogs.h"
#include "common/FileUtils.h"
#include "common/Platform.h"
#include "common/Report.h"
#include "quorrel/batchtools/FileLists.h"
#include "quorrel/editing/PictureFiles.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QWidget>

namespace quorrel {

using common::MsgButtons;
using common::MsgIcon;

namespace {

// The busy pointer for as long as it lives, or until released.
class BusyPointer {
public:
    // Override cursors form a stack, so this push needs exactly one restore. The m_on flag lets
    // release and the destructor share that one: whichever comes second does nothing.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    // A copy would restore the pointer a second time and could take off an override set by someone
    // else.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    void release() {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

// The folder a save dialog starts in: the remembered file's folder (the
// remembered folder itself when it is one), else the home folder.
QString startFolder(const QString& remembered) {
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return common::withSlash(remembered);
    return common::Folder_OfPath(remembered, common::platform::homeFolder());
}

common::FileDialogRequest saveListRequest(const QString& folder, const QString& proposedName) {
    common::FileDialogRequest request;
    request.title = QStringLiteral("Save File List");
    request.folder = folder;
    request.proposedName = proposedName;
    request.filter = QStringLiteral("All files (*);;Text files (*.txt)");
    request.selectedFilter = QStringLiteral("Text files (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    return request;
}

} // namespace

FileListsController::FileListsController(QuorrelState& state, QWidget* window)
    : QObject(window), m_state(state) {}

void FileListsController::saveFileList(bool detailed) {
    Q_EMIT m_state.pictureWindowsCloseRequested();
    common::Dialogs& dialogs = m_state.services().dialogs();
    // This is a reference into the state, so assigning the path below changes where the next
    // dialog for the same form starts. The detailed and the names-only list remember separate
    // paths.
    QString& remembered = detailed ? m_state.SavePathImg : m_state.SavePathBatch;
    const QString path = dialogs.saveFile(
        saveListRequest(startFolder(remembered), QStringLiteral("_legend_block_normal.txt")));
    if (path.isEmpty())
        return; // cancelled: nothing is written
    remembered = path;
    // Stored before the file is written, so the choice is remembered even when the write fails.
    // The setting must be picked by the same flag as the reference above.
    saveSetting(detailed ? Setting::SavePathImg : Setting::SavePathBatch, path);

    BusyPointer busy;
    const QList<ListedFile> files = readListedFiles(m_state.FileListFolder, m_state.imageFiles.texts());
    QString error;
    if (!writeFileList(path, detailed ? FileListForm::Detailed : FileListForm::NamesOnly,
                       m_state.FileListFolder, files, QDateTime::currentDateTime(), &error)) {
        // Released before the box opens, otherwise the wait pointer would stay up while the user
        // reads the message.
        busy.release();
        dialogs.inform(MsgIcon::Error, QStringLiteral(" ERROR !"),
                       QStringLiteral("The file list could not be saved as %1:     \n\n%2")
                           .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    m_state.InfoLine.setText(detailed ? QStringLiteral(" List of full file pahts successfully saved.")
                                      : QStringLiteral(" List of file names successfully saved."));
}

void FileListsController::printFileList() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    m_state.InfoLine.setText(QStringLiteral(" Printing file list,  Please wait..."));
    const std::optional<QString> id =
        dialogs.input(QStringLiteral("List ID"), QStringLiteral("Enter an optional list ID"),
                      proposedListId(QDate::currentDate()));
    QPrinter printer(QPrinter::HighResolution);
    // An ID left empty still prints; a missing value stops the job. It is tested first, so the
    // printer dialog does not open after that, and id can be dereferenced further down.
    if (!id || !dialogs.choosePrinter(printer)) {
        m_state.InfoLine.setText(QString());
        return;
    }
    BusyPointer busy;
    const QList<ListedFile> files = readListedFiles(m_state.FileListFolder, m_state.imageFiles.texts());
    // The namespace is needed: inside this class the bare name finds the member function, which
    // takes no arguments and hides the free one.
    const PrintedFileList printed = quorrel::printFileList(printer, m_state.FileListFolder, files,
                                                           QDateTime::currentDateTime(), id->trimmed());
    busy.release();
    m_state.InfoLine.setText(QString());
    if (!printed.ok)
        dialogs.inform(MsgIcon::Error, QStringLiteral(" ERROR !"),
                       QStringLiteral("The file list could not be printed: %1.     ").arg(printed.error));
}

void FileListsController::exportLegendBlock(int order) {
    Q_EMIT m_state.pictureWindowsCloseRequested();
    common::Dialogs& dialogs = m_state.services().dialogs();
    // Checked before the save dialog, so the user is not asked for a file name when there is
    // nothing to export.
    if (m_state.javaFiles.selectedCount() == 0) {
        dialogs.message(MsgIcon::Information, MsgButtons::Ok, QStringLiteral(" SELECT FILES ?"),
                        QStringLiteral("You have not selected any files for the JavaScript!     "));
        return;
    }
    // The first export proposes a fixed name in the listed folder, later ones the last file
    // chosen. It is then split for the dialog: /data/a/list.txt gives the folder /data/a/ and the
    // name list.txt.
    const QFileInfo proposed(m_lastExport.isEmpty() ? common::withSlash(m_state.FileListFolder) +
                                                          QStringLiteral("_legend_block_utf8.txt")
                                                    : m_lastExport);
    const QString path =
        dialogs.saveFile(saveListRequest(common::withSlash(proposed.absolutePath()), proposed.fileName()));
    if (path.isEmpty())
        return; // cancelled: nothing is written
    // Set before the export runs, so a failed attempt proposes the same file again.
    m_lastExport = path;

    BusyPointer busy;
    m_state.InfoLine.setText(QStringLiteral(" Processing data, please wait..."));
    const LegendExportReport r = LegendBlock_Export(m_state, order, path, QDateTime::currentDateTime());
    if (!r.ok) {
        busy.release();
        common::showReport(dialogs, r.report);
        m_state.InfoLine.setText(QStringLiteral(" Error! The legend block was not saved..."));
        return;
    }
    // Reached only after a successful export; a failed one returns above with the project state
    // unchanged. kit::projectLoaded accepts Exported as well as Loaded, so the slideshow can still
    // be saved afterwards.
    m_state.setProjectState(ProjectState::Exported);
    m_state.InfoLine.setText(QStringLiteral(" Formatted file list successfully saved."));
    m_state.services().openInEditor(path, QStringLiteral("n"));
    // Held until the editor call has returned, so the wait pointer covers that step too.
    busy.release();
    m_state.InfoLine.setText(QStringLiteral(" The legend block was successfully saved..."));
}

} // namespace quorrel
