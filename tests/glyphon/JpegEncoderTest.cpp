#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/Kernels.h"
#include "glyphon/jpeg/Parameters.h"
#include "glyphon/jpeg/StripSampler.h"
#include "glyphon/jpeg/cJpeg.h"
#include "tests/support/TestEnvironment.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using glyphon::cJpeg;
using glyphon::JpegError;

namespace {

// A picture like the ones Glyphon makes: text on a coloured gradient, with shapes.
QImage testPicture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(20, 60, 140));
    g.setColorAt(1, QColor(240, 200, 120));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.25, h * 0.5), w * 0.15, h * 0.3);
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", std::max(6, h / 5)));
    p.drawText(img.rect(), Qt::AlignCenter, "Glyphon");
    return img;
}

double psnr(const QImage& a, const QImage& b) {
    double se = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                se += double(d) * d;
        }
    const double mse = se / (3.0 * a.width() * a.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct Decoded {
    bool ok;
    QString warnings;
    QImage image;
};
// decoded by libjpeg-turbo's djpeg
Decoded djpeg(const QString& jpegFile) {
    QTemporaryDir dir;
    const QString ppm = dir.filePath("out.ppm");
    QProcess p;
    p.start("djpeg", {"-outfile", ppm, jpegFile});
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromLocal8Bit(p.readAllStandardError()), QImage(ppm)};
}

bool haveLibjpeg() {
    return !QStandardPaths::findExecutable("djpeg").isEmpty() &&
           !QStandardPaths::findExecutable("cjpeg").isEmpty();
}

QByteArray encode(const QImage& img, int quality, const std::array<int, 6>& f) {
    cJpeg j;
    j.setQuality(quality);
    j.SetSamplingFrequencies(f[0], f[1], f[2], f[3], f[4], f[5]);
    EXPECT_EQ(j.SampleImage(img, img.width(), img.height()), 0);
    return j.encode();
}

int countMarkers(const QByteArray& b, char code) {
    int n = 0;
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        if (uchar(b[i]) == 0xFF && b[i + 1] == code)
            ++n;
    return n;
}

// the sixteen sampling choices of the settings dialog (Cb and Cr 1 x 1), and greyscale
const std::array<int, 6> kSamplings[] = {
    {1, 1, 1, 1, 1, 1}, {1, 2, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1}, {1, 3, 1, 1, 1, 1},
    {3, 1, 1, 1, 1, 1}, {2, 3, 1, 1, 1, 1}, {3, 2, 1, 1, 1, 1}, {3, 3, 1, 1, 1, 1}, {1, 4, 1, 1, 1, 1},
    {4, 1, 1, 1, 1, 1}, {2, 4, 1, 1, 1, 1}, {4, 2, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1}, {4, 3, 1, 1, 1, 1},
    {4, 4, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0}};

} // namespace

TEST(JpegEncoder, QualityTables) {
    cJpeg j;
    EXPECT_EQ(j.quality(), 75);
    EXPECT_EQ(j.quantTable(0)[0], 8); // b = 16
    EXPECT_EQ(j.quantTable(0)[2], 6); // b = 10 at zigzag 2
    j.setQuality(0);
    j.setQuality(101);
    EXPECT_EQ(j.quality(), 75);
    j.setQuality(50);
    EXPECT_EQ(j.quantTable(0)[1], 12); // b = 11: 11.5, halves to the even neighbour
    j.setQuality(1);
    for (int t = 0; t < 2; ++t)
        for (uint8_t v : j.quantTable(t))
            EXPECT_EQ(v, 255);
    j.setQuality(100);
    for (uint8_t v : j.quantTable(0))
        EXPECT_EQ(v, 1);
}

