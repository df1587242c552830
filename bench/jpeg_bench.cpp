// Glyphon's encoder (glyphon-encode) against libjpeg-turbo's cjpeg at quality 75
// and 2x2 sampling, both as whole programs reading the same PPM file, in one
// run, on real photographs of about 10 to 20 megapixels that Debian's wallpaper
// packages ship (scripts/install-deps.sh installs them), each turned into a
// PPM once. For each photo it prints, with their goals:
//  1. the time on one thread against cjpeg's fastest path (`cjpeg -dct
//     float`: SIMD, fixed Huffman tables), with the sizes and the PSNR of
//     both files against the photo;
//  2. the time on every processor against the same cjpeg;
// with the photo's symbols per pixel (the time follows the symbols), and the
// PSNR against cjpeg given our quantisation tables (ours round the scaled
// tables' halves to the even neighbour where cjpeg's cut them off, so that
// some steps are one larger: that, not the coding, is the PSNR's difference
// at the same quality); then the worst photo of each ratio; then
//  3. a 720x540 picture cut from a photo, start-up included, against
//     `cjpeg -optimize -dct float`;
// and glyphon-encode's start-up (a 1x1 picture).
// Run it on a quiet machine: every number is a median of runs that take turns.
#include "glyphon/jpeg/Encoder.h"
#include "glyphon/jpeg/JpegTables.h"
#include "glyphon/jpeg/PpmInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Photographs with ordinary detail, in the packages that ship them.
struct Photo {
    const char* name;
    const char* what;
    const char* file;
    const char* package;
};
const Photo kPhotos[] = {
    {"dragonfly", "foliage against the sky", "/usr/share/backgrounds/Dragonfly_by_Bolly.jpg",
     "lomiri-wallpapers-16.04"},
    {"seeding", "a meadow against the low sun", "/usr/share/backgrounds/seeding_by_Clements_Engelhardt.jpg",
     "lomiri-wallpapers-16.04"},
    {"sunset", "a hill top at sunset", "/usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg",
     "lomiri-wallpapers-16.04"},
    {"bridge", "a beach under a bridge's cables", "/usr/share/backgrounds/Bridge_by_Sander_Klootwijk.jpg",
     "lomiri-wallpapers-16.04"},
    {"wine", "a room, indoors", "/usr/share/backgrounds/Wine_by_Jakkub_Mede.jpg", "lomiri-wallpapers-16.04"},
    {"nuthatch", "a bird on bark", "/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg",
     "lomiri-wallpapers-20.04"},
};
constexpr int kFewestPhotos = 4;

struct Command {
    QString program;
    QStringList args;
};

// The processor time (user and system) of the last run, in ms: on a shared
// machine it moves less than the wall time.
double g_lastProcessorTime = 0;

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
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    g_lastProcessorTime = (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) /
                          1e3;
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

