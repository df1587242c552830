#include "quorrel/project/PageThumbnails.h"
#include "quorrel/project/ProjectSave.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <tuple>
#include <unistd.h>

using quorrel::ThumbnailReport;

namespace {

QImage photo(int w, int h, QColor colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.fillRect(QRect(w / 4, h / 4, w / 2, h / 2), Qt::white); // the middle, which a cut keeps
    return img;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A JPEG with an Exif segment after its start saying: turn a quarter clockwise to show (orientation 6).
QByteArray withOrientation6(const QByteArray& jpeg) {
    static const char exif[] = "\xFF\xE1\x00\x22"
                               "Exif\0\0"
                               "II\x2A\x00\x08\x00\x00\x00" // the TIFF header, little-endian
                               "\x01\x00"                   // one entry
                               "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00" // orientation, a short: 6
                               "\x00\x00\x00\x00";                                // no next directory
    return jpeg.left(2) + QByteArray(exif, sizeof exif - 1) + jpeg.mid(2);
}

QString thumbOf(const QTemporaryDir& dir, const QString& name) {
    return dir.filePath(QStringLiteral("_thumbs/") + name);
}

// The pictures of `names` that are files in `dir`, as the save lists them.
std::vector<quorrel::PictureFile> filesOf(const QTemporaryDir& dir, const QStringList& names) {
    std::vector<quorrel::PictureFile> files;
    for (const QString& name : names)
        if (std::optional<quorrel::PictureFile> file = quorrel::PictureFile::of(dir.path(), name))
            files.push_back(*file);
    return files;
}

// The page files' comments kept from one plan to the next, as the window keeps them; none: each
// plan reads every page file.
quorrel::PageFileStamps* keptStamps = nullptr;

// Thumbnails only, of `size` pixels.
ThumbnailReport updateThumbnails(const QTemporaryDir& dir, const QStringList& names, QSize size) {
    return quorrel::makePagePictures(
        quorrel::planPagePictures(dir.path(), filesOf(dir, names), size, {}, keptStamps));
}

// The pictures' sizes as the save learns them.
QHash<QString, QSize> shownSizes(const QTemporaryDir& dir, const QStringList& names) {
    const quorrel::PagePictures plan =
        quorrel::planPagePictures(dir.path(), filesOf(dir, names), {}, {}, keptStamps);
    QHash<QString, QSize> sizes;
    for (const quorrel::PagePictures::Item& item : plan.items)
        if (!item.shown.isEmpty())
            sizes.insert(item.name, item.shown);
    return sizes;
}

} // namespace

// The boxes come from the style file: the thumbnails' from its .jas_thumb
// rule, the picture area from the wide layout's rules (the width of
// #jas_stage and the greatest height of #jas_image; the narrow layout's
// lengths after them are not taken). Each shipped layout has both.
TEST(PageThumbnails, TheBoxesComeFromTheStyleFile) {
    using Reader = std::optional<QSize> (*)(const QString&);
    const Reader thumbs = quorrel::thumbnailBox, area = quorrel::pictureBox;
    const struct {
        Reader read;
        const char* css;
        QSize box;
    } cases[] = {
        {thumbs, ".jas_thumb {\n\twidth: 64px;\n\theight: 44px;\n}", {64, 44}},
        {thumbs, "#x{}.jas_thumb{height:95px;width:140px}", {140, 95}},
        {thumbs,
         ".jas_thumb:hover, .jas_selected { border-color: #FFF; }\n.jas_thumb { width: 200px; height: 136px; "
         "}",
         {200, 136}},
        {thumbs, ".jas_thumb { max-width: 64px; line-height: 44px; }", {}}, // no width or height of its own
        {thumbs, ".jas_thumbnails { width: 64px; height: 44px; }", {}},
        {thumbs, "", {}},
        {area,
         "#jas_stage, #jas_legend {\n\t\t\twidth:\t\t710px;/*LegendWidthValue_G*/\n}\n#jas_image { display: "
         "block; max-width: 100%; max-height: 530px; }",
         {710, 530}},
        {area,
         "#jas_stage{width:600px}#jas_image{max-height:400px}@media (max-width: 760px) { #jas_stage { width: "
         "300px; } #jas_image { max-height: 75vh; } }",
         {600, 400}},
        {area,
         "#jas_stage { max-width: 710px; } #jas_image { max-height: 530px; }",
         {}}, // no width of its own
        {area, "#jas_stage_box { width: 710px; } #jas_image { max-height: 530px; }", {}},
        {area, "#jas_stage { width: 710px; } #jas_image { height: 530px; }", {}},
        {area, "", {}},
    };
    for (const auto& c : cases) {
        const std::optional<QSize> box = c.read(QString::fromLatin1(c.css));
        if (c.box.isValid()) {
            ASSERT_TRUE(box) << c.css;
            EXPECT_EQ(*box, c.box) << c.css;
        } else {
            EXPECT_FALSE(box) << c.css;
        }
    }
    for (int n = 1; n <= 7; ++n) {
        const QString style = testing_support::templateText(QStringLiteral("jas_%1-col.css").arg(n));
        EXPECT_TRUE(quorrel::thumbnailBox(style)) << n;
        EXPECT_TRUE(quorrel::pictureBox(style)) << n;
    }
}

namespace {

// The picture area as the rules' grammar gives it, written with patterns: the
// reader goes over the text by hand and must agree with it on any text.
std::optional<QSize> pictureBoxByPatterns(const QString& styleText) {
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^{}]*)\\}"));
    static const QRegularExpression stage(QStringLiteral("#jas_stage(?![\\w-])"));
    static const QRegularExpression image(QStringLiteral("#jas_image(?![\\w-])"));
    static const QRegularExpression width(QStringLiteral("(^|[;{\\s])width\\s*:\\s*(\\d+)px"));
    static const QRegularExpression height(QStringLiteral("(^|[;{\\s])max-height\\s*:\\s*(\\d+)px"));
    int w = 0, h = 0;
    for (QRegularExpressionMatchIterator it = rule.globalMatch(styleText); it.hasNext() && (!w || !h);) {
        const QRegularExpressionMatch r = it.next();
        const QString selectors = r.captured(1), body = r.captured(2);
        if (!w && stage.match(selectors).hasMatch())
            if (const QRegularExpressionMatch m = width.match(body); m.hasMatch())
                w = m.captured(2).toInt();
        if (!h && image.match(selectors).hasMatch())
            if (const QRegularExpressionMatch m = height.match(body); m.hasMatch())
                h = m.captured(2).toInt();
    }
    if (w < 1 || h < 1 || w > 10000 || h > 10000)
        return std::nullopt;
    return QSize(w, h);
}

} // namespace