TEST(JpegEncoder, GeometryScansAndSegments) {
    cJpeg j; // 2x2, 1x1, 1x1
    ASSERT_EQ(j.SampleImage(testPicture(541, 180), 541, 180), 0);
    const auto& c = j.components();
    EXPECT_EQ(c[0].blocksWide, 68);
    EXPECT_EQ(c[0].blocksHigh, 23);
    EXPECT_EQ(c[1].blocksWide, 34);
    EXPECT_EQ(c[1].blocksHigh, 12);
    EXPECT_EQ(j.scanGroups().size(), 1u);

    j.SetSamplingFrequencies(4, 4, 1, 1, 1, 1);
    const auto groups = j.scanGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], std::vector<int>{0});
    EXPECT_EQ(groups[1], (std::vector<int>{1, 2}));

    const QByteArray grey = encode(testPicture(40, 30), 75, {3, 2, 0, 0, 0, 0});
    EXPECT_EQ(countMarkers(grey, char(0xDB)), 1);
    EXPECT_EQ(countMarkers(grey, char(0xC4)), 2);
    EXPECT_EQ(countMarkers(grey, char(0xDA)), 1);
    EXPECT_EQ(countMarkers(grey, char(0xFE)), 1); // only the credit comment

    const QByteArray colour = encode(testPicture(1, 1), 75, {2, 2, 1, 1, 1, 1});
    EXPECT_EQ(countMarkers(colour, char(0xDB)), 2);
    EXPECT_EQ(countMarkers(colour, char(0xC4)), 4);
    EXPECT_TRUE(colour.startsWith("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01"));
    EXPECT_TRUE(colour.endsWith("\xFF\xD9"));
}

TEST(JpegEncoder, ErrorsAndSaveFile) {
    cJpeg j;
    try {
        j.SetSamplingFrequencies(5, 1, 1, 1, 1, 1);
        FAIL() << "no error";
    } catch (const JpegError& e) {
        EXPECT_STREQ(e.what(), "Invalid Sampling Value");
        EXPECT_EQ(e.number(), 1);
    }
    EXPECT_THROW(j.SetSamplingFrequencies(2, 2, 0, 1, 1, 1), JpegError);
    EXPECT_EQ(j.components().size(), 3u); // the earlier setting stays
    try {
        j.setComment(QString(65534, 'x'));
        FAIL() << "no error";
    } catch (const JpegError& e) {
        EXPECT_STREQ(e.what(), "Illegal Comment Length");
    }
    j.setComment("hello");
    ASSERT_EQ(j.SampleImage(testPicture(16, 16), 16, 16), 0);
    QTemporaryDir dir;
    EXPECT_EQ(j.SaveFile(QString()), 1);
    testing_support::writeFile(dir.filePath("old.jpg"), "keep me");
    EXPECT_EQ(j.SaveFile(dir.filePath("old.jpg")), 2);
    EXPECT_EQ(testing_support::UserFolders::readAll(dir.filePath("old.jpg")), "keep me");
    EXPECT_EQ(j.SaveFile(dir.filePath("new.jpg")), 0);
    EXPECT_TRUE(testing_support::UserFolders::readAll(dir.filePath("new.jpg")).contains("hello"));
    // the blocks were quantised with the tables of their quality: another one needs the picture again
    j.setQuality(75);
    EXPECT_NO_THROW(j.encode()); // the same quality: nothing changes
    j.setQuality(50);
    EXPECT_THROW(j.encode(), JpegError);
    ASSERT_EQ(j.SampleImage(testPicture(16, 16), 16, 16), 0);
    EXPECT_NO_THROW(j.encode());
}

