/*
 * Takes a new slideshow from a chosen folder and a typed title to files on disk. The path
 * functions classify the folder, the title functions turn the typed text into one folder name, and
 * createSlideshowFolder and createSlideshowScript then do the disk work on the same target path.
 * The folder step has to come first, because the script step reads and rewrites the _jas.php that
 * the folder step copied from a template. Only the script step changes the QuorrelState; failures
 * come back as messages in the returned report.
 */
#include "quorrel/editing/NewSlideshow.h"

#include "common/FileUtils.h"
#include "common/Services.h"
#include "common/TextFile.h"
#include "quorrel/batchtools/FileNames.h"
#include "quorrel/editing/JavaListOps.h"
#include "quorrel/project/ProjectReports.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/Templates.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace quorrel {
namespace {

// Compared as a whole path part and with letter case, so neither "slideshows" nor "Slideshow"
// counts.
const QString kSlideshow = QStringLiteral("slideshow");

// Resolves "." and ".." by text alone, without touching the disk. Skipping empty parts drops the
// one before a leading "/": "/srv/site/slideshow/" gives srv, site, slideshow.
QStringList pathParts(const QString& folder) {
    return QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts);
}

// The folder as the messages show it: with its final "/".
QString shownFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    // cleanPath drops a final "/" except for the root folder, which would become "//" without this
    // test.
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

// `from` is a name for templatePath. `to` is appended to a folder that ends in "/", so it must not
// begin with one.
struct TemplateCopy {
    const char* from;
    const char* to; // below the slideshow folder
};
// The files a new slideshow begins with; the seven style files follow.
constexpr TemplateCopy kTemplates[] = {
    {"jasphp.txt", "_jas.php"},
    {"jasjs.txt", "_jas.js"},
    {"ie.txt", "_layout/ie.css"},
    {"fonts.txt", "_layout/fonts.css"},
    {"background_gradient.jpg", "_layout/background_gradient.jpg"},
};

// The name is UTF-16 because of the section signs around it. The value is read as Latin-1, so
// characters beyond that set need another type here.
struct Placeholder {
    const char16_t* name;
    const char* value;
};
// Replaced in this order in one text, so a value must not contain a later placeholder, or it would
// be replaced in turn. An empty value simply removes its placeholder.
constexpr Placeholder kPlaceholders[] = {
    {u"\u00A7ProtectedInfo\u00A7", ""},
    {u"\u00A7CharacterSet\u00A7", "UTF-8"},
    {u"\u00A7SlideshowTitle\u00A7", "Enter: Slideshow Title"},
    {u"\u00A7ColCssPath\u00A7", "_layout/jas_1-col.css"},
    {u"\u00A7GradientImage\u00A7", "Img=gradient.jpg"},
    {u"\u00A7BackgroundGradient\u00A7", "Bgr=background_gradient.jpg"},
    {u"\u00A7PageSubTitle\u00A7", "Enter: Slideshow Subtitle"},
    {u"\u00A7CopyrightInfo\u00A7", "Enter: Copyright Info"},
    {u"\u00A7IEcss\u00A7", "_layout/ie.css"},
};

common::ReportMessage notCreatedMessage(const QString& what, const QString& reason) {
    return {common::MsgIcon::Error, QStringLiteral(" SLIDESHOW NOT CREATED !"),
            what + QStringLiteral("\n\n") + reason};
}

} // namespace

// The last part is tested first, which decides for paths that hold the name twice.
// "/srv/site/slideshow" is the SlideshowFolder, "/srv/site/slideshow/Rome" is InsideSlideshow and
// "/srv/site" is Elsewhere.
NewSlideshowPlace newSlideshowPlace(const QString& folder) {
    const QStringList parts = pathParts(folder);
    if (!parts.isEmpty() && parts.last() == kSlideshow)
        return NewSlideshowPlace::SlideshowFolder;
    return parts.contains(kSlideshow) ? NewSlideshowPlace::InsideSlideshow : NewSlideshowPlace::Elsewhere;
}

common::ReportMessage insideSlideshowMessage(const QString& folder) {
    return {
        common::MsgIcon::Error, QStringLiteral(" INVALID SLIDESHOW FOLDER ?"),
        QStringLiteral("Warning! You are trying to create the new slideshow INSIDE the EXISTING slideshow:"
                       "\r\n\r\n") +
            shownFolder(folder) +
            QStringLiteral("\r\n\r\nThis is NOT allowed !! Please click OK and try again. \r\n\r\n"
                           "If the problem persists manually navigate to the /slideshow/ folder BEFORE "
                           "creating a Subfolder (i.e., a Title) for the new slideshow.")};
}

QString notStandardFolderQuestion(const QString& folder) {
    return QStringLiteral("This is NOT the standard slideshow folder. Please make sure that :\r\n\r\n") +
           shownFolder(folder) +
           QStringLiteral("\r\n\r\nreally is the folder you intend to create the new slideshow in.");
}

