/*
 * Lets the user check the connection and then publish the slideshow, with the network work on a
 * worker thread and the widgets and questions on the window's own. load() fills the boxes from the
 * stored settings, a passed check opens the start button, and startUploading() copies what the run
 * needs into a plan. Both jobs pass through runOffThread(), which hands their result to a callback
 * in the window. During an upload WindowObserver carries texts and percentages over without
 * waiting, but holds the upload until a question is answered. The upload count and the block live
 * in the UploadSession handed in, so they are not tied to one window.
 */
#include "quorrel/upload/ui/UploadWindow.h"

#include "common/Dialogs.h"
#include "common/Palette.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/FtpDataTemplate.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

namespace quorrel {

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

namespace {

constexpr int kMostUploads = 10; // a start after this many in a run is blocked
// Serves both as the number of one-minute ticks a block lasts and as the figure in the message to
// the user, so the two stay in step.
constexpr int kBlockMinutes = 3;
constexpr int kPastedPasswordMinimum = 13;

// The upload tells the window from its own thread; questions wait for the answer.
class WindowObserver : public UploadObserver {
public:
    // The callbacks run in the thread `window` lives in. The upload must run in another one,
    // because a blocking queued call to the caller's own thread would deadlock.
    WindowObserver(QObject* window, std::function<void(QString)> status, std::function<void(int)> progress,
                   std::function<bool(QStringList)> walk, std::function<bool(QString)> file)
        : m_window(window), m_status(std::move(status)), m_progress(std::move(progress)),
          m_walk(std::move(walk)), m_file(std::move(file)) {}
    // Goes out as an ordinary status text, with megabytes counted as 1,000,000 bytes: 3 of 12
    // files with 2,500,000 of 10,000,000 bytes reads "3 of 12 files (2.5 of 10.0 MB)".
    void transfers(const UploadProgress& p) override {
        status(QStringLiteral(" Uploading: %1 of %2 files (%3 of %4 MB)...")
                   .arg(p.filesDone)
                   .arg(p.files)
                   .arg(double(p.bytesDone) / 1e6, 0, 'f', 1)
                   .arg(double(p.bytes) / 1e6, 0, 'f', 1));
    }
    void status(const QString& text) override {
        // The callback and the text are copied into the call, since this method returns before the
        // window gets round to running it.
        QMetaObject::invokeMethod(
            m_window, [f = m_status, text] { f(text); }, Qt::QueuedConnection);
    }
    void progress(int percent) override {
        QMetaObject::invokeMethod(
            m_window, [f = m_progress, percent] { f(percent); }, Qt::QueuedConnection);
    }
    bool confirmDeletionWalk(const QStringList& obsolete) override {
        // Starts as false, so a question that is never delivered counts as No. The lambda may
        // write to this local by reference because the upload's thread stands still until the call
        // has ended.
        bool yes = false;
        QMetaObject::invokeMethod(
            m_window, [&] { yes = m_walk(obsolete); }, Qt::BlockingQueuedConnection);
        return yes;
    }
    bool confirmDeletion(const QString& name) override {
        bool yes = false;
        QMetaObject::invokeMethod(
            m_window, [&] { yes = m_file(name); }, Qt::BlockingQueuedConnection);
        return yes;
    }

private:
    // Receives every call and so decides the thread the callbacks run in; it has to exist for as
    // long as the upload reports.
    QObject* m_window;
    std::function<void(QString)> m_status;
    std::function<void(int)> m_progress;
    std::function<bool(QStringList)> m_walk;
    std::function<bool(QString)> m_file;
};

} // namespace

// A block is counted in ticks of one minute. With kBlockMinutes at 3, the first and second tick
// emit blockTicked(1) and blockTicked(2), and the third lifts the block and emits blockEnded.
UploadSession::UploadSession(QObject* parent) : QObject(parent) {
    blockTimer.setInterval(60 * 1000);
    connect(&blockTimer, &QTimer::timeout, this, [this] {
        ++ticks;
        if (ticks < kBlockMinutes) {
            Q_EMIT blockTicked(ticks);
            return;
        }
        // Kept from before the reset, because the window still shows the old count when the block
        // ends. The session is fully reset before the signal goes out, so a slot already finds it
        // unblocked.
        const int before = uploadCount;
        blocked = false;
        uploadCount = 0;
        ticks = 0;
        blockTimer.stop();
        Q_EMIT blockEnded(before);
    });
}

// The ticks begin at zero again so that each block lasts its full time; without that a later block
// could end early.
void UploadSession::startBlock() {
    blocked = true;
    ticks = 0;
    blockTimer.start();
}

// The state and the session are kept as references, so both must outlive the window.
UploadWindow::UploadWindow(QuorrelState& state, UploadSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_session(session) {
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral(" Upload Slideshow"));
    // The window deletes itself once closed, so it has to be created with new and must not be used
    // by its creator after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    // The order here is the order on screen. Each row names its own Box value, so rows can be
    // moved without changing which setting a box stands for.
    const struct {
        Box box;
        const char* label;
        const char* labelName;
        const char* boxName;
    } rows[6] = {{FolderId, "&Folder ID :", "Label1_3", "txtUpload_5"},
                 {WebSiteUrl, "&Web Site URL :", "Label1_6", "txtUpload_0"},
                 {WebServerIp, "Web Server &IP :", "Label1_0", "txtUpload_1"},
                 {UserName, "&User Name :", "Label1_1", "txtUpload_2"},
                 {Password, "&Password :", "Label1_2", "txtUpload_3"},
                 {WebServerFolder, "Web Server F&older :", "Label1_4", "txtUpload_4"}};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(rows[i].label));
        label->setObjectName(QString::fromLatin1(rows[i].labelName));
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(rows[i].boxName));
        box->setMinimumWidth(320);
        label->setBuddy(box);
        m_boxes[size_t(rows[i].box)] = box;
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1, 1, 3);
    }
    QLineEdit* password = box(Password);
    password->setEchoMode(QLineEdit::Password);
    password->setToolTip(QStringLiteral(" Enter FTP Password "));
    // Sends the box's mouse events through eventFilter(), where a click fetches the copied
    // password.
    password->installEventFilter(this);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("InfoLine"));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("lblUploadCounter"));
    m_counter->setToolTip(QStringLiteral(" Number of uploads"));
    grid->addWidget(m_status, 6, 0, 1, 3);
    grid->addWidget(m_counter, 6, 3, Qt::AlignCenter);
    grid->addWidget(m_progress, 7, 0, 1, 4);
    const struct {
        const char* caption;
        const char* tip;
    } actions[4] = {{"&Edit FTP Settings", " Edit FTP settings in Notepad++ "},
                    {"&Check Connection", " Check if there is a live internet connection "},
                    {"&Start Uploading", " Upload System Files, Image Files and Layout Files "},
                    {"E&xit", ""}};
    for (int i = 0; i < 4; ++i) {
        m_actions[size_t(i)] = new QPushButton(QString::fromLatin1(actions[i].caption));
        m_actions[size_t(i)]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        m_actions[size_t(i)]->setToolTip(QString::fromLatin1(actions[i].tip));
        // In a dialog a push button is otherwise an auto-default one, and Enter in a text box
        // could press it.
        m_actions[size_t(i)]->setAutoDefault(false);
        grid->addWidget(m_actions[size_t(i)], 8, i);
    }
    m_actions[EditSettings]->setToolTip(QStringLiteral(" Edit FTP settings in a text editor "));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_actions[EditSettings], &QPushButton::clicked, this, &UploadWindow::editSettings);
    connect(m_actions[CheckConnection], &QPushButton::clicked, this, &UploadWindow::checkConnection);
    connect(m_actions[StartUploading], &QPushButton::clicked, this, &UploadWindow::startUploading);
    connect(m_actions[Exit], &QPushButton::clicked, this, &QWidget::close);
    // The bar shows 17 after the first minute and 34 after the second; the third arrives as
    // blockEnded and sets it back to 0. With the window as context, both connections end when it
    // is destroyed, while the session may go on ticking.
    connect(&m_session, &UploadSession::blockTicked, this,
            [this](int ticks) { m_progress->setValue(17 * ticks); });
    connect(&m_session, &UploadSession::blockEnded, this, [this](int before) {
        m_counter->setText(QString::number(before));
        m_counter->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                                     .arg(common::palette::css(common::palette::GreenDarkG)));
        // The end of a block opens the start button without a new connection check.
        setStartEnabled(true);
        m_progress->setValue(0);
    });
    // Comes after all widgets exist, because load() writes to the boxes, the counter, the status
    // line and the buttons.
    load();
    common::centreWindow(this, parent ? parent->window() : nullptr);
}