// Every parameter is checked by one function: each value out of range is
// refused with its description, the ends of each range are taken. The entry
// points then answer in their own ways; SampleImage's answer is here, the
// others' are above.
TEST(JpegEncoder, ParametersCheckedInOnePlace) {
    using glyphon::Extent;
    using glyphon::FrameArea;
    using glyphon::Sampling;
    struct Case {
        const char* what;
        glyphon::Parameters parameters;
        const char* error; // none when taken
    };
    const char* sampling = "Invalid Sampling Value";
    const char* size = "Invalid Picture Size";
    const Case cases[] = {
        {"quality 1", {.quality = 1}, nullptr},
        {"quality 100", {.quality = 100}, nullptr},
        {"quality 0", {.quality = 0}, "Invalid Quality Value"},
        {"quality 101", {.quality = 101}, "Invalid Quality Value"},
        {"Y 4x4", {.sampling = Sampling{4, 4, 1, 1, 1, 1}}, nullptr},
        {"Cb and Cr 4x4", {.sampling = Sampling{1, 1, 4, 4, 4, 4}}, nullptr},
        {"greyscale", {.sampling = Sampling{3, 2, 0, 0, 0, 0}}, nullptr},
        {"H1 5", {.sampling = Sampling{5, 1, 1, 1, 1, 1}}, sampling},
        {"V1 0 in greyscale", {.sampling = Sampling{1, 0, 0, 0, 0, 0}}, sampling},
        {"H2 0 alone", {.sampling = Sampling{2, 2, 0, 1, 1, 1}}, sampling},
        {"H2 negative", {.sampling = Sampling{2, 2, -1, 1, 1, 1}}, sampling},
        {"V3 5", {.sampling = Sampling{2, 2, 1, 1, 1, 5}}, sampling},
        // the segment's length field counts itself: 65533 bytes of text fill it
        {"comment of 65533", {.commentLength = 65533}, nullptr},
        {"comment of 65534", {.commentLength = 65534}, "Illegal Comment Length"},
        {"1x1 frame", {.area = FrameArea{Extent{1, 1}, Extent{1, 1}}}, nullptr},
        {"no picture", {.area = FrameArea{Extent{}, Extent{8, 8}}}, size},
        {"frame 0 wide", {.area = FrameArea{Extent{8, 8}, Extent{0, 8}}}, size},
        {"frame of negative height", {.area = FrameArea{Extent{8, 8}, Extent{8, -1}}}, size},
        {"frame 65535 wide", {.area = FrameArea{Extent{8, 8}, Extent{65535, 8}}}, nullptr},
        {"frame 65536 wide", {.area = FrameArea{Extent{8, 8}, Extent{65536, 8}}}, size},
        {"frame 65536 high", {.area = FrameArea{Extent{8, 8}, Extent{8, 65536}}}, size},
    };
    for (const Case& c : cases) {
        const std::optional<JpegError> error = glyphon::checkParameters(c.parameters);
        if (!c.error) {
            EXPECT_FALSE(error) << c.what << ": " << error->what();
            continue;
        }
        ASSERT_TRUE(error) << c.what;
        EXPECT_STREQ(error->what(), c.error) << c.what;
        EXPECT_EQ(error->number(), 1) << c.what;
    }

    // SampleImage answers 1 and keeps the picture it had
    cJpeg j;
    const QImage picture = testPicture(16, 16);
    ASSERT_EQ(j.SampleImage(picture, 16, 16), 0);
    const QByteArray before = j.encode();
    EXPECT_EQ(j.SampleImage(QImage(), 16, 16), 1);
    EXPECT_EQ(j.SampleImage(picture, 0, 16), 1);
    EXPECT_EQ(j.SampleImage(picture, 16, -3), 1);
    EXPECT_EQ(j.encode(), before);
}

TEST(JpegEncoder, HuffmanCodesAreNeverAllOnes) {
    std::array<uint32_t, 257> freq{};
    for (int s = 0; s < 162; ++s)
        freq[size_t(s)] = uint32_t(1 + (s * 7919) % 1000);
    freq[0] = 1000000;
    glyphon::HuffmanTable t = glyphon::buildOptimalTable(freq);
    glyphon::generateCodes(t, false);
    int total = 0;
    for (int l = 1; l <= 16; ++l)
        total += t.bits[size_t(l)];
    EXPECT_EQ(total, 162);
    for (uint8_t s : t.values) {
        EXPECT_LE(t.length[s], 16);
        EXPECT_NE(t.code[s], (1u << t.length[s]) - 1) << int(s);
    }
    // a skewed distribution that needs the 16-bit limit
    std::array<uint32_t, 257> fib{};
    uint32_t a = 1, b = 1;
    for (int s = 0; s < 30; ++s) {
        fib[size_t(s)] = a;
        const uint32_t c = a + b;
        a = b;
        b = c;
    }
    glyphon::HuffmanTable deep = glyphon::buildOptimalTable(fib);
    EXPECT_NO_THROW(glyphon::generateCodes(deep, false));
    glyphon::HuffmanTable bad = deep;
    bad.values[1] = bad.values[0]; // a symbol twice
    EXPECT_THROW(glyphon::generateCodes(bad, false), JpegError);
}

