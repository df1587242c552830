// The preview end to end: the program's own server start, a real PHP server,
// and headless Chromium running the page's script.
#include "tests/quorrel/project/SlideshowFixture.h"

#include "quorrel/project/LocalServer.h"
#include "quorrel/project/Preview.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace quorrel;
using common::MsgAnswer;

class PreviewBrowserTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        chromium = QStandardPaths::findExecutable("chromium");
        if (chromium.isEmpty())
            chromium = QStandardPaths::findExecutable("chromium-browser");
        if (chromium.isEmpty() || QStandardPaths::findExecutable("php").isEmpty())
            GTEST_SKIP() << "chromium and php are needed";
    }
    // The page's DOM after its script ran for `ms` milliseconds of page time.
    QString dom(const QString& address, int ms) {
        QTemporaryDir profile;
        QProcess browser;
        browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu",
                                 "--disable-background-networking", "--disable-component-update",
                                 "--no-first-run", "--disable-sync", "--user-data-dir=" + profile.path(),
                                 QString("--virtual-time-budget=%1").arg(ms), "--dump-dom", address});
        EXPECT_TRUE(browser.waitForFinished(60000));
        return QString::fromUtf8(browser.readAllStandardOutput());
    }
    QString makePictures(const Page& page) {
        QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        QStringList entries;
        for (int i = 0; i < names.size(); ++i)
            entries << entryLine(names[i], QString("Legend %1 Sk&aelig;rg&aring;rd").arg(i + 1),
                                 i == names.size() - 1);
        const QString folder = makeSlideshow("Browser", names, entries, page);
        for (int i = 0; i < names.size(); ++i) {
            QImage img(320, 240, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 80, 200, 200));
            img.save(folder + names[i], "JPEG");
        }
        return folder;
    }
    QString preview(const QString& folder, bool isProtected) {
        showFolder(folder);
        dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
        dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
        EXPECT_TRUE(SlideShowProject_Open(state, folder) && JavaScript_FillList(state));
        return previewWithColumns(3, isProtected);
    }
    // As the Preview button does after the layout editor set the column count:
    // layout into the files, save, test run.
    QString previewWithColumns(int columns, bool isProtected = false) {
        state.values.NumberOfColumns = columns;
        SystemFiles_Update(state);
        EXPECT_TRUE(SlideShowProject_Save(state));
        if (!server.ownsServer()) { // a free port for the server the preview starts; later runs reuse it
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            state.ApacheLocalServer = QString("localhost:%1").arg(probe.serverPort());
            probe.close();
        }
        state.ApacheDocumentRoot = folders.home() + "/_WEB_DESIGN";
        QString opened;
        dialogs.services().setAddressOpener([&](const QString& a) {
            opened = a;
            return true;
        });
        if (isProtected)
            dialogs->expect(" PROTECTION SETTING IGNORED!", MsgAnswer::Ok);
        Slideshow_TestRun(state, server, false, "background_gradient.jpg");
        dialogs.services().setAddressOpener({});
        dialogs.verify();
        EXPECT_TRUE(server.ownsServer()) << "the program started its own server";
        return opened;
    }

    // A landscape and a portrait picture larger than the picture area, then
    // small ones that fill the thumbnail grid.
    QString makeLayoutPictures() {
        const QList<QPair<QString, QSize>> pictures = {{"land.jpg", {2000, 1000}}, {"port.jpg", {600, 900}},
                                                       {"c.jpg", {320, 240}},      {"d.jpg", {320, 240}},
                                                       {"e.jpg", {320, 240}},      {"f.jpg", {320, 240}},
                                                       {"g.jpg", {320, 240}},      {"h.jpg", {320, 240}}};
        QStringList names, entries;
        for (const auto& p : pictures)
            names << p.first;
        for (int i = 0; i < names.size(); ++i)
            entries << entryLine(names[i], "Legend " + names[i], i == names.size() - 1);
        const QString folder = makeSlideshow("Layout", names, entries, Page{});
        for (int i = 0; i < pictures.size(); ++i) {
            QImage img(pictures[i].second, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 40, 200, 200));
            img.save(folder + pictures[i].first, "JPEG");
        }
        return folder;
    }

    struct Box {
        double left = 0, top = 0, right = 0, bottom = 0;
        double width() const { return right - left; }
    };
    // Where the page put its parts while it showed one picture.
    struct Shot {
        QString picture;
        double viewportWidth = 0; // without a scroll bar
        double scrollWidth = 0;
        Box image, stage, navigation, stop, copyright, legend, thumbnails;
    };
    // A frame of the probe: the page in it (the previewed copy, with an
    // address part when wanted) and its size, a real viewport of that size,
    // which a headless window cannot be made as narrow as. Without `scripts`
    // the page runs no script of its own (a sandboxed frame), as in a
    // browser with scripts off.
    struct Frame {
        QString page = "_tmp_url.php";
        int width = 1400, height = 900;
        bool scripts = true;
    };
    // Loads the previewed page into a frame of width x height and runs
    // `script` once it has loaded, with the frame's `win`, `doc` and the
    // player `show` at hand; the script hands its findings to `done(value)`.
    // Returns that value, read back as JSON.
    QJsonValue probe(const QString& folder, const QString& address, int width, int height,
                     const QString& script, bool pageScripts = true) {
        return probe(folder, address, {Frame{"_tmp_url.php", width, height, pageScripts}}, script);
    }
    // The same with several frames in one browser: the script runs once all
    // have loaded, with `frames[i].win`, `.doc` and `.show` (and `win`, `doc`
    // and `show` of the first).
    QJsonValue probe(const QString& folder, const QString& address, const QList<Frame>& frames,
                     const QString& script) {
        QString tags;
        for (const Frame& f : frames)
            tags += QString("<iframe src=\"%1\" style=\"border:0;width:%2px;height:%3px\"%4></iframe>\n")
                        .arg(f.page)
                        .arg(f.width)
                        .arg(f.height)
                        .arg(f.scripts ? "" : " sandbox=\"allow-same-origin\"");
        const QString page = QString(R"(<!DOCTYPE html>
<html><head><meta charset="UTF-8"></head><body style="margin:0">
%1<script>
function done(value) {
	var out = document.createElement("pre");
	out.id = "probe";
	out.textContent = JSON.stringify(value);
	document.body.appendChild(out);
}
var elements = document.getElementsByTagName("iframe"), frames = [], waiting = elements.length;
Array.prototype.forEach.call(elements, function (frame, i) {
	frame.addEventListener("load", function () {
		frames[i] = {win: frame.contentWindow, doc: frame.contentDocument, show: frame.contentWindow.JaS};
		if (--waiting > 0) return;
		var win = frames[0].win, doc = frames[0].doc, show = frames[0].show;
%2
	}, {once: true});
});
</script></body></html>
)")
                                 .arg(tags, script);
        testing_support::writeFile(folder + "_probe.htm", page.toUtf8());
        QString probeAddress = address;
        probeAddress.replace("_tmp_url.php", "_probe.htm");

        QTemporaryDir profile;
        QProcess browser;
        browser.start(
            chromium,
            QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                        "--disable-component-update", "--no-first-run", "--disable-sync",
                        "--user-data-dir=" + profile.path(), "--window-size=1500,1000",
                        "--run-all-compositor-stages-before-draw", // frames are drawn: layout shifts count
                        "--virtual-time-budget=" + QString::number(budget), "--dump-dom"}
                << screenFlags << probeAddress);
        EXPECT_TRUE(browser.waitForFinished(60000));
        const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
        const qsizetype start = dom.indexOf("<pre id=\"probe\">");
        const qsizetype end = dom.indexOf("</pre>", start);
        if (start < 0 || end < 0) {
            ADD_FAILURE() << "the probe did not finish: " << dom.left(600).toStdString();
            return {};
        }
        const qsizetype from = start + QString("<pre id=\"probe\">").size();
        QString json = dom.mid(from, end - from);
        json.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        return QJsonDocument::fromJson("[" + json.toUtf8() + "]").array().at(0);
    }

    // Shows each of the first `pictures` pictures in turn and reads where the
    // page put its parts once each has loaded.
    QList<Shot> layout(const QString& folder, const QString& address, int width, int height, int pictures = 2,
                       double* shift = nullptr) {
        const QString script = QString(R"(
	var parts = {image: "jas_image", stage: "jas_stage", navigation: "jas_navigation", stop: "jas_auto",
	             copyright: "jas_copyright", legend: "jas_legend", thumbnails: "jas_thumbnails"};
	var shots = [], shift = 0;
	// every layout shift of the page, from its start (no input was given)
	new win.PerformanceObserver(function (list) {
		list.getEntries().forEach(function (e) { shift += e.value; });
	}).observe({type: "layout-shift", buffered: true});
	show.stopSlideshow();
	function measure(i) {
		if (i === %1) {
			done({shots: shots, shift: shift});
			return;
		}
		show.show(i);
		var img = doc.getElementById("jas_image");
		var taken = function () {
			var shot = {picture: img.getAttribute("src"), viewportWidth: doc.documentElement.clientWidth,
			            scrollWidth: doc.documentElement.scrollWidth};
			for (var name in parts) {
				var r = doc.getElementById(parts[name]).getBoundingClientRect();
				shot[name] = [r.left + win.scrollX, r.top + win.scrollY, r.right + win.scrollX, r.bottom + win.scrollY];
			}
			shots.push(shot);
			measure(i + 1);
		};
		// measured once the picture has been drawn
		var drawn = function () { win.setTimeout(taken, 100); };
		if (img.complete && img.naturalWidth > 0) drawn(); else img.addEventListener("load", drawn, {once: true});
	}
	measure(0);
)")
                                   .arg(pictures);
        QList<Shot> shots;
        auto box = [](const QJsonValue& v) {
            const QJsonArray a = v.toArray();
            return Box{a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
        };
        const QJsonObject result = probe(folder, address, width, height, script).toObject();
        const QJsonArray found = result["shots"].toArray();
        if (shift)
            *shift = result["shift"].toDouble(-1);
        for (const QJsonValue& v : found) {
            const QJsonObject o = v.toObject();
            shots.append(Shot{o["picture"].toString(), o["viewportWidth"].toDouble(),
                              o["scrollWidth"].toDouble(), box(o["image"]), box(o["stage"]),
                              box(o["navigation"]), box(o["stop"]), box(o["copyright"]), box(o["legend"]),
                              box(o["thumbnails"])});
        }
        EXPECT_EQ(shots.size(), pictures) << QJsonDocument(found).toJson().toStdString();
        return shots;
    }
    static std::string describe(const Shot& s) {
        auto b = [](const Box& x) {
            return QString("[%1,%2 - %3,%4]").arg(x.left).arg(x.top).arg(x.right).arg(x.bottom);
        };
        return QString("%1: image %2 stage %3 navigation %4 stop %5 copyright %6 legend %7 thumbnails %8 "
                       "viewport %9 scroll width %10")
            .arg(s.picture, b(s.image), b(s.stage), b(s.navigation), b(s.stop), b(s.copyright), b(s.legend),
                 b(s.thumbnails))
            .arg(s.viewportWidth)
            .arg(s.scrollWidth)
            .toStdString();
    }

    QString chromium;
    QStringList screenFlags; // for the browser that probe() starts
    int budget = 5000;       // the page time it gives the probe, in milliseconds
    LocalServer server;
};

