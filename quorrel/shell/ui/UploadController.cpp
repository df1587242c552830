/*
 * Runs the publishing commands: upload() checks that there is something to publish, saves it,
 * passes the password gate and then opens the upload window, while three smaller commands work on
 * the FTP settings files. What the gate knows (password accepted, number of wrong entries) is kept
 * in the session object, a child of the controller that is also handed to the upload window. The
 * window itself is held by a QPointer, which turns null when it is destroyed, so the next upload()
 * makes a new one.
 */
#include "quorrel/shell/ui/UploadController.h"

#include "common/Dialogs.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/ControllerKit.h"
#include "quorrel/upload/FtpSettings.h"
#include "quorrel/upload/UploadPassword.h"
#include "quorrel/upload/ui/UploadPasswordWindow.h"
#include "quorrel/upload/ui/UploadWindow.h"

#include <QFileInfo>
#include <QLineEdit>

namespace quorrel {

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

UploadController::UploadController(QuorrelState& state, QWidget* window)
    : QObject(window), m_state(state), m_window(window), m_session(new UploadSession(this)) {}

UploadWindow* UploadController::uploadWindow() const {
    return m_upload;
}

QString UploadController::askPassword(const QString& prompt) {
    // exec() blocks until the window is left, and the entry is read before the local window goes
    // out of scope. The callers that need a password take an empty result as a withdrawal or as a
    // wrong entry.
    UploadPasswordWindow w(prompt, m_window);
    w.exec();
    return w.entered();
}

// True only when a new password has been stored; each early return comes before
// setUploadPassword() or after its failure.
bool UploadController::changeUploadPassword() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    if (uploadPasswordIsSet()) {
        const QString old = askPassword(QStringLiteral("Enter the present upload password :"));
        if (old.isEmpty())
            return false;
        if (!checkUploadPassword(old)) {
            // Shares its count with the gate in upload(), so wrong entries made here bring that
            // limit nearer.
            ++m_session->wrongEntries;
            dialogs.inform(MsgIcon::Information, QStringLiteral(" WRONG PASSWORD !"),
                           QStringLiteral("Incorrect password...     "));
            return false;
        }
    }
    const QString chosen =
        askPassword(QStringLiteral("Choose a password for the upload function (at least %1 characters) :")
                        .arg(kUploadPasswordMinimum));
    if (chosen.isEmpty())
        return false;
    if (chosen.size() < kUploadPasswordMinimum) {
        dialogs.inform(MsgIcon::Information, QStringLiteral(" PASSWORD TOO SHORT !"),
                       QStringLiteral("The upload password needs at least %1 characters.     ")
                           .arg(kUploadPasswordMinimum));
        return false;
    }
    // Leaving the second window gives an empty text, which also differs from the non-empty choice
    // and ends with the same message.
    if (askPassword(QStringLiteral("Enter the same password again :")) != chosen) {
        dialogs.inform(MsgIcon::Information, QStringLiteral(" PASSWORDS DIFFER !"),
                       QStringLiteral("The two passwords differ: the upload password was not changed.     "));
        return false;
    }
    if (!setUploadPassword(chosen))
        return false;
    // Whoever has just chosen the password need not type it again: upload() skips its question
    // from now on.
    m_session->passwordAccepted = true;
    dialogs.inform(MsgIcon::Information, QStringLiteral(" UPLOAD PASSWORD SET !"),
                   QStringLiteral("The upload password is stored (as a salted hash, never as text).     "));
    return true;
}

