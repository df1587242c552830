#include "quorrel/project/ProjectSave.h"

#include "quorrel/project/PageThumbnails.h"

#include "common/Dialogs.h"
#include "common/FileIdentity.h"
#include "common/FileUtils.h"
#include "common/FolderChanges.h"
#include "common/Parallel.h"
#include "common/TextFile.h"
#include "common/Windows1252.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <fcntl.h>

namespace quorrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSaved = QStringLiteral(" The slideshow project was successfully saved...");

// A template read line by line, each line followed by CR LF, cleaned as a block.
bool readTemplateLines(const common::Services& services, const QString& name, QString* out, QString* error) {
    const common::TextFileRead r = common::readTextFile(templatePath(services, name));
    if (!r.ok) {
        *error = QStringLiteral("cannot read the template %1: %2").arg(templatePath(services, name), r.error);
        return false;
    }
    *out = cleanBlock(common::crLfLines(r.text));
    return true;
}

// The text of _jas.js, its last line ended. The legend block of a large
// slideshow runs to megabytes: the text is put together in one piece and
// copied again only where a step changes it.
QString finishedScript(QuorrelState& s) {
    ProjectValues& v = s.values;
    if (v.DisplayInterval.isEmpty()) {
        v.DisplayInterval = QStringLiteral("2000");
        v.DisplayTimePerSlideIndex = 1;
    }
    const SlideShowProject& ss = s.ss;
    QString text;
    text.reserve(ss.jsLeftBlock.size() + ss.jsLegendBlock.size() + ss.RightBlock.size() + 3 * kCrLf.size());
    text.append(ss.jsLeftBlock).append(kCrLf).append(ss.jsLegendBlock).append(kCrLf).append(ss.RightBlock);
    text = JavaScript_ActivateReplay(text, true);
    if (JavaScript_GetDisplayInterval(text) != v.DisplayInterval)
        text = JavaScript_SetDisplayInterval(text, v.DisplayInterval);
    text = Text_ConvertEntities(text, true);
    text += kCrLf;
    return text;
}

QString unreadEntriesKept(const QuorrelState& s) {
    return QStringLiteral("%1 line(s) of its images array could not be read; it is not written over them")
        .arg(s.ss.unreadEntries.size());
}

} // namespace

QString fileInfoDate(const QDateTime& when) {
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0)) {
        // the long time without a time zone, as the slideshow pages always showed it; the
        // format is worked out once per locale, as a save asks for it for every picture
        static thread_local QString formatOf, format;
        if (formatOf != locale.name() || format.isEmpty()) {
            static const QRegularExpression zone(QStringLiteral("\\s*t+\\b"));
            format = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
            formatOf = locale.name();
        }
        text += u' ' + locale.toString(when.time(), format);
    }
    return text;
}

