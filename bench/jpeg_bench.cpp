// Glyphon's encoder (glyphon-encode) against libjpeg-turbo's cjpeg at quality 75
// and 2x2 sampling, both as whole programs reading the same PPM file, in one
// run. Prints three ratios of median times with their goals:
//  1. a 12-megapixel photo on one thread against cjpeg's fastest path
//     (`cjpeg -dct float`: SIMD, fixed Huffman tables), with the sizes and
//     the PSNR of both files against the photo;
//  2. the same photo on every processor against the same cjpeg;
//  3. a 720x540 picture, start-up included, against `cjpeg -optimize -dct float`;
// and glyphon-encode's start-up (a 1x1 picture).
// Run it on a quiet machine: every number is a median of runs that take turns.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ h >> 15;
}

// smooth noise in [0, 1): a random grid of `cell` pixels, bilinear between its points
float valueNoise(int x, int y, int cell, uint32_t seed) {
    const int gx = x / cell, gy = y / cell;
    const float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
    auto at = [&](int i, int j) {
        return float(hash(uint32_t(gx + i), uint32_t(gy + j), seed) & 0xFFFF) / 65536.0f;
    };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx, bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

// A picture with what a photo has: large shapes, texture at every scale
// (foliage, fabric, gravel) and a little sensor noise in every pixel.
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
    const int scale = std::max(1, w / 500); // the same look at any size
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float texture = 0, amplitude = 40;
            for (int cell = 64 * scale; cell >= 2; cell /= 2, amplitude *= 0.85f)
                texture += amplitude * (valueNoise(x, y, cell, uint32_t(cell)) - 0.5f);
            const int shade = int(texture);
            const int grain = int(hash(uint32_t(x), uint32_t(y), 7) % 25) - 12;
            line[x] = qRgb(qBound(0, qRed(line[x]) + shade + grain, 255),
                           qBound(0, qGreen(line[x]) + shade * 9 / 10 + grain, 255),
                           qBound(0, qBlue(line[x]) + shade * 7 / 10 + grain, 255));
        }
    }
    return img;
}

struct Command {
    QString program;
    QStringList args;
};

// The wall time of one run, in ms; negative when it failed. Started with
// posix_spawn, which costs the least, so that start-up times are the
// programs' own.
double runOnce(const Command& c) {
    std::vector<QByteArray> strings{c.program.toLocal8Bit()};
    for (const QString& a : c.args)
        strings.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(c.program));
        return -1;
    }
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Medians of each command's times, the commands taking turns round by round
// so that a change in the machine's load falls on all of them alike.
std::vector<double> medians(const std::vector<Command>& commands, int rounds) {
    std::vector<std::vector<double>> times(commands.size());
    for (const Command& c : commands) // once each to warm the caches and the files
        runOnce(c);
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < commands.size(); ++i)
            times[i].push_back(runOnce(commands[i]));
    std::vector<double> out;
    for (const auto& t : times)
        out.push_back(median(t));
    return out;
}

