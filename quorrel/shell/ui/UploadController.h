#pragma once
#include "quorrel/project/QuorrelState.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace quorrel {
class UploadSession;
class UploadWindow;

// Publishing by FTP: the password gate before the upload window, the upload
// window itself, and the commands on the FTP settings file.
class UploadController : public QObject {
    Q_OBJECT
public:
    UploadController(QuorrelState& state, QWidget* window);

    // "Upload Slideshow": save, the password gate, then the window
    void upload();
    UploadWindow* uploadWindow() const;
    UploadSession& session() const { return *m_session; }

    // Chooses or changes the upload password (the old one first, when set).
    bool changeUploadPassword();

    // The Debug menu's FTP entries
    void viewEncodedSettings();
    void viewPlainSettings();
    void encipherPlainSettings();

Q_SIGNALS:
    void windowOpened(QWidget* window);

private:
    // the password window; empty when it was left without Accept
    QString askPassword(const QString& prompt);

    QuorrelState& m_state;
    QWidget* m_window;
    UploadSession* m_session;
    QPointer<UploadWindow> m_upload;
};

} // namespace quorrel