TEST(PageThumbnails, ThePictureAreaReaderAgreesWithTheGrammar) {
    std::vector<QString> texts;
    for (int n = 1; n <= 7; ++n)
        texts.push_back(testing_support::templateText(QStringLiteral("jas_%1-col.css").arg(n)));
    // style-like texts: rules with declarations that almost give a length, stray
    // braces and pieces, @media blocks opened and closed
    std::mt19937 random(20261218);
    const auto pick = [&random](const auto& from) {
        return QString::fromUtf8(from[random() % std::size(from)]);
    };
    // (the likely pieces more than once, so that many texts give a box)
    const char* selectors[] = {
        "#jas_stage",     "#jas_stage",   "#jas_image",     "#jas_image", "#jas_stage, #jas_legend",
        "#jas_stage_box", "#jas_image-x", "div #jas_image", ".x",         ""};
    const char* names[] = {"width", "width", "max-height", "max-height", "max-width", "height", "xwidth"};
    const char* blanks[] = {"", "", " ", " ", "\t", "\n ", "\v", "\u00a0"};
    const char* numbers[] = {"530", "530", "12", "0", "9999", "10001", "99999999999", "", "-5"};
    const char* units[] = {"px", "px", "px", "p", "", " px", "vh"};
    const char* sound[] = {"#jas_stage { width: 710px; }", "#jas_image{max-height:530px}",
                           "#jas_legend, #jas_stage {\n\twidth:\t600px;/* x */\n}",
                           "\n#jas_image { display: block; max-height: 400px; }"};
    const char* strays[] = {"{", "}", ";", "/* } */", "@media (max-width: 760px) {", "\u00e9", "width:1px"};
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int chunk = int(random() % 10); chunk > 0; --chunk) {
            if (random() % 6 == 0) {
                text += pick(strays);
                continue;
            }
            if (random() % 3 == 0) {
                text += pick(sound);
                continue;
            }
            text += pick(selectors) + pick(blanks) + u'{';
            for (int d = int(random() % 4); d > 0; --d)
                text += pick(blanks) + pick(names) + pick(blanks) + (random() % 8 ? ":" : "") + pick(blanks) +
                        pick(numbers) + pick(units) + (random() % 2 ? ";" : "");
            text += u'}';
        }
        texts.push_back(text);
    }
    int withBox = 0;
    for (const QString& text : texts) {
        const std::optional<QSize> box = quorrel::pictureBox(text);
        ASSERT_EQ(box, pictureBoxByPatterns(text)) << qPrintable(text);
        withBox += box.has_value();
    }
    // the texts reach both answers, not only the empty one
    EXPECT_GT(withBox, 200);
}