QString notStandardLocationText() {
    return QStringLiteral("The slideshows for this website are NOT located in the standard slideshow folder:"
                          "\r\n\r\nwebsites folder/website id/slideshow/slideshow title/_jas.php\r\n\r\n"
                          "Therefore be careful when selecting the folder for new slideshows...");
}

bool isBelowDocumentRoot(const QString& folder, const QString& documentRoot) {
    // An empty root would turn into "/" below and match every absolute path.
    if (documentRoot.isEmpty())
        return false;
    // The "/" on both sides makes the prefix end at a whole part: the root "/srv/www" does not
    // match "/srv/www2/a", while the root folder itself counts as below.
    const QString root = QDir::cleanPath(documentRoot) + u'/';
    return (QDir::cleanPath(folder) + u'/').startsWith(root);
}

QString websiteId(const QString& folder, const QString& documentRoot,
                  const QList<common::platform::Volume>& volumes) {
    const QStringList parts = common::platform::windowsPathParts(folder, documentRoot, volumes);
    // The id is the third part, so a path with only two parts or fewer gives an empty string.
    return parts.size() > 2 ? parts.at(2) : QString();
}

// Judges one character at a time and so can't see its position: a dot passes here, and
// titleMakesOneFolder refuses it at the start of a title.
bool titleRefusesCharacter(QChar c) {
    // the path separators of both worlds too: a title is one folder
    static const QString refused =
        QStringLiteral("\u00E6\u00F8\u00E5\u00C6\u00D8\u00C5!#\u00A4%&/()=?'\u00A7@\u00A3${[]}|;:\\");
    return refused.contains(c);
}

QString refusedCharacterStatus(QChar c) {
    return QStringLiteral(" This character is NOT allowed in a slideshow Title : \" ") + c +
           QStringLiteral(" \"");
}

QString correctedTitle(const QString& title) {
    // The second trim removes blanks that the replacement may leave at the ends, since
    // titleMakesOneFolder refuses a title with outer blanks. The result can be empty.
    return FileName_ReplaceIllegalChrs(title.trimmed(), {}).trimmed();
}

// Outer blanks are refused because titleTarget trims them, which would make a folder of another
// name than the one tested. The leading dot test covers ".", ".." and hidden names at once. A null
// character would end the path early in system calls.
bool titleMakesOneFolder(const QString& title) {
    return !title.isEmpty() && title == title.trimmed() && !title.contains(u'/') && !title.contains(u'\\') &&
           !title.startsWith(u'.') && !title.contains(QChar(0));
}

// The folder may come with or without its final "/": "/srv/slideshow" and " Rome " give
// "/srv/slideshow/Rome/".
QString titleTarget(const QString& folder, const QString& title) {
    return shownFolder(folder) + title.trimmed() + u'/';
}

QString targetShown(const QString& target) {
    // Cuts the first third, rounded to the nearest character: of 20 characters 7 go and the last
    // 13 are shown.
    const qsizetype from = qsizetype(std::lround(double(target.size()) / 3.0));
    return QStringLiteral("...") + target.mid(from);
}

common::ReportMessage illegalTitleMessage(const QString& title, const QString& corrected) {
    return {common::MsgIcon::Error, QStringLiteral(" ILLEGAL CHARACTERS IN NAME !"),
            QStringLiteral(
                "The name of the slideshow contains illegal chracters:\r\n\r\nOriginal Slideshow Name: ") +
                title + QStringLiteral("\r\nEdited Slideshow Name: ") + corrected +
                QStringLiteral("\r\n\r\nPlease change the Slideshow Name avoiding illegal characters.")};
}

common::ReportMessage invalidTargetMessage() {
    return {common::MsgIcon::Warning, QStringLiteral(" ERROR !"),
            QStringLiteral("The new slideshow folder name is invalid!     \r\n- or is already in use...")};
}

common::ReportMessage slideshowCreatedMessage(const QString& title) {
    const QString q = QStringLiteral("\"") + title + QStringLiteral("\"");
    return {
        common::MsgIcon::Information, QStringLiteral(" SUCCESS !"),
        QStringLiteral("An empty slideshow:  ") + q +
            QStringLiteral("  successfully created...     \r\n\r\nProceed as follows:\r\n\r\n"
                           "A. Add image files to the new folder:  ") +
            q +
            QStringLiteral(".     \r\n\r\nB. Edit the names of the imported files (optional).     \r\n\r\n"
                           "C. Create the JavaScript controlling the slideshow.     \r\n\r\n"
                           "D. Customise the JavaScript.     \r\n\r\nE. Run the slideshow.     ")};
}

common::ReportMessage picturesImportedMessage() {
    return {common::MsgIcon::Information, QStringLiteral(" IMPORT IMAGE FILES !"),
            QStringLiteral(
                "At this point you can alter the titles and/or extentions of the image files to be "
                "used in the Slideshow.\r\n\r\nIllegal characters (e.g. \u00E6, \u00F8 and \u00E5) have "
                "alredy been corrected together with upper case extentions - but you may wish to make "
                "other changes to the names of the imported image files.\r\n\r\n"
                "When you are satisfied, continue by creating the JavaScript.     ")};
}