TEST_F(PreviewBrowserTest, PageShowsTheSlideshowAndAdvances) {
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());

    const QString first = dom(address, 500);
    EXPECT_TRUE(first.contains("<title>Summer</title>")) << first.left(400).toStdString();
    EXPECT_TRUE(first.contains("<h1 id=\"jas_title\">Summer</h1>"));
    EXPECT_TRUE(first.contains("id=\"jas_image\" src=\"a.jpg\""));
    EXPECT_TRUE(first.contains(
        "Legend 1 Sk\u00E6rg\u00E5rd.<br><font style=\"font-size:10px\"><i>FileInfo: </i><b>A.JPG</b>"));
    EXPECT_EQ(first.count("class=\"jas_thumb"), 4);
    EXPECT_TRUE(first.contains("data-columns=\"3\""));
    EXPECT_TRUE(first.contains("1 / 4"));

    // the display time is 2 seconds: later the second picture shows
    const QString later = dom(address, 3000);
    EXPECT_TRUE(later.contains(QRegularExpression("<img id=\"jas_image\"[^>]* src=\"b.jpg\"")))
        << later.toStdString();
    EXPECT_TRUE(later.contains("2 / 4"));
}

TEST_F(PreviewBrowserTest, ProtectedSlideshowPreviewsWithoutItsPasswordInclude) {
    Page page;
    page.protectedPage = true;
    const QString folder = makePictures(page);
    const QString address = preview(folder, true);
    ASSERT_FALSE(address.isEmpty());
    const QString html = dom(address, 500);
    EXPECT_TRUE(html.contains("<h1 id=\"jas_title\">Summer</h1>")) << html.left(400).toStdString();
    EXPECT_FALSE(html.contains("login.txt"));
}