// A thumbnail's comment is read back as written; others are no stamp of ours.
TEST(PageThumbnails, StampsReadBackAsWritten) {
    const quorrel::ThumbnailStamp stamp{3323687, 1734356231000, {128, 88}, {4000, 3000}};
    EXPECT_EQ(stamp.text(), "Quorrel page thumbnail 3323687 bytes, 1734356231000, 128x88, picture 4000x3000");
    const std::optional<quorrel::ThumbnailStamp> back = quorrel::ThumbnailStamp::parse(stamp.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bytes, stamp.bytes);
    EXPECT_EQ(back->modified, stamp.modified);
    EXPECT_EQ(back->box, stamp.box);
    EXPECT_EQ(back->picture, stamp.picture);
    for (const char* other : {"", "Quorrel page thumbnail 3323687 bytes, 1734356231000, 128x88",
                              "Quorrel page thumbnail 1 bytes, 2, 3x4, picture 5x6 and more",
                              "Made by a camera", "quorrel page thumbnail 1 bytes, 2, 3x4, picture 5x6"})
        EXPECT_FALSE(quorrel::ThumbnailStamp::parse(QString::fromLatin1(other))) << other;
}

// The first update makes a thumbnail of the size asked for every picture (a
// portrait one cut to the box's proportions, a small one not enlarged, one
// marked to be turned as it is shown), the second makes none, a changed
// picture or a new size makes them again, the thumbnails of pictures gone
// from the list go and a file of the user's in the folder stays; a damaged
// picture is named and the rest are made.
// The same with the comments kept from plan to plan: every change to a page file is seen.
class PageThumbnailsMade : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { keptStamps = GetParam() ? &stamps : nullptr; }
    void TearDown() override { keptStamps = nullptr; }
    quorrel::PageFileStamps stamps;
};
INSTANTIATE_TEST_SUITE_P(CommentsKept, PageThumbnailsMade, ::testing::Bool());