// Checks the target before the first write, then makes the folder, its _layout and the copies in
// that order. `ok` stays false on every early return, and what was made up to that point stays on
// disk.
NewFolderReport createSlideshowFolder(const common::Services& services, const QString& target) {
    NewFolderReport r;
    const QString folder = shownFolder(target);
    // Needs the path without its final "/", as fileName() would otherwise be empty.
    const QFileInfo info(QDir::cleanPath(folder));
    // exists() follows links and is false for one that points nowhere, so isSymLink() is asked
    // too. The title rule is applied again to the last part of the path, whatever the caller
    // checked before.
    if (info.exists() || info.isSymLink() || !titleMakesOneFolder(info.fileName())) {
        r.report.messages << invalidTargetMessage();
        return r;
    }
    // exactly one new folder, directly below one that exists
    if (!QDir(info.absolutePath()).exists() || !QDir().mkdir(folder)) {
        r.report.messages << notCreatedMessage(QStringLiteral("The folder ") + folder +
                                                   QStringLiteral(" could not be made."),
                                               QStringLiteral("Check that its parent folder exists and "
                                                              "can be written to."));
        return r;
    }
    // Made before the copying because ten of the twelve files go into it.
    if (!QDir().mkdir(folder + QStringLiteral("_layout"))) {
        r.report.messages << notCreatedMessage(QStringLiteral("The folder ") + folder +
                                                   QStringLiteral("_layout/ could not be made."),
                                               QString());
        return r;
    }
    // Template name and path below the new folder, gathered in one list so that both groups share
    // the loop and its failure message.
    QList<QPair<QString, QString>> copies;
    for (const TemplateCopy& t : kTemplates)
        copies.append({QString::fromLatin1(t.from), QString::fromLatin1(t.to)});
    // The style files are numbered from 1 and keep their template names.
    for (int n = 1; n <= 7; ++n)
        copies.append({styleFileName(n), QStringLiteral("_layout/") + styleFileName(n)});
    for (const auto& [from, to] : copies) {
        QString error;
        // the folder is new: a file there now is someone else's, and stays
        if (!common::File_CopyNoReplace(templatePath(services, from), folder + to, &error)) {
            r.report.messages << notCreatedMessage(
                QStringLiteral("The file ") + folder + to +
                    QStringLiteral(" could not be made from the template ") + templatePath(services, from) +
                    u'.',
                error);
            return r;
        }
    }
    r.ok = true;
    return r;
}

// A page without placeholders comes back unchanged. The title is filled with the fixed text
// "Enter: Slideshow Title", not with the name of the folder.
QString fillPagePlaceholders(const QString& page) {
    QString text = page;
    for (const Placeholder& p : kPlaceholders)
        text.replace(QString::fromUtf16(p.name), QString::fromLatin1(p.value), Qt::CaseInsensitive);
    return text;
}

// Works in a fixed order: picture names, page, state, script. A page failure returns before `s` is
// changed, though the picture names are corrected by then; a script failure returns with `s`
// already set to the new folder.
NewScriptReport createSlideshowScript(QuorrelState& s, const QString& target) {
    NewScriptReport r;
    const QString folder = shownFolder(target);
    // Runs before refreshFileList below, so that the list is read with the names the files have
    // after correction.
    const CorrectAllReport names =
        FileName_CorrectAll(folder, common::listFiles(folder, s.FileListPattern), true);
    r.report.append(names.report);

    const QString page = folder + QStringLiteral("_jas.php");
    const common::TextFileRead read = common::readTextFile(page);
    QString error;
    // The write is tried only after a good read; otherwise a page that could not be read would be
    // replaced by empty text.
    if (!read.ok || !common::writeTextFile(page, fillPagePlaceholders(read.text), &error)) {
        FailedWrites failed;
        // `error` is filled by the write alone, so a failed read has to bring its own reason.
        failed.add(WriteResult::failed(page, read.ok ? error : read.error));
        r.report.messages << failedWritesMessage(failed);
        return r;
    }

    // refreshFileList, JavaScript_ResetProper and writeScript get nothing but `s`, so the paths
    // and FileListFolder must be in place before they run.
    s.ss.Path = folder;
    s.ss.LayoutPath = folder + QStringLiteral("_layout/");
    s.ss.jsFile = folder + QStringLiteral("_jas.js");
    s.ss.PHPfile = page;
    s.ss.unreadEntries.clear();
    s.FileListFolder = folder;
    s.refreshFileList();
    JavaScript_ResetProper(s);
    const WriteResult script = writeScript(s);
    if (!script.ok()) {
        FailedWrites failed;
        failed.add(script);
        r.report.messages << failedWritesMessage(failed);
        return r;
    }
    // the slideshow is on disk now; it is read in from there like any other
    s.clearJavaData();
    s.setProjectState(ProjectState::None);
    r.ok = true;
    return r;
}

} // namespace quorrel
