#include "tests/quorrel/project/SlideshowFixture.h"

#include "common/TextFile.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/Templates.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using common::MsgAnswer;

void ProjectTest::SetUp() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

void ProjectTest::TearDown() { QLocale::setDefault(QLocale::system()); }

QString ProjectTest::templateText(const QString& name) {
    const common::TextFileRead r = common::readTextFile(quorrel::templatePath(name));
    EXPECT_TRUE(r.ok) << name.toStdString();
    return r.text;
}

QString ProjectTest::entryLine(const QString& name, const QString& legend, bool last) {
    return "[\"" + name + "\",\"" + legend + "<br><font style='font-size:10px'><i>FileInfo: </i><b>" +
           name.toUpper() + "</b><i>, 14/07/2022 18:07:49</i></font>\", \"\"]" + (last ? "" : ",");
}

QString ProjectTest::makeSlideshow(const QString& title, const QStringList& images, const QStringList& entryLines,
                                   const Page& page) {
    const QString folder = folders.home() + "/_WEB_DESIGN/site/slideshow/" + title + "/";
    QDir().mkpath(folder + "_layout");
    for (const QString& image : images) {
        testing_support::writeFile(folder + image, "picture " + image.toLatin1());
        QFile f(folder + image);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(imageTime, QFileDevice::FileModificationTime);
    }
    QString php = templateText("jasphp.txt");
    const QList<QPair<QString, QString>> fills = {
        {"§ProtectedInfo§", page.protectedPage ? "<?php include(\"../login.txt\"); ?>" : ""},
        {"§CharacterSet§", "UTF-8"},
        {"§SlideshowTitle§", page.title},
        {"§ColCssPath§", "_layout/jas_1-col.css"},
        {"§GradientImage§", "Img=gradient.jpg"},
        {"§BackgroundGradient§", "Bgr=background_gradient.jpg"},
        {"§PageSubTitle§", page.subtitle},
        {"§CopyrightInfo§", page.copyright},
        {"§IEcss§", "_layout/ie.css"}};
    for (const auto& [key, value] : fills)
        php.replace(key, value);
    EXPECT_TRUE(common::writeTextFile(folder + "_jas.php", php));
    const QString js = templateText("js_left.txt") + entryLines.join("\r\n") + "\r\n" + templateText("js_right.txt");
    EXPECT_TRUE(common::writeTextFile(folder + "_jas.js", js));
    for (int n = 1; n <= 7; ++n)
        QFile::copy(quorrel::templatePath(QString("jas_%1-col.css").arg(n)), folder + QString("_layout/jas_%1-col.css").arg(n));
    return folder;
}

void ProjectTest::showFolder(const QString& folder) {
    state.FileListFolder = folder;
    state.refreshFileList();
}

bool ProjectTest::openHealthy(const QString& folder) {
    showFolder(folder);
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    const bool ok = quorrel::SlideShowProject_Open(state, folder) && quorrel::JavaScript_FillList(state);
    dialogs.verify();
    return ok;
}

QByteArray ProjectTest::bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
