/*
 * Checks the image header reader with small files assembled in memory and, where ImageMagick is
 * installed, against identify on a generated corpus. Byte builders put together PNG, GIF, BMP and
 * JPEG headers, a helper writes them to a temporary file and reads them back, and a table pairs
 * each input with its expected result. Separate tests place the frame header behind megabytes of
 * metadata, reuse one reader after a failed read, and judge file names alone. In the table an
 * unrecognised file is a successful read with type 0, while an impossible header value makes the
 * read fail; both leave all the values zero.
 */
#include "quorrel/imageinfo/ImageInfo.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

using namespace quorrel;

namespace {

// PNG integers are stored with the most significant byte first, so 800 becomes 00 00 03 20.
QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}
// BMP integers have the least significant byte first and are signed here, so that a top-down
// height can be passed directly: -100 becomes 9C FF FF FF.
QByteArray le32(qint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// Only the signature and the IHDR chunk are made. The 13 is the chunk's payload: 4 + 4 bytes of
// size, bit depth, colour type and three further bytes. The checksum is written as zero, so the
// rows that expect a size need a reader that does not verify it.
QByteArray png(quint32 width, quint32 height, int bitDepth, int colourType) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           char(bitDepth) + char(colourType) + QByteArray(3, '\0') + be32(0);
}
// The size is two 16-bit fields, low byte first: 300 becomes 2C 01. The low three bits of packed,
// plus one, give the expected depth, so F7 means 8 and 80 means 1.
QByteArray gif(int w, int h, int packed) {
    return QByteArray("GIF89a") + char(w & 255) + char(w >> 8) + char(h & 255) + char(h >> 8) + char(packed) +
           QByteArray(2, '\0');
}
// The 54 is the offset of the pixels, a 14-byte file header plus the 40-byte info header. Only the
// low byte of the bit count is passed in; the first of the 25 zeros is its high byte and the other
// 24 fill the info header.
QByteArray bmp(qint32 w, qint32 h, int bits) {
    return QByteArray("BM") + le32(0) + le32(0) + le32(54) + le32(40) + le32(w) + le32(h) +
           QByteArray("\x01\x00", 2) + char(bits) + QByteArray(25, '\0');
}
// The length field counts its own two bytes but not the marker, hence the + 2. It has 16 bits, so
// a payload may hold at most 65533 bytes.
QByteArray segment(int code, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF") + char(code) + char(length >> 8) + char(length & 255) + payload;
}
// The height comes before the width, and each component adds three bytes. The length follows the
// component count, so the row claiming 40 components has a consistent segment of 6 + 120 + 2 = 128
// bytes and must fail on the count itself.
QByteArray frame(int code, int w, int h, int components) {
    QByteArray p;
    p += char(8);
    p += char(h >> 8);
    p += char(h & 255);
    p += char(w >> 8);
    p += char(w & 255);
    p += char(components);
    for (int c = 0; c < components; ++c)
        p += QByteArray("\x01\x11\x00", 3);
    return segment(code, p);
}
// Whatever is passed as before lies between the start marker and the frame header, where a reader
// has to step over it. There is no scan data, as the size and depth are complete with the frame
// header.
QByteArray jpeg(const QByteArray& before, int code, int w, int h, int components) {
    return QByteArray("\xFF\xD8", 2) + before + frame(code, w, h, components) + QByteArray("\xFF\xD9", 2);
}

// The type codes in the table are 1 for GIF, 2 for JPEG, 3 for PNG and 4 for BMP, with 0 for
// anything not recognised.
struct Info {
    bool ok;
    int type, width, height, depth;
};
// The file has no extension, so the kind can come only from its bytes. A new reader is used for
// each call, which keeps one row's values out of the next.
Info read(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    testing_support::writeFile(path, bytes);
    ImageInfo info;
    const bool ok = info.ReadImageInfo(path);
    return {ok, info.ImageType(), info.Width(), info.Height(), info.Depth()};
}

} // namespace