// The wide layout for narrow and wide thumbnail grids (nothing moves while
// the page loads and changes pictures of other shapes): the picture area stands
// right of the thumbnails; any picture stays inside it, above the navigation
// and the legend; "stop" and the copyright line stand right of the picture.
// The project is opened with one column and the count changed afterwards, as
// the layout editor does.
TEST_F(PreviewBrowserTest, WideLayoutKeepsPictureNavigationAndStopApart) {
    const QString folder = makeLayoutPictures();
    ASSERT_TRUE(openHealthy(folder));
    const struct {
        int columns;
        QString legendWidth; // the width of the picture area as well
    } rows[] = {{1, "710px"}, {3, "710px"}, {6, "710px"}, {7, "710px"}, {3, "900px"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.columns << " columns, legend " << row.legendWidth.toStdString());
        state.values.LegendWidthValue = row.legendWidth;
        const QString address = previewWithColumns(row.columns);
        ASSERT_FALSE(address.isEmpty());
        double shift = -1;
        const QList<Shot> shots = layout(folder, address, 1400, 900, 3, &shift);
        ASSERT_EQ(shots.size(), 3);
        EXPECT_EQ(shift, 0) << "the page moved while it loaded and changed pictures";
        for (const Shot& s : shots) {
            SCOPED_TRACE(describe(s));
            EXPECT_LE(s.scrollWidth, s.viewportWidth) << "no sideways scrolling at 1400 px";
            EXPECT_LT(s.thumbnails.right, s.stage.left) << "the thumbnails stand left of the picture area";
            EXPECT_LT(s.thumbnails.top, s.stage.bottom) << "and beside it";
            // the picture fits the area
            EXPECT_GE(s.image.left, s.stage.left - 0.5);
            EXPECT_LE(s.image.right, s.stage.right + 0.5);
            EXPECT_GE(s.image.top, s.stage.top - 0.5);
            EXPECT_LE(s.image.bottom, s.stage.bottom + 0.5);
            EXPECT_LT(s.image.bottom, s.navigation.top) << "the picture reaches into the navigation row";
            EXPECT_LT(s.navigation.bottom, s.legend.top);
            EXPECT_NEAR(s.navigation.left, s.stage.left, 0.5);
            // the area is as wide as the legend; "stop" and the copyright line stand
            // 30 px right of both, whatever the column count
            EXPECT_NEAR(s.stage.left, s.legend.left, 0.5);
            EXPECT_NEAR(s.stage.right, s.legend.right, 0.5);
            EXPECT_NEAR(s.stop.left, s.stage.right + 30, 0.5);
            EXPECT_NEAR(s.copyright.left, s.stop.left, 0.5);
            EXPECT_GT(s.stop.left, s.image.right) << "\"stop\" lies over the picture";
            EXPECT_LE(s.stop.right, s.viewportWidth);
            EXPECT_GT(s.copyright.top, s.legend.top);
        }
        // the landscape picture fills the width, the portrait one the height
        EXPECT_NEAR(shots[0].image.width(), shots[0].stage.width(), 1);
        EXPECT_NEAR(shots[1].image.bottom - shots[1].image.top, shots[1].stage.bottom - shots[1].stage.top,
                    1);
        EXPECT_NEAR(shots[0].stop.left - shots[0].image.right, 30, 1)
            << "\"stop\" follows the picture's edge";
    }
}

