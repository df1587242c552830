#pragma once
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/FtpSettings.h"
#include "quorrel/upload/UploadRun.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace quorrel {
class FtpClient;
class QuorrelState;

// What the upload keeps for one run of the program: the password gate, the
// pasted FTP password, and the count of uploads with its three-minute block.
class UploadSession : public QObject {
    Q_OBJECT
public:
    explicit UploadSession(QObject* parent = nullptr);

    bool passwordAccepted = false;
    int wrongEntries = 0;
    QString rememberedFtpPassword;
    int uploadCount = 0;
    bool blocked = false;
    int ticks = 0;
    QTimer blockTimer; // a tick a minute while blocked

    void startBlock();

Q_SIGNALS:
    void blockTicked(int ticks);
    void blockEnded(int countBefore);
};

// " Upload Slideshow" (frmUpload): the settings of the slideshow's web site,
// the FTP password, "Check Connection" and "Start Uploading". The transfers
// run on a thread of their own; the window answers throughout.
class UploadWindow : public QDialog {
    Q_OBJECT
public:
    UploadWindow(QuorrelState& state, UploadSession& session, QWidget* parent = nullptr);
    ~UploadWindow() override;

    enum Box { WebSiteUrl, WebServerIp, UserName, Password, WebServerFolder, FolderId };
    enum Action { EditSettings, CheckConnection, StartUploading, Exit };
    QLineEdit* box(Box b) const { return m_boxes[size_t(b)]; }
    QPushButton* action(Action a) const { return m_actions[size_t(a)]; }
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* counterLabel() const { return m_counter; }
    bool busy() const { return m_thread != nullptr; }
    // the settings as the boxes give them (cleaned, as the upload uses them)
    UploadSettings settingsFromBoxes() const;

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // a check or an upload has ended (for whoever waits on it)
    void workFinished();

private:
    void load();
    void editSettings();
    void checkConnection();
    void startUploading();
    void uploadFinished(const UploadResult& result);
    void reportFailure(const QString& reason);
    void setStatus(const QString& text);
    void setStartEnabled(bool enabled);
    void showCount(bool red);
    void takePastedPassword();
    FtpEndpoint endpoint();
    template <class Work, class Done> void runOffThread(Work work, Done done);

    QuorrelState& m_state;
    UploadSession& m_session;
    bool m_loaded = false;
    bool m_closeWhenDone = false;
    std::shared_ptr<UploadCanceller> m_canceller; // of the work under way
    QThread* m_thread = nullptr;

    std::array<QLineEdit*, 6> m_boxes{};
    std::array<QPushButton*, 4> m_actions{};
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_counter = nullptr;
};

} // namespace quorrel