QString JavaScript_GetLegend(const QuorrelState& s, const QString& name) {
    // the record that carries the name; records without names stand at the places of the file list
    int i = JavaRecords_IndexOf(s, name);
    if (i < 0)
        i = FileList_IndexOf(s, name);
    if (i < 0 || size_t(i) >= s.javaRecords.size())
        return QStringLiteral("legend");
    QString legend = cleanLine(s.javaRecords[size_t(i)].Legend);
    legend.replace(QStringLiteral("<br>"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    return legend;
}

namespace {

// The pictures of the slideshow folder as they were at the last look, each
// kept while the kernel tells that its entry did not change since: a list
// action on thousands of pictures does not ask the disk about each of them.
// Where changes cannot be seen (network file systems, links) they are
// looked at every time.
class PictureStats {
public:
    // before a walk over the pictures of `folder`
    void begin(const QString& folder) {
        QSet<QString> changed;
        if (folder != m_folder || !m_changes || !m_changes->take(changed)) {
            m_known.clear();
            m_folder = folder;
            m_changes = std::make_unique<common::FolderChanges>(folder); // before any look
        } else {
            for (const QString& name : std::as_const(changed))
                m_known.remove(name);
        }
        m_files.reset();
    }
    // the files of these names, from the memo or looked at (on every processor: a first walk
    // over a large slideshow asks the disk about each picture)
    std::vector<std::optional<common::RegularFile>> files(const QStringList& names) {
        const bool watched = m_changes && m_changes->reliable();
        std::vector<std::optional<common::RegularFile>> found(size_t(names.size()));
        std::vector<qsizetype> unknown;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const auto known = watched ? m_known.constFind(names.at(i)) : m_known.cend();
            if (known != m_known.cend())
                found[size_t(i)] = *known;
            else
                unknown.push_back(i);
        }
        if (unknown.empty())
            return found;
        if (!m_files)
            m_files = std::make_unique<common::FolderFiles>(m_folder);
        std::vector<char> ownEntry(unknown.size(), 0);
        common::onEveryProcessor(unknown.size(), [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                bool own = false;
                found[size_t(unknown[k])] = m_files->regularFile(names.at(unknown[k]), &own);
                ownEntry[k] = own;
            }
        });
        if (watched)
            for (size_t k = 0; k < unknown.size(); ++k)
                if (ownEntry[k])
                    m_known.insert(names.at(unknown[k]), found[size_t(unknown[k])]);
        return found;
    }

private:
    QString m_folder;
    std::unique_ptr<common::FolderChanges> m_changes;
    std::unique_ptr<common::FolderFiles> m_files;
    QHash<QString, std::optional<common::RegularFile>> m_known;
};

// The pictures the page shows, by the names the script gives them, each
// looked at once.
struct ScriptPictures {
    std::vector<PictureFile> files;
    bool lastIsInList = false; // the list's last entry is among them
};

ScriptPictures scriptPictures(const QuorrelState& s, PictureStats& folder) {
    ScriptPictures pictures;
    const int n = s.javaFiles.count();
    pictures.files.reserve(size_t(n));
    folder.begin(s.ss.Path);
    // the name the script gives each entry: its extension in lower case, or the name as listed
    // when only that is there (names are case-sensitive here: "a.Jpg" stays what it is on disk)
    const QStringList listed = s.javaFiles.texts();
    QStringList names;
    names.reserve(n);
    for (const QString& name : listed)
        names << FileName_LowerExtension(name);
    std::vector<std::optional<common::RegularFile>> files = folder.files(names);
    QStringList otherwise;
    std::vector<int> at;
    for (int i = 0; i < n; ++i)
        if (!files[size_t(i)] && names.at(i) != listed.at(i)) {
            otherwise << listed.at(i);
            at.push_back(i);
        }
    if (!otherwise.isEmpty()) {
        const std::vector<std::optional<common::RegularFile>> asListed = folder.files(otherwise);
        for (size_t k = 0; k < at.size(); ++k)
            if (asListed[k]) {
                names[at[k]] = otherwise.at(qsizetype(k));
                files[size_t(at[k])] = asListed[k];
            }
    }
    for (int i = 0; i < n; ++i)
        if (files[size_t(i)] && !names.at(i).isEmpty()) {
            pictures.files.push_back({names.at(i), files[size_t(i)]->bytes, files[size_t(i)]->modified});
            pictures.lastIsInList = i == n - 1;
        }
    return pictures;
}

// What the page's files of these pictures need, in the boxes of the style
// file in hand: thumbnails at twice the thumbnail box, display copies at the
// picture area.
PagePictures pagePictures(const QuorrelState& s, const ScriptPictures& pictures, PageFileStamps& stamps) {
    const QSize thumbs = thumbnailBox(s.ss.CSStext).value_or(QSize()) * 2;
    const QSize area = pictureBox(s.ss.CSStext).value_or(QSize());
    return planPagePictures(s.ss.Path, pictures.files, thumbs, area, &stamps);
}

// The picture's width and height as the entry's fourth and fifth elements,
// those of its display copy as the sixth and seventh where it has one, and
// those of its copy at twice the area as the eighth and ninth, unquoted
// after ", " so that a reader that knows three elements takes them for the
// end of the third.
QString sizeElements(QSize shown, QSize displayed, QSize displayed2x) {
    if (!shown.isValid() || shown.isEmpty())
        return {};
    QString elements = QStringLiteral(", %1, %2").arg(shown.width()).arg(shown.height());
    for (const QSize copy : {displayed, displayed2x}) {
        if (copy.isEmpty())
            break;
        elements += QStringLiteral(", %1, %2").arg(copy.width()).arg(copy.height());
    }
    return elements;
}

// An entry's second element: the legend and the file information, as the
// script's string holds it.
QString entryLegend(const QuorrelState& s, const PictureFile& f, const QString& legend,
                    const QTimeZone& zone) {
    return legendForScript(legend) + QStringLiteral("<br><font style='font-size:") +
           QString::number(s.FileInfoFontSize) + QStringLiteral("px'><i>FileInfo: </i><b>") +
           f.name.toUpper() + QStringLiteral("</b><i>, ") +
           fileInfoDate(QDateTime::fromMSecsSinceEpoch(f.modified, zone)) + QStringLiteral("</i></font>");
}

// The entries made last, by picture name, for a legend block made again after
// an edit that left most of them as they were (a new order, a few legends).
// Each is valid for the picture's time, legend and size; the whole for the
// context it was made in (the font size, the locale and the boxes of the
// style file).
struct EntryTexts {
    struct Entry {
        qint64 modified = 0;
        QString legend;
        QSize shown;
        QString text; // from "[" up to the closing bracket
    };
    QString folder, css, locale;
    QByteArray zone;
    int fontSize = -1;
    QHash<QString, Entry> byName;

    // the entries made in this context (none when it changed)
    EntryTexts* in(const QuorrelState& s) {
        const QByteArray zoneNow = QTimeZone::systemTimeZoneId();
        if (folder != s.ss.Path || css != s.ss.CSStext || locale != QLocale().name() ||
            fontSize != s.FileInfoFontSize || zone != zoneNow) {
            byName.clear();
            folder = s.ss.Path;
            css = s.ss.CSStext;
            locale = QLocale().name();
            zone = zoneNow;
            fontSize = s.FileInfoFontSize;
        }
        return this;
    }
    // those of pictures no longer in the block are let go when they outnumber the block's
    void keepOnly(const ScriptPictures& pictures) {
        if (size_t(byName.size()) <= 2 * pictures.files.size() + 64)
            return;
        QHash<QString, Entry> kept;
        kept.reserve(qsizetype(pictures.files.size()));
        for (const PictureFile& f : pictures.files)
            if (const auto it = byName.constFind(f.name); it != byName.cend())
                kept.insert(f.name, *it);
        byName = std::move(kept);
    }
};

// The legend block of the pictures, each with its size as shown (`shown`)
// and the sizes of its display copies in `displayBox` and twice that; the
// entries of `made` are taken where they still hold, and the block's entries
// kept there.
template <class Shown>
QString legendBlock(QuorrelState& s, const ScriptPictures& pictures, const Shown& shown, QSize displayBox,
                    EntryTexts* made = nullptr) {
    const size_t n = pictures.files.size();
    // each entry's text, taken from `made` or made anew (`fresh`) on every processor: the
    // lookups by name are built here, before the threads only read them
    (void)JavaRecords_IndexOf(s, QString());
    (void)FileList_IndexOf(s, QString());
    std::vector<QString> legends(n), texts(n);
    std::vector<char> fresh(n, 0);
    std::vector<QSize> sizes(n);
    common::onEveryProcessor(n, [&](size_t from, size_t to) {
        // the times in the system's zone, looked up once per run (local time looks it up at
        // every turn), in a zone of the thread's own
        const QTimeZone zone = QTimeZone::systemTimeZone();
        for (size_t i = from; i < to; ++i) {
            const PictureFile& f = pictures.files[i];
            const QSize size = shown(f.name);
            QString legend = JavaScript_GetLegend(s, f.name);
            if (made) {
                const auto it = made->byName.constFind(f.name);
                if (it != made->byName.cend() && it->modified == f.modified && it->shown == size &&
                    it->legend == legend) {
                    texts[i] = it->text;
                    continue;
                }
            }
            texts[i] = QStringLiteral("[\"") + f.name + QStringLiteral("\",\"") +
                       entryLegend(s, f, legend, zone) + QStringLiteral("\", \"\"") +
                       sizeElements(size, displaySize(size, displayBox), displaySize(size, displayBox * 2));
            legends[i] = std::move(legend);
            sizes[i] = size;
            fresh[i] = 1;
        }
    });
    qsizetype length = 0;
    for (const QString& t : texts)
        length += t.size() + 4;
    QString block;
    block.reserve(length);
    for (size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n && pictures.lastIsInList;
        block += texts[i];
        block += last ? QStringLiteral("]") : QStringLiteral("],\r\n");
        if (made && fresh[i])
            made->byName.insert(pictures.files[i].name, {pictures.files[i].modified, std::move(legends[i]),
                                                         sizes[i], std::move(texts[i])});
    }
    if (made)
        made->keepOnly(pictures);
    return block;
}

QString legendBlock(QuorrelState& s, const ScriptPictures& pictures, const PagePictures& page,
                    EntryTexts* made) {
    return legendBlock(
        s, pictures, [&page](const QString& name) { return page.shown(name); }, page.displayBox, made);
}

} // namespace