// A phone-sized screen: the page fits its width, the picture scales to it, the
// thumbnails come below the picture, and nothing moves from picture to picture.
TEST_F(PreviewBrowserTest, NarrowScreenGetsOneColumn) {
    const QString folder = makeLayoutPictures();
    ASSERT_TRUE(openHealthy(folder));
    for (const int columns : {1, 6}) {
        SCOPED_TRACE(::testing::Message() << columns << " columns");
        const QString address = previewWithColumns(columns);
        ASSERT_FALSE(address.isEmpty());
        double shift = -1;
        const QList<Shot> shots = layout(folder, address, 420, 800, 3, &shift);
        ASSERT_EQ(shots.size(), 3);
        EXPECT_EQ(shift, 0) << "the page moved while it loaded and changed pictures";
        for (const Shot& s : shots) {
            SCOPED_TRACE(describe(s));
            EXPECT_LE(s.viewportWidth, 420);
            EXPECT_LE(s.scrollWidth, s.viewportWidth) << "the page needs sideways scrolling";
            for (const Box& b : {s.image, s.navigation, s.stop, s.legend, s.copyright, s.thumbnails}) {
                EXPECT_GE(b.left, 0);
                EXPECT_LE(b.right, s.viewportWidth);
            }
            EXPECT_GE(s.thumbnails.top, s.image.bottom) << "the thumbnails come below the picture";
            EXPECT_GE(s.navigation.top, s.image.bottom);
            EXPECT_GE(s.stop.top, s.image.bottom);
            EXPECT_GE(s.legend.top, s.navigation.bottom);
            EXPECT_LE(s.image.bottom - s.image.top, 800) << "the picture is taller than the screen";
        }
        // the large landscape picture is scaled down to the screen's width
        EXPECT_GE(shots[0].image.width(), 0.9 * shots[0].viewportWidth) << describe(shots[0]);
    }
}

// The page asks for the thumbnails of _thumbs/ and for no full picture but
// the one it shows and the next; every picture has its size; each thumbnail
// is a link in the tab order that shows its picture; the arrow keys and
// Space drive the show; "alt" is the legend's text.
TEST_F(PreviewBrowserTest, ThumbnailsComeFromTheirFolderAndThePageWorksFromTheKeyboard) {
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());
    ASSERT_TRUE(QFile::exists(folder + "_thumbs/c.jpg")) << "the save made the thumbnails";

    const QString script = R"(
	var base = win.location.href.replace(/[^\/]*$/, "");
	function loaded() {
		var thumbs = doc.querySelectorAll("#jas_thumbnails img");
		for (var i = 0; i < thumbs.length; i++) if (!thumbs[i].complete) return false;
		return thumbs.length > 0 && doc.getElementById("jas_image").complete;
	}
	function look() {
		if (!loaded()) { win.setTimeout(look, 50); return; }
		var r = {pictures: [], unsized: [], alts: [], focusable: [], shown: []};
		win.performance.getEntriesByType("resource").forEach(function (e) {
			var name = e.name.substring(base.length);
			if (e.name.indexOf(base) === 0 && /^(_thumbs\/)?[^\/]*\.jpg$/.test(name)) r.pictures.push(name);
		});
		Array.prototype.forEach.call(doc.images, function (img) {
			if (!img.hasAttribute("width") || !img.hasAttribute("height")) r.unsized.push(img.getAttribute("src"));
			r.alts.push(img.alt);
		});
		Array.prototype.forEach.call(doc.querySelectorAll("a[href], button, input, [tabindex]"), function (el) {
			if (el.tabIndex >= 0 && el.getClientRects().length > 0) r.focusable.push(el.getAttribute("href"));
		});
		var current = function () { return doc.getElementById("jas_image").getAttribute("src"); };
		var key = function (name) { doc.dispatchEvent(new win.KeyboardEvent("keydown", {key: name, bubbles: true})); };
		var links = doc.querySelectorAll("#jas_thumbnails a");
		links[2].focus();
		r.focused = doc.activeElement === links[2];
		links[2].click(); // what Enter does on a link
		r.shown.push(current(), show.running);
		key("ArrowRight");
		r.shown.push(current());
		key("ArrowRight");
		r.shown.push(current());
		key("ArrowLeft");
		r.shown.push(current());
		key(" ");
		r.shown.push(show.running);
		key(" ");
		r.shown.push(show.running);
		done(r);
	}
	look();
)";
    const QJsonObject r = probe(folder, address, 1400, 900, script).toObject();
    auto strings = [&](const char* name) {
        QStringList list;
        for (const QJsonValue& v : r[name].toArray())
            list << v.toString();
        return list;
    };
    QStringList pictures = strings("pictures");
    pictures.sort();
    EXPECT_EQ(pictures, QStringList({"_thumbs/a.jpg", "_thumbs/b.jpg", "_thumbs/c.jpg", "_thumbs/d.jpg",
                                     "a.jpg", "b.jpg"}))
        << "the full pictures but the first two stay on the server";
    EXPECT_EQ(strings("unsized"), QStringList());
    const QString legend = QString("Legend %1 Sk\u00E6rg\u00E5rd.");
    EXPECT_EQ(strings("alts"),
              QStringList({legend.arg(1), legend.arg(2), legend.arg(3), legend.arg(4), legend.arg(1)}))
        << "the four thumbnails, then the picture shown";
    const QStringList focusable = strings("focusable");
    EXPECT_EQ(focusable.mid(0, 4), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}))
        << "the thumbnails come first in the tab order: " << focusable.join(' ').toStdString();
    EXPECT_TRUE(r["focused"].toBool());
    const QJsonArray shown = r["shown"].toArray();
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[0].toString(), "c.jpg");
    EXPECT_FALSE(shown[1].toBool()) << "a chosen picture stops the automatic run";
    EXPECT_EQ(shown[2].toString(), "d.jpg");
    EXPECT_EQ(shown[3].toString(), "a.jpg") << "past the last comes the first";
    EXPECT_EQ(shown[4].toString(), "d.jpg");
    EXPECT_TRUE(shown[5].toBool()) << "Space resumes the run";
    EXPECT_FALSE(shown[6].toBool()) << "and stops it";
}