TEST(ImageInfo, HeadersOfTheFourKinds) {
    // The thumbnail is a whole JPEG with its own frame header, nested in a metadata segment. A
    // reader that searched for the first frame marker instead of skipping segments by length would
    // give 160 x 120, not 4000 x 3000.
    const QByteArray exifThumbnail = segment(0xE1, QByteArray("Exif\0\0", 6) + jpeg({}, 0xC0, 160, 120, 3));
    // Depth is bits per pixel: 16-bit RGBA gives 4 x 16 = 64 and 8-bit grey with alpha 2 x 8 = 16,
    // while a 4-bit palette counts as 8. Sizes must fit a signed 32-bit int. The JPEG codes C4, C8
    // and CC lie among the frame codes but are not frame headers, so they have to be passed over.
    const struct {
        const char* name;
        QByteArray bytes;
        Info expected;
    } rows[] = {
        {"png rgb 8", png(800, 600, 8, 2), {true, 3, 800, 600, 24}},
        {"png rgba 16", png(10, 20, 16, 6), {true, 3, 10, 20, 64}},
        {"png palette 4-bit", png(10, 20, 4, 3), {true, 3, 10, 20, 8}},
        {"png grey 16", png(10, 20, 16, 0), {true, 3, 10, 20, 16}},
        {"png grey+alpha", png(10, 20, 8, 4), {true, 3, 10, 20, 16}},
        {"png wider than 16 bits", png(70000, 100000, 8, 2), {true, 3, 70000, 100000, 24}},
        {"png unknown colour type", png(10, 20, 8, 5), {true, 0, 0, 0, 0}},
        {"png of 2^31 - 1 rows", png(1, 2147483647, 8, 2), {true, 3, 1, 2147483647, 24}},
        {"png of 2^31 rows", png(1, 2147483648u, 8, 2), {false, 0, 0, 0, 0}},
        // found by fuzzing: a width of 0xFFFFFF44 was given as -188
        {"png of 2^32 - 188 columns",
         QByteArray::fromBase64(
             "iVBORw0KGgoAAAANSf///////0RSAAAAAQABCAAABgAAAWgS9B8AAABEQVR4nGMAREFUeJxjEFAwcAAAAUUAoVGG"
             "Jk8AAAAASQAARK5CYII="),
         {false, 0, 0, 0, 0}},
        {"gif packed F7", gif(300, 200, 0xF7), {true, 1, 300, 200, 8}},
        {"gif packed 80", gif(300, 200, 0x80), {true, 1, 300, 200, 1}},
        {"bmp bottom-up", bmp(640, 480, 24), {true, 4, 640, 480, 24}},
        {"bmp top-down", bmp(640, -100, 32), {true, 4, 640, 100, 32}},
        {"bmp wide", bmp(70000, 2, 8), {true, 4, 70000, 2, 8}},
        // 2^31 rows has no 32-bit height: a damaged header, not an overflow
        {"bmp top-down of -2^31 rows", bmp(640, std::numeric_limits<qint32>::min(), 24), {false, 0, 0, 0, 0}},
        {"bmp of -2^31 columns", bmp(std::numeric_limits<qint32>::min(), 10, 24), {false, 0, 0, 0, 0}},
        {"bmp top-down of 2^31 - 1 rows", bmp(1, -2147483647, 24), {true, 4, 1, 2147483647, 24}},
        {"jpeg baseline", jpeg(segment(0xE0, "JFIF\0"), 0xC0, 1024, 768, 3), {true, 2, 1024, 768, 24}},
        {"jpeg progressive after an exif thumbnail",
         jpeg(exifThumbnail, 0xC2, 4000, 3000, 3),
         {true, 2, 4000, 3000, 24}},
        {"jpeg tables before the frame",
         jpeg(segment(0xC4, QByteArray(30, 1)) + segment(0xCC, "ab") + segment(0xC8, "x"), 0xC1, 50, 60, 1),
         {true, 2, 50, 60, 8}},
        {"jpeg cmyk", jpeg({}, 0xC0, 5, 6, 4), {true, 2, 5, 6, 32}},
        {"jpeg with fill bytes", jpeg(QByteArray("\xFF\xFF\xFF", 3), 0xC0, 7, 8, 3), {true, 2, 7, 8, 24}},
        {"jpeg inside another file",
         QByteArray("II*\0", 4) + QByteArray(5000, 'x') + jpeg({}, 0xC0, 9, 10, 3),
         {true, 2, 9, 10, 24}},
        {"jpeg claiming 40 components", jpeg({}, 0xC0, 9, 10, 40), {false, 0, 0, 0, 0}},
        {"jpeg cut in its frame header", jpeg({}, 0xC0, 9, 10, 3).left(8), {true, 0, 0, 0, 0}},
        {"jpeg without a frame", QByteArray("\xFF\xD8\xFF\xD9", 4), {true, 0, 0, 0, 0}},
        {"tiff", QByteArray("II*\0", 4) + QByteArray(100, '\0'), {true, 0, 0, 0, 0}},
        {"empty", QByteArray(), {true, 0, 0, 0, 0}},
        {"text", QByteArray("hello, world"), {true, 0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        // The checks below do not stop the test, so one run shows each row and field that
        // disagrees, labelled with the row's name.
        const Info got = read(r.bytes);
        EXPECT_EQ(got.ok, r.expected.ok) << r.name;
        EXPECT_EQ(got.type, r.expected.type) << r.name;
        EXPECT_EQ(got.width, r.expected.width) << r.name;
        EXPECT_EQ(got.height, r.expected.height) << r.name;
        EXPECT_EQ(got.depth, r.expected.depth) << r.name;
    }
}

TEST(ImageInfo, FrameHeaderFarIntoTheFile) {
    // 7.5 MB of metadata segments before the frame header, as some photos carry
    QByteArray metadata;
    // Each payload is close to the segment limit, and 120 of them come to 7,800,000 bytes. They
    // contain no FF byte, so nothing inside can pass for a marker.
    const QByteArray chunk(65000, 'm');
    for (int i = 0; i < 120; ++i)
        metadata += segment(0xE2, chunk);
    // A reader that looked only at a fixed-size block at the start of the file would miss this
    // frame header.
    const Info got = read(jpeg(metadata, 0xC0, 3840, 2160, 3));
    EXPECT_EQ(got.type, 2);
    EXPECT_EQ(got.width, 3840);
    EXPECT_EQ(got.height, 2160);
}

TEST(ImageInfo, UnreadableFileIsAFailureAndEveryValueZero) {
    ImageInfo info;
    // The first read fails on a null path, before the reader has held any values, and must still
    // leave an explanation.
    ASSERT_TRUE(info.ReadImageInfo(QString()) == false);
    EXPECT_FALSE(info.errorString().isEmpty());
    EXPECT_EQ(info.ImageType(), 0);
    QTemporaryDir dir;
    testing_support::writeFile(dir.filePath("a.png"), png(5, 5, 8, 2));
    // This read succeeds so that the reader holds 5 x 5 when the next one fails; otherwise the
    // zero below would prove nothing.
    ASSERT_TRUE(info.ReadImageInfo(dir.filePath("a.png")));
    EXPECT_FALSE(info.ReadImageInfo(dir.filePath("gone.png")));
    EXPECT_EQ(info.Width(), 0); // nothing of the last file survives
}

// Only the name is judged, since no such files are created. Case does not matter, a final dot
// counts as an image, the whole extension must match (jpg2 does not), and a dot in a folder's name
// is not an extension.
TEST(ImageInfo, FileNameIsImage) {
    const struct {
        const char* name;
        bool image;
    } rows[] = {{"PHOTO.JPG", true},      {"/x/scan.TIFF", true},  {"a.jpeg", true},       {"a.jpe", true},
                {"ends in a dot.", true}, {"notes.txt", false},    {"noextension", false}, {"a.jpg2", false},
                {"a.webp", false},        {"/dir.jpg/file", false}};
    for (const auto& r : rows)
        EXPECT_EQ(FileName_IsImage(QString::fromLatin1(r.name)), r.image) << r.name;
}

// Every PNG, GIF, BMP and JPEG of a corpus made from installed packages must
// agree with ImageMagick.
TEST(ImageInfo, AgreesWithImageMagick) {
    // The comparison needs the real programs, so a machine without them skips the test instead of
    // failing it.
    if (QStandardPaths::findExecutable("identify").isEmpty() ||
        QStandardPaths::findExecutable("convert").isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir corpus;
    QProcess make;
    make.start("/bin/sh", {QStringLiteral(CORPUS_SCRIPT), corpus.path()});
    ASSERT_TRUE(make.waitForFinished(120000));
    // A script that stopped half way would leave a partial corpus, so its error output is shown
    // and nothing is compared.
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    int compared = 0;
    for (const QString& name : QDir(corpus.path()).entryList(QDir::Files, QDir::Name)) {
        const QString path = corpus.filePath(name);
        ImageInfo info;
        // Damaged files and other formats are read here too, and even those must not make the read
        // fail.
        ASSERT_TRUE(info.ReadImageInfo(path)) << name.toStdString();
        QProcess identify;
        // The [0] asks for the first frame only. Without it an animated GIF would print its answer
        // once for each frame, run together, and the split below would go wrong.
        identify.start("identify", {"-ping", "-format", "%m %w %h", path + "[0]"});
        identify.waitForFinished(30000);
        const QStringList answer = QString::fromLatin1(identify.readAllStandardOutput()).split(' ');
        const QString kind = answer.value(0);
        // The prefixes also admit ImageMagick's variant names, such as BMP3.
        const bool ours = kind.startsWith("PNG") || kind == "GIF" || kind.startsWith("BMP") || kind == "JPEG";
        if (identify.exitCode() != 0 || !ours) {
            // damaged, or not one of the four kinds (a TIFF): read without failing, no size to agree on
            if (name.startsWith("empty") || name.startsWith("tif_plain")) {
                EXPECT_EQ(info.ImageType(), 0) << name.toStdString();
            }
            continue;
        }
        EXPECT_EQ(info.Width(), answer.value(1).toInt()) << name.toStdString();
        EXPECT_EQ(info.Height(), answer.value(2).toInt()) << name.toStdString();
        EXPECT_NE(info.ImageType(), 0) << name.toStdString();
        ++compared;
    }
    // Files that identify rejects are skipped, so without a minimum the test could pass having
    // compared nothing.
    EXPECT_GE(compared, 20); // the corpus did hold pictures of the four kinds
}