UploadWindow::~UploadWindow() {
    // the window goes only when no work runs (done() waits for it), but be sure
    if (m_canceller)
        m_canceller->cancel();
    // The cancel above has to come first, or this wait would last until the transfer is through.
    // The worker's calls go to this window, so its thread must have ended before the window is
    // gone.
    if (m_thread)
        m_thread->wait();
}

void UploadWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

void UploadWindow::showCount(bool red) {
    m_counter->setText(QString::number(m_session.uploadCount));
    m_counter->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;")
            .arg(common::palette::css(red ? common::palette::RedDarkG : common::palette::GreenDarkG)));
}

// State and colours are changed together here; a bare setEnabled() on the button would leave it
// with the colours of the other state.
void UploadWindow::setStartEnabled(bool enabled) {
    QPushButton* b = m_actions[StartUploading];
    b->setEnabled(enabled);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; font-weight: %2; }")
            .arg(common::palette::css(enabled ? common::palette::CyanLightG : common::palette::RedLightG),
                 enabled ? QStringLiteral("bold") : QStringLiteral("normal")));
}

// Fills the boxes from the entry FtpData_Load picks for this slideshow's path and the document
// root. The password box is left empty even when an entry was found, so the password has to be
// typed or pasted for each window.
void UploadWindow::load() {
    QApplication::clipboard()->clear(); // no FTP password waits there from an earlier paste
    box(Password)->setReadOnly(false);
    box(Password)->clear();
    showCount(false);
    const EntryChoice choice = FtpData_Load(ftpDataFolder(), setting(Setting::FtpCipherKey), m_state.ss.Path,
                                            m_state.ApacheDocumentRoot);
    common::showReport(m_state.services().dialogs(), choice.report);
    const UploadSettings& s = choice.settings;
    m_loaded = choice.outcome == EntryChoice::Outcome::Found;
    // The boxes show each value behind one blank. The text is not used as it stands:
    // settingsFromBoxes() passes it through cleanedUploadSettings() first.
    box(FolderId)->setText(u' ' + s.folderId);
    box(WebSiteUrl)->setText(u' ' + s.webSiteUrl);
    box(WebServerIp)->setText(u' ' + s.webServerIp);
    box(UserName)->setText(u' ' + s.userName);
    box(WebServerFolder)->setText(u' ' + s.webServerFolder);
    // Three cases are told apart: nothing found and nothing reported means there are no settings
    // yet, an entry found means ready, and anything else means the data has a problem that the
    // report has described.
    if (!m_loaded && choice.report.isEmpty())
        setStatus(QStringLiteral(" No FTP settings yet: click \"Edit FTP Settings\" to write them..."));
    else
        setStatus(m_loaded
                      ? QStringLiteral(" Ready...")
                      : QStringLiteral(" Invalid data! Close the upload form and correct the problem..."));
    // Starting stays closed until checkConnection() has reached the server, even when the settings
    // were found.
    setStartEnabled(false);
    m_actions[EditSettings]->setEnabled(true);
}