// The page shows its content on its own, with scripts off and when its
// player is never started (a page whose start call is gone): nothing hides
// it; title, sub-title, the first picture and the thumbnails are there, each
// thumbnail a link to its picture, with its size.
TEST_F(PreviewBrowserTest, ThePageShowsItsContentWithoutThePlayer) {
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());
    QString unstarted = QString::fromLatin1(bytes(folder + "_tmp_url.php"));
    ASSERT_GT(unstarted.indexOf("<script>JaS.start();</script>"), 0);
    unstarted.replace("<script>JaS.start();</script>", "");
    testing_support::writeFile(folder + "_unstarted.php", unstarted.toLatin1());
    const QString script = R"(
	function look() {
		for (var f = 0; f < frames.length; f++) {
			var images = frames[f].doc.images;
			for (var i = 0; i < images.length; i++) if (!images[i].complete) { win.setTimeout(look, 50); return; }
		}
		done(frames.map(function (frame) {
			var doc = frame.doc, picture = doc.getElementById("jas_image"), box = picture.getBoundingClientRect();
			var noscript = doc.getElementById("jas_noscript");
			return {
				player: typeof frame.win.JaS,
				visibility: frame.win.getComputedStyle(doc.documentElement).visibility,
				title: doc.getElementById("jas_title").textContent,
				subtitle: doc.getElementById("jas_subtitle").textContent.trim(),
				told: noscript ? noscript.textContent : "",
				picture: [picture.getAttribute("src"), picture.naturalWidth, Math.round(box.width), Math.round(box.height)],
				thumbs: Array.prototype.map.call(doc.querySelectorAll("#jas_thumbnails img"), function (t) {
					var r = t.getBoundingClientRect();
					return [t.parentNode.getAttribute("href"), t.getAttribute("src"), t.naturalWidth, Math.round(r.width), Math.round(r.height)];
				})
			};
		}));
	}
	look();
)";
    const QJsonArray pages =
        probe(folder, address, {Frame{"_tmp_url.php", 1400, 900, false}, Frame{"_unstarted.php"}}, script)
            .toArray();
    ASSERT_EQ(pages.size(), 2);
    const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p == 0 ? "scripts off" : "the player never started");
        const QJsonObject r = pages[p].toObject();
        EXPECT_EQ(r["player"].toString(), p == 0 ? "undefined" : "object");
        EXPECT_EQ(r["told"].toString(), p == 0 ? "This slideshow needs JavaScript." : "");
        EXPECT_EQ(r["visibility"].toString(), "visible");
        EXPECT_EQ(r["title"].toString(), "Summer");
        EXPECT_EQ(r["subtitle"].toString(), "By the lake");
        const QJsonArray picture = r["picture"].toArray();
        EXPECT_EQ(picture[0].toString(), "a.jpg");
        EXPECT_EQ(picture[1].toInt(), 320) << "the first picture arrived";
        EXPECT_EQ(picture[2].toInt(), 320);
        EXPECT_EQ(picture[3].toInt(), 240);
        const QJsonArray thumbs = r["thumbs"].toArray();
        ASSERT_EQ(thumbs.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const QJsonArray t = thumbs[i].toArray();
            EXPECT_EQ(t[0].toString(), names[i]) << "the link leads to the picture";
            EXPECT_EQ(t[1].toString(), "_thumbs/" + names[i]);
            EXPECT_GT(t[2].toInt(), 0) << "the thumbnail arrived";
            EXPECT_EQ(t[3].toInt(), 64) << "the style file's box";
            EXPECT_EQ(t[4].toInt(), 44);
        }
    }
}

// A slideshow saved before the page had thumbnails (its entries carry no
// sizes), or whose thumbnails are gone: every thumbnail still shows, from the
// picture itself.
TEST_F(PreviewBrowserTest, ThumbnailsFallBackToThePictures) {
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());
    ASSERT_TRUE(QDir(folder + "_thumbs").removeRecursively());
    const QString script = R"(
	function look() {
		var thumbs = doc.querySelectorAll("#jas_thumbnails img");
		for (var i = 0; i < thumbs.length; i++) if (!thumbs[i].complete || /_thumbs/.test(thumbs[i].src)) { win.setTimeout(look, 50); return; }
		done(Array.prototype.map.call(thumbs, function (t) { return [t.getAttribute("src"), t.naturalWidth]; }));
	}
	look();
)";
    QFile saved(folder + "_jas.js");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString sizedScript = QString::fromLatin1(saved.readAll());
    saved.close();
    QString unsized = sizedScript;
    unsized.replace(QRegularExpression(", \\d+, \\d+\\]"), "]");
    ASSERT_NE(unsized, sizedScript);
    for (const QString& text : {sizedScript, unsized}) {
        SCOPED_TRACE(text == unsized ? "entries without sizes" : "no _thumbs/ folder");
        testing_support::writeFile(folder + "_jas.js", text.toLatin1());
        const QJsonArray thumbs = probe(folder, address, 1400, 900, script).toArray();
        ASSERT_EQ(thumbs.size(), 4);
        const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(thumbs[i].toArray()[0].toString(), names[i]);
            EXPECT_EQ(thumbs[i].toArray()[1].toInt(), 320) << "the picture arrived";
        }
    }
}