// What the last legend block was made of: the two lists, the legends, the files
// as they were then (the block holds their dates), the style file (its boxes
// size the display copies), the font size and the locale (the dates' form).
// Each picture's size as shown is kept with its bytes and time, so that a
// block made again after an edit looks at no picture that did not change.
struct LegendBlockMemo {
    QString folder, css, locale;
    int fontSize = -1;
    // the Java list by its revision; the image list by its names, as the folder is listed
    // again after most steps (records without names stand at the places of the image list)
    quint64 names = ~quint64(0);
    QStringList imageNames;
    std::vector<JavaFileRecord> records;
    std::vector<PictureFile> files;
    bool lastIsInList = false;
    QString block;
    struct Size {
        qint64 bytes = 0, modified = 0;
        QSize shown;
    };
    QHash<QString, Size> sizes;
    EntryTexts entries;
    PictureStats stats;
    PageFileStamps pageStamps;
    // the script as last written here, with the file it made: a text that is
    // already the file's is not written again
    struct Written {
        QString path, text;
        common::FileIdentity file;
        bool holds(const QString& to, const QString& made) const {
            return !path.isEmpty() && to == path && made == text &&
                   common::FileIdentity::at(AT_FDCWD, QFile::encodeName(path).constData()) == file;
        }
        void keep(const QString& to, const QString& made) {
            path.clear();
            file = common::FileIdentity::at(AT_FDCWD, QFile::encodeName(to).constData());
            if (file.error == 0) {
                path = to;
                text = made;
            }
        }
    } written;