// Every file decodes in libjpeg-turbo without a warning, for every sampling
// choice, quality and size, within 0.3 dB of libjpeg-turbo's own encoder.
TEST(JpegEncoder, DecodesInLibjpegTurbo) {
    if (!haveLibjpeg())
        GTEST_SKIP() << "libjpeg-turbo's djpeg and cjpeg are needed";
    QTemporaryDir dir;
    const QSize sizes[] = {{1, 1}, {8, 8}, {541, 180}, {1921, 1081}};
    const int qualities[] = {1, 50, 75, 100};
    int n = 0;
    for (const QSize& size : sizes) {
        const QImage source = testPicture(size.width(), size.height());
        const QString ppm = dir.filePath(QString("src%1.ppm").arg(size.width()));
        ASSERT_TRUE(source.save(ppm));
        for (const auto& f : kSamplings) {
            for (int q : qualities) {
                // the big picture once per sampling is enough to keep the run short
                if (size.width() == 1921 && q != 75)
                    continue;
                const QString file = dir.filePath(QString("o%1.jpg").arg(n++));
                testing_support::writeFile(file, encode(source, q, f));
                const Decoded d = djpeg(file);
                const std::string what = QString("%1x%2 q%3 sampling %4x%5,%6x%7")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(q)
                                             .arg(f[0])
                                             .arg(f[1])
                                             .arg(f[2])
                                             .arg(f[3])
                                             .toStdString();
                ASSERT_TRUE(d.ok) << what << d.warnings.toStdString();
                EXPECT_TRUE(d.warnings.isEmpty()) << what << d.warnings.toStdString();
                ASSERT_EQ(d.image.size(), source.size()) << what;
                // libjpeg-turbo's encoder at the same settings, where it can make them (MCUs of 10 blocks at
                // most); a picture of 64 pixels or less has too few samples for the comparison to mean much
                const bool grey = f[2] == 0;
                const int mcu = grey ? 1 : f[0] * f[1] + f[2] * f[3] + f[4] * f[5];
                if (mcu > 10 || size.width() < 100 || f[2] != 1 || f[3] != 1)
                    continue;
                const QString ref = dir.filePath("ref.jpg");
                QStringList args{"-quality",  QString::number(q), "-dct", "float",
                                 "-optimize", "-outfile",         ref};
                if (grey)
                    args << "-grayscale";
                else
                    args << "-sample" << QString("%1x%2").arg(f[0]).arg(f[1]);
                QProcess cjpeg;
                cjpeg.start("cjpeg", args << ppm);
                cjpeg.waitForFinished(60000);
                const Decoded r = djpeg(ref);
                ASSERT_TRUE(r.ok);
                const QImage target = grey ? source.convertToFormat(QImage::Format_Grayscale8)
                                                 .convertToFormat(QImage::Format_RGB32)
                                           : source;
                EXPECT_GE(psnr(target, d.image.convertToFormat(QImage::Format_RGB32)),
                          psnr(target, r.image.convertToFormat(QImage::Format_RGB32)) - 0.3)
                    << what;
            }
        }
    }
}