// Pictures larger than the picture area come as the smallest of their display
// copies (at the area's size and twice that) and themselves that is sharp on
// the screen, the one ahead too: the copy on a screen of one device pixel per
// CSS pixel, the copy at twice the area or the picture where that is smaller
// on one of two, and on a phone of three nothing wider than that copy. A
// missing copy falls back to its picture.
TEST_F(PreviewBrowserTest, LargePicturesComeAsTheSmallestSharpCopy) {
    const QString folder = makeLayoutPictures();
    ASSERT_TRUE(openHealthy(folder));
    const QString address = previewWithColumns(3);
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(QImage(folder + "_display/land.jpg").size(), QSize(710, 355)) << "fitted to the 710 x 530 area";
    EXPECT_EQ(QImage(folder + "_display2x/land.jpg").size(), QSize(1420, 710)) << "and to twice that";
    EXPECT_EQ(QImage(folder + "_display/port.jpg").size(), QSize(353, 530));
    EXPECT_FALSE(QFile::exists(folder + "_display2x/port.jpg")) << "smaller than twice the area: itself";
    EXPECT_FALSE(QFile::exists(folder + "_display/c.jpg")) << "a picture that fits has no copy";

    const QString script = R"(
	var base = win.location.href.replace(/[^\/#]*(#.*)?$/, "");
	show.stopSlideshow();
	function look() {
		var img = doc.getElementById("jas_image");
		var ahead = win.performance.getEntriesByType("resource").some(function (e) { return /port\.jpg$/.test(e.name); });
		if (!img.complete || img.naturalWidth === 0 || !ahead) { win.setTimeout(look, 50); return; }
		var r = {src: img.currentSrc.substring(base.length), natural: img.naturalWidth, width: img.getAttribute("width"),
		         shown: Math.round(img.getBoundingClientRect().width), pictures: []};
		win.performance.getEntriesByType("resource").forEach(function (e) {
			var name = e.name.substring(base.length);
			if (e.name.indexOf(base) === 0 && /^(_display(2x)?\/)?(land|port)\.jpg$/.test(name)) r.pictures.push(name);
		});
		done(r);
	}
	look();
)";
    const struct {
        const char* what;
        QStringList flags;
        int width, height; // the frame's
        bool copyThere;
        QString src;
        int shown;
        QStringList pictures;
    } rows[] = {
        {"one pixel per CSS pixel",
         {},
         1400,
         900,
         true,
         "_display/land.jpg",
         710,
         {"_display/land.jpg", "_display/port.jpg"}},
        {"twice the pixels",
         {"--force-device-scale-factor=2"},
         1400,
         900,
         true,
         "_display2x/land.jpg",
         710,
         {"_display2x/land.jpg", "port.jpg"}},
        {"a phone of three",
         {"--force-device-scale-factor=3"},
         390,
         844,
         true,
         "_display2x/land.jpg",
         374,
         {"_display2x/land.jpg", "port.jpg"}},
        {"no copy",
         {},
         1400,
         900,
         false,
         "land.jpg",
         710,
         {"_display/land.jpg", "_display/port.jpg", "land.jpg"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.copyThere) {
            ASSERT_TRUE(QFile::remove(folder + "_display/land.jpg"));
        }
        screenFlags = row.flags;
        const QJsonObject r = probe(folder, address, row.width, row.height, script).toObject();
        EXPECT_EQ(r["src"].toString(), row.src);
        if (!row.copyThere) { // (a copy's natural width is in CSS pixels: its width over its density)
            EXPECT_EQ(r["natural"].toInt(), 2000);
        }
        EXPECT_EQ(r["width"].toString(), "2000") << "the picture's own size, whichever file comes";
        EXPECT_NEAR(r["shown"].toInt(), row.shown, 1);
        QStringList pictures;
        for (const QJsonValue& v : r["pictures"].toArray())
            pictures << v.toString();
        for (const QString& wanted : row.pictures)
            EXPECT_TRUE(pictures.contains(wanted)) << wanted.toStdString() << " was not fetched";
        // nothing larger; Chromium at a forced scale sometimes asks for the smaller copy first
        for (const QString& fetched : pictures)
            EXPECT_TRUE(row.pictures.contains(fetched) || fetched.startsWith("_display/"))
                << fetched.toStdString() << " was fetched";
    }
}

// A picture whose entry has no width and height (a slideshow saved where it
// could not be read, or written by hand) keeps its own proportions inside
// the picture area, on a wide and a narrow screen, and the area keeps its size.
TEST_F(PreviewBrowserTest, APictureWithoutItsSizeKeepsItsProportions) {
    const QString folder = makeLayoutPictures();
    ASSERT_TRUE(openHealthy(folder));
    const QString address = previewWithColumns(3);
    ASSERT_FALSE(address.isEmpty());
    QString script = QString::fromLatin1(bytes(folder + "_jas.js"));
    script.replace(QRegularExpression("(\"\")(, \\d+)+\\]"), "\\1]");
    ASSERT_FALSE(script.contains(QRegularExpression("\"\", \\d")));
    testing_support::writeFile(folder + "_jas.js", script.toLatin1());
    const QString probeScript = R"(
	var results = [];
	function measure(f) {
		if (f === frames.length) { done(results); return; }
		var doc = frames[f].doc, show = frames[f].show, stage = doc.getElementById("jas_stage");
		show.stopSlideshow();
		var before = stage.getBoundingClientRect().height;
		show.show(1); // the portrait picture
		var img = doc.getElementById("jas_image");
		var taken = function () {
			var r = img.getBoundingClientRect(), s = stage.getBoundingClientRect();
			results.push({natural: img.naturalWidth / img.naturalHeight, drawn: r.width / r.height,
			              inside: r.left >= s.left - 0.5 && r.right <= s.right + 0.5 && r.top >= s.top - 0.5 && r.bottom <= s.bottom + 0.5,
			              before: before, after: s.height});
			measure(f + 1);
		};
		if (img.complete && img.naturalWidth > 0) taken(); else img.addEventListener("load", taken, {once: true});
	}
	measure(0);
)";
    const QJsonArray results =
        probe(folder, address, {Frame{}, Frame{"_tmp_url.php", 420, 800}}, probeScript).toArray();
    ASSERT_EQ(results.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "wide" : "narrow");
        const QJsonObject r = results[i].toObject();
        EXPECT_NEAR(r["natural"].toDouble(), 600.0 / 900, 0.001);
        EXPECT_NEAR(r["drawn"].toDouble(), r["natural"].toDouble(), 0.01) << "the picture is out of shape";
        EXPECT_TRUE(r["inside"].toBool()) << "the picture leaves its area";
        EXPECT_EQ(r["after"].toDouble(), r["before"].toDouble()) << "the area changed its size";
    }
}

