/*
 * Runs the encoder command as a child process and judges it by its exit code, its standard error
 * and the file it leaves. The good cases compare that file byte for byte with what cJpeg, linked
 * into the test, makes of the same pixels, so quality and sampling must be the same on both sides.
 * The refusals check the code and message and then that no output appeared or that an old file is
 * unchanged.
 */
#include "glyphon/jpeg/cJpeg.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The exit code is -1 when the process crashed; no case expects that value, so a crash cannot pass
// for a refusal (1 or 2).
struct CommandResult {
    int code;
    QString errors;
};

CommandResult encodeCommand(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(GLYPHON_ENCODE), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QImage picture() {
    // Neither side is a multiple of a block: at 2x1 sampling a unit is 16 x 8 pixels, and 37 = 2 *
    // 16 + 5, 21 = 2 * 8 + 5, so the padding at the right and bottom edges is compared too. Red
    // reaches 216 and green 220; only x * y (up to 720) needs the modulo.
    QImage img(37, 21, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 6, y * 11, (x * y) % 256));
    return img;
}

} // namespace

// The reference for the command. Quality 40 and 2x1,1x1,1x1 repeat the arguments the first test
// passes, so change both together. They are set before SampleImage because the blocks are
// quantised while sampling.
QByteArray encoderBytes(const QImage& img) {
    glyphon::cJpeg j;
    j.setQuality(40);
    j.SetSamplingFrequencies(2, 1, 1, 1, 1, 1);
    EXPECT_EQ(j.SampleImage(img, img.width(), img.height()), 0);
    return j.encode();
}

// A binary PPM of 16-bit samples: each 8-bit value v as v * 257, which the
// command takes back to v.
QByteArray sixteenBitPpm(const QImage& img) {
    QByteArray b = QStringLiteral("P6\n%1 %2\n65535\n").arg(img.width()).arg(img.height()).toLatin1();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            for (int v : {qRed(p), qGreen(p), qBlue(p)}) {
                // High byte first, as PPM stores wide samples. Multiplying by 257 puts v in both
                // bytes: 200 * 257 = 51400 = 0xC8C8.
                b.append(char(v * 257 >> 8));
                b.append(char(v * 257 & 255));
            }
        }
    return b;
}

// PPM and PGM files (read a strip at a time, 8 or 16 bits a sample) and PNG
// files of every kind (through libpng: true colour, palette, grey, with an
// alpha channel, which is dropped, and 16 bits a sample) give the bytes the
// encoder gives in the program for the same pixels, at the quality and
// sampling asked.
TEST(EncodeCommand, WritesWhatTheEncoderWrites) {
    QTemporaryDir dir;
    const QImage img = picture();
    QImage translucent = img.convertToFormat(QImage::Format_ARGB32);
    // Alpha runs from 0 at the left to 252 at x = 36 while the colour bits stay, so a reader that
    // blended the picture instead of dropping alpha would give other bytes.
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFF) | uint(x * 7 % 256) << 24);
    const QImage grey = img.convertToFormat(QImage::Format_Grayscale8);
    // Reducing to a palette changes colours, so this picture is its own reference in the table
    // below, not img.
    const QImage palette = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    ASSERT_TRUE(img.save(dir.filePath("in.ppm")));
    testing_support::writeFile(dir.filePath("in16.ppm"), sixteenBitPpm(img));
    ASSERT_TRUE(grey.save(dir.filePath("grey.pgm")));
    ASSERT_TRUE(img.save(dir.filePath("in.png")));
    ASSERT_TRUE(translucent.save(dir.filePath("alpha.png")));
    ASSERT_TRUE(grey.save(dir.filePath("grey.png")));
    ASSERT_TRUE(palette.save(dir.filePath("palette.png")));
    ASSERT_TRUE(img.convertToFormat(QImage::Format_RGBX64).save(dir.filePath("deep.png")));
    const struct {
        const char* input;
        QImage pixels;
    } cases[] = {{"in.ppm", img},          {"in16.ppm", img},          {"grey.pgm", grey},
                 {"in.png", img},          {"alpha.png", translucent}, {"grey.png", grey},
                 {"palette.png", palette}, {"deep.png", img}};
    for (const auto& c : cases) {
        // The whole input name stays in the output name: grey.pgm and grey.png would otherwise
        // share one output, and the second run would be refused because the file exists.
        const QString out = dir.filePath(QString(c.input) + ".jpg");
        const CommandResult r = encodeCommand({"-q", "40", "-s", "2x1,1x1,1x1", dir.filePath(c.input), out});
        EXPECT_EQ(r.code, 0) << c.input << r.errors.toStdString();
        EXPECT_EQ(testing_support::UserFolders::readAll(out), encoderBytes(c.pixels)) << c.input;
    }
}

