// Glyphon's encoder against libjpeg-turbo's `cjpeg -optimize -dct float` at
// quality 75 and 2x2 sampling, on a 12-megapixel photo and a 720x540 picture,
// both as whole programs reading the same PPM file. Prints time and size ratios,
// and the time ratio once each program's start-up (its time for a 1x1 picture:
// loading its libraries, Qt's are many) is taken away, and ours once more on
// a single thread.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QImage photo(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 80, 160));
    sky.setColorAt(1, QColor(250, 210, 150));
    p.fillRect(img.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv((i * 29) % 360, 90 + i % 120, 90 + (i * 7) % 150));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF((i * 7919) % w, (i * 104729) % h), 10 + (i * 13) % (w / 12),
                      8 + (i * 17) % (h / 12));
    }
    p.end();
    // a little sensor-like noise, as a photo has
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int((x * 1103515245u + y * 12345u) >> 28) - 8;
            line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                           qBound(0, qBlue(line[x]) + n, 255));
        }
    }
    return img;
}

double best(const QString& program, const QStringList& args, int rounds) {
    double ms = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(program, args);
        p.waitForFinished(600000);
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                         p.readAllStandardError().constData());
            return -1;
        }
        ms = std::min(ms, double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString encoder = QCoreApplication::applicationDirPath() + "/glyphon-encode";
    QTemporaryDir dir;
    const QStringList ourSettings{"-f", "-q", "75", "-s", "2x2,1x1,1x1"};
    const QStringList theirSettings{"-quality",  "75",   "-sample", "2x2",
                                    "-optimize", "-dct", "float",   "-outfile"};
    const QString dot = dir.filePath("dot.ppm");
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::gray);
    one.save(dot);
    const double ourStart = best(encoder, ourSettings + QStringList{dot, dir.filePath("dot1.jpg")}, 20);
    const double theirStart = best("cjpeg", theirSettings + QStringList{dir.filePath("dot2.jpg"), dot}, 20);
    std::printf("start-up (1x1 picture): glyphon-encode %.1f ms, cjpeg %.1f ms\n", ourStart, theirStart);
    const struct {
        const char* name;
        int w, h, rounds;
    } cases[] = {{"12-megapixel photo", 4000, 3000, 5}, {"720x540 picture", 720, 540, 20}};
    for (const auto& c : cases) {
        const QString ppm = dir.filePath(QString("%1.ppm").arg(c.w));
        photo(c.w, c.h).save(ppm);
        const QString ours = dir.filePath("ours.jpg"), theirs = dir.filePath("theirs.jpg");
        const double oursMs = best(encoder, ourSettings + QStringList{ppm, ours}, c.rounds);
        const double theirsMs = best("cjpeg", theirSettings + QStringList{theirs, ppm}, c.rounds);
        const double oursSize = double(QFileInfo(ours).size()), theirsSize = double(QFileInfo(theirs).size());
        std::printf("%s (%dx%d):\n", c.name, c.w, c.h);
        std::printf("  glyphon-encode %8.1f ms %10.0f bytes\n", oursMs, oursSize);
        std::printf("  cjpeg          %8.1f ms %10.0f bytes\n", theirsMs, theirsSize);
        std::printf("  time ratio %.2f (goal 1.00 or less), size ratio %.3f\n", oursMs / theirsMs,
                    oursSize / theirsSize);
        std::printf("  time ratio without the start-ups %.2f\n",
                    std::max(0.0, oursMs - ourStart) / std::max(0.1, theirsMs - theirStart));
        // cjpeg works on one processor; ours samples large pictures on all of them
        const double oneThreadMs =
            best(encoder, QStringList{"-t", "1"} + ourSettings + QStringList{ppm, ours}, c.rounds);
        std::printf("  glyphon-encode on one thread %.1f ms, time ratio %.2f\n", oneThreadMs,
                    oneThreadMs / theirsMs);
    }
    return 0;
}