UploadSettings UploadWindow::settingsFromBoxes() const {
    UploadSettings typed;
    typed.folderId = box(FolderId)->text();
    typed.webSiteUrl = box(WebSiteUrl)->text();
    typed.webServerIp = box(WebServerIp)->text();
    typed.userName = box(UserName)->text();
    typed.password = box(Password)->text();
    typed.webServerFolder = box(WebServerFolder)->text();
    return cleanedUploadSettings(typed);
}

// Reads the boxes, so it must be called in the window's thread. The host key question it sets up
// is meant to be called from the worker thread, as it blocks the caller until the user has
// answered.
FtpEndpoint UploadWindow::endpoint() {
    // An SSH host key known_hosts lacks is shown to the user, who accepts it or not.
    QPointer<UploadWindow> self(this);
    auto hostKeys = std::make_shared<HostKeyPolicy>(userKnownHostsFile(), [self](const HostKey& key) {
        // Without a clear Yes the key is refused: this starts as false, a window already gone
        // returns false, and No is the dialog's default answer.
        bool yes = false;
        if (!self)
            return false;
        QMetaObject::invokeMethod(
            self.data(),
            [&] {
                yes = self->m_state.services().dialogs().message(
                          MsgIcon::Warning, MsgButtons::YesNo, QStringLiteral(" UNKNOWN HOST KEY !"),
                          QStringLiteral("The server %1 shows a key this computer does not know yet:     \n\n"
                                         "%2 %3\n\n"
                                         "Accept it only when it is your server's key (the host shows it "
                                         "in its control panel or its welcome mail).     \n\n"
                                         "Accept the key and remember it?")
                              .arg(key.host, key.type, key.fingerprint),
                          MsgAnswer::No) == MsgAnswer::Yes;
            },
            Qt::BlockingQueuedConnection);
        return yes;
    });
    return uploadEndpoint(settingsFromBoxes(), hostKeys);
}

