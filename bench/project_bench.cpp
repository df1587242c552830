// Times open + legend block + save of generated slideshows of 500 and 5,000
// pictures and prints the cost per 1,000 pictures for both: equal figures mean
// the cost grows linearly with the slideshow.
#include "common/ScriptedDialogs.h"
#include "common/TextFile.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/Templates.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString makeSlideshow(const QString& root, int pictures) {
    const QString folder = root + QStringLiteral("/show%1/").arg(pictures);
    QDir().mkpath(folder + "_layout");
    QStringList entries;
    for (int i = 0; i < pictures; ++i) {
        const QString name = QStringLiteral("picture_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + name);
        f.open(QIODevice::WriteOnly);
        f.write("x");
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

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
    QCoreApplication app(argc, argv);
    const double small = msPer1000(makeSlideshow(home.path(), 500), 500, 5);
    const double large = msPer1000(makeSlideshow(home.path(), 5000), 5000, 3);
    std::printf("open + legend block + save, per 1,000 pictures:\n");
    std::printf("    500 pictures: %8.1f ms\n", small);
    std::printf("  5,000 pictures: %8.1f ms\n", large);
    std::printf("  ratio 5,000 / 500: %.2f (1.00 = linear)\n", large / small);
    return small > 0 && large > 0 ? 0 : 1;
}
