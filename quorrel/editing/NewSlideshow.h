#pragma once
#include "common/Platform.h"
#include "common/Report.h"

#include <QString>
#include <QStringList>

namespace common {
class Services;
}

// Starting a slideshow: where a new one may be made, its title and folder,
// the template files it begins with and its first script.
namespace quorrel {
class QuorrelState;

// Where the folder shown stands to the "slideshow" folders of a web site:
// inside a slideshow (a part of its path before the last is "slideshow"), a
// site's "slideshow" folder itself, or elsewhere.
enum class NewSlideshowPlace { InsideSlideshow, SlideshowFolder, Elsewhere };
NewSlideshowPlace newSlideshowPlace(const QString& folder);

// " INVALID SLIDESHOW FOLDER ?": a slideshow may not be made inside another.
common::ReportMessage insideSlideshowMessage(const QString& folder);
// The text of " IS THIS THE CORRECT FOLDER ?".
QString notStandardFolderQuestion(const QString& folder);
// The text of " NOT STANDARD SLIDESHOW LOCATION !", shown when the folder is
// not below the document root.
QString notStandardLocationText();
bool isBelowDocumentRoot(const QString& folder, const QString& documentRoot);
// The web site of a folder in the standard place: the part after the document root.
QString websiteId(const QString& folder, const QString& documentRoot,
                  const QList<common::platform::Volume>& volumes);

// Characters a typed title may not hold, and the status line that says so.
bool titleRefusesCharacter(QChar c);
QString refusedCharacterStatus(QChar c);

// The title a folder is made of: trimmed and corrected like file names.
QString correctedTitle(const QString& title);
// Whether the title names exactly one new folder directly below its parent:
// not empty, no path separator, not "." or ".." nor a hidden name.
bool titleMakesOneFolder(const QString& title);
// The folder a title makes: `folder` (ending in "/") + title + "/".
QString titleTarget(const QString& folder, const QString& title);
// What the window shows of a target: "..." and its last two thirds.
QString targetShown(const QString& target);

// " ILLEGAL CHARACTERS IN NAME !" for a title the correction changed.
common::ReportMessage illegalTitleMessage(const QString& title, const QString& corrected);
// " ERROR !": the title cannot make a new folder.
common::ReportMessage invalidTargetMessage();
// " SUCCESS !" after the folder was made.
common::ReportMessage slideshowCreatedMessage(const QString& title);
// " IMPORT IMAGE FILES !" after the pictures were imported.
common::ReportMessage picturesImportedMessage();

// Makes the new slideshow folder `target` (and its "_layout") below its
// parent and copies the templates into it. A folder that exists already is
// refused (the report says so) and nothing is written into it; a template that
// cannot be copied ends the step with its reason.
struct NewFolderReport {
    bool ok = false;
    common::Report report;
};
NewFolderReport createSlideshowFolder(const common::Services& services, const QString& target);

// The page template's placeholders, each replaced (letter case ignored).
QString fillPagePlaceholders(const QString& page);

// The last step: corrects every picture name silently, fills the page's
// placeholders, and writes _jas.js with every picture of the folder (in
// name order, legend "legend."), leaving out the names the page cannot carry
// (told in boxes as they happen). False when a file could not be written
// (the report says which and why). The lists are left empty and the
// project unloaded: the new slideshow is then opened from its files.
struct NewScriptReport {
    bool ok = false;
    common::Report report;
};
NewScriptReport createSlideshowScript(QuorrelState& state, const QString& folder);

} // namespace quorrel
