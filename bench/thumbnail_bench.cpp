// Builds a full screen of thumbnails (88 cells on 1920 x 1080) from large
// photos through the real picture windows, and decodes the same files whole,
// and prints both times and their ratio (the thumbnails should cost 0.3 or less).
#include "common/ScriptedDialogs.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/QuorrelState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A photo-like picture: gradients and shapes, so the encoder has real work.
void makePhoto(const QString& path, int index, QSize size) {
    // The hue steps by 37 degrees per photo, so the eight pictures differ: index 0 starts at hue 0
    // and index 7 at 259.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 200));
    sky.setColorAt(1, QColor::fromHsv((index * 37 + 60) % 360, 80, 250));
    p.fillRect(img.rect(), sky);
    for (int i = 0; i < 200; ++i) {
        p.setBrush(QColor::fromHsv((i * 13 + index) % 360, 120, 120 + i % 100));
        p.setPen(Qt::NoPen);
        // Large multipliers taken modulo the picture size scatter the shapes without a random
        // source, so each run encodes the same pictures. For i = 7 on 6000 x 4000 the centre is
        // (839, 291) and the radii are 47 and 37.
        p.drawEllipse(QPoint((i * 977) % size.width(), (i * 613) % size.height()), 40 + i % 200,
                      30 + i % 150);
    }
    p.end();
    img.save(path, "JPEG", 90);
}

} // namespace

int main(int argc, char** argv) {
    // the offscreen platform remarks on every window it cannot raise
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        // Info, critical and fatal messages still reach stderr.
        if (type != QtWarningMsg && type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    // The platform is chosen while QApplication is constructed, so this has to come first. A
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
    QApplication app(argc, argv);
    common::ScriptedDialogs answers;
    common::Services services(&answers);
    services.setYield([] { QCoreApplication::processEvents(); });

    const int photos = 8, cells = 88;
    const QSize size(6000, 4000); // 24 megapixels
    std::printf("making %d photos of %dx%d...\n", photos, size.width(), size.height());
    std::fflush(stdout);
    QStringList names;
    for (int i = 0; i < cells; ++i) {
        const QString name = QStringLiteral("photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        // The first eight rounds make the originals, so each copy finds its source already on
        // disk: cell 10 copies photo_002.jpg, since 10 % 8 is 2.
        if (i < photos)
            makePhoto(home.filePath(name), i, size);
        else // the grid needs 88 files: copies of the first ones
            QFile::copy(
                home.filePath(QStringLiteral("photo_%1.jpg").arg(i % photos, 3, 10, QLatin1Char('0'))),
                home.filePath(name));
        names << name;
    }

    quorrel::QuorrelState state(services);
    state.ss.Path = home.path() + '/';
    state.imageFiles.setTexts(names);
    state.imageFiles.setAllSelected(true);
    QWidget mainWindow;
    quorrel::PictureWindows pictures(state, &mainWindow);
    services.setScreenArea(QRect(0, 0, 1920, 1080));

    QElapsedTimer t;
    t.start();
    pictures.showThumbnails(quorrel::ImageWindow::Source::ImageList, true, false);
    // Work the windows have queued, such as painting, is run before the clock is read, so it
    // counts towards the grid time.
    QCoreApplication::processEvents();
    const double gridMs = double(t.nsecsElapsed()) / 1e6;
    // Counted before closeAll, because the exit code depends on it.
    const int shown = int(pictures.windows().size());
    pictures.closeAll();

    t.restart();
    qint64 pixels = 0;
    for (const QString& name : names) {
        QImageReader reader(home.filePath(name));
        // A 6000 x 4000 picture at 4 bytes per pixel adds 96,000,000 bytes, so 88 of them print as
        // 8056 MB. Summing the sizes also uses every decoded result.
        pixels += reader.read().sizeInBytes();
    }
    const double wholeMs = double(t.nsecsElapsed()) / 1e6;

    std::printf("grid of %d thumbnails:        %8.0f ms\n", shown, gridMs);
    std::printf("the same %d files decoded whole: %8.0f ms (%lld MB of pixels)\n", cells, wholeMs,
                static_cast<long long>(pixels >> 20));
    std::printf("ratio thumbnails / whole: %.2f (goal: 0.30 or less)\n", gridMs / wholeMs);
    // The exit code tells whether all 88 windows came up; the ratio is only printed, so a slow run
    // still returns 0.
    return shown == cells ? 0 : 1;
}
