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
        const QList<QPair<QString, QSize>> pictures = {{"land.jpg", {1500, 750}}, {"port.jpg", {600, 900}},
                                                       {"c.jpg", {320, 240}},     {"d.jpg", {320, 240}},
                                                       {"e.jpg", {320, 240}},     {"f.jpg", {320, 240}},
                                                       {"g.jpg", {320, 240}},     {"h.jpg", {320, 240}}};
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
    // Loads the previewed page into a frame of width x height (a real viewport
    // of that size, which a headless window cannot be made as narrow as) and
    // runs `script` once it has loaded, with the frame's `win`, `doc` and the
    // player `show` at hand; the script hands its findings to `done(value)`.
    // Returns that value, read back as JSON. Without `pageScripts` the page
    // runs no script of its own (a sandboxed frame), as in a browser with
    // scripts off.
    QJsonValue probe(const QString& folder, const QString& address, int width, int height,
                     const QString& script, bool pageScripts = true) {
        const QString page = QString(R"(<!DOCTYPE html>
<html><head><meta charset="UTF-8"></head><body style="margin:0">
<iframe id="page" src="_tmp_url.php" style="border:0;width:%1px;height:%2px"%4></iframe>
<script>
var frame = document.getElementById("page");
function done(value) {
	var out = document.createElement("pre");
	out.id = "probe";
	out.textContent = JSON.stringify(value);
	document.body.appendChild(out);
}
frame.addEventListener("load", function () {
	var win = frame.contentWindow, doc = frame.contentDocument, show = win.JaS;
%3
});
</script></body></html>
)")
                                 .arg(width)
                                 .arg(height)
                                 .arg(script)
                                 .arg(pageScripts ? "" : " sandbox=\"allow-same-origin\"");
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
                        "--virtual-time-budget=5000", "--dump-dom"}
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
    EXPECT_TRUE(later.contains("id=\"jas_image\" src=\"b.jpg\"")) << later.toStdString();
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

// With scripts off the page still leads to its pictures: each thumbnail is
// a link to its picture, with its size.
TEST_F(PreviewBrowserTest, WithoutScriptsTheThumbnailsLinkToThePictures) {
    const QString folder = makePictures(Page{});
    const QString address = preview(folder, false);
    ASSERT_FALSE(address.isEmpty());
    const QString script = R"(
	function look() {
		var thumbs = doc.querySelectorAll("#jas_thumbnails img");
		for (var i = 0; i < thumbs.length; i++) if (!thumbs[i].complete) { win.setTimeout(look, 50); return; }
		done({
			player: typeof win.JaS,
			told: doc.getElementById("jas_noscript") ? doc.getElementById("jas_noscript").textContent : "",
			thumbs: Array.prototype.map.call(thumbs, function (t) {
				var r = t.getBoundingClientRect();
				return [t.parentNode.getAttribute("href"), t.getAttribute("src"), t.naturalWidth, Math.round(r.width), Math.round(r.height)];
			})
		});
	}
	look();
)";
    const QJsonObject r = probe(folder, address, 1400, 900, script, false).toObject();
    EXPECT_EQ(r["player"].toString(), "undefined") << "the page ran no script";
    EXPECT_EQ(r["told"].toString(), "This slideshow needs JavaScript.");
    const QJsonArray thumbs = r["thumbs"].toArray();
    ASSERT_EQ(thumbs.size(), 4);
    const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (int i = 0; i < 4; ++i) {
        const QJsonArray t = thumbs[i].toArray();
        EXPECT_EQ(t[0].toString(), names[i]) << "the link leads to the picture";
        EXPECT_EQ(t[1].toString(), "_thumbs/" + names[i]);
        EXPECT_GT(t[2].toInt(), 0) << "the thumbnail arrived";
        EXPECT_EQ(t[3].toInt(), 64) << "the style file's box";
        EXPECT_EQ(t[4].toInt(), 44);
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

// Pictures larger than the picture area are shown from their display copies
// on a screen of one device pixel per CSS pixel, the one ahead too, and no
// whole picture is fetched; a screen of twice the pixels gets the pictures
// themselves; a missing copy falls back to its picture. The thumbnails'
// links lead to the pictures.
TEST_F(PreviewBrowserTest, LargePicturesComeAsDisplayCopiesWhereTheScreenShowsNoMore) {
    const QString folder = makeLayoutPictures();
    ASSERT_TRUE(openHealthy(folder));
    const QString address = previewWithColumns(3);
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(QImage(folder + "_display/land.jpg").size(), QSize(710, 355)) << "fitted to the 710 x 530 area";
    EXPECT_EQ(QImage(folder + "_display/port.jpg").size(), QSize(353, 530));
    EXPECT_FALSE(QFile::exists(folder + "_display/c.jpg")) << "a picture that fits has no copy";

    const QString script = R"(
	var base = win.location.href.replace(/[^\/]*$/, "");
	show.stopSlideshow();
	function look() {
		var img = doc.getElementById("jas_image");
		var ahead = win.performance.getEntriesByType("resource").some(function (e) { return /port\.jpg$/.test(e.name); });
		if (!img.complete || img.naturalWidth === 0 || !ahead) { win.setTimeout(look, 50); return; }
		var r = {src: img.getAttribute("src"), natural: img.naturalWidth, width: img.getAttribute("width"),
		         shown: Math.round(img.getBoundingClientRect().width), pictures: [], links: []};
		win.performance.getEntriesByType("resource").forEach(function (e) {
			var name = e.name.substring(base.length);
			if (e.name.indexOf(base) === 0 && /^(_display\/)?(land|port)\.jpg$/.test(name)) r.pictures.push(name);
		});
		Array.prototype.forEach.call(doc.querySelectorAll("#jas_thumbnails a"), function (a) { r.links.push(a.getAttribute("href")); });
		done(r);
	}
	look();
)";
    const struct {
        const char* what;
        QStringList flags;
        bool copyThere;
        QString src;
        int natural;
        QStringList pictures;
    } rows[] = {
        {"one pixel per CSS pixel",
         {},
         true,
         "_display/land.jpg",
         710,
         {"_display/land.jpg", "_display/port.jpg"}},
        {"twice the pixels",
         {"--force-device-scale-factor=2"},
         true,
         "land.jpg",
         1500,
         {"land.jpg", "port.jpg"}},
        {"no copy", {}, false, "land.jpg", 1500, {"_display/land.jpg", "_display/port.jpg", "land.jpg"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.copyThere) {
            ASSERT_TRUE(QFile::remove(folder + "_display/land.jpg"));
        }
        screenFlags = row.flags;
        const QJsonObject r = probe(folder, address, 1400, 900, script).toObject();
        EXPECT_EQ(r["src"].toString(), row.src);
        EXPECT_EQ(r["natural"].toInt(), row.natural);
        EXPECT_EQ(r["width"].toString(), "1500") << "the picture's own size, whichever file comes";
        EXPECT_EQ(r["shown"].toInt(), 710);
        QStringList pictures;
        for (const QJsonValue& v : r["pictures"].toArray())
            pictures << v.toString();
        pictures.sort();
        pictures.removeDuplicates();
        EXPECT_EQ(pictures, row.pictures);
        EXPECT_EQ(r["links"].toArray().first().toString(), "land.jpg");
    }
}