    static bool same(const PictureFile& a, const PictureFile& b) {
        return a.name == b.name && a.bytes == b.bytes && a.modified == b.modified;
    }
    // what the block takes from a record (whether it is included is the Java list's to say)
    static bool same(const JavaFileRecord& a, const JavaFileRecord& b) {
        return a.Name == b.Name && a.Legend == b.Legend;
    }
    static bool sameNames(const QStringList& names, const common::SelectableList& list) {
        if (names.size() != list.count())
            return false;
        for (int i = 0; i < list.count(); ++i)
            if (names.at(i) != list.at(i))
                return false;
        return true;
    }
    bool holds(const QuorrelState& s, const ScriptPictures& pictures) const {
        return !block.isNull() && folder == s.ss.Path && fontSize == s.FileInfoFontSize &&
               locale == QLocale().name() && css == s.ss.CSStext && lastIsInList == pictures.lastIsInList &&
               names == s.javaFiles.revision() && sameNames(imageNames, s.imageFiles) &&
               std::equal(records.begin(), records.end(), s.javaRecords.begin(), s.javaRecords.end(),
                          [](const auto& a, const auto& b) { return same(a, b); }) &&
               std::equal(files.begin(), files.end(), pictures.files.begin(), pictures.files.end(),
                          [](const auto& a, const auto& b) { return same(a, b); });
    }
    void keep(const QuorrelState& s, const ScriptPictures& pictures, const QString& made) {
        folder = s.ss.Path;
        css = s.ss.CSStext;
        locale = QLocale().name();
        fontSize = s.FileInfoFontSize;
        names = s.javaFiles.revision();
        imageNames = s.imageFiles.texts();
        records = s.javaRecords;
        files = pictures.files;
        lastIsInList = pictures.lastIsInList;
        block = made;
    }
    void keepSizes(const std::vector<PictureFile>& of, const PagePictures& page) {
        for (const PictureFile& f : of)
            sizes.insert(f.name, {f.bytes, f.modified, page.shown(f.name)});
    }
};

namespace {

LegendBlockMemo& memoOf(QuorrelState& s) {
    if (!s.legendBlockMemo)
        s.legendBlockMemo = std::make_shared<LegendBlockMemo>();
    return *s.legendBlockMemo;
}

} // namespace