// Luminance sampled less than colour, which the settings dialog does not
// offer: the file decodes cleanly and a smooth picture comes back about as
// closely as with the usual 2x2 sampling.
TEST(JpegEncoder, LuminanceSampledLessThanColour) {
    if (!haveLibjpeg())
        GTEST_SKIP() << "libjpeg-turbo's djpeg is needed";
    QImage smooth(301, 157, QImage::Format_RGB32);
    QPainter p(&smooth);
    QLinearGradient g(0, 0, 301, 157);
    g.setColorAt(0, QColor(20, 160, 40));
    g.setColorAt(0.5, QColor(200, 60, 120));
    g.setColorAt(1, QColor(240, 220, 30));
    p.fillRect(smooth.rect(), g);
    p.end();
    QTemporaryDir dir;
    auto quality = [&](const std::array<int, 6>& f) {
        const QString file = dir.filePath("f.jpg");
        QFile::remove(file);
        testing_support::writeFile(file, encode(smooth, 90, f));
        const Decoded d = djpeg(file);
        EXPECT_TRUE(d.ok && d.warnings.isEmpty()) << d.warnings.toStdString();
        return d.image.size() == smooth.size() ? psnr(smooth, d.image.convertToFormat(QImage::Format_RGB32))
                                               : 0.0;
    };
    EXPECT_GE(quality({1, 1, 2, 2, 2, 2}), quality({2, 2, 1, 1, 1, 1}) - 1.0);
}

// The sampler against a plain statement of its rule, for whole and
// fractional ratios (which libjpeg-turbo cannot decode, so only this checks
// them) and both pixel layouts: each sample is the area average of the
// pixels it covers, the picture's edge repeating, and the component is padded
// to whole blocks with its own last column and row.
TEST(JpegEncoder, StripSamplerAveragesByArea) {
    struct Case {
        int w, h, hc, vc, hmax, vmax;
    };
    const Case cases[] = {{13, 11, 1, 1, 1, 1}, {21, 19, 1, 1, 2, 2}, {23, 9, 2, 2, 3, 3},
                          {17, 26, 2, 3, 3, 4}, {9, 40, 1, 1, 4, 3},  {41, 7, 3, 1, 4, 2}};
    const glyphon::Weights luminance{0.299f, 0.587f, 0.114f, -128.0f};
    for (const Case& c : cases) {
        for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
            QImage img(c.w, c.h, format);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    img.setPixel(x, y,
                                 qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256));
            const int unitsWide = (c.w + 8 * c.hmax - 1) / (8 * c.hmax);
            const int unitsHigh = (c.h + 8 * c.vmax - 1) / (8 * c.vmax);
            glyphon::StripSampler sampler(glyphon::pixelView(img), c.hc, c.vc, c.hmax, c.vmax, unitsWide,
                                          {luminance});
            const int cw = (c.w * c.hc + c.hmax - 1) / c.hmax, ch = (c.h * c.vc + c.vmax - 1) / c.vmax;
            ASSERT_EQ(sampler.samplesWide(), cw);
            ASSERT_EQ(sampler.samplesHigh(), ch);
            const double fx = double(c.hmax) / c.hc, fy = double(c.vmax) / c.vc;
            auto expected = [&](int i, int j) { // the sample at column i, row j of the component
                i = std::min(i, cw - 1);
                j = std::min(j, ch - 1);
                double sum = 0;
                for (int y = int(j * fy); y < int(std::ceil((j + 1) * fy - 1e-9)); ++y)
                    for (int x = int(i * fx); x < int(std::ceil((i + 1) * fx - 1e-9)); ++x) {
                        const double cover = (std::min((i + 1) * fx, x + 1.0) - std::max(i * fx, double(x))) *
                                             (std::min((j + 1) * fy, y + 1.0) - std::max(j * fy, double(y)));
                        const QRgb px = img.pixel(std::min(x, c.w - 1), std::min(y, c.h - 1));
                        sum += cover * (0.299 * qRed(px) + 0.587 * qGreen(px) + 0.114 * qBlue(px));
                    }
                return sum / (fx * fy) - 128.0;
            };
            std::vector<float> strip(size_t(sampler.width()) * size_t(sampler.rows()));
            float* strips[] = {strip.data()};
            for (int uy = 0; uy < unitsHigh; ++uy) {
                sampler.fill(uy, strips);
                for (int r = 0; r < sampler.rows(); ++r)
                    for (int i = 0; i < sampler.width(); ++i)
                        ASSERT_NEAR(strip[size_t(r * sampler.width() + i)],
                                    expected(i, uy * sampler.rows() + r), 1e-3)
                            << c.w << "x" << c.h << " " << c.hc << "/" << c.hmax << " " << c.vc << "/"
                            << c.vmax << " format " << int(format) << " at " << i << ","
                            << uy * sampler.rows() + r;
            }
        }
    }
}