// Acts when the left button is released over the password box. The event is passed on afterwards,
// so the box still handles the click in its usual way.
bool UploadWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box(Password) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        takePastedPassword();
    return QDialog::eventFilter(watched, event);
}

void UploadWindow::takePastedPassword() {
    // Every click starts the password afresh; it then takes the password copied from
    // the host's mail (or the one taken earlier in this run), blanks left out.
    QLineEdit* passwordBox = box(Password);
    passwordBox->clear();
    passwordBox->setReadOnly(false); // an emptied box takes typing again
    // The remembered password goes before the clipboard, but only once the session's password was
    // accepted; otherwise whatever text was copied last is the candidate.
    const QString candidate = m_session.passwordAccepted && !m_session.rememberedFtpPassword.isEmpty()
                                  ? m_session.rememberedFtpPassword
                                  : QApplication::clipboard()->text();
    // The length is taken with the blanks still in: 14 characters with two blanks among them pass
    // and leave 12 in the box. Shorter text leaves the box empty and open for typing, and the
    // clipboard as it was.
    if (candidate.size() < kPastedPasswordMinimum)
        return;
    QString password = candidate;
    password.remove(u' ');
    passwordBox->setText(password);
    passwordBox->setReadOnly(true);
    if (m_session.passwordAccepted)
        m_session.rememberedFtpPassword = password;
    // The password does not stay behind for other programs to paste, and the next click needs a
    // fresh copy unless the session remembers this one.
    QApplication::clipboard()->clear();
}

// Gets a readable settings file, opens it in an editor and closes the window on every path.
// Settings are read only when a window is built, so changes take effect in the next one.
void UploadWindow::editSettings() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    const QString folder = ftpDataFolder();
    const QString key = setting(Setting::FtpCipherKey);
    QString file;
    // An encoded file is decoded for editing; only when there is none does the plain file come
    // into play.
    if (QFileInfo::exists(folder + u'/' + kFtpEncodedFile)) {
        QString error;
        file = FtpData_WriteDecoded(folder, key, &error);
        if (file.isEmpty()) {
            dialogs.inform(MsgIcon::Error, QStringLiteral(" UNABLE TO LOCATE FTP DATA"), error);
            close();
            return;
        }
    } else {
        // without any settings yet, the plain file is begun with an example entry
        QString error;
        file = FtpData_PlainFileForEditing(folder, &error);
        if (file.isEmpty()) {
            dialogs.inform(MsgIcon::Information, QStringLiteral(" UNABLE TO LOCATE FTP DATA"),
                           QStringLiteral("Unable to locate FTP Settings File !") +
                               (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error));
            close();
            return;
        }
    }
    // When no editor can be opened, the user is told the path and can open the file by hand.
    if (!m_state.services().openInEditor(file, QStringLiteral("txt")))
        dialogs.inform(MsgIcon::Information, QStringLiteral(" EDIT FTP SETTINGS"),
                       QStringLiteral("Open this file in a text editor to edit the FTP settings:\n\n") +
                           file);
    close();
}