TEST(EncodeCommand, HelpVersionAndOptions) {
    const CommandResult help = encodeCommand({"--help"});
    EXPECT_EQ(help.code, 0);
    const CommandResult version = encodeCommand({"--version"});
    EXPECT_EQ(version.code, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(picture().save(dir.filePath("in.ppm")));
    // Code 1 stands for a value that reads as a number but is out of range, code 2 for arguments
    // that do not parse, which bring the usage text. The input is good and the output free, so the
    // option alone causes the refusal.
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{"-q", "0"}, 1, "Invalid Quality Value"},
        {{"-q", "101"}, 1, "Invalid Quality Value"},
        {{"-q", "fine"}, 2, "usage"},
        {{"-t", "-1"}, 2, "usage"},
        {{"-s", "2x2,1x1"}, 2, "usage"},
        {{"-x"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const CommandResult r =
            encodeCommand(c.args + QStringList{dir.filePath("in.ppm"), dir.filePath("o.jpg")});
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errors.contains(c.message)) << c.args.join(' ').toStdString() << r.errors.toStdString();
    }
    // All the cases name this one output, so a single check after the loop covers them.
    EXPECT_FALSE(QFile::exists(dir.filePath("o.jpg")));
}

TEST(EncodeCommand, RefusesBadInputAndKeepsExistingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(picture().save(dir.filePath("in.ppm")));
    // The header promises 37 * 21 * 3 = 2331 bytes of samples and three follow.
    testing_support::writeFile(dir.filePath("short.ppm"), "P6\n37 21\n255\n\x01\x02\x03");
    testing_support::writeFile(dir.filePath("old.jpg"), "keep me");
    // Each case that must write nothing has an output name of its own, so a leftover file points
    // to its case.
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{dir.filePath("short.ppm"), dir.filePath("a.jpg")}, 1, "short.ppm"},
        {{dir.filePath("missing.png"), dir.filePath("b.jpg")}, 1, "missing.png"},
        // found by fuzzing: a 1 KB PNG whose text chunk claims 1.8 GB had the PNG reader set it aside
        {{QStringLiteral(TEST_DATA "/glyphon/png-chunk-past-end.png"), dir.filePath("e.jpg")},
         1,
         "a chunk of 1868867609 bytes at byte 54 runs past the end"},
        {{dir.filePath("in.ppm"), dir.filePath("old.jpg")}, 1, "exists"},
        {{"-s", "5x1,1x1,1x1", dir.filePath("in.ppm"), dir.filePath("c.jpg")}, 1, "Invalid Sampling Value"},
        {{"-s", "2:2", dir.filePath("in.ppm"), dir.filePath("d.jpg")}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const CommandResult r = encodeCommand(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errors.contains(c.message)) << r.errors.toStdString();
    }
    EXPECT_EQ(testing_support::UserFolders::readAll(dir.filePath("old.jpg")), "keep me");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name;
    // -f replaces it, but only with a whole new file
    EXPECT_EQ(encodeCommand({"-f", dir.filePath("short.ppm"), dir.filePath("old.jpg")}).code, 1);
    EXPECT_EQ(testing_support::UserFolders::readAll(dir.filePath("old.jpg")), "keep me");
    // The same command with a whole input does replace the file; FF D8 is the marker that starts a
    // JPEG.
    EXPECT_EQ(encodeCommand({"-f", dir.filePath("in.ppm"), dir.filePath("old.jpg")}).code, 0);
    EXPECT_TRUE(testing_support::UserFolders::readAll(dir.filePath("old.jpg")).startsWith("\xFF\xD8"));
}
