// The slideshow upload against `curl -T` sending the same 200 pictures of
// about 1 MB (random bytes) to the same local pyftpdlib server with no delay:
// the raw throughput (curl over one connection, ours over its connections;
// bench/upload-race.sh races lftp and rclone over a distant server). Prints both times, the throughput ratio
// ours/curl (ours also sends the page, script and layout files and lists the folder twice), and the time of a
// second upload that finds every picture there and sends none. The curl here is the system's command; its
// loop can lose a second before a data connection now and then (FtpClient says why), which its time includes.
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/UploadRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPictures = 200;
const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench-pass");

class QuietObserver : public quorrel::UploadObserver {
public:
    void status(const QString&) override {}
    void progress(int) override {}
    bool confirmDeletionWalk(const QStringList&) override { return false; }
    bool confirmDeletion(const QString&) override { return false; }
};

// A port nobody listens on now (the server takes it a moment later).
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool answers(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The slideshow folder: the pictures, a page and script, the layout files.
QStringList makeShow(const QString& show, const QString& css) {
    QDir().mkpath(show + "_layout");
    QRandomGenerator random(2024);
    QStringList pictures;
    for (int i = 1; i <= kPictures; ++i) {
        const QString name = QString("picture_%1.jpg").arg(i, 3, 10, QChar('0'));
        // about 1 MB, not all the same size
        QByteArray bytes(1000000 + int(random.bounded(48000)) * 4, '\0');
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        writeFile(show + name, bytes);
        pictures.append(name);
    }
    writeFile(show + "_jas.php", "<?php /* the slideshow page */ ?>\n");
    writeFile(show + "_jas.js", "var pictures = [];\n");
    for (int n = 1; n <= 7; ++n)
        QFile::copy(css + QString("jas_%1-col.css").arg(n), show + QString("_layout/jas_%1-col.css").arg(n));
    QFile::copy(css + "background_gradient.jpg", show + "_layout/background_gradient.jpg");
    QFile::copy(css + "fonts.txt", show + "_layout/fonts.css");
    QFile::copy(css + "ie.txt", show + "_layout/ie.css");
    return pictures;
}

double uploadMs(const quorrel::FtpEndpoint& endpoint, const quorrel::UploadPlan& plan,
                quorrel::UploadResult* out) {
    QElapsedTimer t;
    t.start();
    QuietObserver observer;
    *out = quorrel::Ftp_UploadSlideshow(endpoint, plan, observer);
    return double(t.nsecsElapsed()) / 1e6;
}

double curlMs(int port, const QString& show, const QStringList& pictures, const QString& folder) {
    // one glob: curl sends them all over one connection
    const QString files = show + '{' + pictures.join(',') + '}';
    QElapsedTimer t;
    t.start();
    QProcess curl;
    curl.start("curl",
               {"-s", "-S", "--ftp-create-dirs", "-T", files,
                QString("ftp://127.0.0.1:%1/%2/").arg(port).arg(folder), "--user", kUser + ':' + kPassword});
    curl.waitForFinished(-1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString show = work.path() + "/show/";
    const QString served = work.path() + "/served";
    QDir().mkpath(served);
    const QString css = QCoreApplication::applicationDirPath() + "/css/";
    if (!QFile::exists(css + "index.txt")) {
        std::fprintf(stderr, "no templates in %s\n", qPrintable(css));
        return 1;
    }
    const QStringList pictures = makeShow(show, css);
    qint64 bytes = 0;
    for (const QString& p : pictures)
        bytes += QFile(show + p).size();

    const int port = freePort();
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start("/usr/bin/python3", {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-u",
                                      kUser, "-P", kPassword, "-d", served, "-w"});
    const QDeadlineTimer deadline(20000);
    while (!answers(port)) {
        if (server.state() == QProcess::NotRunning || deadline.hasExpired()) {
            std::fprintf(stderr, "the FTP server did not start (is python3-pyftpdlib installed?)\n");
            return 1;
        }
        server.waitForFinished(50); // gives the server its moment; returns early only when it died
    }

    quorrel::FtpEndpoint endpoint;
    endpoint.host = QString("127.0.0.1:%1").arg(port);
    endpoint.user = kUser;
    endpoint.password = kPassword;
    endpoint.security = quorrel::FtpSecurity::Off;
    quorrel::UploadPlan plan;
    plan.slideshowFolder = show;
    plan.templateFolder = css;
    plan.pictures = pictures;
    plan.pauseSeconds = 0;

    // each side twice into fresh folders, alternating; the better time counts
    double ours = 1e300;
    double theirs = 1e300;
    bool ok = true;
    for (int round = 1; round <= 2; ++round) {
        const double c = curlMs(port, show, pictures, QString("curl%1").arg(round));
        plan.serverFolder = QString("ours%1/").arg(round);
        quorrel::UploadResult result;
        const double o = uploadMs(endpoint, plan, &result);
        if (c < 0 || !result.complete() || result.uploadedImages.size() != kPictures) {
            std::fprintf(stderr, "%s\n", qPrintable(quorrel::uploadReportText(result)));
            ok = false;
            break;
        }
        theirs = std::min(theirs, c);
        ours = std::min(ours, o);
    }
    if (ok) {
        const double mb = double(bytes) / 1e6;
        std::printf("%d pictures, %.1f MB, over one connection to a local pyftpdlib server\n", kPictures, mb);
        std::printf("curl -T:             %8.0f ms  %7.1f MB/s\n", theirs, mb / (theirs / 1000));
        std::printf("Ftp_UploadSlideshow: %8.0f ms  %7.1f MB/s\n", ours, mb / (ours / 1000));
        std::printf("throughput ours/curl: %.2f (goal >= 0.9)\n", theirs / ours);

        quorrel::UploadResult again;
        const double nothing = uploadMs(endpoint, plan, &again);
        std::printf("second upload, no picture to send: %.0f ms, %lld pictures sent (goal < 1000 ms)\n",
                    nothing, qint64(again.uploadedImages.size()));
    }
    server.kill();
    server.waitForFinished();
    return ok ? 0 : 1;
}
