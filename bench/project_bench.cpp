// Times open + legend block + save of generated slideshows of 500 and 5,000
// pictures and prints the cost per 1,000 pictures for both: equal figures mean
// the cost grows linearly with the slideshow. Then, at 5,000 and 50,000
// pictures (each a small real JPEG), each step alone against its goal: the
// open, the legend block, a save of the unchanged slideshow (its page
// pictures all kept) and `quorrel-slideshow save` of it, twice (the second
// time from the record of the first), each 1 s or less at 50,000 (the first
// save, which makes the page pictures, is printed only).
#include "common/ScriptedDialogs.h"
#include "common/TextFile.h"
#include "quorrel/cli/SlideshowCommands.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/Templates.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
namespace {

// `picture`: the bytes of every picture ("x" when empty: none can be read)
QString makeSlideshow(const QString& root, int pictures, const QByteArray& picture = {}) {
    const QString folder =
        root + QStringLiteral("/show%1%2/").arg(pictures).arg(picture.isEmpty() ? "" : "-jpeg");
    QDir().mkpath(folder + "_layout");
    QStringList entries;
    for (int i = 0; i < pictures; ++i) {
        const QString name = QStringLiteral("picture_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + name);
        f.open(QIODevice::WriteOnly);
        f.write(picture.isEmpty() ? QByteArray("x") : picture);
        entries << QStringLiteral(
                       "[\"%1\",\"Legend number %2 with Sk&aelig;rg&aring;rd<BR>and a second line"
                       "<br><font style='font-size:10px'><i>FileInfo: </i><b>%3</b><i>, 14/07/2022 "
                       "18:07:49</i></font>\", \"\"]")
                       .arg(name)
                       .arg(i)
                       .arg(name.toUpper());
    }
    common::Services services;
    auto text = [&](const QString& name) {
        return common::readTextFile(quorrel::templatePath(services, name)).text;
    };
    QString php = text("jasphp.txt");
    php.replace("§ColCssPath§", "_layout/jas_1-col.css").replace("§GradientImage§", "Img=gradient.jpg");
    php.replace("§BackgroundGradient§", "Bgr=background_gradient.jpg").replace("§CharacterSet§", "UTF-8");
    common::writeTextFile(folder + "_jas.php", php);
    common::writeTextFile(folder + "_jas.js",
                          text("js_left.txt") + entries.join(",\r\n") + "\r\n" + text("js_right.txt"));
    for (int n = 1; n <= 7; ++n)
        QFile::copy(quorrel::templatePath(services, quorrel::styleFileName(n)),
                    folder + QStringLiteral("_layout/") + quorrel::styleFileName(n));
    return folder;
}

double msPer1000(const QString& folder, int pictures, int rounds) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        common::ScriptedDialogs answers; // every box answered with its first button
        common::Services services(&answers);
        quorrel::QuorrelState state(services);
        state.FileListFolder = folder;
        state.FileListPattern = QStringLiteral("*.jpg;*.gif;*.bmp");
        state.refreshFileList();
        QElapsedTimer t;
        t.start();
        const bool ok = quorrel::SlideShowProject_Open(state, folder) && quorrel::JavaScript_FillList(state);
        quorrel::JavaScript_BuildLegendBlock(state);
        const bool saved = quorrel::SlideShowProject_Save(state);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!ok || !saved || state.javaFiles.count() != pictures) {
            std::fprintf(stderr, "the slideshow of %d pictures did not open and save\n", pictures);
            return -1;
        }
        best = std::min(best, ms);
    }
    return best * 1000.0 / pictures;
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void verdict(const char* what, double ms, double goal) {
    std::printf("  %-40s %8.0f ms", what, ms);
    if (goal > 0)
        std::printf("  (goal %.0f ms: %s)", goal, ms <= goal ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

// A JPEG of 16 x 12 pixels: every picture of the slideshows of real pictures.
QByteArray tinyJpeg() {
    QByteArray jpeg;
    QImage tiny(16, 12, QImage::Format_RGB32);
    tiny.fill(Qt::darkCyan);
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "JPEG", 90);
    return jpeg;
}

// Each step alone on a slideshow of real (small) pictures.
void steps(const QString& root, int pictures, const QByteArray& jpeg) {
    std::printf("%d pictures:\n", pictures);
    std::fflush(stdout);
    const QString folder = makeSlideshow(root, pictures, jpeg);
    const double goal = pictures >= 50000 ? 1000 : 0;
    for (int round = 0; round < 2; ++round) {
        common::ScriptedDialogs answers;
        common::Services services(&answers);
        quorrel::QuorrelState state(services);
        state.FileListFolder = folder;
        state.FileListPattern = QStringLiteral("*.jpg;*.gif;*.bmp");
        QElapsedTimer t;
        t.start();
        state.refreshFileList();
        const bool ok = quorrel::SlideShowProject_Open(state, folder) && quorrel::JavaScript_FillList(state);
        const double open = msSince(t);
        t.restart();
        quorrel::JavaScript_BuildLegendBlock(state);
        const double block = msSince(t);
        // asked for again with nothing changed, as before each list button: from the memo
        t.restart();
        quorrel::JavaScript_BuildLegendBlock(state);
        const double blockAgain = msSince(t);
        t.restart();
        const bool saved = quorrel::SlideShowProject_Save(state);
        const double save = msSince(t);
        if (!ok || !saved || state.javaFiles.count() != pictures) {
            std::fprintf(stderr, "the slideshow of %d pictures did not open and save\n", pictures);
            return;
        }
        if (round == 0) {
            verdict("open (folder listed, lists filled)", open, goal);
            verdict("legend block", block, 0);
            verdict("legend block, nothing changed", blockAgain, pictures <= 5000 ? 100 : 0);
            verdict("first save (page pictures made)", save, 0);
        } else {
            verdict("open again", open, goal);
            verdict("legend block again", block, 0);
            verdict("save, unchanged", save, goal);
        }
    }
    // The command, twice: the first opens and saves in full (and records what it found), the
    // second finds the record holding
    for (const char* what :
         {"quorrel-slideshow save, unchanged", "quorrel-slideshow save, unchanged again"}) {
        common::ScriptedDialogs answers;
        common::Services services(&answers);
        QElapsedTimer t;
        t.start();
        const quorrel::cli::Outcome o = quorrel::cli::saveSlideshow(services, folder, false);
        verdict(what, msSince(t), goal);
        if (o.exitCode != 0)
            std::fprintf(stderr, "quorrel-slideshow save failed: %s\n", qPrintable(o.err));
    }
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
    QCoreApplication app(argc, argv);
    // project_bench N [FOLDER]: only the steps at N pictures (the slideshow made in FOLDER and
    // left there, to be timed again or profiled)
    if (argc > 1) {
        steps(argc > 2 ? QString::fromLocal8Bit(argv[2]) : home.path(), QByteArray(argv[1]).toInt(),
              tinyJpeg());
        return 0;
    }
    const double small = msPer1000(makeSlideshow(home.path(), 500), 500, 5);
    const double large = msPer1000(makeSlideshow(home.path(), 5000), 5000, 3);
    std::printf("open + legend block + save, per 1,000 pictures:\n");
    std::printf("    500 pictures: %8.1f ms\n", small);
    std::printf("  5,000 pictures: %8.1f ms\n", large);
    std::printf("  ratio 5,000 / 500: %.2f (1.00 = linear)\n", large / small);

    for (const int pictures : {5000, 50000})
        steps(home.path(), pictures, tinyJpeg());
    return small > 0 && large > 0 ? 0 : 1;
}