namespace {
// Four pictures with names that need encoding in an address.
const QStringList kAddressNames{"a b.jpg", "\u00D8re.jpg", "caf\u00E9.jpg", "d.jpg"};
} // namespace

// Each picture has its address, "#" and its name: a link to it opens that
// picture (and the show waits); the visitor's choices are entries of the
// history, so Back returns to the one before; the running show keeps the
// address on the picture it shows without adding entries. Names with spaces
// and letters beyond ASCII (in the data file as character references) work
// in the addresses of the pictures and of the page. A screen reader is
// told the picture that comes.
TEST_F(PreviewBrowserTest, EachPictureHasItsAddress) {
    QStringList entries;
    for (int i = 0; i < kAddressNames.size(); ++i)
        entries << entryLine(kAddressNames[i], QString("Legend %1").arg(i + 1),
                             i == kAddressNames.size() - 1);
    const QString folder = makeSlideshow("Addresses", kAddressNames, entries, Page{});
    for (int i = 0; i < kAddressNames.size(); ++i) {
        QImage img(320, 240, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 80, 200, 200));
        ASSERT_TRUE(img.save(folder + kAddressNames[i], "JPEG"));
    }
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());
    ASSERT_TRUE(bytes(folder + "_jas.js").contains("[\"&Oslash;re.jpg\",\"Legend 2."));
    ASSERT_TRUE(bytes(folder + "_jas.js").contains("[\"caf&#233;.jpg\",\"Legend 3."));

    const QString script = R"(
	var r = {steps: []};
	var step = function (what) {
		r.steps.push([what, show.current, decodeURIComponent(win.location.hash), show.running, win.history.length,
		              doc.getElementById("jas_status").textContent]);
	};
	var thumbs = doc.querySelectorAll("#jas_thumbnails img");
	var after = function (wait, then) { win.setTimeout(then, wait); };
	function loaded() {
		for (var i = 0; i < thumbs.length; i++) if (!thumbs[i].complete) return false;
		return doc.getElementById("jas_image").complete;
	}
	function start() {
		if (!loaded()) { after(50, start); return; }
		r.arrived = Array.prototype.map.call(thumbs, function (t) { return t.naturalWidth; });
		r.arrived.push(doc.getElementById("jas_image").naturalWidth);
		step("linked");
		doc.querySelectorAll("#jas_thumbnails a")[0].click();
		step("chose the first");
		doc.querySelectorAll("#jas_thumbnails a")[1].click();
		step("chose the second");
		win.addEventListener("popstate", back, {once: true});
		win.history.back();
	}
	function back() {
		after(50, function () {
			step("back");
			win.addEventListener("popstate", function () {
				after(50, function () {
					step("back again");
					show.startSlideshow();
					after(2500, function () { step("the show ran"); done(r); });
				});
			}, {once: true});
			win.history.back();
		});
	}
	start();
)";
    const QJsonObject r = probe(folder, address, {Frame{"_tmp_url.php#caf%C3%A9.jpg"}}, script).toObject();
    for (const QJsonValue& width : r["arrived"].toArray())
        EXPECT_GT(width.toInt(), 0) << "a picture did not arrive";
    const QJsonArray steps = r["steps"].toArray();
    ASSERT_EQ(steps.size(), 6) << QJsonDocument(steps).toJson().toStdString();
    const int start = steps[0].toArray()[4].toInt();
    const struct {
        const char* step;
        int current;
        QString address;
        bool running;
        int history; // entries more than at the start
        QString told;
    } expected[] = {
        {"linked", 2, "#caf\u00E9.jpg", false, 0, ""},
        {"chose the first", 0, "#a b.jpg", false, 1, "Picture 1 of 4: Legend 1."},
        {"chose the second", 1, "#\u00D8re.jpg", false, 2, "Picture 2 of 4: Legend 2."},
        {"back", 0, "#a b.jpg", false, 2, "Picture 1 of 4: Legend 1."},
        {"back again", 2, "#caf\u00E9.jpg", false, 2, "Picture 3 of 4: Legend 3."},
        {"the show ran", 3, "#d.jpg", true, 2, "Picture 4 of 4: Legend 4."},
    };
    for (int i = 0; i < 6; ++i) {
        const QJsonArray s = steps[i].toArray();
        SCOPED_TRACE(expected[i].step);
        EXPECT_EQ(s[0].toString(), expected[i].step);
        EXPECT_EQ(s[1].toInt(), expected[i].current);
        EXPECT_EQ(s[2].toString(), expected[i].address);
        EXPECT_EQ(s[3].toBool(), expected[i].running);
        EXPECT_EQ(s[4].toInt() - start, expected[i].history);
        EXPECT_EQ(s[5].toString(), expected[i].told);
    }
}