void UploadController::upload() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    if (m_state.javaFiles.isEmpty()) {
        kit::sayJavaScriptNotLoaded(m_state);
        return;
    }
    // Comes before the test for an open window, so the slideshow is also saved when the command
    // merely brings that window forward.
    if (!SlideShowProject_Save(m_state))
        return; // the save said why; an old slideshow is not published
    if (m_upload) {
        m_upload->raise();
        m_upload->activateWindow();
        return;
    }
    // With two wrong entries the user may still try; with three, 3 > 2 stops here. The test stands
    // before the one for passwordAccepted, so it holds for an accepted session too.
    if (m_session->wrongEntries > 2) {
        dialogs.inform(MsgIcon::Information, QStringLiteral(" TOO MANY INCORRECT PASSWORDS !"),
                       QStringLiteral("Exit \"Quorrel\" to reset validation of upload password...     "));
        return;
    }
    if (!m_session->passwordAccepted) {
        if (!uploadPasswordIsSet()) {
            // no built-in password: the first upload asks the user to choose one
            if (!changeUploadPassword())
                return;
        } else {
            const QString entered = askPassword(QString());
            // An entry below the minimum length is turned down without a check against the stored
            // password. An empty one, from a window that was left, lands here as well and counts
            // as wrong.
            if (entered.size() < kUploadPasswordMinimum || !checkUploadPassword(entered)) {
                dialogs.inform(MsgIcon::Information, QStringLiteral(" WRONG PASSWORD !"),
                               QStringLiteral("Incorrect password...     "));
                ++m_session->wrongEntries;
                return;
            }
            m_session->passwordAccepted = true;
        }
    }
    m_upload = new UploadWindow(m_state, *m_session, m_window);
    // Listeners get the window while it is still hidden.
    Q_EMIT windowOpened(m_upload);
    m_upload->show();
}

void UploadController::viewEncodedSettings() {
    const QString folder = ftpDataFolder();
    if (!QFileInfo::exists(folder + u'/' + kFtpEncodedFile)) {
        m_state.services().dialogs().inform(MsgIcon::Information,
                                            QStringLiteral(" ENCRYPTED FTP_DATA FILE NOT FOUND"),
                                            QStringLiteral("A 'ftp_data.enc' file does not exist !"));
        return;
    }
    QString error;
    const QString decoded = FtpData_WriteDecoded(folder, setting(Setting::FtpCipherKey), &error);
    // An empty path is the sign of failure, and the reason is then in error.
    if (decoded.isEmpty()) {
        m_state.services().dialogs().inform(MsgIcon::Error, QStringLiteral(" FILE NOT WRITTEN !"), error);
        return;
    }
    // the deciphered copy is opened where it is (owner-only), not copied elsewhere
    m_state.services().openInEditor(decoded, QStringLiteral("html"));
}

void UploadController::viewPlainSettings() {
    const QString plain = ftpDataFolder() + u'/' + kFtpPlainFile;
    if (!QFileInfo::exists(plain)) {
        m_state.services().dialogs().inform(MsgIcon::Information,
                                            QStringLiteral(" PLAIN TEXT FTP_DATA FILE NOT FOUND"),
                                            QStringLiteral("A 'ftp_data.txt' file does not exist !"));
        return;
    }
    m_state.services().openInEditor(plain, QStringLiteral("html"));
}

void UploadController::encipherPlainSettings() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    const QString folder = ftpDataFolder();
    const QString text = FtpData_ReadPlainLines(folder);
    // A text of 20 characters or fewer, an empty one included, ends the command without a message.
    if (text.size() <= 20)
        return;
    if (dialogs.message(
            MsgIcon::Information, MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
            QStringLiteral("Storing FTP upload settings in a plain text file is a security risk!\r\n\r\n"
                           "If you want to be safe it is recommended to encrypt the file.\r\n\r\n"
                           "- Click 'OK' to encrypt FTP upload settings before saving.\r\n\r\n"
                           "- Click 'Cancel' to exit without encrypting the 'ftp_data.txt' file.")) !=
        MsgAnswer::Ok)
        return;
    const SaveEncodedReport saved = FtpData_SaveEncoded(folder, setting(Setting::FtpCipherKey), text);
    // The question about deleting is asked only after the encrypted file was written, so a failed
    // save leaves the plain file in place. The report is shown last in either case.
    if (saved.ok &&
        dialogs.ask(
            MsgIcon::Error, MsgButtons::YesNo, QStringLiteral(" DELETE THE PLAIN TEXT VERSION !"),
            QStringLiteral("Do you wish to delete the plain text version of the FTP upload settings ?")) ==
            MsgAnswer::Yes)
        QFile::remove(folder + u'/' + kFtpPlainFile);
    common::showReport(dialogs, saved.report);
}

} // namespace quorrel
