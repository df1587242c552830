// Time per file of the header reader over the picture corpus, beside
// `identify -ping` and Python PIL's Image.open().size on the same files.
#include "quorrel/imageinfo/ImageInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Wall time in ms from before the process is created until it has ended, so program start-up is
// counted. A non-zero exit code is reported on stderr, but the time is still returned.
double runMs(const QString& program, const QStringList& args) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    p.waitForFinished(300000);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     p.readAllStandardError().left(300).constData());
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir corpus;
    QProcess make;
    make.start("/bin/sh", {QStringLiteral(CORPUS_SCRIPT), corpus.path()});
    make.waitForFinished(300000);
    QStringList files;
    // Names are sorted, and the same filtered list goes to all three readers, so their figures
    // compare.
    for (const QString& name : QDir(corpus.path()).entryList(QDir::Files, QDir::Name))
        if (!name.startsWith("empty") && !name.startsWith("truncated") && !name.startsWith("tif"))
            files << corpus.filePath(name);
    const int n = int(files.size());

    const int rounds = 200;
    QElapsedTimer t;
    t.start();
    // Adding up the widths gives the timed reads a result that is used: it decides the exit code.
    long long sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const QString& f : files) {
            quorrel::ImageInfo info;
            info.ReadImageInfo(f);
            sum += info.Width();
        }
    // Nanoseconds to microseconds, then per read: with 50 files, 20 ms over 200 * 50 = 10,000
    // reads gives 2 us.
    const double oursUs = double(t.nsecsElapsed()) / 1e3 / (rounds * n);

    // one process each over all files: what is left is the per-file work
    const double identifyUs =
        runMs("identify", QStringList{"-ping", "-format", "%w %h\\n"} + files) * 1000.0 / n;
    const QString pil =
        QStringLiteral("import sys\nfrom PIL import Image\nfor f in sys.argv[1:]:\n    Image.open(f).size\n");
    // Start-up and the PIL import, spread over the files so that it can be subtracted below: with
    // 50 files, 60 ms here is 1200 us each, and a full run of 70 ms (1400 us) leaves 200 us.
    const double pythonOnlyUs = runMs("/usr/bin/python3", {"-c", "import PIL.Image"}) * 1000.0 / n;
    const double pilUs =
        runMs("/usr/bin/python3", QStringList{"-c", pil} + files) * 1000.0 / n - pythonOnlyUs;

    std::printf("%d pictures (PNG, GIF, BMP, JPEG), time per file:\n", n);
    std::printf("  ImageInfo          %9.1f us\n", oursUs);
    std::printf("  identify -ping     %9.1f us   (%.0f times ours)\n", identifyUs, identifyUs / oursUs);
    std::printf("  PIL Image.open     %9.1f us   (%.0f times ours; interpreter start left out)\n", pilUs,
                pilUs / oursUs);
    return sum > 0 ? 0 : 1;
}