// A horizontal swipe of 40 pixels or more on the picture shows the next or
// the previous one; a shorter or a mostly vertical one does nothing. The
// show waits while the page is hidden, while the pointer is on the picture
// and while a control has the focus, and goes on after; with the system
// asking for reduced motion it does not start by itself, and "auto" starts it.
TEST_F(PreviewBrowserTest, SwipesAndWhatTheShowWaitsFor) {
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());
    const QString script = R"js(
	var stage = doc.getElementById("jas_stage"), r = {swipes: [], holds: []};
	var after = function (wait, then) { win.setTimeout(then, wait); };
	var touch = function (type, x, y) {
		var t = new win.Touch({identifier: 1, target: stage, clientX: x, clientY: y});
		stage.dispatchEvent(new win.TouchEvent(type, {bubbles: true, cancelable: true,
			touches: type === "touchend" ? [] : [t], changedTouches: [t]}));
	};
	var swipe = function (dx, dy) {
		touch("touchstart", 300, 300);
		touch("touchmove", 300 + dx / 2, 300 + dy / 2);
		touch("touchend", 300 + dx, 300 + dy);
		r.swipes.push(show.current);
	};
	var hidden = false;
	Object.defineProperty(doc, "hidden", {configurable: true, get: function () { return hidden; }});
	var holds = [
		["hidden", function () { hidden = true; doc.dispatchEvent(new win.Event("visibilitychange")); },
		           function () { hidden = false; doc.dispatchEvent(new win.Event("visibilitychange")); }],
		["pointer", function () { stage.dispatchEvent(new win.PointerEvent("pointerenter", {pointerType: "mouse"})); },
		            function () { stage.dispatchEvent(new win.PointerEvent("pointerleave", {pointerType: "mouse"})); }],
		["focus", function () { doc.querySelector("#jas_thumbnails a").focus(); },
		          function () { doc.activeElement.blur(); }]
	];
	function hold(i) {
		if (i === holds.length) { done(r); return; }
		show.startSlideshow();
		var at = show.current;
		holds[i][1]();
		after(2500, function () {
			var held = show.current === at;
			holds[i][2]();
			after(2500, function () {
				r.holds.push([holds[i][0], held, show.current === (at + 1) % 4]);
				hold(i + 1);
			});
		});
	}
	function look() {
		if (!doc.getElementById("jas_image").complete) { after(50, look); return; }
		r.reduced = win.matchMedia("(prefers-reduced-motion: reduce)").matches;
		if (r.reduced) {
			r.running = show.running;
			r.auto = doc.getElementById("jas_auto").textContent;
			after(2500, function () {
				r.stayed = show.current;
				doc.getElementById("jas_auto").click();
				after(2500, function () { r.started = show.current; done(r); });
			});
			return;
		}
		swipe(-100, 10);
		swipe(-30, 0);
		swipe(-60, 120);
		swipe(100, -10);
		swipe(100, 0);
		r.running = show.running;
		hold(0);
	}
	look();
)js";
    budget = 20000;
    QJsonObject r = probe(folder, address, 1400, 900, script).toObject();
    ASSERT_FALSE(r["reduced"].toBool());
    EXPECT_EQ(r["swipes"].toArray(), QJsonArray({1, 1, 1, 0, 3}))
        << "next, too short, vertical, back, back past the first";
    EXPECT_FALSE(r["running"].toBool()) << "a swipe is a choice: the show stops";
    const QJsonArray holds = r["holds"].toArray();
    ASSERT_EQ(holds.size(), 3);
    for (const QJsonValue& h : holds) {
        SCOPED_TRACE(h.toArray()[0].toString().toStdString());
        EXPECT_TRUE(h.toArray()[1].toBool()) << "the show went on";
        EXPECT_TRUE(h.toArray()[2].toBool()) << "the show did not go on after";
    }

    screenFlags = {"--force-prefers-reduced-motion"};
    r = probe(folder, address, 1400, 900, script).toObject();
    ASSERT_TRUE(r["reduced"].toBool());
    EXPECT_FALSE(r["running"].toBool());
    EXPECT_EQ(r["auto"].toString(), "auto");
    EXPECT_EQ(r["stayed"].toInt(), 0);
    EXPECT_EQ(r["started"].toInt(), 1) << "\"auto\" starts the show";
}

// axe-core finds no violation of WCAG 2.1 A and AA on the page, in the wide
// and the narrow layout, with the show running and stopped.
TEST_F(PreviewBrowserTest, AxeFindsNoAccessibilityViolation) {
    const QString axe = QStringLiteral(AXE_CORE_SCRIPT);
    if (!QFile::exists(axe))
        GTEST_SKIP() << axe.toStdString() << " is missing: bash scripts/install-deps.sh installs it";
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());
    ASSERT_TRUE(QFile::copy(axe, folder + "_axe.js"));
    const QString script = R"(
	var results = [];
	var rules = {runOnly: {type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]}};
	function check(f, running) {
		if (f === frames.length) { done(results); return; }
		var frame = frames[f];
		if (running) frame.show.startSlideshow(); else frame.show.stopSlideshow();
		frame.win.axe.run(frame.doc, rules).then(function (found) {
			results.push({frame: f, running: running, violations: found.violations.map(function (v) {
				return v.id + ": " + v.nodes.map(function (n) { return n.target.join(" "); }).join(", ");
			})});
			if (running) check(f, false); else check(f + 1, true);
		}, function (error) { results.push({frame: f, error: String(error)}); check(f + 1, true); });
	}
	var waiting = frames.length;
	frames.forEach(function (frame) {
		var tag = frame.doc.createElement("script");
		tag.src = "_axe.js";
		tag.onload = function () { if (--waiting === 0) check(0, true); };
		frame.doc.head.appendChild(tag);
	});
)";
    budget = 15000;
    const QJsonArray results =
        probe(folder, address, {Frame{}, Frame{"_tmp_url.php", 390, 844}}, script).toArray();
    ASSERT_EQ(results.size(), 4) << QJsonDocument(results).toJson().toStdString();
    for (const QJsonValue& v : results) {
        const QJsonObject r = v.toObject();
        SCOPED_TRACE(QString("%1, show %2")
                         .arg(r["frame"].toInt() == 0 ? "wide" : "narrow",
                              r["running"].toBool() ? "running" : "stopped")
                         .toStdString());
        EXPECT_FALSE(r.contains("error")) << r["error"].toString().toStdString();
        EXPECT_EQ(r["violations"].toArray(), QJsonArray())
            << QJsonDocument(r["violations"].toArray()).toJson().toStdString();
    }
}