TEST_P(PageThumbnailsMade, MadeKeptRemadeRemovedAndReported) {
    QTemporaryDir dir;
    const QSize size(128, 88);
    ASSERT_TRUE(photo(1600, 1067, Qt::red).save(dir.filePath("wide.jpg"), "JPEG", 90));
    ASSERT_TRUE(photo(1067, 1600, Qt::blue).save(dir.filePath("tall.jpg"), "JPEG", 90));
    ASSERT_TRUE(photo(60, 30, Qt::green).save(dir.filePath("small.png")));
    testing_support::writeFile(dir.filePath("broken.jpg"), "\xFF\xD8\xFF\xE0 not a picture");
    // stored top red, bottom blue, and marked to be shown turned a quarter clockwise: blue left, red right
    QImage halves(1600, 1067, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    QPainter(&halves).fillRect(0, 0, 1600, 533, Qt::red);
    ASSERT_TRUE(halves.save(dir.filePath("turned.jpg"), "JPEG", 90));
    testing_support::writeFile(dir.filePath("turned.jpg"),
                               withOrientation6(bytesOf(dir.filePath("turned.jpg"))));
    const QStringList list{"wide.jpg", "broken.jpg", "tall.jpg", "small.png", "turned.jpg", "wide.jpg"};
    // the sizes as the page shows them, from the pictures' headers while there are no thumbnails
    const QHash<QString, QSize> shown{{"wide.jpg", {1600, 1067}},
                                      {"tall.jpg", {1067, 1600}},
                                      {"small.png", {60, 30}},
                                      {"turned.jpg", {1067, 1600}}};
    EXPECT_EQ(shownSizes(dir, list), shown);

    ThumbnailReport r = updateThumbnails(dir, list, size);
    EXPECT_EQ(r.made, 4);
    EXPECT_EQ(r.kept, 0);
    ASSERT_EQ(r.unreadable.size(), 1);
    EXPECT_TRUE(r.unreadable[0].startsWith("broken.jpg: ")) << r.unreadable[0].toStdString();
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_FALSE(QFile::exists(thumbOf(dir, "broken.jpg")));
    const struct {
        const char* name;
        QSize size;
        QColor middle, edge;
    } made[] = {{"wide.jpg", {128, 88}, Qt::white, Qt::red},
                {"tall.jpg", {128, 88}, Qt::white, Qt::blue},   // the cut keeps the middle band, edge to edge
                {"small.png", {43, 30}, Qt::white, Qt::green}}; // 60 x 30 cut to 128:88
    for (const auto& m : made) {
        QImage t(thumbOf(dir, m.name));
        ASSERT_EQ(t.size(), m.size) << m.name;
        const QColor middle = t.pixelColor(t.width() / 2, t.height() / 2), edge = t.pixelColor(1, 1);
        EXPECT_LT(std::abs(middle.red() - m.middle.red()) + std::abs(middle.blue() - m.middle.blue()), 40)
            << m.name;
        EXPECT_LT(std::abs(edge.red() - m.edge.red()) + std::abs(edge.green() - m.edge.green()) +
                      std::abs(edge.blue() - m.edge.blue()),
                  80)
            << m.name;
        EXPECT_FALSE(quorrel::readThumbnailStamp(thumbOf(dir, m.name)).isEmpty()) << m.name;
    }
    const QImage t(thumbOf(dir, "turned.jpg"));
    ASSERT_EQ(t.size(), size);
    EXPECT_GT(t.pixelColor(5, 44).blue(), 200);
    EXPECT_GT(t.pixelColor(122, 44).red(), 200);

    r = updateThumbnails(dir, list, size);
    EXPECT_EQ(r.made, 0);
    EXPECT_EQ(r.kept, 4);
    // the thumbnails are written without a sync: one a crash cut short, or left empty, is made again
    // (and no temporary file is left beside them)
    const QByteArray whole = bytesOf(thumbOf(dir, "wide.jpg"));
    testing_support::writeFile(thumbOf(dir, "wide.jpg"), whole.left(whole.size() - 40));
    testing_support::writeFile(thumbOf(dir, "tall.jpg"), QByteArray());
    EXPECT_TRUE(quorrel::readThumbnailStamp(thumbOf(dir, "wide.jpg")).isEmpty());
    // a small file is read whole at once, a larger one (a display copy) at its start and its end:
    // either way only one that ends as a JPEG file ends is trusted, whatever its length
    const QString stamp = quorrel::readThumbnailStamp(thumbOf(dir, "turned.jpg"));
    ASSERT_FALSE(stamp.isEmpty());
    const QByteArray body = bytesOf(thumbOf(dir, "turned.jpg")).chopped(2);
    for (const qsizetype length :
         {body.size() + 2, qsizetype(32767), qsizetype(32768), qsizetype(32769), qsizetype(200000)}) {
        const QByteArray file = body + QByteArray(length - 2 - body.size(), '\0') + "\xFF\xD9";
        testing_support::writeFile(dir.filePath("long.jpg"), file);
        EXPECT_EQ(quorrel::readThumbnailStamp(dir.filePath("long.jpg")), stamp) << length;
        testing_support::writeFile(dir.filePath("long.jpg"), file.chopped(1));
        EXPECT_TRUE(quorrel::readThumbnailStamp(dir.filePath("long.jpg")).isEmpty()) << length;
    }
    QFile::remove(dir.filePath("long.jpg"));
    r = updateThumbnails(dir, list, size);
    EXPECT_EQ(r.made, 2);
    EXPECT_EQ(r.kept, 2);
    EXPECT_EQ(bytesOf(thumbOf(dir, "wide.jpg")), whole);
    EXPECT_EQ(QDir(dir.filePath("_thumbs")).entryList(QDir::Files | QDir::Hidden).size(), 4);
    // and from the thumbnails' comments now: the picture is not read again
    QFile::rename(dir.filePath("tall.jpg"), dir.filePath("tall.moved"));
    testing_support::writeFile(dir.filePath("tall.jpg"),
                               QByteArray(bytesOf(dir.filePath("tall.moved")).size(), 'x'));
    {
        QFile same(dir.filePath("tall.jpg")); // the size and time of the picture the thumbnail is of
        ASSERT_TRUE(same.open(QIODevice::Append));
        ASSERT_TRUE(same.setFileTime(QFileInfo(dir.filePath("tall.moved")).lastModified(),
                                     QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(shownSizes(dir, list), shown);
    QFile::remove(dir.filePath("tall.jpg"));
    QFile::rename(dir.filePath("tall.moved"), dir.filePath("tall.jpg"));

    // a changed picture, a bigger box for one thumbnail, a picture gone from the list, a file of the user's
    ASSERT_TRUE(photo(1600, 1067, Qt::yellow).save(dir.filePath("wide.jpg"), "JPEG", 70));
    testing_support::writeFile(thumbOf(dir, "notes.txt"), "mine");
    r = updateThumbnails(dir, {"wide.jpg", "small.png"}, size);
    EXPECT_EQ(r.made, 1);
    EXPECT_EQ(r.kept, 1);
    EXPECT_EQ(r.removed, 2);
    EXPECT_FALSE(QFile::exists(thumbOf(dir, "tall.jpg")));
    EXPECT_TRUE(QFile::exists(thumbOf(dir, "notes.txt")));
    EXPECT_LT(QImage(thumbOf(dir, "wide.jpg")).pixelColor(1, 1).blue(), 80); // yellow now
    r = updateThumbnails(dir, {"wide.jpg", "small.png"}, QSize(280, 190));
    EXPECT_EQ(r.made, 2);
    EXPECT_EQ(QImage(thumbOf(dir, "wide.jpg")).size(), QSize(280, 190));
}

// Display copies: made, with the thumbnails, for the pictures larger than the
// picture area only, fitted inside it, and for those larger than twice the
// area at that size too; kept while current; gone when their picture leaves
// the list or no longer needs one.
TEST(PageThumbnails, DisplayCopiesFitTheAreaAndFollowTheList) {
    QTemporaryDir dir;
    const QSize thumbs(128, 88), area(710, 530);
    ASSERT_TRUE(photo(1600, 1067, Qt::red).save(dir.filePath("wide.jpg"), "JPEG", 90));
    ASSERT_TRUE(photo(1067, 1600, Qt::blue).save(dir.filePath("tall.jpg"), "JPEG", 90));
    ASSERT_TRUE(photo(600, 400, Qt::green).save(dir.filePath("small.jpg"), "JPEG", 90));
    const QString copyOf = dir.filePath("_display/%1"), copy2xOf = dir.filePath("_display2x/%1");

    quorrel::PagePictures plan = quorrel::planPagePictures(
        dir.path(), filesOf(dir, {"wide.jpg", "tall.jpg", "small.jpg"}), thumbs, area);
    EXPECT_EQ(plan.shown("tall.jpg"), QSize(1067, 1600));
    EXPECT_EQ(plan.displayed("wide.jpg"), QSize(710, 473));
    EXPECT_EQ(plan.displayed("tall.jpg"), QSize(353, 530));
    EXPECT_EQ(plan.displayed("small.jpg"), QSize()); // fits as it is
    EXPECT_EQ(plan.displayed2x("wide.jpg"), QSize(1420, 947));
    EXPECT_EQ(plan.displayed2x("tall.jpg"), QSize(707, 1060));
    EXPECT_EQ(plan.displayed2x("small.jpg"), QSize());
    ThumbnailReport r = quorrel::makePagePictures(plan);
    EXPECT_EQ(r.made, 3);
    EXPECT_EQ(r.copies.made, 2);
    EXPECT_EQ(r.copies2x.made, 2);
    EXPECT_TRUE(r.unreadable.isEmpty());
    EXPECT_FALSE(QFile::exists(copyOf.arg("small.jpg")));
    EXPECT_FALSE(QFile::exists(copy2xOf.arg("small.jpg")));
    for (const auto& [file, name, size, box, colour] :
         {std::tuple{copyOf, "wide.jpg", QSize(710, 473), area, QColor(Qt::red)},
          std::tuple{copyOf, "tall.jpg", QSize(353, 530), area, QColor(Qt::blue)},
          std::tuple{copy2xOf, "wide.jpg", QSize(1420, 947), area * 2, QColor(Qt::red)},
          std::tuple{copy2xOf, "tall.jpg", QSize(707, 1060), area * 2, QColor(Qt::blue)}}) {
        const QImage copy(file.arg(name));
        ASSERT_EQ(copy.size(), size) << file.arg(name).toStdString();
        const QColor edge = copy.pixelColor(2, 2),
                     middle = copy.pixelColor(size.width() / 2, size.height() / 2);
        EXPECT_LT(std::abs(edge.red() - colour.red()) + std::abs(edge.blue() - colour.blue()), 60) << name;
        EXPECT_GT(middle.green(), 200) << name; // the white middle, uncut
        EXPECT_EQ(QImage(thumbOf(dir, name)).size(), thumbs) << name;
        const std::optional<quorrel::ThumbnailStamp> stamp =
            quorrel::ThumbnailStamp::parse(quorrel::readThumbnailStamp(file.arg(name)));
        ASSERT_TRUE(stamp) << name;
        EXPECT_EQ(stamp->box, box);
    }

    // all current: nothing made
    plan = quorrel::planPagePictures(dir.path(), filesOf(dir, {"wide.jpg", "tall.jpg", "small.jpg"}), thumbs,
                                     area);
    r = quorrel::makePagePictures(plan);
    EXPECT_EQ(r.made + r.copies.made + r.copies2x.made, 0);
    EXPECT_EQ(r.kept, 3);
    EXPECT_EQ(r.copies.kept, 2);
    EXPECT_EQ(r.copies2x.kept, 2);

    // a smaller area makes the copies again; a picture that left the list takes its files along,
    // one that now fits loses its copy
    ASSERT_TRUE(photo(500, 300, Qt::red).save(dir.filePath("wide.jpg"), "JPEG", 90));
    plan = quorrel::planPagePictures(dir.path(), filesOf(dir, {"wide.jpg", "small.jpg"}), thumbs,
                                     QSize(500, 300));
    EXPECT_EQ(plan.displayed("small.jpg"), QSize(450, 300));
    r = quorrel::makePagePictures(plan);
    EXPECT_EQ(r.made, 1);           // wide's thumbnail
    EXPECT_EQ(r.copies.made, 1);    // small's copy
    EXPECT_EQ(r.removed, 1);        // tall's
    EXPECT_EQ(r.copies.removed, 2); // tall's and wide's
    EXPECT_EQ(r.copies2x.removed, 2);
    EXPECT_FALSE(QFile::exists(copyOf.arg("wide.jpg")));
    EXPECT_FALSE(QFile::exists(copyOf.arg("tall.jpg")));
    EXPECT_FALSE(QFile::exists(copy2xOf.arg("tall.jpg")));
    EXPECT_EQ(QImage(copyOf.arg("small.jpg")).size(), QSize(450, 300));

    // a folder that cannot be made is named, and the thumbnails are made all the same
    QTemporaryDir blocked;
    ASSERT_TRUE(photo(1600, 1067, Qt::red).save(blocked.filePath("wide.jpg"), "JPEG", 90));
    testing_support::writeFile(blocked.filePath("_display"), "a file where the folder goes");
    plan = quorrel::planPagePictures(blocked.path(), {*quorrel::PictureFile::of(blocked.path(), "wide.jpg")},
                                     thumbs, area);
    r = quorrel::makePagePictures(plan);
    EXPECT_EQ(r.made, 1);
    EXPECT_EQ(r.copies.made, 0);
    ASSERT_EQ(r.failed.writes.size(), 1);
    EXPECT_TRUE(r.failed.writes[0].path.endsWith("_display"));
}

// The page's own lines show the pictures before its script runs and
// without it: a link to each picture around its thumbnail (the picture
// itself for one that cannot be read) in the style file's box; the picture
// area with the height the pictures take on a narrow screen (only the sizes
// no other outdoes); the first picture with its copies, their widths and its
// size. Names are percent-encoded in addresses. Written
// again, the lines are replaced, not added to; a page without them stays as
// it is. The heading line takes the title, the legend and counter lines the
// first picture's.
TEST(PageThumbnails, ThePageCarriesThePictures) {
    QTemporaryDir dir;
    ASSERT_TRUE(photo(1600, 1067, Qt::red).save(dir.filePath("it's a.jpg"), "JPEG", 90));
    ASSERT_TRUE(photo(600, 900, Qt::red).save(dir.filePath("caf\u00E9.jpg"), "JPEG", 90));
    ASSERT_TRUE(photo(400, 900, Qt::red).save(dir.filePath("slim.jpg"), "JPEG", 90));
    testing_support::writeFile(dir.filePath("broken.jpg"), "\xFF\xD8\xFF\xE0 not a picture");
    const std::vector<quorrel::PictureFile> files =
        filesOf(dir, {"it's a.jpg", "caf\u00E9.jpg", "slim.jpg", "broken.jpg"});
    const quorrel::PagePictures plan =
        quorrel::planPagePictures(dir.path(), files, QSize(128, 88), QSize(710, 530));
    const QString page = "<body>\r\n<div id=\"jas_thumbnails\"></div>\r\n<div id=\"jas_stage\">\r\n"
                         "<img id=\"jas_image\" src=\"\" alt=\"\">\r\n</div>\r\n";
    const QString link = "<a href=\"%1\" class=\"jas_link\"><img class=\"jas_thumb\" src=\"%2\" width=\"64\" "
                         "height=\"44\" alt=\"%3\" loading=\"lazy\"></a>";
    const QString lines =
        "<body>\r\n<div id=\"jas_thumbnails\">" +
        link.arg("it's%20a.jpg", "_thumbs/it's%20a.jpg", "it's a.jpg") +
        link.arg("caf%C3%A9.jpg", "_thumbs/caf%C3%A9.jpg", "caf\u00E9.jpg") +
        link.arg("slim.jpg", "_thumbs/slim.jpg", "slim.jpg") +
        link.arg("broken.jpg", "broken.jpg", "broken.jpg") +
        "</div>\r\n"
        "<div id=\"jas_stage\" style=\"--narrow-height: max(min(900px, 100cqw * 900 / 400), "
        "min(1067px, 100cqw * 1067 / 1600))\">\r\n"
        "<img id=\"jas_image\" src=\"_display/it's%20a.jpg\" srcset=\"_display/it's%20a.jpg 710w, "
        "_display2x/it's%20a.jpg 1420w\" sizes=\"(max-width: 710px) 100vw, 710px\" width=\"1600\" "
        "height=\"1067\" style=\"--w: 1600; --h: 1067\" alt=\"it's a.jpg\" "
        "fetchpriority=\"high\">\r\n</div>\r\n";
    const QString once = quorrel::Page_WithPictures(page, files, plan);
    EXPECT_EQ(once, lines);
    EXPECT_EQ(quorrel::Page_WithPictures(once, files, plan), lines);

    // a first picture smaller than twice the area comes as its copy or itself
    const std::vector<quorrel::PictureFile> portraitFirst = filesOf(dir, {"caf\u00E9.jpg"});
    EXPECT_TRUE(
        quorrel::Page_WithPictures(page, portraitFirst, plan)
            .contains("<img id=\"jas_image\" src=\"_display/caf%C3%A9.jpg\" srcset=\"_display/caf%C3%A9.jpg "
                      "353w, caf%C3%A9.jpg 600w\" sizes=\"(max-width: 353px) 100vw, 353px\" width=\"600\" "
                      "height=\"900\" style=\"--w: 600; --h: 900\" alt=\"caf\u00E9.jpg\""));

    EXPECT_EQ(quorrel::Page_WithPictures("<body>\r\n<div id=\"wrapper\">\r\n", files, plan),
              "<body>\r\n<div id=\"wrapper\">\r\n");
    EXPECT_EQ(
        quorrel::Page_WithCaption("<div id=\"jas_legend\"></div>\r\n<span id=\"jas_counter\"></span>\r\n",
                                  "First.<br><i>x</i>", 12),
        "<div id=\"jas_legend\"><span class=\"jas_text\">First.<br><i>x</i></span></div>\r\n"
        "<span id=\"jas_counter\">1 / 12</span>\r\n");
    EXPECT_EQ(
        quorrel::Page_WithHeading("<title>Caf\u00E9 &amp; <b></title>\r\n<h1 id=\"jas_title\"></h1>\r\n"),
        "<title>Caf\u00E9 &amp; <b></title>\r\n<h1 id=\"jas_title\">Caf\u00E9 &amp; &#60;b&#62;</h1>\r\n");
}

// Kept comments of page files that change where the folder's watch cannot see it: a link's
// target, a file with a second name elsewhere. Each is read again at every plan.
TEST_P(PageThumbnailsMade, LinkedPageFilesChangedElsewhereAreSeen) {
    QTemporaryDir dir, elsewhere;
    const QSize size(128, 88);
    for (const char* name : {"linked.jpg", "named.jpg"})
        ASSERT_TRUE(photo(400, 300, Qt::red).save(dir.filePath(name), "JPEG", 90));
    const QStringList list{"linked.jpg", "named.jpg"};
    ASSERT_EQ(updateThumbnails(dir, list, size).made, 2);
    const QString target = elsewhere.filePath("linked.jpg"), second = elsewhere.filePath("named.jpg");
    ASSERT_TRUE(QFile::rename(thumbOf(dir, "linked.jpg"), target));
    ASSERT_TRUE(QFile::link(target, thumbOf(dir, "linked.jpg")));
    ASSERT_EQ(::link(qPrintable(thumbOf(dir, "named.jpg")), qPrintable(second)), 0);
    EXPECT_EQ(updateThumbnails(dir, list, size).kept, 2); // read, and kept where that is safe

    for (const QString& path : {target, second}) {
        const QByteArray whole = bytesOf(path);
        QFile cut(path); // in place, as another program would
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(whole.size() - 40));
    }
    const ThumbnailReport r = updateThumbnails(dir, list, size);
    EXPECT_EQ(r.made, 2);
    EXPECT_EQ(r.kept, 0);
}