// The usual sampling (2x2, 1x1, 1x1) reads each pair of pixel rows once for
// luminance and colour together: the same floats as each sampler alone, in
// every build that has the kernel, for both pixel layouts and odd widths
// (the last column repeating into the colour); the strip at the bottom edge,
// and any other sampling, are left to the samplers alone.
TEST(JpegEncoder, LuminanceAndColourTogetherAsEachAlone) {
    using glyphon::StripSampler;
    using glyphon::Weights;
    const Weights y{0.299f, 0.587f, 0.114f, -128.0f}, cb{-0.16874f, -0.33126f, 0.5f, 0.0f},
        cr{0.5f, -0.41869f, -0.08131f, 0.0f};
    struct Restore {
        ~Restore() { glyphon::useBestInstructionSet(); }
    } restore;
    for (const QSize size : {QSize(77, 40), QSize(64, 32), QSize(33, 17)}) {
        for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
            QImage img(size, format);
            for (int yy = 0; yy < img.height(); ++yy)
                for (int x = 0; x < img.width(); ++x)
                    img.setPixel(x, yy,
                                 qRgb((x * 37 + yy * 11) % 256, (x * 5 + yy * 53) % 256, (x * yy * 7) % 256));
            const glyphon::PixelView view = glyphon::pixelView(img);
            const int unitsWide = (img.width() + 15) / 16, unitsHigh = (img.height() + 15) / 16;
            for (auto set : {glyphon::InstructionSet::Generic, glyphon::InstructionSet::Baseline,
                             glyphon::InstructionSet::Avx2, glyphon::InstructionSet::Avx512}) {
                if (!glyphon::useInstructionSet(set))
                    continue;
                StripSampler luma(view, 2, 2, 2, 2, unitsWide, {y}),
                    colour(view, 1, 1, 2, 2, unitsWide, {cb, cr});
                std::vector<float> alone[3], together[3];
                for (int c = 0; c < 3; ++c) {
                    const StripSampler& s = c == 0 ? luma : colour;
                    alone[c].assign(size_t(s.width()) * size_t(s.rows()), 0.0f);
                    together[c].assign(alone[c].size(), -1.0f);
                }
                float* aloneLuma[] = {alone[0].data()};
                float* aloneColour[] = {alone[1].data(), alone[2].data()};
                float* togetherLuma[] = {together[0].data()};
                float* togetherColour[] = {together[1].data(), together[2].data()};
                const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                                         " format " + std::to_string(int(format)) + " " +
                                         glyphon::kernels().name;
                for (int uy = 0; uy < unitsHigh; ++uy) {
                    const bool inside = (uy + 1) * 16 <= img.height() && glyphon::kernels().rowPair;
                    ASSERT_EQ(StripSampler::fillTogether(luma, colour, uy, togetherLuma, togetherColour),
                              inside)
                        << what << " strip " << uy;
                    if (!inside)
                        continue;
                    luma.fill(uy, aloneLuma);
                    colour.fill(uy, aloneColour);
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(0, std::memcmp(alone[c].data(), together[c].data(),
                                                 alone[c].size() * sizeof(float)))
                            << what << " strip " << uy << " component " << c;
                }
                // another sampling: luminance 2 x 1
                StripSampler wide(view, 2, 1, 2, 1, unitsWide, {y}),
                    halfWide(view, 1, 1, 2, 1, unitsWide, {cb, cr});
                EXPECT_FALSE(StripSampler::fillTogether(wide, halfWide, 0, togetherLuma, togetherColour))
                    << what;
            }
        }
    }
}