// Runs `work` in a new thread and afterwards `done`, with its result, in the window's thread. One
// run at a time: m_thread and m_canceller have room for a single one. The parameter `done` hides
// the method of that name in here.
template <class Work, class Done> void UploadWindow::runOffThread(Work work, Done done) {
    auto canceller = std::make_shared<UploadCanceller>();
    m_canceller = canceller;
    // Built before the thread starts, because it reads the boxes; the worker gets its own copy.
    const FtpEndpoint e = endpoint();
    // Shared by the worker, which writes it, and the finished handler, which reads it later. The
    // type is whatever `work` returns, and it must be default-constructible and assignable.
    auto outcome = std::make_shared<decltype(work(e, *canceller))>();
    m_thread = QThread::create([e, canceller, outcome, work] { *outcome = work(e, *canceller); });
    // The worker thread emits this signal, and with the window as context the handler is queued to
    // the window's thread. By then the result has been written.
    connect(m_thread, &QThread::finished, this, [this, outcome, done] {
        m_thread->deleteLater();
        // Cleared before the callback, so that a close() from here on finds no run under way and
        // is not met with the question in UploadWindow::done().
        m_thread = nullptr;
        m_canceller.reset();
        done(*outcome);
        Q_EMIT workFinished();
        // Set when the user chose to leave during the run; the close that was held back then
        // happens now, after the callback has finished.
        if (m_closeWhenDone)
            close();
    });
    m_thread->start();
}

// Replaces the status line, so a more exact text set by the caller is seen only until this is
// reached.
void UploadWindow::reportFailure(const QString& reason) {
    setStatus(QStringLiteral(" Upload process failed..."));
    m_state.services().dialogs().inform(
        MsgIcon::Error, QStringLiteral(" UPLOAD ERROR !"),
        reason + QStringLiteral(" - Close upload form and try again with valid upload parameters..."));
    m_progress->setValue(0);
}

// Rejects unusable settings at once, then tries the connection in the worker thread. Success opens
// the start button, and each failure closes it, even if an earlier check had passed.
void UploadWindow::checkConnection() {
    m_actions[EditSettings]->setEnabled(false);
    m_progress->setValue(0);
    const UploadSettings s = settingsFromBoxes();
    // The cleaned address and folder are written back, so the user sees the values that will be
    // used, for instance with the "/" added at the end.
    box(WebSiteUrl)->setText(u' ' + s.webSiteUrl);
    box(WebServerFolder)->setText(u' ' + s.webServerFolder);
    QFont bold = box(Password)->font();
    bold.setBold(true);
    box(Password)->setFont(bold);
    box(Password)->setStyleSheet(
        QStringLiteral("color: %1;").arg(common::palette::css(common::palette::RedDarkG)));
    // an SFTP site may log in by key alone: its password may stay empty
    const bool keyLogin = parseServerAddress(s.webServerIp).sftp();
    // The entries refer to the strings in `s`, which has to live as long as the table. The server
    // folder and the folder ID are not tested, so an empty folder gets through.
    const struct {
        const QString& value;
        bool mayBeEmpty;
    } values[] = {{s.webSiteUrl, false}, {s.webServerIp, false}, {s.userName, false}, {s.password, keyLogin}};
    // A value containing "available" in any letter case, such as "Not Available", is turned down
    // just like an empty one.
    for (const auto& [value, mayBeEmpty] : values)
        if (value.contains(QStringLiteral("Available"), Qt::CaseInsensitive) ||
            (value.isEmpty() && !mayBeEmpty)) {
            m_state.services().dialogs().inform(MsgIcon::Error, QStringLiteral(" INCORRECT SETTINGS!"),
                                                QStringLiteral("Invalid upload settings...!     "));
            setStartEnabled(false);
            reportFailure(QStringLiteral("Invalid FTP parameters."));
            return;
        }
    setStatus(QStringLiteral(" Checking internet connection..."));
    m_actions[CheckConnection]->setEnabled(false);
    // Override cursors are stacked, so this one needs exactly one restoreOverrideCursor(), which
    // the callback makes first, before any dialog appears.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    struct Checked {
        bool ok = false;
        QString error;
    };
    runOffThread(
        [](const FtpEndpoint& e, UploadCanceller& canceller) {
            Checked c;
            FtpClient client(e);
            // While attached, the client can be stopped by a cancel from the window. It is a local
            // object, so it must be detached before the return destroys it, or the canceller would
            // keep a dangling pointer.
            canceller.attach(&client);
            c.ok = client.checkConnection(&c.error);
            canceller.detach(&client);
            return c;
        },
        [this](const Checked& c) {
            QApplication::restoreOverrideCursor();
            m_actions[CheckConnection]->setEnabled(true);
            if (c.ok) {
                setStatus(QStringLiteral(" Internet connection is OK!"));
                setStartEnabled(true);
                return;
            }
            // Stands in the status line while the dialog below is open; reportFailure() then puts
            // its general text there.
            setStatus(QStringLiteral(" ERROR when testing internet connection...") +
                      (c.error.isEmpty() ? QString() : u' ' + c.error));
            m_state.services().dialogs().inform(MsgIcon::Error, QStringLiteral(" NO SERVER CONNECTION!"),
                                                QStringLiteral("Server connection failed...!     \n\n") +
                                                    c.error);
            setStartEnabled(false);
            reportFailure(QStringLiteral("Could not connect to Webserver."));
        });
}