namespace {

// A picture's name as a part of an address, as the page's script writes it
// (encodeURIComponent): the page holds only ASCII there, whatever its
// character set.
QString addressOf(const QString& name) {
    return QString::fromLatin1(QUrl::toPercentEncoding(name, "!*'()"));
}

// A text with the characters of `markup` as character references (the
// page's writer makes the rest ASCII).
QString escaped(const QString& text, QStringView markup) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (markup.contains(c))
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

// A picture's name as the text of an attribute.
QString attributeText(const QString& name) {
    return escaped(name, u"\"&<>");
}

// Replaces what `line` matches first in `page` (a line's start) by `text`;
// `changed` tells whether there was one.
QString replaceLine(const QString& page, const QRegularExpression& line, const QString& text, bool& changed) {
    const QRegularExpressionMatch m = line.match(page);
    changed = m.hasMatch();
    if (!changed)
        return page;
    // one copy of a page that may hold a line of thousands of links
    const QStringView before = QStringView(page).left(m.capturedStart()),
                      after = QStringView(page).mid(m.capturedEnd());
    QString out;
    out.reserve(before.size() + text.size() + after.size());
    out.append(before).append(text).append(after);
    return out;
}

// Line 27: a link to each picture around its thumbnail (the picture itself
// where it has none).
QString thumbnailLinks(const std::vector<PictureFile>& pictures, const PagePictures& plan) {
    // the box in CSS pixels; the thumbnails have twice its pixels
    const QString size = QStringLiteral("\" width=\"%1\" height=\"%2\"")
                             .arg(plan.thumbBox.width() / 2)
                             .arg(plan.thumbBox.height() / 2);
    QString links = QStringLiteral("<div id=\"jas_thumbnails\">");
    for (const PictureFile& f : pictures) {
        // a picture that cannot be read has no thumbnail: it stands for itself
        const QString address = addressOf(f.name);
        const QString thumb =
            plan.shown(f.name).isEmpty() ? address : QString::fromLatin1(kThumbsFolder) + u'/' + address;
        links += QStringLiteral("<a href=\"") + address +
                 QStringLiteral("\" class=\"jas_link\"><img class=\"jas_thumb\" src=\"") + thumb + size +
                 QStringLiteral(" alt=\"") + attributeText(f.name) +
                 QStringLiteral("\" loading=\"lazy\"></a>");
    }
    return links + QStringLiteral("</div>");
}

// Line 28: the picture area with the height it takes on a narrow screen,
// where it is as wide as the screen (100cqw) and holds the tallest of the
// pictures as the style file fits them: no larger than itself, no wider than
// the area. Only the sizes no other outdoes in both height and height to
// width are named.
QString pictureArea(const std::vector<PictureFile>& pictures, const PagePictures& plan) {
    std::vector<QSize> sizes;
    sizes.reserve(pictures.size());
    for (const PictureFile& f : pictures)
        if (const QSize shown = plan.shown(f.name); !shown.isEmpty())
            sizes.push_back(shown);
    // by height to width, the tallest shape first
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        return qint64(a.height()) * b.width() > qint64(b.height()) * a.width();
    });
    QStringList terms;
    int highest = 0;
    for (const QSize size : sizes) {
        if (size.height() <= highest)
            continue;
        highest = size.height();
        terms << QStringLiteral("min(%1px, 100cqw * %1 / %2)").arg(size.height()).arg(size.width());
    }
    if (terms.isEmpty())
        return QStringLiteral("<div id=\"jas_stage\">");
    return QStringLiteral("<div id=\"jas_stage\" style=\"--narrow-height: max(") +
           terms.join(QStringLiteral(", ")) + QStringLiteral(")\">");
}

// Line 29: the first picture, as the script shows it, so that the page
// shows it before the script runs or without it: the display copies and the
// picture offered with their widths, for the browser to take the smallest
// that is sharp on its screen; the picture's size for the style file to fit
// it before it arrives.
QString firstPicture(const std::vector<PictureFile>& pictures, const PagePictures& plan) {
    if (pictures.empty())
        return QStringLiteral("<img id=\"jas_image\" src=\"\" alt=\"\">");
    const QString& name = pictures.front().name;
    const QString address = addressOf(name);
    const QSize shown = plan.shown(name), copy = plan.displayed(name), copy2x = plan.displayed2x(name);
    QString img = QStringLiteral("<img id=\"jas_image\" src=\"");
    if (copy.isEmpty()) {
        img += address + u'"';
    } else {
        const QString first = QString::fromLatin1(kDisplayFolder) + u'/' + address;
        img += first + QStringLiteral("\" srcset=\"") + first + QStringLiteral(" %1w, ").arg(copy.width());
        img += copy2x.isEmpty() ? address + QStringLiteral(" %1w").arg(shown.width())
                                : QString::fromLatin1(kDisplay2xFolder) + u'/' + address +
                                      QStringLiteral(" %1w").arg(copy2x.width());
        // the width on a wide screen; a narrow one shows it as wide as itself at most
        img += QStringLiteral("\" sizes=\"(max-width: %1px) 100vw, %1px\"").arg(copy.width());
    }
    if (!shown.isEmpty())
        img += QStringLiteral(" width=\"%1\" height=\"%2\" style=\"--w: %1; --h: %2\"")
                   .arg(shown.width())
                   .arg(shown.height());
    return img + QStringLiteral(" alt=\"") + attributeText(name) +
           QStringLiteral("\" fetchpriority=\"high\">");
}

} // namespace

