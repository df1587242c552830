// glyphon-encode: a picture (PNG, PPM, BMP, ...) into a JPEG with Glyphon's encoder.
// usage: glyphon-encode [-q QUALITY] [-s H1xV1,H2xV2,H3xV3 | -s grey] [-t THREADS] [-f] INPUT OUTPUT
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/PpmInput.h"
#include "glyphon/jpeg/cJpeg.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>

// A binary PPM is read where it lies: the file is mapped into memory and the
// picture points into it.
static QImage mapBinaryPpm(QFile& f) {
    if (!f.open(QIODevice::ReadOnly) || f.size() < 8)
        return {};
    return glyphon::binaryPpmImage(f.map(0, f.size()), f.size());
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int quality = 75;
    int threads = 0; // one per processor
    int f[6] = {2, 2, 1, 1, 1, 1};
    bool overwrite = false;
    auto usage = [] {
        std::fprintf(
            stderr,
            "usage: glyphon-encode [-q 1..100] [-s 2x2,1x1,1x1 | -s grey] [-t threads] [-f] INPUT OUTPUT\n");
        return 2;
    };
    while (args.size() > 2) {
        const QString opt = args.takeFirst();
        if (opt == "-t" && !args.isEmpty()) {
            threads = args.takeFirst().toInt();
        } else if (opt == "-f") {
            overwrite = true;
        } else if (opt == "-q" && !args.isEmpty()) {
            quality = args.takeFirst().toInt();
        } else if (opt == "-s" && !args.isEmpty()) {
            const QString s = args.takeFirst();
            if (s == "grey" || s == "gray") {
                f[2] = f[3] = f[4] = f[5] = 0;
                f[0] = f[1] = 1;
            } else {
                const auto m = QRegularExpression("^(\\d)x(\\d),(\\d)x(\\d),(\\d)x(\\d)$").match(s);
                if (!m.hasMatch())
                    return usage();
                for (int i = 0; i < 6; ++i)
                    f[i] = m.captured(i + 1).toInt();
            }
        } else {
            return usage();
        }
    }
    if (args.size() != 2)
        return usage();
    QFile ppm(args[0]);
    QImage image = mapBinaryPpm(ppm);
    if (image.isNull() && ppm.isOpen()) {
        const QString damaged = glyphon::pngChunkProblem(ppm.map(0, ppm.size()), ppm.size());
        if (!damaged.isEmpty()) {
            std::fprintf(stderr, "glyphon-encode: %s: %s\n", qPrintable(args[0]), qPrintable(damaged));
            return 1;
        }
    }
    if (image.isNull()) {
        QImageReader reader(args[0]);
        image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "glyphon-encode: %s: %s\n", qPrintable(args[0]),
                         qPrintable(reader.errorString()));
            return 1;
        }
    }
    try {
        glyphon::cJpeg jpeg;
        jpeg.setQuality(quality);
        jpeg.setThreadCount(threads);
        jpeg.SetSamplingFrequencies(f[0], f[1], f[2], f[3], f[4], f[5]);
        if (jpeg.SampleImage(image, image.width(), image.height()) != 0) {
            std::fprintf(stderr, "glyphon-encode: the picture cannot be sampled\n");
            return 1;
        }
        if (overwrite) { // the old file stays until the new one is whole
            const QByteArray bytes = jpeg.encode();
            QSaveFile out(args[1]);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
                std::fprintf(stderr, "glyphon-encode: %s: %s\n", qPrintable(args[1]),
                             qPrintable(out.errorString()));
                return 1;
            }
            return 0;
        }
        const int rc = jpeg.SaveFile(args[1]);
        if (rc == 2) {
            std::fprintf(stderr, "glyphon-encode: %s exists (use -f to replace it)\n", qPrintable(args[1]));
            return 1;
        }
        return rc;
    } catch (const glyphon::JpegError& e) {
        std::fprintf(stderr, "glyphon-encode: %s\n", e.what());
        return 1;
    }
}
