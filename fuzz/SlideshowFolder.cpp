/*
 * Builds one complete slideshow on disk and opens it again and again with a single file swapped
 * for the bytes under test. The constructor makes the healthy script, page and style in memory
 * once; openWith writes them out as needed around the given part and runs the open on a fresh
 * state. Dialogs, services and the picture list live in the object and carry over between runs.
 * fuzzing::initialise has to come before the constructor, which asks for the scratch folder.
 */
#include "fuzz/SlideshowFolder.h"

#include "common/FileCache.h"
#include "common/TextFile.h"
#include "fuzz/FuzzSupport.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/QuorrelState.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace fuzzing {
namespace {

const QString kTemplates = QStringLiteral(QUORREL_TEMPLATES_FOLDER "/css/");

QString templateText(const QString& name) {
    const common::TextFileRead r = common::readTextFile(kTemplates + name);
    if (!r.ok) {
        std::fprintf(stderr, "fuzz: no template %s\n", qPrintable(name));
        // Without its template no healthy file can be built, so the process stops here.
        std::abort();
    }
    return r.text;
}

QString entryLine(const QString& name, const QString& legend, bool last) {
    // The picture name goes in as given and again in capitals, a.jpg and A.JPG; the comma is left
    // off after the last entry.
    return "[\"" + name + "\",\"" + legend + "<br><font style='font-size:10px'><i>FileInfo: </i><b>" +
           name.toUpper() + "</b><i>, 14/07/2022 18:07:49</i></font>\", \"\"]" + (last ? "" : ",");
}

} // namespace

SlideshowFolder::SlideshowFolder() {
    m_services.setProgramFolder(QStringLiteral(QUORREL_TEMPLATES_FOLDER));
    // initialise points HOME at the "home" folder in the scratch folder, so the slideshow lies
    // under the process's own HOME.
    m_folder = scratchFolder() + QStringLiteral("/home/_WEB_DESIGN/site/slideshow/Fuzz/");
    QDir().mkpath(m_folder + QStringLiteral("_layout"));
    for (const QString name : {"a.jpg", "b.jpg"})
        writeFile(m_folder + name, "picture " + name.toLatin1());

    QString page = templateText(QStringLiteral("jasphp.txt"));
    const QList<QPair<QString, QString>> fills = {{"§ProtectedInfo§", ""},
                                                  {"§CharacterSet§", "UTF-8"},
                                                  {"§SlideshowTitle§", "Summer"},
                                                  {"§ColCssPath§", "_layout/jas_1-col.css"},
                                                  {"§GradientImage§", "Img=gradient.jpg"},
                                                  {"§BackgroundGradient§", "Bgr=background_gradient.jpg"},
                                                  {"§PageSubTitle§", "By the lake"},
                                                  {"§CopyrightInfo§", "\u00A9 Ann"},
                                                  {"§IEcss§", "_layout/ie.css"}};
    // Every occurrence of each mark is replaced, in list order; no value contains a mark, so a
    // later fill cannot change an earlier one.
    for (const auto& [key, value] : fills)
        page.replace(key, value);
    m_page = common::textFileBytes(page);
    m_script = common::textFileBytes(
        templateText(QStringLiteral("js_left.txt")) + entryLine("a.jpg", "A lake", false) + "\r\n" +
        entryLine("b.jpg", "A hill", true) + "\r\n" + templateText(QStringLiteral("js_right.txt")));
    QFile css(kTemplates + QStringLiteral("jas_1-col.css"));
    if (!css.open(QIODevice::ReadOnly))
        std::abort();
    m_style = css.readAll();

    // jas_1-col.css is among these copies and comes from the same template as m_style; the script
    // and the page are not written until openWith.
    for (int n = 1; n <= 7; ++n) {
        const QString name = QStringLiteral("jas_%1-col.css").arg(n);
        QFile::copy(kTemplates + name, m_folder + QStringLiteral("_layout/") + name);
    }
    QFile::copy(kTemplates + "background_gradient.jpg", m_folder + "_layout/background_gradient.jpg");
    QFile::copy(kTemplates + "fonts.txt", m_folder + "_layout/fonts.css");
    QFile::copy(kTemplates + "ie.txt", m_folder + "_layout/ie.css");
}

QString SlideshowFolder::path(Part part) const {
    switch (part) {
    case Part::Script:
        return m_folder + QStringLiteral("_jas.js");
    case Part::Page:
        return m_folder + QStringLiteral("_jas.php");
    case Part::Style:
        break;
    }
    return m_folder + QStringLiteral("_layout/jas_1-col.css");
}

// The reference points into this object, and the bytes stay as the constructor made them, so
// openWith can compare and write them on every run.
const QByteArray& SlideshowFolder::healthy(Part part) const {
    return part == Part::Script ? m_script : part == Part::Page ? m_page : m_style;
}

void SlideshowFolder::openWith(Part part, const QByteArray& bytes) {
    writeFile(path(part), bytes);
    // the healthy parts are written again only when the last open changed them (it
    // writes the style file back, and a repair may put the template in its place);
    // a part unchanged for a while is compared by its status alone (the file cache)
    for (const Part p : {Part::Script, Part::Page, Part::Style})
        if (p != part && !common::filecache::holds(path(p), healthy(p)))
            writeFile(path(p), healthy(p));
    m_dialogs.clear();
    quorrel::QuorrelState state(m_services);
    state.FileListFolder = m_folder;
    // the folder's pictures never change: listed once (a listing costs more than a small read)
    if (m_pictures.isEmpty()) {
        state.refreshFileList();
        m_pictures = state.imageFiles.texts();
    } else {
        // The state is new, so its list starts without the pictures and is filled from the names
        // kept from the first listing.
        state.imageFiles.setTexts(m_pictures);
    }
    const quorrel::OpenReport r = quorrel::openProject(state, m_folder);
    // The lists are filled only after an open that succeeded; otherwise the run ends here.
    if (r.opened())
        (void)quorrel::fillJavaList(state);
}

} // namespace fuzzing