QString Page_WithHeading(const QString& page) {
    static const QRegularExpression title(QStringLiteral("<title>([^\r\n]*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression heading(QStringLiteral("^<h1 id=\"jas_title\">[^\r\n]*</h1>"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = title.match(page);
    if (!m.hasMatch())
        return page;
    // the title's text as the tab shows it: its entities stay, no tag is made
    bool changed = false;
    return replaceLine(page, heading,
                       QStringLiteral("<h1 id=\"jas_title\">") + escaped(m.captured(1), u"<>") +
                           QStringLiteral("</h1>"),
                       changed);
}

QString Page_WithPictures(const QString& page, const std::vector<PictureFile>& pictures,
                          const PagePictures& plan) {
    static const QRegularExpression thumbnails(QStringLiteral("^<div id=\"jas_thumbnails\">[^\r\n]*</div>"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression area(QStringLiteral("^<div id=\"jas_stage\"[^\r\n>]*>"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression picture(QStringLiteral("^<img id=\"jas_image\"[^\r\n>]*>"),
                                            QRegularExpression::MultilineOption);
    bool changed = false;
    QString out = page;
    if (!plan.thumbBox.isEmpty())
        out = replaceLine(out, thumbnails, thumbnailLinks(pictures, plan), changed);
    out = replaceLine(out, area, pictureArea(pictures, plan), changed);
    // the picture is sized by the area's rules: both lines go together
    if (changed)
        out = replaceLine(out, picture, firstPicture(pictures, plan), changed);
    return out;
}

QString Page_WithCaption(const QString& page, const QString& legend, int count) {
    static const QRegularExpression legendLine(QStringLiteral("^<div id=\"jas_legend\">[^\r\n]*</div>"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression counter(QStringLiteral("^<span id=\"jas_counter\">[^\r\n]*</span>"),
                                            QRegularExpression::MultilineOption);
    if (count < 1)
        return page;
    bool changed = false;
    // as the script writes them for the first picture
    const QString out = replaceLine(page, legendLine,
                                    QStringLiteral("<div id=\"jas_legend\"><span class=\"jas_text\">") +
                                        legend + QStringLiteral("</span></div>"),
                                    changed);
    return replaceLine(out, counter, QStringLiteral("<span id=\"jas_counter\">1 / %1</span>").arg(count),
                       changed);
}

QString JavaScript_BuildLegendBlock(QuorrelState& s) {
    LegendBlockMemo& memo = memoOf(s);
    const ScriptPictures pictures = scriptPictures(s, memo.stats);
    if (memo.folder != s.ss.Path)
        memo.sizes.clear();
    if (memo.holds(s, pictures))
        return memo.block;
    // the sizes of the pictures that changed, or are new here, from their page files or headers
    std::vector<PictureFile> unknown;
    for (const PictureFile& f : pictures.files) {
        const auto known = memo.sizes.constFind(f.name);
        if (known == memo.sizes.cend() || known->bytes != f.bytes || known->modified != f.modified)
            unknown.push_back(f);
    }
    ScriptPictures toLearn;
    toLearn.files = std::move(unknown);
    const PagePictures learnt = pagePictures(s, toLearn, memo.pageStamps);
    memo.keepSizes(toLearn.files, learnt);
    const QString block = legendBlock(
        s, pictures, [&memo](const QString& name) { return memo.sizes.value(name).shown; },
        pictureBox(s.ss.CSStext).value_or(QSize()), memo.entries.in(s));
    memo.keep(s, pictures, block);
    return block;
}

WriteResult writeScript(QuorrelState& s) {
    if (!s.ss.unreadEntries.isEmpty())
        return WriteResult::failed(s.ss.jsFile, unreadEntriesKept(s));
    QString error;
    if (!readTemplateLines(s.services(), QStringLiteral("js_left.txt"), &s.ss.jsLeftBlock, &error) ||
        !readTemplateLines(s.services(), QStringLiteral("js_right.txt"), &s.ss.RightBlock, &error))
        return WriteResult::failed(s.ss.jsFile, error);
    s.ss.jsLegendBlock = JavaScript_BuildLegendBlock(s);
    const QString text = finishedScript(s);
    LegendBlockMemo::Written& written = memoOf(s).written;
    if (written.holds(s.ss.jsFile, text))
        return {s.ss.jsFile, {}};
    written.path.clear();
    const WriteResult w = writeText(s.ss.jsFile, text);
    if (w.ok())
        written.keep(s.ss.jsFile, text);
    return w;
}

bool JavaScript_Write(QuorrelState& s) {
    const WriteResult w = writeScript(s);
    if (!w.ok()) {
        FailedWrites failed;
        failed.add(w);
        common::showReport(s.services().dialogs(), common::Report{{failedWritesMessage(failed)}});
    }
    return w.ok();
}

SaveReport saveProject(QuorrelState& s, const QList<common::PendingFile>& given,
                       const PictureProgress& progress) {
    SaveReport r;
    SlideShowProject& ss = s.ss;
    const int n = s.values.NumberOfColumns;
    // the style file of N is read afresh: from the files written alongside when it is one of them
    QList<common::PendingFile> alongside = given;
    const QString styleFile = styleFilePath(ss.LayoutPath, n);
    const auto replaced = std::find_if(alongside.begin(), alongside.end(),
                                       [&](const common::PendingFile& f) { return f.path == styleFile; });
    if (replaced != alongside.end()) {
        ss.CSStext = common::crLfLines(common::decodeWindows1252(replaced->bytes));
        alongside.erase(replaced);
    } else {
        ss.CSStext = readStyleFile(s, n, r.report);
    }
    // every check that fails is named; the save then writes nothing and the edits stay in memory
    const struct {
        bool failed;
        const char* what;
    } checks[] = {
        {ss.jsLeftBlock.isEmpty(), "the left block of the script (js_left.txt) is empty"},
        {ss.jsLegendBlock.isEmpty(), "the legend block of the script is empty"},
        {ss.RightBlock.isEmpty(), "the right block of the script (js_right.txt) is empty"},
        {ss.PHPtext.isEmpty(), "the page _jas.php is empty"},
        {ss.CSStext.isEmpty(), "the style file of the column count is missing or empty"},
        {n == 0, "the number of columns is 0"},
        {s.javaFiles.isEmpty(), "no picture is included in the Java File list"},
    };
    QString failedChecks;
    for (const auto& c : checks)
        if (c.failed)
            failedChecks += QStringLiteral(" - ") + QString::fromLatin1(c.what) + u'\n';
    if (!ss.unreadEntries.isEmpty())
        failedChecks += QStringLiteral(" - _jas.js: ") + unreadEntriesKept(s) + u'\n';
    if (!failedChecks.isEmpty()) {
        r.report.messages.append(
            {common::MsgIcon::Error, QStringLiteral(" SLIDESHOW NOT SAVED !"),
             QStringLiteral("The slideshow was not saved:\n\n") + failedChecks +
                 QStringLiteral(
                     "\nOne or more of the slideshow data files:\n\n"
                     "1. ss.jsLeftBlock = %1\n2. ss.jsLegendBlock = %2\n3. ss.RightBlock = %3\n"
                     "4. ss.PHPtext php file = %4\n5. ss.CSStext css file = %5\n6. Java File List = %6 "
                     "files\n"
                     "are missing or empty\n\n"
                     "The slideshow cannot be saved when system files are missing or no files are included "
                     "in "
                     "the Java File list. No file was written and your edits are kept in the program.\n\n"
                     "Before you try to save the slideshow again please check the content of the _jas.js, "
                     "_jas.php and the jas_N-col.css files with the Debug tools found under the Debug menu.")
                     .arg(ss.jsLeftBlock.size())
                     .arg(ss.jsLegendBlock.size())
                     .arg(ss.RightBlock.size())
                     .arg(ss.PHPtext.size())
                     .arg(ss.CSStext.size())
                     .arg(s.javaFiles.count())});
        s.InfoLine.setText(QStringLiteral(" Error! The slideshow project was not saved..."));
        r.verdict = SaveVerdict::Refused;
        return r;
    }

    s.SlideshowModified = true;
    // the pictures and their page files are looked at once, before anything is written
    LegendBlockMemo& memo = memoOf(s);
    const ScriptPictures pictures = scriptPictures(s, memo.stats);
    const PagePictures page = pagePictures(s, pictures, memo.pageStamps);
    ss.jsLegendBlock = legendBlock(s, pictures, page, memo.entries.in(s));
    if (memo.folder != ss.Path)
        memo.sizes.clear();
    memo.keepSizes(pictures.files, page);
    memo.keep(s, pictures, ss.jsLegendBlock);
    ss.PHPtext = Page_WithPictures(Page_WithHeading(ss.PHPtext), pictures.files, page);
    if (!pictures.files.empty())
        ss.PHPtext = Page_WithCaption(
            ss.PHPtext,
            legendFromScript(entryLegend(s, pictures.files.front(),
                                         JavaScript_GetLegend(s, pictures.files.front().name),
                                         QTimeZone::systemTimeZone())),
            int(pictures.files.size()));
    if (ss.jsLegendBlock.isEmpty()) {
        r.report.messages.append({common::MsgIcon::Error, QStringLiteral(" EMPTY JAVA TEXT BLOCK !"),
                                  QStringLiteral("WARNING: The Java legend text block is empty!     \n\n"
                                                 "Unable to save a slideshow without content.     "),
                                  common::MsgButtons::OkCancel});
        s.InfoLine.setText(QStringLiteral(" Error! The slideshow project was not saved..."));
        r.verdict = SaveVerdict::Empty;
        return r;
    }

    // the files are written as one: a failure leaves every one of them as it was
    QList<common::PendingFile> files = alongside;
    const QString script = finishedScript(s);
    files.append({ss.jsFile, common::textFileBytes(script)});
    files.append({ss.PHPfile, common::textFileBytes(Text_ConvertEntities(ss.PHPtext, true) + kCrLf)});
    makeWritable(styleFile);
    // the style text holds its lines each ended already: one more line end would add an empty
    // line to the file at every save
    files.append(
        {styleFile, common::textFileBytes(ss.CSStext.endsWith(kCrLf) ? ss.CSStext : ss.CSStext + kCrLf)});
    bool ok = true;
    for (const char* page : {"index.htm", "index.php"}) {
        const QString from = templatePath(s.services(), QString::fromLatin1(page));
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly)) {
            r.failed.add(
                WriteResult::failed(ss.Path + QString::fromLatin1(page),
                                    QStringLiteral("cannot read %1: %2").arg(from, source.errorString())));
            ok = false;
            break;
        }
        files.append({ss.Path + QString::fromLatin1(page), source.readAll()});
    }
    // a file that already holds its bytes is left as it is (a save of an unchanged slideshow
    // of thousands of pictures would otherwise write and sync megabytes that are there)
    files.erase(
        std::remove_if(files.begin(), files.end(),
                       [](const common::PendingFile& f) { return common::fileHolds(f.path, f.bytes); }),
        files.end());
    s.services().letEventsRun();
    if (ok) {
        if (const auto failure = common::writeFilesTogether(files)) {
            r.failed.add(WriteResult::failed(failure->path, failure->error));
            ok = false;
        }
    }
    if (!ok) {
        r.report.messages.append(failedWritesMessage(r.failed));
        s.InfoLine.setText(QStringLiteral(" Error! The slideshow project was not saved..."));
        r.verdict = SaveVerdict::WriteFailed;
        return r;
    }
    s.SlideshowModified = false;
    s.InfoLine.setText(kSaved);
    memo.written.keep(ss.jsFile, script);

    // The page's thumbnails and display copies follow the saved list. A
    // picture that cannot be read gets none (the page then shows it whole)
    // and is named; the save stands.
    s.services().letEventsRun();
    r.thumbnails = makePagePictures(page, progress);
    if (!r.thumbnails.unreadable.isEmpty())
        r.report.messages.append(
            {common::MsgIcon::Warning, QStringLiteral(" NO PAGE THUMBNAIL !"),
             QStringLiteral("The slideshow was saved, but these pictures cannot be read, so the page has "
                            "no thumbnail for them:\n\n") +
                 r.thumbnails.unreadable.join(u'\n')});
    if (!r.thumbnails.failed.isEmpty())
        r.report.messages.append(failedWritesMessage(r.thumbnails.failed));
    return r;
}

bool SlideShowProject_Save(QuorrelState& s) {
    bool counted = false;
    const SaveReport r = saveProject(s, {}, [&s, &counted](int done, int total) {
        s.InfoLine.setText(QStringLiteral(" Making page pictures: %1 of %2").arg(done).arg(total));
        s.InfoLine.setProgress(done, total);
        counted = true;
        s.services().letEventsRun();
    });
    if (counted) {
        s.InfoLine.setProgress(0, 0);
        s.InfoLine.setText(kSaved);
    }
    common::showReport(s.services().dialogs(), r.report);
    return r.saved();
}

} // namespace quorrel