// Turns the start down while the session is blocked; otherwise collects the plan in the window's
// thread and sends the upload off.
void UploadWindow::startUploading() {
    m_actions[EditSettings]->setEnabled(false);
    m_actions[CheckConnection]->setEnabled(false);
    m_progress->setValue(0);
    m_state.services().letEventsRun();
    showCount(false);
    // Ten counted uploads still let another start through; at eleven the count turns red and the
    // block begins. While a block is on, this is skipped, so trying again does not lengthen it.
    if (m_session.uploadCount > kMostUploads && !m_session.blocked) {
        showCount(true);
        m_session.startBlock();
    }
    if (m_session.blocked) {
        setStartEnabled(false);
        m_state.services().dialogs().inform(
            MsgIcon::Information, QStringLiteral(" SERVER ACCESS BLOCKED!"),
            QStringLiteral("FTP access to the webserver is blocked the next %1 minutes!     \r\n\r\n"
                           "Please close the upload form and try again later.     ")
                .arg(kBlockMinutes));
        // Nothing was started, so these two come back at once; the start button waits for the end
        // of the block.
        m_actions[EditSettings]->setEnabled(true);
        m_actions[CheckConnection]->setEnabled(true);
        return;
    }
    setStartEnabled(false);
    setStatus(QStringLiteral(" Starting upload process..."));
    // The worker gets a copy of this plan and so does not reach into m_state. dryRun and mayChange
    // keep their defaults: the upload changes the server without a question beforehand.
    UploadPlan plan;
    plan.slideshowFolder = m_state.ss.Path;
    plan.templateFolder = templateFolder(m_state.services()) + u'/';
    plan.pictures = m_state.javaFiles.texts();
    plan.serverFolder = settingsFromBoxes().webServerFolder;
    plan.pauseSeconds = uploadPauseSetting();
    plan.connections = uploadConnectionsSetting();
    const UploadSettings site = settingsFromBoxes();
    // Made from server, user and folder, so the record belongs to the place uploaded to, while the
    // hash cache goes with the local slideshow folder.
    plan.journalFile = uploadJournalPath(site.webServerIp, site.userName, plan.serverFolder);
    plan.hashCacheFile = localHashCachePath(plan.slideshowFolder);
    common::Dialogs& dialogs = m_state.services().dialogs();
    // Shared with the worker's lambda, which keeps the observer alive after this method has
    // returned. The question lambdas refer to the services' dialogs object itself, so that must
    // last as long as the run.
    auto observer = std::make_shared<WindowObserver>(
        this, [this](const QString& t) { setStatus(t); }, [this](int p) { m_progress->setValue(p); },
        [&dialogs](const QStringList&) {
            // A No here skips the second warning and ends the matter. No is the default in both
            // dialogs, so pressing Enter twice deletes nothing.
            if (dialogs.message(MsgIcon::Error, MsgButtons::YesNo,
                                QStringLiteral(" DELETE OBSOLETE IMAGES ?"),
                                QStringLiteral("Do you want to delete obsolute images from the web server?"),
                                MsgAnswer::No) != MsgAnswer::Yes)
                return false;
            return dialogs.message(
                       MsgIcon::Error, MsgButtons::YesNo, QStringLiteral("CRITICAL WARNING!"),
                       QStringLiteral(
                           "WARNING!! - Are you ABSOLUTELY sure that you want to delete/remove pictures that "
                           "are "
                           "NOT included in this SLIDESHOW ('obsolete') from the webserver?\r\n\r\n"
                           "Remember that pictures in the slideshow folder may also be used in other places "
                           "of "
                           "the homepage!! - and will be MISSING if you delete them now.\r\n\r\n"
                           "This is the LAST WARNING before files not included in the slideshow are "
                           "IRREVERSIBLY "
                           "DELETED !!"),
                       MsgAnswer::No) == MsgAnswer::Yes;
        },
        [&dialogs](const QString& name) {
            // Asked for one file at a time; any answer but Yes ends the whole deletion walk, not
            // just this file's turn.
            return dialogs.message(MsgIcon::Error, MsgButtons::YesNo, QStringLiteral("WARNING!"),
                                   QStringLiteral("You are about to irreversibly remove this image from the "
                                                  "webserver: \r\n\r\n") +
                                       name + QStringLiteral("\r\n\r\nAre you ABSOLUTELY SURE?")) ==
                   MsgAnswer::Yes;
        });
    QApplication::setOverrideCursor(Qt::BusyCursor);
    runOffThread(
        [plan, observer](const FtpEndpoint& e, UploadCanceller& canceller) {
            return Ftp_UploadSlideshow(e, plan, *observer, &canceller);
        },
        [this](const UploadResult& r) {
            QApplication::restoreOverrideCursor();
            uploadFinished(r);
        });
}

