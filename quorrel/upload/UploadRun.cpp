/*
 * Publishes a slideshow to a web server: works out which files the server lacks or holds wrongly,
 * sends those, switches the page over last and then offers to delete pictures no longer used.
 * Ftp_UploadSlideshow() hands a plan to Run, whose go() takes the phases in a fixed order: survey,
 * decide, folders, files, page, state file, deletions. The network work travels as jobs through
 * ConnectionPool, which blocks the run's own thread until a batch is over, so the phases never
 * overlap. Jobs on different connections share the result and the observer, each under its own
 * mutex. Cancelling reaches the clients through UploadCanceller, and the finished UploadResult is
 * what uploadReportText() turns into words.
 */
#include "quorrel/upload/UploadRun.h"

#include "quorrel/project/PageThumbnails.h"
#include "quorrel/project/TextFunctions.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/FtpSettings.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

namespace quorrel {

// Host and login come from the site, while encryption, certificates and the SSH key come from the
// program's settings and so hold for every site.
FtpEndpoint uploadEndpoint(const UploadSettings& site, std::shared_ptr<HostKeyPolicy> hostKeys) {
    FtpEndpoint e;
    e.host = site.webServerIp;
    e.user = site.userName;
    e.password = site.password;
    e.security = ftpSecurityFromSetting(setting(Setting::FtpEncryption));
    e.caFile = setting(Setting::FtpCaFile);
    e.keyFile = setting(Setting::SshKeyFile);
    e.hostKeys = std::move(hostKeys);
    return e;
}

// Text that is no number falls back to the setting's default, while a negative number becomes 0,
// which say() takes as no pause.
double uploadPauseSetting() {
    bool ok = false;
    const double pause = setting(Setting::UploadPauseSeconds).toDouble(&ok);
    return ok ? std::max(0.0, pause) : settingDefault(Setting::UploadPauseSeconds).toDouble();
}

// Held to 1..16, so a setting of 0 still gives one connection and 50 gives 16.
int uploadConnectionsSetting() {
    return std::clamp(settingInt(Setting::UploadConnections), 1, 16);
}

// Brings the typed values to the form the rest relies on: the address ends in "/", and the server
// folder has no leading "/" but ends in one, so that paths can be joined by plain appending.
// "//www/show" becomes "www/show/". The password is taken as typed, since blanks may belong to it.
UploadSettings cleanedUploadSettings(const UploadSettings& typed) {
    UploadSettings s;
    s.folderId = cleanLine(typed.folderId);
    s.webSiteUrl = cleanLine(typed.webSiteUrl);
    if (!s.webSiteUrl.endsWith(u'/'))
        s.webSiteUrl += u'/';
    s.webServerIp = cleanLine(typed.webServerIp);
    s.userName = cleanLine(typed.userName);
    s.password = typed.password;
    s.webServerFolder = cleanLine(typed.webServerFolder);
    while (s.webServerFolder.startsWith(u'/'))
        s.webServerFolder.remove(0, 1);
    // An empty folder stays empty: a "/" here would turn the login folder into the server's root.
    if (!s.webServerFolder.isEmpty() && !s.webServerFolder.endsWith(u'/'))
        s.webServerFolder += u'/';
    return s;
}

namespace {

// The state file and half-sent temporaries belong to the upload itself, so they must not be
// offered as obsolete pictures.
bool ourOwnFile(const QString& name) {
    return name == kPublishStateFile || name.startsWith(FtpClient::temporaryPrefix());
}

bool pageFolderName(const QString& name) {
    for (const char* folder : kPageFolders)
        if (name.compare(QLatin1String(folder), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Reduces a listing of the server folder to names that may be pictures. decide() takes what is
// left and not wanted as obsolete, so a name let through here can end up deleted; the page, its
// scripts and the folders have to be dropped.
QStringList remotePictureNames(const QStringList& listing) {
    QStringList names;
    for (const QString& name : listing) {
        if (name.isEmpty() || name == "." || name == ".." ||
            name.compare("_layout", Qt::CaseInsensitive) == 0 || pageFolderName(name) || ourOwnFile(name))
            continue;
        // Matched in any part of the name and in any case, so "_jas.php", "INDEX.HTM" and
        // "old_index.html" are all left out.
        if (name.contains("_jas", Qt::CaseInsensitive) || name.contains("htm", Qt::CaseInsensitive))
            continue;
        names.append(name);
    }
    return names;
}

// Weighs three views of one file: the local content, the server's listing and the record of what
// was last sent. Null for `remote` means the server does not show the file, null for `sent` that
// nothing is recorded. No value back means the file need not be sent.
std::optional<SendReason> sendReason(const SentFile& local, const RemoteEntry* remote, const SentFile* sent) {
    // Hash and size both have to agree before the record counts as being of this very content.
    const bool sentThis = sent && sent->hash == local.hash && sent->size == local.size;
    if (!remote)
        return sent ? SendReason::Repair : SendReason::New;
    // With 500 bytes here and 300 on the server, the file is Repair if the record says these 500
    // bytes were sent (the copy was cut short or replaced), otherwise Changed. A size of -1 was
    // not given by the server and proves nothing.
    if (remote->size >= 0 && remote->size != local.size)
        return sentThis ? SendReason::Repair : SendReason::Changed;
    // A server that gives no size leaves the record as the sole evidence, and it is believed.
    // Without a matching record an equal size is not enough, as other content can have the same
    // length: the file goes again as Changed.
    if (sentThis && (remote->size < 0 || remote->size == sent->size))
        return std::nullopt;
    // what the server holds is not known to be this content
    return sentThis ? SendReason::Repair : SendReason::Changed;
}

// Pictures are counted from the list of names, which sendFiles() fills after its transfers have
// ended; the other groups have counters that countSent() raises as it goes.
int UploadResult::transferred() const {
    int pages = 0;
    for (const int n : pageFiles)
        pages += n;
    return systemFiles + layoutFiles + pages + int(uploadedImages.size());
}

// The clients are told while the lock is held: detach() then has to wait, so a client cannot be
// destroyed between being found in the list and being called.
void UploadCanceller::cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    for (FtpClient* c : m_clients)
        c->cancel();
}

bool UploadCanceller::cancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

// A client that arrives after the cancel is cancelled on the spot; otherwise a connection started
// late would work on as if nothing had happened.
void UploadCanceller::attach(FtpClient* client) {
    std::lock_guard lock(m_mutex);
    m_clients.append(client);
    if (m_cancelled)
        client->cancel();
}

// To be called before the client is destroyed, since the list holds bare pointers.
void UploadCanceller::detach(FtpClient* client) {
    std::lock_guard lock(m_mutex);
    m_clients.removeAll(client);
}

namespace {

const QString kErrorStatus = QStringLiteral(" An ERROR occurred during uploading...");

// Expected in the slideshow's _layout folder. localItems() lists them without looking whether they
// exist, unlike the page files.
const QStringList kLayoutFiles = {
    "jas_1-col.css", "jas_2-col.css", "jas_3-col.css",           "jas_4-col.css", "jas_5-col.css",
    "jas_6-col.css", "jas_7-col.css", "background_gradient.jpg", "fonts.css",     "ie.css"};

// Keeps the slash, so that the result equals a Folder::path: "_thumbs/a.jpg" gives "_thumbs/", and
// "a.jpg" gives "", the server folder itself.
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

// Without a slash lastIndexOf() gives -1, so the cut starts at 0 and the whole path is the name.
QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Several connections to one server, each job on whichever is free. Each
// connection has a thread of its own that logs in and then takes jobs, and a
// run of jobs does not wait for the ones still logging in: those take jobs
// when they are ready. A connection is opened only where it pays: an FTP
// login costs about what one request costs, so every few jobs are worth one;
// an SSH login costs several SFTP requests (a key exchange and its round
// trips), so a little work stays on the connections there are. One the server
// refuses is given up, not counted a failure: the work goes on over fewer.
class ConnectionPool {
public:
    using Job = std::function<void(FtpClient&)>;

    // No connection is opened here; that waits for open() or run(). A size below 1 is raised to 1,
    // or there would be no worker to take a job.
    ConnectionPool(const FtpEndpoint& endpoint, int size, UploadCanceller& canceller)
        : m_endpoint(endpoint), m_size(std::max(1, size)), m_canceller(canceller),
          m_jobsPerLogin(parseServerAddress(endpoint.host).sftp() ? 5 : 1) {
        // Set in the pool's own copy of the endpoint before a worker starts, so that the clients
        // made from it all share one set of sessions.
        if (!m_endpoint.sessions)
            m_endpoint.sessions = makeSharedSessions();
    }

    // Ends the workers and waits for their threads, which use the members of this pool. A worker
    // whose client is not registered yet is missed by the loop below; it sees m_closing itself as
    // soon as it registers.
    ~ConnectionPool() {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            // logins still under way are not waited for
            for (Worker& w : m_workers)
                if (w.client && !w.ready)
                    w.client->cancel();
        }
        m_wake.notify_all();
        // each says goodbye to the server from its own thread: at once, not one after the other
        for (Worker& w : m_workers)
            if (w.thread.joinable())
                w.thread.join();
    }

    // Opens the connections `jobs` jobs are worth; true once one has logged
    // in, false (with its reason) when none could.
    bool open(size_t jobs, QString* why) {
        std::unique_lock lock(m_mutex);
        grow(jobs);
        // Returns at the first login that succeeds and leaves slower ones to join later. A failure
        // is reported only when as many logins failed as were started, so one refused connection
        // does not end the run.
        m_changed.wait(lock, [this] { return m_ready > 0 || m_failed == int(m_workers.size()); });
        if (m_ready > 0)
            return true;
        *why = m_firstFailure;
        return false;
    }

    // Runs the jobs, each once, on whichever connections are ready (opening
    // those the jobs are worth); returns when all ran or the pool stopped
    // (cancelled, or the server gone).
    void run(std::vector<Job> jobs) {
        // One batch at a time, from one thread: the end of this function empties the queue and the
        // count for everybody. A job must not call run() either, as it would wait for its own end.
        // Since it returns after the last job, jobs may hold references to the caller's locals.
        std::unique_lock lock(m_mutex);
        grow(jobs.size());
        m_jobs.insert(m_jobs.end(), std::make_move_iterator(jobs.begin()),
                      std::make_move_iterator(jobs.end()));
        m_pending += jobs.size();
        lock.unlock();
        m_wake.notify_all();
        lock.lock();
        // Jobs are still taken off and counted when the pool is stopping, just not carried out, so
        // m_pending reaches 0 then too. The second condition covers the case where no login
        // succeeded and nobody is there to take them.
        m_changed.wait(
            lock, [this] { return m_pending == 0 || (m_ready == 0 && m_failed == int(m_workers.size())); });
        m_jobs.clear(); // none left to take when every connection failed
        m_pending = 0;
    }
    // The job may be skipped, when the run is stopping or no connection is left, so a caller sets
    // its answer to failure beforehand.
    void run(Job job) { run(std::vector<Job>{std::move(job)}); }

    // Takes no lock of the pool, so jobs can ask at any moment.
    bool stopping() const { return m_gone.load() || m_canceller.cancelled(); }
    // Several connections may notice the loss at about the same time; the first reason is kept.
    void serverGone(const QString& why) {
        std::lock_guard lock(m_mutex);
        if (!m_gone.exchange(true))
            m_goneWhy = why;
        m_wake.notify_all();
    }
    QString goneReason() const {
        std::lock_guard lock(m_mutex);
        return m_gone ? m_goneWhy : QString();
    }
    // Logins that succeeded during the whole run. Unlike m_ready it does not fall when a worker
    // leaves.
    int used() const {
        std::lock_guard lock(m_mutex);
        return m_used;
    }
    // Adds the living clients to the total of those that ended. A leaving worker moves its bytes
    // into m_bytes and clears its pointer under this same lock, so no client is counted twice or
    // missed.
    qint64 bytesSent() const {
        std::lock_guard lock(m_mutex);
        qint64 n = m_bytes.load();
        for (const Worker& w : m_workers)
            if (w.client)
                n += w.client->bytesSent();
        return n;
    }

private:
    struct Worker {
        std::thread thread;
        FtpClient* client = nullptr; // while it lives
        // Stays true once the login succeeded; the destructor tells by it which clients are still
        // logging in.
        bool ready = false;
    };

    // Starts the connections `jobs` jobs are worth, up to the size (the lock held).
    void grow(size_t jobs) {
        // Rounds up. With 5 jobs to a login, 5 jobs are worth 1 connection, 6 are worth 2 and 11
        // are worth 3; with 1 job to a login, 11 jobs are worth 11, cut to m_size.
        const size_t worth = jobs == 0 ? 0 : 1 + (jobs - 1) / size_t(m_jobsPerLogin);
        const size_t want = std::min(size_t(m_size), std::max<size_t>(worth, 1));
        // Refused workers stay in m_workers and count here, so a later batch does not try again
        // for a connection the server has turned down.
        while (m_workers.size() < want && !m_closing) {
            Worker& w = m_workers.emplace_back();
            w.thread = std::thread([this, &w] { work(w); });
        }
    }

    // The life of one connection, on its own thread: register, log in, take jobs until the pool
    // closes, unregister, say goodbye. The lock is not held during network work, or the other
    // connections would stand still meanwhile.
    void work(Worker& me) {
        auto client = std::make_unique<FtpClient>(m_endpoint);
        m_canceller.attach(client.get());
        {
            std::lock_guard lock(m_mutex);
            me.client = client.get();
            // The destructor may have gone through the workers before this pointer was set and so
            // could not cancel this login.
            if (m_closing)
                client->cancel();
        }
        QString why;
        const bool in = client->checkConnection(&why);
        {
            std::lock_guard lock(m_mutex);
            if (in) {
                me.ready = true;
                ++m_ready;
                ++m_used;
            } else {
                // The first reason is the one open() reports when no login succeeds.
                if (m_firstFailure.isEmpty())
                    m_firstFailure = why;
                ++m_failed;
            }
        }
        // Sent for failed logins too, because both open() and run() may be waiting for the last
        // one to fail.
        m_changed.notify_all();
        if (in) {
            std::unique_lock lock(m_mutex);
            for (;;) {
                // The closing flag is looked at before the queue, so a closing pool takes no
                // further job.
                m_wake.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
                if (m_closing)
                    break;
                Job job = std::move(m_jobs.front());
                m_jobs.pop_front();
                lock.unlock();
                // A skipped job still lowers m_pending below; otherwise run() would wait forever
                // after a cancel.
                if (!stopping())
                    job(*client);
                lock.lock();
                if (m_pending > 0)
                    --m_pending;
                if (m_pending == 0)
                    m_changed.notify_all();
            }
            --m_ready;
            lock.unlock();
        }
        // The order matters: first out of the canceller's list, then out of the worker's record,
        // and only then destroyed. The other way round, cancel() or bytesSent() could call a
        // client that no longer exists.
        m_canceller.detach(client.get());
        {
            std::lock_guard lock(m_mutex);
            m_bytes += client->bytesSent();
            me.client = nullptr;
        }
        client.reset(); // the goodbye
    }

    FtpEndpoint m_endpoint;
    int m_size;
    UploadCanceller& m_canceller;
    const int m_jobsPerLogin;
    std::deque<Worker> m_workers; // grows at its end only: a worker keeps its place
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // jobs came, or the pool closes
    std::condition_variable m_changed; // a login ended, or the jobs are done
    std::deque<Job> m_jobs;
    // Jobs queued and jobs being carried out, so an empty m_jobs does not yet mean that a batch is
    // done.
    size_t m_pending = 0;
    // m_ready: workers that can take jobs now; m_failed: logins that did not succeed, compared
    // with the number of workers to see that none is left to hope for.
    int m_ready = 0, m_failed = 0, m_used = 0;
    bool m_closing = false;
    QString m_firstFailure;
    std::atomic<bool> m_gone{false};
    QString m_goneWhy;
    std::atomic<qint64> m_bytes{0};
};

// A file of the slideshow as the server should hold it.
struct Item {
    // The group decides when a file goes and where it is counted. Page files of the last kind, the
    // scripts, go in switchPage() after the other four groups; the report counts them with the
    // system files.
    enum Group { Picture, PageFile, Layout, System, Page };
    Item(QString p, QString l, Group g, int folder = -1)
        : path(std::move(p)), local(std::move(l)), group(g), pageFolder(folder) {}
    QString path; // below the server folder
    QString local;
    Group group = Picture;
    // Index into kPageFolders and so into UploadResult::pageFiles; -1 outside the PageFile group.
    int pageFolder = -1;
    SentFile content;
    // Why the local file could not be read. Such an item has no reason either, so an empty
    // `reason` means "the server has it" only where this is empty too.
    QString unreadable;
    // Points into Folder::entries, which therefore must not change once decide() has set it. Null
    // if the file is not there or the name belongs to a folder.
    const RemoteEntry* remote = nullptr; // what the listing shows
    std::optional<SendReason> reason;    // sent for this; none: the server has it
    bool sent = false;
};

// The folders of the server the slideshow uses, below the server folder.
struct Folder {
    explicit Folder(QString p) : path(std::move(p)) {}
    QString path; // "", "_layout/", "_thumbs/", ...
    // Set by the listing; makeFolders() clears it once the folder is made.
    bool missing = false;
    // Tells a folder that was listed and is empty from one whose listing failed, as `entries` is
    // empty in both.
    bool listed = false;
    QHash<QString, RemoteEntry> entries;
};

// One upload from start to end. The phases run on the caller's thread and leave what they found in
// the members for the next one; jobs on the pool's threads touch the result under m_resultMutex
// and the observer under m_observerMutex. Made for a single go(), since counters and lists are not
// set back.
class Run {
public:
    // Plan, observer and canceller are kept as references and have to outlive the run.
    Run(const FtpEndpoint& endpoint, const UploadPlan& plan, UploadObserver& observer,
        UploadCanceller& canceller)
        : m_plan(plan), m_observer(observer), m_canceller(canceller),
          m_pool(endpoint, plan.connections, canceller) {
        m_result.dryRun = plan.dryRun;
        // One counter for each page folder, at 0, so that countSent() can raise them by index.
        m_result.pageFiles = QList<int>(qsizetype(std::size(kPageFolders)), 0);
    }

    UploadResult go() {
        // the local files are read while the server is reached
        std::vector<LocalFileHash> hashes;
        const QList<Item> items = localItems();
        QStringList paths;
        for (const Item& i : items)
            paths.append(i.local);
        // The thread uses `paths` and `hashes` by reference, so it has to be joined before this
        // function is left by whatever way.
        std::thread hashing([&] {
            const QList<LocalFileHash> h = hashLocalFiles(paths, m_plan.hashCacheFile);
            hashes.assign(h.begin(), h.end());
        });
        // Without a connection there is no survey, but the hashing is waited for in both cases.
        const bool surveyed = connect() && survey();
        hashing.join();
        if (!surveyed)
            return finish();
        m_items = items;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            // Hash and item are matched by position alone: `paths` was filled in the order of the
            // items, and the answer has to keep that order and length.
            m_items[i].content = {hashes[size_t(i)].size, hashes[size_t(i)].hash};
            m_items[i].unreadable = hashes[size_t(i)].error;
        }
        decide();
        // Asked when the plan is known and before the server is changed, in a dry run as well. A
        // refusal leaves at once, without the closing message of finish().
        if (m_plan.mayChange && !m_plan.mayChange()) {
            m_result.refused = true;
            return m_result;
        }
        if (m_plan.dryRun)
            return finish();
        // A step that returns false was stopped or met a fatal error; then no state file is
        // written, and what was sent stays noted in the journal, if there is one. Single files
        // that failed do not stop the run here.
        if (!makeFolders() || !sendFiles() || !switchPage())
            return finish();
        // Before the deletions: if the state file cannot be written, that is entered as a failure,
        // and deleteObsolete() then leaves the old pictures alone.
        writeState();
        deleteObsolete();
        return finish();
    }

private:
    // ------------------------------------------------------------ telling

    void tell(const QString& text) {
        // Workers report progress through the same observer, so every call that could meet theirs
        // goes through this mutex.
        std::lock_guard lock(m_observerMutex);
        m_observer.status(text);
    }

    // The status text, then the pause the user reads it in; a cancel cuts it short.
    void say(const QString& text) {
        tell(text);
        // Written as "not greater" so that a value that is no number also means no pause.
        if (!(m_plan.pauseSeconds > 0))
            return;
        using Clock = std::chrono::steady_clock;
        const double seconds = std::min(m_plan.pauseSeconds, 3600.0); // no clock overflow from a silly value
        const auto end = Clock::now() +
                         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        // off the window thread: short sleeps keep a cancel prompt without a signal to wait on
        while (!m_canceller.cancelled()) {
            const auto now = Clock::now();
            if (now >= end)
                break;
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
        }
    }

    void percent(int p) {
        std::lock_guard lock(m_observerMutex);
        m_observer.progress(p);
    }

    // More than a question: it enters a cancel or a lost server in the result, where it stays.
    // Called between steps on the run's own thread; jobs ask m_pool.stopping() instead, as
    // m_result is not locked here.
    bool stopped() {
        if (m_canceller.cancelled())
            m_result.cancelled = true;
        if (!m_pool.goneReason().isEmpty() && m_result.fatal.isEmpty())
            m_result.fatal = QStringLiteral("the server stopped answering: ") + m_pool.goneReason();
        return m_result.cancelled || !m_result.fatal.isEmpty();
    }

    // A cancel or a lost server explains the failure better than the step that noticed it, so it
    // takes precedence over `fatal`. Returns false so that callers can end with it.
    bool fail(const QString& fatal) {
        if (!stopped())
            m_result.fatal = fatal;
        return false;
    }

    // For one file that went wrong while the run goes on. An entry here keeps the page from being
    // switched and old pictures from being deleted.
    void failed(const QString& path, const QString& why) {
        std::lock_guard lock(m_resultMutex);
        m_result.failed.append(m_plan.serverFolder + path + QStringLiteral(": ") + why);
    }

    // Asks once more for a late cancel, then takes the pool's figures. A fatal error gets its
    // status text without a pause, a cancelled run gets none, and any other ends with the usual
    // message.
    UploadResult finish() {
        stopped();
        m_result.connections = m_pool.used();
        m_result.bytesSent = m_pool.bytesSent();
        if (!m_result.fatal.isEmpty())
            tell(kErrorStatus);
        else if (!m_result.cancelled)
            say(" Closing connection to website...");
        return m_result;
    }

    // ------------------------------------------------------------ the plan

    QList<Item> localItems() const {
        // The order is that of the slideshow and decides the order of the names in the report.
        // Sizes and hashes are filled in later by go().
        QList<Item> items;
        const QString show = m_plan.slideshowFolder;
        QStringList pictures;
        QSet<QString> seen;
        for (const QString& name : m_plan.pictures)
            if (!name.isEmpty() && !seen.contains(name)) {
                // A picture used twice in the slideshow is one file on the server: two items would
                // let two connections write it at once and count it twice.
                seen.insert(name);
                pictures.append(name);
            }
        for (const QString& name : pictures)
            items.append(Item(name, show + name, Item::Picture));
        for (int f = 0; f < int(std::size(kPageFolders)); ++f) {
            const QString folder = QLatin1String(kPageFolders[f]) + u'/';
            for (const QString& name : pictures) {
                if (!QFileInfo(show + folder + name).isFile()) // not every picture has one
                    continue;
                items.append(Item(folder + name, show + folder + name, Item::PageFile, f));
            }
        }
        for (const QString& name : kLayoutFiles)
            items.append(Item("_layout/" + name, show + "_layout/" + name, Item::Layout));
        // The template serves two paths: here as a layout file, and as the site's own index.htm
        // with the system files.
        items.append(Item("_layout/index.htm", m_plan.templateFolder + "index.txt", Item::Layout));
        items.append(Item("index.htm", m_plan.templateFolder + "index.txt", Item::System));
        // The Page group: these two name the pictures, so they have to go after them.
        items.append(Item("_jas.js", show + "_jas.js", Item::Page));
        items.append(Item("_jas.php", show + "_jas.php", Item::Page));
        return items;
    }

    // Plain appending, so the server folder must be empty or end in "/".
    QString serverPath(const QString& folder) const { return m_plan.serverFolder + folder; }

    bool connect() {
        say(" Connecting to website...");
        if (stopped())
            return false;
        QString why;
        // The 2 are the server folder and "_layout/", the 1 is the state file. The sum is the
        // number of jobs survey() queues and has to follow it, so that the right number of
        // connections is already logging in.
        if (m_pool.open(2 + std::size(kPageFolders) + 1, &why)) // the survey's listings and state file
            return true;
        return fail(why);
    }

    // What the server has: a listing of each folder, and the state file.
    bool survey() {
        say(" Retrieving image file list from website...");
        if (stopped())
            return false;
        // The positions count: 0 is the server folder, 1 is "_layout/", and the page folders
        // follow from 2. decide() and makeFolders() go by these. The list is complete before the
        // jobs are made, because they keep references to its elements.
        m_folders = {Folder(QString()), Folder(QStringLiteral("_layout/"))};
        for (const char* f : kPageFolders)
            m_folders.append(Folder(QLatin1String(f) + u'/'));
        std::vector<ConnectionPool::Job> jobs;
        QString stateError;
        bool stateMissing = true;
        jobs.push_back([&](FtpClient& c) {
            const std::optional<QByteArray> text =
                c.fetch(m_plan.serverFolder, kPublishStateFile, &stateMissing, &stateError);
            if (text)
                m_stateText = *text;
            // A server without a state file is the normal case of a first upload, not a failure.
            noteLost(c, stateError, !text && !stateMissing);
        });
        for (Folder& f : m_folders) {
            jobs.push_back([&](FtpClient& c) {
                QString why;
                const std::optional<RemoteListing> listing =
                    c.listDetailed(serverPath(f.path), &f.missing, &why);
                // Other folders than the server folder may fail here without ending the run: their
                // files then look absent and are sent again, but the entry in `failed` keeps the
                // old page in place.
                if (!listing) {
                    noteLost(c, why, true);
                    // When the run is stopping, the cancel or the lost server is told once instead
                    // of folder by folder.
                    if (!m_pool.stopping())
                        failed(f.path, why);
                    return;
                }
                f.listed = true;
                for (const RemoteEntry& e : *listing)
                    f.entries.insert(e.name, e);
            });
        }
        m_pool.run(std::move(jobs));
        if (stopped())
            return false;
        // Without this listing nothing can be said about pictures or leftovers, so the run ends. A
        // folder that is merely missing has to arrive as a listing with `missing` set, for
        // makeFolders() to make it.
        if (!m_folders[0].listed)
            return fail(
                QStringLiteral("the folder %1 cannot be listed on the server").arg(m_plan.serverFolder));
        if (!stateMissing && !stateError.isEmpty())
            m_stateText.clear(); // unreadable: nothing is known to be sent
        bool valid = false;
        m_state = PublishState::parse(m_stateText, &valid);
        // An unusable state counts as none. The journal and writeState() compare with this text,
        // so a broken one must not stand as a known state.
        if (!valid)
            m_stateText.clear();
        return true;
    }

    // After a failure: when the connection itself was lost and a new one
    // cannot be made, the server is gone and the run stops.
    void noteLost(FtpClient& c, const QString& why, bool failedNow) {
        // A file the server refuses over a working connection, or a failure caused by a cancel,
        // says nothing about the server.
        if (!failedNow || !c.connectionLost() || m_canceller.cancelled())
            return;
        QString again;
        // Tries to log in again on the same client. If that works, just this job failed and the
        // connection goes on with the next; the run is given up only when the client calls the
        // server unreachable.
        if (c.unreachable() || (!c.checkConnection(&again) && c.unreachable()))
            m_pool.serverGone(again.isEmpty() ? why : again);
    }

    Folder* folderFor(const QString& path) {
        const QString folder = folderOf(path);
        for (Folder& f : m_folders)
            if (f.path == folder)
                return &f;
        return nullptr;
    }

    // Compares without touching the server: gives each readable item its reason, adds up what is
    // to be sent, and lists obsolete files and leftover temporaries. A dry run needs no more than
    // this.
    void decide() {
        QHash<QString, SentFile> sent = m_state.files;
        // A dry run neither reads nor writes the journal, so its forecast rests on the server's
        // state file alone.
        if (!m_plan.dryRun && !m_plan.journalFile.isEmpty()) {
            m_journal = std::make_unique<UploadJournal>(m_plan.journalFile);
            const QHash<QString, SentFile> recorded = m_journal->recorded(m_stateText);
            // The journal's entries replace those of the state: they tell of files a broken run
            // had sent without getting as far as a new state file.
            for (auto it = recorded.begin(); it != recorded.end(); ++it)
                sent.insert(it.key(), it.value());
        }
        m_sent = sent;
        QSet<QString> wanted;
        for (Item& i : m_items) {
            // Entered before the item is judged, so that even a picture that cannot be read here
            // is not called obsolete on the server.
            wanted.insert(i.path);
            const Folder* f = folderFor(i.path);
            const auto hit =
                f ? f->entries.constFind(nameOf(i.path)) : QHash<QString, RemoteEntry>::const_iterator();
            // `hit` is compared only if the folder was found, as it is otherwise an iterator of no
            // hash at all.
            i.remote = f && hit != f->entries.constEnd() && !hit->folder ? &*hit : nullptr;
            if (!i.unreadable.isEmpty())
                continue;
            const auto known = sent.constFind(i.path);
            i.reason = sendReason(i.content, i.remote, known == sent.constEnd() ? nullptr : &*known);
            if (i.reason) {
                // Filled in a real run too; just the totals below are needed there, for the
                // progress.
                m_result.wouldSend.append({i.path, *i.reason, i.content.size});
                m_bytesToSend += i.content.size;
                ++m_filesToSend;
            } else {
                ++m_result.unchanged;
            }
        }
        // what the server holds that the slideshow does not use, and leftovers of broken runs
        QStringList rootFiles;
        for (const RemoteEntry& e : m_folders[0].entries)
            if (!e.folder)
                rootFiles.append(e.name);
        // The hash gives its names in no fixed order; sorted, the list reads the same each time it
        // is shown.
        std::sort(rootFiles.begin(), rootFiles.end());
        for (const QString& name : remotePictureNames(rootFiles))
            if (!wanted.contains(name))
                m_result.obsolete.append(name);
        // Starts behind "_layout/", so foreign files in that folder are not offered for deletion.
        // In the page folders every file that is neither wanted nor the upload's own counts as
        // obsolete.
        for (qsizetype k = 2; k < m_folders.size(); ++k) {
            QStringList names;
            for (const RemoteEntry& e : m_folders[k].entries)
                if (!e.folder && !ourOwnFile(e.name) && !wanted.contains(m_folders[k].path + e.name))
                    names.append(e.name);
            std::sort(names.begin(), names.end());
            for (const QString& name : names)
                m_result.obsolete.append(m_folders[k].path + name);
        }
        for (Folder& f : m_folders)
            for (const RemoteEntry& e : f.entries)
                if (!e.folder && e.name.startsWith(FtpClient::temporaryPrefix()))
                    m_leftovers[f.path].append(e.name);
        // Entered as failures before anything is sent: the other files still go, but the page will
        // not be switched.
        for (const Item& i : m_items)
            if (!i.unreadable.isEmpty())
                failed(i.path, QStringLiteral("cannot read %1: %2").arg(i.local, i.unreadable));
    }

    // ------------------------------------------------------------ sending

    bool makeFolders() {
        // With nothing to send, no folder is needed, not even a missing server folder.
        if (m_filesToSend == 0)
            return true;
        // Made first, since the others lie inside it.
        if (m_folders[0].missing) {
            QString why;
            bool made = false;
            m_pool.run([&](FtpClient& c) { made = c.makeFolders(m_plan.serverFolder, &why); });
            if (!made)
                return fail(QStringLiteral("the folder %1 cannot be made or entered on the server: %2")
                                .arg(m_plan.serverFolder, why));
            m_folders[0].missing = false;
        }
        for (qsizetype k = 1; k < m_folders.size(); ++k) {
            Folder& f = m_folders[k];
            // An empty folder is not made: it takes at least one file to be sent into it.
            const bool needed = std::any_of(m_items.begin(), m_items.end(), [&](const Item& i) {
                return i.reason && folderOf(i.path) == f.path;
            });
            if (!f.missing || !needed)
                continue;
            QString why;
            bool made = false;
            m_pool.run([&](FtpClient& c) { made = c.makeFolder(serverPath(f.path), &why); });
            if (!made)
                return fail(QStringLiteral("the folder %1 cannot be made or entered on the server: %2")
                                .arg(serverPath(f.path), why));
            f.missing = false;
        }
        return !stopped();
    }

    // Called by the jobs, on several threads. The result's lock is taken first and kept while the
    // observer is told, so its figures cannot arrive out of order. Code that needs both locks has
    // to take them in this order.
    void countSent(Item& i) {
        std::lock_guard lock(m_resultMutex);
        i.sent = true;
        switch (i.group) {
        case Item::Picture:
            break; // listed in the slideshow's order at the end
        case Item::PageFile:
            ++m_result.pageFiles[i.pageFolder];
            break;
        case Item::Layout:
            ++m_result.layoutFiles;
            break;
        case Item::System:
        case Item::Page:
            ++m_result.systemFiles;
            break;
        }
        if (*i.reason == SendReason::Repair)
            m_result.repaired.append(i.path);
        ++m_progress.filesDone;
        m_progress.bytesDone += i.content.size;
        const UploadProgress p = m_progress;
        std::lock_guard tellLock(m_observerMutex);
        m_observer.transfers(p);
        // By bytes, rounded down: 1999 of 3000 gives 66. If there are only empty files to send,
        // the total is 0 and the division is left out.
        m_observer.progress(p.bytes > 0 ? int(std::min<qint64>(100, p.bytesDone * 100 / p.bytes)) : 100);
    }

    // Sends the items of these groups that the server needs, over every connection.
    void transfer(const QList<Item::Group>& groups, bool withLeftovers) {
        // The pointers go into m_items, which must not grow or shrink until run() has returned.
        std::vector<Item*> todo;
        for (Item& i : m_items)
            if (i.reason && groups.contains(i.group))
                todo.push_back(&i);
        // the largest first, so that no connection is left with a big file at the end
        std::stable_sort(todo.begin(), todo.end(),
                         [](const Item* a, const Item* b) { return a->content.size > b->content.size; });
        std::vector<ConnectionPool::Job> jobs;
        if (withLeftovers)
            for (auto it = m_leftovers.begin(); it != m_leftovers.end(); ++it)
                jobs.push_back([this, folder = it.key(), names = it.value()](FtpClient& c) {
                    // Clearing away leftovers is a courtesy: if it fails, that is not entered in
                    // `failed` and does not hold back the page.
                    QString why;
                    if (!c.removeQuietly(serverPath(folder), names, &why))
                        noteLost(c, why, true);
                });
        for (Item* i : todo)
            jobs.push_back([this, i](FtpClient& c) {
                QString why;
                if (c.put(i->local, serverPath(folderOf(i->path)), nameOf(i->path), i->remote != nullptr,
                          &why)) {
                    // Recorded as soon as the file is over, so that a run broken off right after
                    // need not send it again.
                    if (m_journal)
                        m_journal->record(i->path, i->content);
                    countSent(*i);
                    return;
                }
                // The other jobs go on after a failure, unless the server turns out to be gone.
                noteLost(c, why, true);
                if (!m_canceller.cancelled())
                    failed(i->path, why);
            });
        m_pool.run(std::move(jobs));
    }

    bool sendFiles() {
        if (m_filesToSend == 0)
            return true;
        // The totals include the page and its script, so the bar reaches 100 only when
        // switchPage() has sent those, if they are due.
        m_progress.files = m_filesToSend;
        m_progress.bytes = m_bytesToSend;
        if (m_journal) {
            QString why;
            if (!m_journal->begin(m_stateText, &why))
                m_journal.reset(); // without it a broken run is only repaired less cheaply
        }
        say(" Uploading New Image Files to website...");
        if (stopped())
            return false;
        percent(0);
        transfer({Item::Picture, Item::PageFile, Item::Layout, Item::System}, true);
        // Collected afterwards from the items: the connections finish in whatever order, but the
        // report keeps that of the slideshow.
        for (const Item& i : m_items)
            if (i.group == Item::Picture && i.sent)
                m_result.uploadedImages.append(i.path);
        return !stopped();
    }

    // The page and script go only when everything they name is there.
    bool switchPage() {
        // Returning true lets go() continue to writeState(), while pageSwitched is not set, which
        // rules out deletions.
        if (!m_result.failed.isEmpty())
            return true; // the old page stays, with its old pictures; the state is still worth keeping
        // If neither script has changed, the page on the server is already the right one, and it
        // counts as switched without a transfer.
        const bool needed = std::any_of(m_items.begin(), m_items.end(),
                                        [](const Item& i) { return i.reason && i.group == Item::Page; });
        if (needed) {
            say(" Uploading System Files...");
            if (stopped())
                return false;
            transfer({Item::Page}, false);
            if (stopped())
                return false;
        }
        // If one of the two could not be sent, `failed` is no longer empty, and the pictures the
        // old page may still use are kept.
        m_result.pageSwitched = m_result.failed.isEmpty();
        return true;
    }

    // The state file: what the server holds now, as far as this run knows it.
    void writeState() {
        PublishState now;
        for (const Item& i : m_items) {
            // Sent now, or found to be right already: the server holds the local content.
            if (i.unreadable.isEmpty() && (i.sent || !i.reason)) {
                now.files.insert(i.path, i.content);
                continue;
            }
            // not sent this time: the server keeps what it had, if that is known
            const auto old = m_sent.constFind(i.path);
            // A record is kept only if the listing showed just the recorded size. A size of -1 or
            // a different one drops it, and the next run then sends the file again.
            if (old != m_sent.constEnd() && i.remote && i.remote->size == old->size)
                now.files.insert(i.path, *old);
        }
        const QByteArray text = now.text();
        // The server already has this very state, so no transfer is needed and the journal has
        // nothing to add to it.
        if (text == m_stateText) {
            if (m_journal)
                m_journal->discard();
            return;
        }
        QString why;
        bool sent = false;
        m_pool.run([&](FtpClient& c) {
            sent = c.putBytes(text, m_plan.serverFolder, kPublishStateFile, !m_stateText.isEmpty(), &why);
            noteLost(c, why, !sent);
        });
        // The journal is given up only now: until the new state is on the server, it is the one
        // record of what this run has sent.
        if (sent) {
            if (m_journal)
                m_journal->discard();
            return;
        }
        if (!stopped())
            failed(kPublishStateFile, why);
    }

    void deleteObsolete() {
        // Pictures go only when the new page is in place and not a single failure is entered,
        // since the old page may still show them.
        if (stopped() || !m_result.pageSwitched || !m_result.failed.isEmpty() || m_result.obsolete.isEmpty())
            return;
        // The user may take long to answer, so a cancel is looked for again afterwards.
        if (!m_observer.confirmDeletionWalk(m_result.obsolete) || stopped())
            return;
        say(" Deleting Obsolete Image Files on webserver...");
        if (stopped())
            return;
        percent(0);
        // Set here for the first time: an empty list means the walk began and deleted nothing,
        // which the report shows as "None"; without a value it was not begun.
        m_result.deletedImages = QStringList();
        const qsizetype all = m_result.obsolete.size();
        for (qsizetype k = 0; k < all; ++k) {
            const QString& path = m_result.obsolete[k];
            tell(" Deleting Obsolete Image File: " + path + " from website...");
            // Counts the file being asked about, so with 4 files the bar stands at 25 during the
            // first and at 100 during the last.
            percent(int((k + 1) * 100 / all));
            // A "no" ends the whole walk and not just this file; those deleted before it stay in
            // the report.
            if (!m_observer.confirmDeletion(path))
                break;
            QString why;
            bool removed = false;
            m_pool.run(
                [&](FtpClient& c) { removed = c.remove(serverPath(folderOf(path)), nameOf(path), &why); });
            if (removed)
                m_result.deletedImages->append(path);
            else if (stopped())
                return;
            else
                failed(path, why);
        }
    }

    const UploadPlan& m_plan;
    UploadObserver& m_observer;
    UploadCanceller& m_canceller;
    // Destroyed after the members below it. That is no harm, as run() returns when its jobs are
    // over and idle workers hold nothing of theirs.
    ConnectionPool m_pool;
    UploadResult m_result;
    std::mutex m_observerMutex;
    std::mutex m_resultMutex;
    QList<Item> m_items;
    QList<Folder> m_folders;
    QHash<QString, QStringList> m_leftovers; // folder -> names
    // As read from the server; empty if there was none or it could not be used.
    QByteArray m_stateText;
    PublishState m_state;
    QHash<QString, SentFile> m_sent; // the state with what the journal adds
    // Null in a dry run, when the plan names no journal file, or when the journal could not be
    // begun, so each use tests it.
    std::unique_ptr<UploadJournal> m_journal;
    int m_filesToSend = 0;
    qint64 m_bytesToSend = 0;
    UploadProgress m_progress;
};

QString nameLines(const QStringList& names) {
    if (names.isEmpty())
        return QStringLiteral("\tNone\r\n");
    QString text;
    for (const QString& name : names)
        text += u'\t' + name + QStringLiteral("\r\n");
    return text;
}

// At least two digits: 7 gives "07", while 123 stays "123".
QString twoDigits(int n) {
    return QString("%1").arg(n, 2, 10, QChar('0'));
}

// How the report names the files of each page folder.
QString pageFolderCaption(int folder) {
    const QString name = QLatin1String(kPageFolders[folder]);
    if (name == QLatin1String(kThumbsFolder))
        return QStringLiteral("UPLOADED PAGE THUMBNAILS: ");
    if (name == QLatin1String(kDisplayFolder))
        return QStringLiteral("UPLOADED DISPLAY COPIES: ");
    if (name == QLatin1String(kDisplay2xFolder))
        return QStringLiteral("UPLOADED 2X DISPLAY COPIES: ");
    return QStringLiteral("UPLOADED PAGE FILES (%1/): ").arg(name);
}

// Decimal megabytes, a million bytes each: 2500000 gives "2.5 MB".
QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

QString reasonText(SendReason r) {
    switch (r) {
    case SendReason::New:
        return QStringLiteral("new");
    case SendReason::Changed:
        return QStringLiteral("changed");
    case SendReason::Repair:
        return QStringLiteral("to repair");
    }
    return {};
}

QString dryRunText(const UploadResult& result) {
    qint64 bytes = 0;
    for (const PlannedFile& f : result.wouldSend)
        bytes += f.size;
    QString text =
        QStringLiteral("DRY RUN: nothing was changed on the web site. An upload would do this:     "
                       "\r\n\r\nSEND: \t%1 files, %2\r\n\r\n")
            .arg(twoDigits(int(result.wouldSend.size())), megabytes(bytes));
    for (const PlannedFile& f : result.wouldSend)
        text += u'\t' + f.path + QStringLiteral(" (") + reasonText(f.reason) + QStringLiteral(")\r\n");
    text +=
        QStringLiteral("\r\nUNCHANGED (NOT SENT AGAIN): \t%1 files\r\n\r\n").arg(twoDigits(result.unchanged));
    text += QStringLiteral("NOT IN THE SLIDESHOW (DELETED ONLY WHEN YOU SAY SO): \r\n\r\n") +
            nameLines(result.obsolete);
    // A dry run can fail as well, for example over a local file that cannot be read, and the
    // forecast would mislead without that.
    if (!result.failed.isEmpty() || !result.fatal.isEmpty()) {
        text += QStringLiteral("\r\nFAILED: \r\n\r\n");
        for (const QString& failure : result.failed)
            text += u'\t' + failure + QStringLiteral("\r\n");
        if (!result.fatal.isEmpty())
            text += u'\t' + result.fatal + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

UploadResult Ftp_UploadSlideshow(const FtpEndpoint& endpoint, const UploadPlan& plan,
                                 UploadObserver& observer, UploadCanceller* canceller) {
    // Stands in when the caller passes no canceller. It is declared before the run is made and so
    // outlives the pool, whose workers detach from it as they end.
    UploadCanceller own;
    return Run(endpoint, plan, observer, canceller ? *canceller : own).go();
}

// Words the result for the user. A dry run has a text of its own, a complete run stops after the
// deleted files, and an incomplete one goes on with what failed and whether the site still shows
// the old page.
QString uploadReportText(const UploadResult& result) {
    if (result.dryRun)
        return dryRunText(result);
    const bool complete = result.complete();
    QString text =
        complete ? QStringLiteral("Uploading completed! The following operations were performed:     ")
                 : QStringLiteral("Uploading INCOMPLETE! The following operations were performed:     ");
    text += QStringLiteral("\r\n\r\nUPLOADED SYSTEM FILES: \t") + twoDigits(result.systemFiles) +
            QStringLiteral(" files\r\n\r\nUPLOADED LAYOUT FILES: \t") + twoDigits(result.layoutFiles) +
            QStringLiteral(" files\r\n\r\n");
    for (int f = 0; f < result.pageFiles.size(); ++f)
        if (result.pageFiles[f] > 0)
            text += pageFolderCaption(f) + u'\t' + twoDigits(result.pageFiles[f]) +
                    QStringLiteral(" files\r\n\r\n");
    if (result.unchanged > 0)
        text += QStringLiteral("UNCHANGED FILES (NOT SENT AGAIN): \t") + twoDigits(result.unchanged) +
                QStringLiteral(" files\r\n\r\n");
    if (!result.repaired.isEmpty())
        text += QStringLiteral("REPAIRED FILES (THE SERVER'S COPY WAS NOT WHAT WAS SENT): \r\n\r\n") +
                nameLines(result.repaired) + QStringLiteral("\r\n");
    text += QStringLiteral("UPLOADED IMAGE FILES: \r\n\r\n") + nameLines(result.uploadedImages) +
            QStringLiteral("DELETED IMAGE FILES: \r\n\r\n");
    // Without a value the deletions were not begun, and the heading stays without even a "None".
    if (result.deletedImages)
        text += nameLines(*result.deletedImages);
    if (complete)
        return text;
    text += QStringLiteral("\r\nFAILED: \r\n\r\n");
    for (const QString& failure : result.failed)
        text += u'\t' + failure + QStringLiteral("\r\n");
    if (!result.fatal.isEmpty())
        text += u'\t' + result.fatal + QStringLiteral("\r\n");
    if (result.cancelled)
        text += QStringLiteral("\tCancelled.\r\n");
    if (!result.pageSwitched)
        text +=
            QStringLiteral("\tThe page was not switched: the web site still shows the slideshow as it was "
                           "before.\r\n");
    return text;
}

} // namespace quorrel