// Medians of each command's wall times, the commands taking turns round by
// round so that a change in the machine's load falls on all of them alike;
// the medians of their processor times into `processor` when asked.
std::vector<double> medians(const std::vector<Command>& commands, int rounds,
                            std::vector<double>* processor = nullptr) {
    std::vector<std::vector<double>> times(commands.size()), cpu(commands.size());
    for (const Command& c : commands) // once each to warm the caches and the files
        runOnce(c);
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < commands.size(); ++i) {
            times[i].push_back(runOnce(commands[i]));
            cpu[i].push_back(g_lastProcessorTime);
        }
    std::vector<double> out;
    for (size_t i = 0; i < commands.size(); ++i) {
        out.push_back(median(times[i]));
        if (processor)
            processor->push_back(median(cpu[i]));
    }
    return out;
}

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// the PSNR of a JPEG file, decoded by djpeg, against the picture
double psnr(const QImage& source, const QString& jpeg, const QString& ppm) {
    run("djpeg", {"-outfile", ppm, jpeg});
    const QImage decoded = QImage(ppm).convertToFormat(QImage::Format_RGB32);
    QFile::remove(ppm);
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

// the symbols the encoder codes for the picture of a PPM file, per pixel
double symbolsPerPixel(const QString& ppm) {
    QFile f(ppm);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    const glyphon::PixelView view =
        glyphon::netpbmPixels(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    glyphon::Encoder encoder;
    if (view.isNull() || encoder.sample(view) != 0)
        return -1;
    double symbols = 0;
    for (int t = 0; t < 2; ++t)
        for (size_t s = 0; s < 257; ++s)
            symbols += encoder.dcCounts(t)[s] + encoder.acCounts(t)[s];
    return symbols / (double(view.width) * view.height);
}

// Our quantisation tables at quality 75 as cjpeg's -qtables reads them: natural order, given as they are at
// its quality 50
bool writeOurTables(const QString& file) {
    glyphon::Encoder encoder;
    encoder.setQuality(75);
    QByteArray text;
    for (int t = 0; t < 2; ++t) {
        for (size_t n = 0; n < 64; ++n)
            text += QByteArray::number(encoder.quantTable(t)[glyphon::tables::kZigzag[n]]) +
                    (n % 8 == 7 ? "\n" : " ");
        text += "\n";
    }
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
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

    // 1 and 2: each photo, turned into a PPM once
    struct Result {
        const Photo* photo;
        double oneThread, everyProcessor, size, psnr, psnrSameTables, oneThreadProcessor;
    };
    const QString ourTables = dir.filePath("tables.txt");
    writeOurTables(ourTables);
    const QStringList sameTables{"-quality", "50",  "-qtables",  ourTables, "-qslots", "0,1,1",
                                 "-sample",  "2x2", "-optimize", "-dct",    "float",   "-outfile"};
    std::vector<Result> results;
    QString smallSource; // the 720x540 picture is cut from the first photo
    std::printf("photos (quality 75, 2x2; medians of 7, milliseconds; ratios against cjpeg -dct float):\n");
    std::printf("  %-9s %-11s %7s %7s %7s %7s  %-6s %-6s %-6s %-6s %-6s %-6s %s\n", "photo", "size",
                "symbols", "ours-1", "ours-N", "cjpeg", "1-thr", "N-thr", "1-cpu", "bytes", "PSNR", "tables",
                "what");
    std::printf(
        "  (symbols per pixel; 1-cpu: the processor times' ratio on one thread; PSNR: ours less cjpeg's, "
        "dB; tables: less cjpeg's given our tables)\n");
    for (const Photo& photo : kPhotos) {
        if (!QFileInfo::exists(photo.file)) {
            std::printf("  %-9s not there: install %s\n", photo.name, photo.package);
            continue;
        }
        const QString ppm = dir.filePath(QString(photo.name) + ".ppm");
        if (!run("djpeg", {"-outfile", ppm, photo.file})) {
            std::printf("  %-9s djpeg cannot decode %s\n", photo.name, photo.file);
            continue;
        }
        if (smallSource.isEmpty())
            smallSource = ppm;
        const QString oursOne = dir.filePath("ours1.jpg"), oursAll = dir.filePath("oursN.jpg"),
                      theirs = dir.filePath("theirs.jpg");
        std::vector<double> cpu;
        const std::vector<double> t =
            medians({{encoder, QStringList{"-t", "1"} + ours + QStringList{ppm, oursOne}},
                     {encoder, ours + QStringList{ppm, oursAll}},
                     {"cjpeg", fastest + QStringList{theirs, ppm}}},
                    7, &cpu);
        const QImage source = QImage(ppm).convertToFormat(QImage::Format_RGB32);
        const double oursSize = double(QFileInfo(oursOne).size()),
                     theirsSize = double(QFileInfo(theirs).size());
        const QString theirsWithOurs = dir.filePath("theirs-ours.jpg");
        run("cjpeg", sameTables + QStringList{theirsWithOurs, ppm});
        const double oursPsnr = psnr(source, oursOne, dir.filePath("d1.ppm"));
        const Result r{&photo,
                       t[0] / t[2],
                       t[1] / t[2],
                       oursSize / theirsSize,
                       oursPsnr - psnr(source, theirs, dir.filePath("d2.ppm")),
                       oursPsnr - psnr(source, theirsWithOurs, dir.filePath("d3.ppm")),
                       cpu[0] / cpu[2]};
        results.push_back(r);
        std::printf(
            "  %-9s %4dx%-6d %7.3f %7.1f %7.1f %7.1f  %-6.2f %-6.2f %-6.2f %-6.3f %+-6.2f %+-6.2f %s\n",
            photo.name, source.width(), source.height(), symbolsPerPixel(ppm), t[0], t[1], t[2], r.oneThread,
            r.everyProcessor, r.oneThreadProcessor, r.size, r.psnr, r.psnrSameTables, photo.what);
        if (ppm != smallSource)
            QFile::remove(ppm);
    }
    if (int(results.size()) < kFewestPhotos) {
        std::fprintf(stderr,
                     "jpeg_bench: %d of the photos are there, at least %d are needed: run "
                     "scripts/install-deps.sh\n",
                     int(results.size()), kFewestPhotos);
        return 1;
    }
    auto worst = [&](double Result::*field, bool largest) {
        return *std::max_element(results.begin(), results.end(), [&](const Result& a, const Result& b) {
            return largest ? a.*field < b.*field : a.*field > b.*field;
        });
    };
    const Result w1 = worst(&Result::oneThread, true), w2 = worst(&Result::everyProcessor, true),
                 ws = worst(&Result::size, true), wp = worst(&Result::psnr, false),
                 wt = worst(&Result::psnrSameTables, false), wc = worst(&Result::oneThreadProcessor, true);
    std::printf("worst photo of each (%d photos):\n", int(results.size()));
    std::printf(
        "  1. one thread: time ratio %.2f, %s (goal 1.00 or less: %s); processor time ratio %.2f, %s\n",
        w1.oneThread, w1.photo->name, verdict(w1.oneThread <= 1.0), wc.oneThreadProcessor, wc.photo->name);
    std::printf("  2. every processor: time ratio %.2f, %s (goal 0.50 or less: %s)\n", w2.everyProcessor,
                w2.photo->name, verdict(w2.everyProcessor <= 0.5));
    std::printf("  size ratio %.3f, %s (goal 0.980 or less: %s)\n", ws.size, ws.photo->name,
                verdict(ws.size <= 0.98));
    std::printf("  PSNR %+.2f dB, %s (goal -0.10 or more: %s); with our tables in cjpeg too: %+.2f dB, %s\n",
                wp.psnr, wp.photo->name, verdict(wp.psnr >= -0.1), wt.psnrSameTables, wt.photo->name);

    // 3: 720x540 cut from the middle of the first photo, scaled to cover it, start-up included
    const QString smallPpm = dir.filePath("small.ppm");
    const QImage small =
        QImage(smallSource).scaled(720, 540, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    small.copy((small.width() - 720) / 2, (small.height() - 540) / 2, 720, 540).save(smallPpm);
    QFile::remove(smallSource);
    const std::vector<double> s =
        medians({{encoder, ours + QStringList{smallPpm, dir.filePath("s1.jpg")}},
                 {"cjpeg", optimised + QStringList{dir.filePath("s2.jpg"), smallPpm}}},
                21);
    std::printf("720x540 picture cut from the first photo, start-up included, medians of 21:\n");
    std::printf("  glyphon-encode %6.1f ms %8lld bytes\n", s[0], QFileInfo(dir.filePath("s1.jpg")).size());
    std::printf("  cjpeg -optimize -dct float %6.1f ms %8lld bytes\n", s[1],
                QFileInfo(dir.filePath("s2.jpg")).size());
    std::printf("  3. time ratio %.2f (goal 0.80 or less: %s)\n", s[0] / s[1], verdict(s[0] <= 0.8 * s[1]));
    return 0;
}