// A large picture is sampled and coded in bands, one per thread, and the
// inner loops come in a build per instruction set; the counts at the bands'
// edges are put right and every build does the same float operations, so the
// counts and the file are the same whatever the number of threads, whichever
// build runs, and whether the picture is at hand or read a strip at a time.
TEST(JpegEncoder, SameFileWithAnyThreadsInstructionSetAndReading) {
    using glyphon::InstructionSet;
    // with noise, as a photo has: many coefficients then lie near a rounding
    // boundary, where the smallest difference between two builds would show
    QImage big = testPicture(1500, 1300);
    for (int y = 0; y < big.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(big.scanLine(y));
        for (int x = 0; x < big.width(); ++x) {
            const int n = int((unsigned(x) * 1103515245u + unsigned(y) * 12345u) >> 28) - 8;
            line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                           qBound(0, qBlue(line[x]) + n, 255));
        }
    }
    const QImage rgb = big.convertToFormat(QImage::Format_RGB888);
    struct Restore {
        ~Restore() { glyphon::useBestInstructionSet(); }
    } restore;
    for (const auto& f :
         {std::array<int, 6>{2, 2, 1, 1, 1, 1}, {4, 4, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0}, {1, 3, 2, 1, 1, 1}}) {
        const std::string sampling = std::to_string(f[0]) + "x" + std::to_string(f[1]) + "," +
                                     std::to_string(f[2]) + "x" + std::to_string(f[3]);
        ASSERT_TRUE(glyphon::useInstructionSet(InstructionSet::Generic));
        // quality 100: quantisation steps of 1 show the smallest difference
        cJpeg one;
        one.setQuality(100);
        one.setThreadCount(1);
        one.SetSamplingFrequencies(f[0], f[1], f[2], f[3], f[4], f[5]);
        ASSERT_EQ(one.SampleImage(big, big.width(), big.height()), 0);
        const QByteArray expected = one.encode();
        for (InstructionSet set : {InstructionSet::Generic, InstructionSet::Baseline, InstructionSet::Avx2,
                                   InstructionSet::Avx512}) {
            if (!glyphon::useInstructionSet(set))
                continue; // not on this processor
            for (int threads : {1, 2, 5}) {
                const std::string what =
                    sampling + " " + glyphon::kernels().name + " threads " + std::to_string(threads);
                cJpeg j;
                j.setQuality(100);
                j.setThreadCount(threads);
                j.SetSamplingFrequencies(f[0], f[1], f[2], f[3], f[4], f[5]);
                ASSERT_EQ(j.SampleImage(big, big.width(), big.height()), 0);
                for (int t = 0; t < 2; ++t) {
                    EXPECT_EQ(j.dcCounts(t), one.dcCounts(t)) << what;
                    EXPECT_EQ(j.acCounts(t), one.acCounts(t)) << what;
                }
                EXPECT_EQ(j.encode(), expected) << what;
            }
            // the same pixels as RGB bytes, read a strip at a time from several threads
            glyphon::Encoder streamed;
            streamed.setQuality(100);
            streamed.setSampling(f[0], f[1], f[2], f[3], f[4], f[5]);
            const auto read = [&rgb](int firstRow, int rows, uint8_t* into) {
                for (int y = firstRow; y < firstRow + rows; ++y)
                    std::memcpy(into + size_t(y - firstRow) * size_t(rgb.width()) * 3, rgb.constScanLine(y),
                                size_t(rgb.width()) * 3);
                return true;
            };
            ASSERT_EQ(streamed.sample(rgb.width(), rgb.height(), glyphon::PixelFormat::Rgb888, read), 0);
            const glyphon::Bytes bytes = streamed.encode();
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                      expected)
                << sampling << " read by strips, " << glyphon::kernels().name;
        }
    }
    // a read that fails part of the way is said, and leaves nothing to encode
    glyphon::Encoder failing;
    failing.setThreadCount(2);
    EXPECT_EQ(failing.sample(1500, 1300, glyphon::PixelFormat::Rgb888,
                             [](int firstRow, int, uint8_t*) { return firstRow < 600; }),
              2);
    EXPECT_THROW(failing.encode(), JpegError);
}