// Sorts the outcome into three: cancelled, stopped early, or run to the end, possibly with failed
// files. A cancelled run brings up no report, so a window waiting to close can go without another
// dialog.
void UploadWindow::uploadFinished(const UploadResult& r) {
    common::Dialogs& dialogs = m_state.services().dialogs();
    if (r.cancelled) {
        setStatus(QStringLiteral(" Upload cancelled..."));
    } else if (!r.fatal.isEmpty()) {
        if (!r.fatal.isEmpty())
            setStatus(QStringLiteral(" ") + r.fatal);
        dialogs.inform(MsgIcon::Error, QStringLiteral(" UPLOAD RESULT !"), uploadReportText(r));
        reportFailure(QStringLiteral("Uploading System and/or Image files failed."));
        return; // only Exit and a new window help now
    } else {
        dialogs.inform(r.complete() ? MsgIcon::Information : MsgIcon::Warning,
                       QStringLiteral(" UPLOAD RESULT !"), uploadReportText(r));
        // Counts uploads that ran to the end, including those with failed files; cancelled ones
        // and those stopped early do not bring the block nearer.
        ++m_session.uploadCount;
        showCount(false);
        m_progress->setValue(0);
        setStatus(r.complete() ? QStringLiteral(" Upload process completed...")
                               : QStringLiteral(" Upload INCOMPLETE: %1 file(s) failed - see the report...")
                                     .arg(r.failed.size()));
        // Each further upload needs the password again. If the box was made read-only by a paste,
        // a click on it opens it for typing.
        box(Password)->clear();
        box(Password)->setPlaceholderText(QStringLiteral(" Enter logon password..."));
    }
    m_actions[EditSettings]->setEnabled(true);
    m_actions[CheckConnection]->setEnabled(true);
    // The next start needs a passed connection check first, after a cancelled upload as well.
    setStartEnabled(false);
}

// Accepting, rejecting and closing the visible dialog all lead here, so this one place can hold
// the window open while a thread is running.
void UploadWindow::done(int result) {
    if (m_thread) {
        // leaving while files go: ask, then stop the transfer and close when it has stopped
        const MsgAnswer a = m_state.services().dialogs().ask(
            MsgIcon::Warning, MsgButtons::YesNo, QStringLiteral(" UPLOAD RUNNING !"),
            QStringLiteral("The slideshow is being uploaded.     \n\nStop the upload and close the window?"));
        if (a != MsgAnswer::Yes)
            return;
        // The window does not close yet: the cancel only asks the worker to stop, and the finished
        // handler in runOffThread() closes the window once the thread has ended.
        m_closeWhenDone = true;
        if (m_canceller)
            m_canceller->cancel();
        setStatus(QStringLiteral(" Stopping the upload..."));
        return;
    }
    QDialog::done(result);
}

} // namespace quorrel