// the PSNR of a JPEG file, decoded by djpeg, against the picture
double psnr(const QImage& source, const QString& jpeg, const QString& ppm) {
    QProcess p;
    p.start("djpeg", {"-outfile", ppm, jpeg});
    p.waitForFinished(600000);
    const QImage decoded = QImage(ppm).convertToFormat(QImage::Format_RGB32);
    if (decoded.size() != source.size())
        return -1;
    double se = 0;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            for (int d : {qRed(a[x]) - qRed(b[x]), qGreen(a[x]) - qGreen(b[x]), qBlue(a[x]) - qBlue(b[x])})
                se += double(d) * d;
    }
    const double mse = se / (3.0 * source.width() * source.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString encoder = QCoreApplication::applicationDirPath() + "/glyphon-encode";
    QTemporaryDir dir;
    const QStringList ours{"-f", "-q", "75", "-s", "2x2,1x1,1x1"};
    const QStringList fastest{"-quality", "75", "-sample", "2x2", "-dct", "float", "-outfile"};
    const QStringList optimised{"-quality", "75", "-sample", "2x2", "-optimize", "-dct", "float", "-outfile"};
    std::printf("processors: %u\n", std::thread::hardware_concurrency());

    const QString dot = dir.filePath("dot.ppm");
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::gray);
    one.save(dot);
    const std::vector<double> start =
        medians({{encoder, ours + QStringList{dot, dir.filePath("dot1.jpg")}},
                 {"cjpeg", optimised + QStringList{dir.filePath("dot2.jpg"), dot}}},
                21);
    std::printf("start-up (a 1x1 picture): glyphon-encode %.1f ms (goal under 5 ms: %s), cjpeg %.1f ms\n",
                start[0], verdict(start[0] < 5.0), start[1]);

    // 1 and 2: the 12-megapixel photo
    const QImage big = photo(4000, 3000);
    const QString bigPpm = dir.filePath("big.ppm");
    big.save(bigPpm);
    const QString oursOne = dir.filePath("ours1.jpg"), oursAll = dir.filePath("oursN.jpg"),
                  theirs = dir.filePath("theirs.jpg");
    const std::vector<double> t =
        medians({{encoder, QStringList{"-t", "1"} + ours + QStringList{bigPpm, oursOne}},
                 {encoder, ours + QStringList{bigPpm, oursAll}},
                 {"cjpeg", fastest + QStringList{theirs, bigPpm}}},
                7);
    const double oursSize = double(QFileInfo(oursOne).size()), theirsSize = double(QFileInfo(theirs).size());
    const double oursPsnr = psnr(big, oursOne, dir.filePath("d1.ppm")),
                 theirsPsnr = psnr(big, theirs, dir.filePath("d2.ppm"));
    std::printf("12-megapixel photo (4000x3000), medians of 7:\n");
    std::printf("  glyphon-encode -t 1   %7.1f ms %9.0f bytes  PSNR %.2f dB\n", t[0], oursSize, oursPsnr);
    std::printf("  glyphon-encode        %7.1f ms (every processor)\n", t[1]);
    std::printf("  cjpeg -dct float      %7.1f ms %9.0f bytes  PSNR %.2f dB\n", t[2], theirsSize, theirsPsnr);
    std::printf(
        "  1. one thread: time ratio %.2f (goal 1.00 or less: %s), size ratio %.3f (goal 0.980 or less: "
        "%s), PSNR %+.2f dB (goal -0.10 or more: %s)\n",
        t[0] / t[2], verdict(t[0] <= t[2]), oursSize / theirsSize, verdict(oursSize <= 0.98 * theirsSize),
        oursPsnr - theirsPsnr, verdict(oursPsnr >= theirsPsnr - 0.1));
    std::printf("  2. every processor: time ratio %.2f (goal 0.50 or less: %s)\n", t[1] / t[2],
                verdict(t[1] <= 0.5 * t[2]));
    QFile::remove(bigPpm);

    // 3: the 720x540 picture, start-up included
    const QString smallPpm = dir.filePath("small.ppm");
    photo(720, 540).save(smallPpm);
    const std::vector<double> s =
        medians({{encoder, ours + QStringList{smallPpm, dir.filePath("s1.jpg")}},
                 {"cjpeg", optimised + QStringList{dir.filePath("s2.jpg"), smallPpm}}},
                21);
    std::printf("720x540 picture, start-up included, medians of 21:\n");
    std::printf("  glyphon-encode %6.1f ms %8lld bytes\n", s[0], QFileInfo(dir.filePath("s1.jpg")).size());
    std::printf("  cjpeg -optimize -dct float %6.1f ms %8lld bytes\n", s[1],
                QFileInfo(dir.filePath("s2.jpg")).size());
    std::printf("  3. time ratio %.2f (goal 1.00 or less: %s)\n", s[0] / s[1], verdict(s[0] <= s[1]));
    return 0;
}
