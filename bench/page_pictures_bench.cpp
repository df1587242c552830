// Times the page pictures a save makes (thumbnails, display copies) for
// 5,000 small pictures, made the first time and then all kept, and
// optionally for N large photos (--photos N, 4000 x 3000 each):
//   page_pictures_bench [--photos N]
// Goal: the 5,000 small pictures made in 1.5 s or less.
#include "quorrel/project/PageThumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

std::vector<quorrel::PictureFile> makePictures(const QString& folder, int count, QSize size) {
    QDir().mkpath(folder);
    std::vector<quorrel::PictureFile> files;
    QImage img(size, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        img.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
        QPainter p(&img);
        p.setBrush(QColor::fromHsv((i * 53) % 360, 120, 120));
        p.drawEllipse(
            img.rect().adjusted(size.width() / 5, size.height() / 5, -size.width() / 5, -size.height() / 5));
        p.end();
        const QString name = QStringLiteral("picture_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        img.save(folder + u'/' + name, "JPEG", 90);
        files.push_back(*quorrel::PictureFile::of(folder, name));
    }
    return files;
}

double timed(const QString& folder, const std::vector<quorrel::PictureFile>& files, int* made) {
    // the boxes of the one-column layout: thumbnails of 140 x 95 at twice the pixels, an area of 710 x 530
    QElapsedTimer t;
    t.start();
    const quorrel::PagePictures plan =
        quorrel::planPagePictures(folder, files, QSize(280, 190), QSize(710, 530));
    const quorrel::ThumbnailReport r = quorrel::makePagePictures(plan, [](int, int) {});
    *made = r.made + r.copies.made + r.copies2x.made;
    return double(t.nsecsElapsed()) / 1e6;
}

void run(const QString& folder, int count, QSize size, double goalMs) {
    std::printf("making %d pictures of %dx%d...\n", count, size.width(), size.height());
    std::fflush(stdout);
    const std::vector<quorrel::PictureFile> files = makePictures(folder, count, size);
    int made = 0;
    const double first = timed(folder, files, &made);
    std::printf("  first save: %8.0f ms, %d files made, %.3f ms per picture", first, made, first / count);
    if (goalMs > 0)
        std::printf(" (goal: %.0f ms or less: %s)", goalMs, first <= goalMs ? "met" : "MISSED");
    std::printf("\n");
    const double again = timed(folder, files, &made);
    std::printf("  next save:  %8.0f ms, %d files made (all kept)\n", again, made);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    run(dir.filePath(QStringLiteral("small")), 5000, QSize(64, 48), 1500);
    const int photos = argc > 2 && QByteArray(argv[1]) == "--photos" ? QByteArray(argv[2]).toInt() : 0;
    if (photos > 0)
        run(dir.filePath(QStringLiteral("photos")), photos, QSize(4000, 3000), 0);
    return 0;
}
