#include "glyphon/jpeg/cJpeg.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    QImage img(37, 21, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 6, y * 11, (x * y) % 256));
    return img;
}

} // namespace

// A PPM file (read where it lies) and a PNG (through Qt's readers) give the
// bytes the encoder gives in the program, at the quality and sampling asked.
TEST(EncodeCommand, WritesWhatTheEncoderWrites) {
    QTemporaryDir dir;
    const QImage img = picture();
    ASSERT_TRUE(img.save(dir.filePath("in.ppm")));
    ASSERT_TRUE(img.save(dir.filePath("in.png")));
    glyphon::cJpeg j;
    j.setQuality(40);
    j.SetSamplingFrequencies(2, 1, 1, 1, 1, 1);
    ASSERT_EQ(j.SampleImage(img, img.width(), img.height()), 0);
    const QByteArray expected = j.encode();
    for (const char* input : {"in.ppm", "in.png"}) {
        const QString out = dir.filePath(QString(input) + ".jpg");
        const CommandResult r = encodeCommand({"-q", "40", "-s", "2x1,1x1,1x1", dir.filePath(input), out});
        EXPECT_EQ(r.code, 0) << input << r.errors.toStdString();
        EXPECT_EQ(testing_support::UserFolders::readAll(out), expected) << input;
    }
}

TEST(EncodeCommand, RefusesBadInputAndKeepsExistingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(picture().save(dir.filePath("in.ppm")));
    testing_support::writeFile(dir.filePath("short.ppm"), "P6\n37 21\n255\n\x01\x02\x03");
    testing_support::writeFile(dir.filePath("old.jpg"), "keep me");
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
    EXPECT_EQ(encodeCommand({"-f", dir.filePath("in.ppm"), dir.filePath("old.jpg")}).code, 0);
    EXPECT_TRUE(testing_support::UserFolders::readAll(dir.filePath("old.jpg")).startsWith("\xFF\xD8"));
}
