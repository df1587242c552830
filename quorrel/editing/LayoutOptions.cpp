#include "quorrel/editing/LayoutOptions.h"

#include <QRegularExpression>

namespace quorrel {
namespace layout {
namespace {
// Each row holds caption, stored value and preview in that order. previewOnLoad stays 0 here, so a
// list that needs it has to fill it in afterwards, as imageHeights does.
QList<LayoutOption> make(std::initializer_list<std::array<const char*, 3>> rows) {
    QList<LayoutOption> out;
    for (const auto& r : rows)
        out.append({QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), 0});
    return out;
}
} // namespace

// The preview draws one bar per column. Entry 7 is a single wide column and shows one bar like
// entry 1, so the stored value ("7" against "1") has to tell the two layouts apart.
const QList<LayoutOption>& columns() {
    static const auto list = make({{" 1. Thumbnails in 1 Column", "1", "|"},
                                   {" 2. Thumbnails in 2 Columns", "2", "||"},
                                   {" 3. Thumbnails in 3 Columns", "3", "|||"},
                                   {" 4. Thumbnails in 4 Columns", "4", "||||"},
                                   {" 5. Thumbnails in 5 Columns", "5", "|||||"},
                                   {" 6. Thumbnails in 6 Columns", "6", "||||||"},
                                   {" 7. Thumbnails in 1 Column, wide", "7", "|"}});
    return list;
}

// Stored and preview colour need not be equal: entry 6 stores #53751F but previews #0D5C10.
// Finding an entry again must therefore go by the stored colour.
const QList<LayoutOption>& subtitleColours() {
    static const auto list = make({{" 1. SubTitle: Font Color Light Blue", "#0000D2", "#0000D2"},
                                   {" 2. SubTitle: Font Color Black", "#000000", "#000000"},
                                   {" 3. SubTitle: Font Color White", "#FFFFFF", "#FFFFFF"},
                                   {" 4. SubTitle: Font Color Dark Blue", "#154280", "#154380"},
                                   {" 5. SubTitle: Font Color Light Blue", "#CFE2F9", "#CFE2F9"},
                                   {" 6. SubTitle: Font Color Dark Green", "#53751F", "#0D5C10"},
                                   {" 7. SubTitle: Font Color Light Green ", "#DAFCA5", "#DAFCA5"},
                                   {" 8. SubTitle: Font Color Dark Red", "#960000", "#960000"},
                                   {" 9. SubTitle: Font Color Light Red", "#FF8B8B", "#FF8B8B"}});
    return list;
}

const QList<LayoutOption>& navigationColours() {
    static const auto list = make({{" 1. Auto-Stop: Font Color Yellow", "#FFFF00", "#FFFF00"},
                                   {" 2. Auto-Stop: Font Color Black", "#000000", "#000000"},
                                   {" 3. Auto-Stop: Font Color Dark Blue", "#154280", "#154380"},
                                   {" 4. Auto-Stop: Font Color Dark Green", "#53751F", "#0D5C10"},
                                   {" 5. Auto-Stop: Font Color Dark Red", "#960000", "#960000"},
                                   {" 6. Auto-Stop: Font Color White", "#FFFFFF", "#FFFFFF"}});
    return list;
}

const QList<LayoutOption>& legendColours() {
    static const auto list = make({{" 1. Legend: Font Color = Grey", "#505050", "#505050"},
                                   {" 2. Legend: Font Color = Black", "#000000", "#000000"},
                                   {" 3. Legend: Font Color = Blue", "#154280", "#154380"},
                                   {" 4. Legend: Font Color = Green", "#53751F", "#0D5C10"},
                                   {" 5. Legend: Font color = Red", "#960000", "#960000"}});
    return list;
}

// The stored size carries its unit, while the preview is a bare number on a coarser scale: 14, 15
// and 16 px all preview as 10, so a preview does not identify its entry.
const QList<LayoutOption>& legendFontSizes() {
    static const auto list = make({{" 1. Legend: Font Size = 09 px", "09px", "6"},
                                   {" 2. Legend: Font Size = 10 px", "10px", "7"},
                                   {" 3. Legend: Font Size = 11 px", "11px", "8"},
                                   {" 4. Legend: Font Size = 12 px", "12px", "9"},
                                   {" 5. Legend: Font Size = 14 px", "14px", "10"},
                                   {" 6. Legend: Font Size = 15 px", "15px", "10"},
                                   {" 7. Legend: Font Size = 16 px", "16px", "10"}});
    return list;
}

// The stored text ends in the two letters "px", the form that estimatedLines expects when it cuts
// the last two characters off a width.
const QList<LayoutOption>& legendWidths() {
    static const auto list = make({{" 1. Legend only: Width =  680 px", "660px", "925"},
                                   {" 2. Legend only: Width =  720 px", "720px", "950"},
                                   {" 3. Legend only: Width =  760 px", "760px", "975"},
                                   {" 4. Legend only: Width =  800 px", "800px", "975"},
                                   {" 5. Legend only: Width =  900 px", "900px", "1000"},
                                   {" 6. Legend only: Width = 1024 px", "1024px", "1000"}});
    return list;
}

// Stored values and previews equal those of legendWidths entry for entry; the captions differ.
const QList<LayoutOption>& imageWidths() {
    static const auto list = make({{" 1. Image: Largest Width in slideshow =  680 px", "660px", "925"},
                                   {" 2. Image: Largest Width in slideshow =  720 px", "720px", "950"},
                                   {" 3. Image: Largest Width in slideshow =  760 px", "760px", "975"},
                                   {" 4. Image: Largest Width in slideshow =  800 px", "800px", "975"},
                                   {" 5. Image: Largest Width in slideshow =  900 px", "900px", "1000"},
                                   {" 6. Image: Largest Width in slideshow = 1024 px", "1024px", "1000"}});
    return list;
}

// The one list with two previews per entry, so the rows from make are completed before the list
// becomes constant.
const QList<LayoutOption>& imageHeights() {
    static const QList<LayoutOption> list = [] {
        auto l = make({{" 1. Image: Largest Height in slideshow = 720 px", "840px", "1300"},
                       {" 2. Image: Largest Height in slideshow = 675 px", "780px", "1300"},
                       {" 3. Image: Largest Height in slideshow = 600 px", "705px", "1200"},
                       {" 4. Image: Largest Height in slideshow = 540 px", "645px", "1100"},
                       {" 5. Image: Largest Height in slideshow = 495 px", "600px", "1000"},
                       {" 6. Image: Largest Height in slideshow = 480 px", "585px", "900"},
                       {" 7. Image: Largest Height in slideshow = 420 px", "480px", "800"},
                       {" 8. Image: Largest Height in slideshow = 380 px", "420px", "700"}});
        // One number per row above, in the same order; the loop runs over the rows, so a new row
        // needs a number here too. Entries 2 to 7 lie 100 below their normal preview (entry 2 has
        // 1300 and 1200), while the first and the last are equal in both.
        const int onLoad[] = {1300, 1200, 1100, 1000, 900, 800, 700, 700};
        for (int i = 0; i < l.size(); ++i)
            l[i].previewOnLoad = onLoad[i];
        return l;
    }();
    return list;
}

// The stored value is in milliseconds: the entry for 3 seconds has the caption " 3 ", stores
// "3000" and previews " 3 sec".
const QList<LayoutOption>& displayTimes() {
    static const QList<LayoutOption> list = [] {
        QList<LayoutOption> l;
        for (int s = 1; s <= 9; ++s)
            l.append({QStringLiteral(" %1 ").arg(s), QString::number(s * 1000),
                      QStringLiteral(" %1 sec").arg(s), 0});
        return l;
    }();
    return list;
}

// Gives 21 captions: the default, a normal and a soft one for each of the records 1 to 9, and two
// solid ones. Gradient_PairFor parses these texts, so the record number must stay in front of the
// first hyphen and the word "soft" must appear in soft entries only.
QStringList gradientCaptions() {
    QStringList out{QStringLiteral(" 0 - Default normal gradient")};
    // Record r uses words[r - 1], and the order has to agree with kWords, which names the files of
    // the same records. The blanks and hyphens at the end are part of the caption: record 4 gives
    // " 4 - Fall normal gradient".
    const char* words[] = {"Blue - ", "Green - ", "Green Light - ", "Fall ", "Olive ",
                           "Brown ",  "Grey ",    "Red ",           "White "};
    for (int r = 1; r <= 9; ++r) {
        out << QStringLiteral(" %1 - %2normal gradient").arg(r).arg(QString::fromLatin1(words[r - 1]));
        out << QStringLiteral(" %1 - %2soft gradient").arg(r).arg(QString::fromLatin1(words[r - 1]));
    }
    out << QStringLiteral(" 10 - White normal solid") << QStringLiteral(" 11 - Black normal solid");
    return out;
}

// The comparison is exact, so a colour in lower case does not match an entry in upper case. The
// first match wins, and the caller decides through `unknown` what a foreign value selects.
int indexOf(const QList<LayoutOption>& list, const QString& stored, int unknown) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i].stored == stored)
            return i;
    return unknown;
}

} // namespace layout

namespace {
// Indexed by the record number itself, unlike the caption words, which start at record 1. The
// words go into file names as they stand, including the underscore in "green_light".
const char* kWords[12] = {"",      "blue", "green", "green_light", "fall",        "olive",
                          "brown", "grey", "red",   "white",       "solid white", "solid black"};
} // namespace

GradientPair Gradient_PairFor(const QString& entryText, bool reverse) {
    // Only the part before the first hyphen counts, so the second hyphen in " 3 - Green Light -
    // soft gradient" does no harm and the result is 3. Text without a leading number gives 0 and
    // ends at the default pair.
    const int record = entryText.section(u'-', 0, 0).trimmed().toInt();
    const bool soft = entryText.contains(QStringLiteral("soft"));
    // A solid colour has no direction: `reverse` is ignored and both calls give the same pair, for
    // record 10 background_solid_white.jpg and solid_white.jpg.
    if (record == 10 || record == 11) {
        const QString colour = record == 10 ? QStringLiteral("white") : QStringLiteral("black");
        return {QStringLiteral("background_solid_") + colour + QStringLiteral(".jpg"),
                QStringLiteral("solid_") + colour + QStringLiteral(".jpg")};
    }
    // Catches the default entry as well as numbers outside the list, which also keeps the index
    // into kWords within its range below.
    if (record <= 0 || record > 9)
        return reverse
                   ? GradientPair{QStringLiteral("backgroundR_gradient.jpg"), QStringLiteral("gradientR.jpg")}
                   : GradientPair{QStringLiteral("background_gradient.jpg"), QStringLiteral("gradient.jpg")};
    const QString x = QStringLiteral("_") + QString::fromLatin1(kWords[record]);
    // Soft pictures carry "_a" behind the colour: " 2 - Green - soft gradient" gives
    // background_gradient_green_a.jpg and gradient_green_a.jpg, and reversed
    // backgroundR_gradient_green_a.jpg and gradientR_green_a.jpg.
    const QString a = soft ? QStringLiteral("_a") : QString();
    if (!reverse)
        return {QStringLiteral("background_gradient") + x + a + QStringLiteral(".jpg"),
                QStringLiteral("gradient") + x + a + QStringLiteral(".jpg")};
    if (record == 9 && !soft) // white reverses to the default background
        return {QStringLiteral("backgroundR_gradient.jpg"),
                QStringLiteral("gradientR") + x + QStringLiteral(".jpg")};
    // Soft white has a reversed background of its own but shares its preview,
    // gradient_white_a.jpg, with the normal direction.
    if (record == 9 && soft)
        return {QStringLiteral("backgroundR_gradient") + x + a + QStringLiteral(".jpg"),
                QStringLiteral("gradient") + x + a + QStringLiteral(".jpg")};
    return {QStringLiteral("backgroundR_gradient") + x + a + QStringLiteral(".jpg"),
            QStringLiteral("gradientR") + x + a + QStringLiteral(".jpg")};
}

// Runs the captions through Gradient_PairFor in both directions, so a change to the captions or
// the naming rules reaches this list by itself.
QStringList Gradient_AllFiles() {
    QStringList files;
    const QStringList captions = layout::gradientCaptions();
    for (const QString& c : captions)
        for (bool reverse : {false, true}) {
            const GradientPair p = Gradient_PairFor(c, reverse);
            // Some names come up twice: both solid pairs, the reversed default background that
            // white uses too, and the preview of soft white. Of 84 names 78 remain, each at the
            // place where it first appeared.
            for (const QString& f : {p.background, p.preview})
                if (!files.contains(f))
                    files << f;
        }
    return files;
}

QString Copyright_Toggle(const QString& line) {
    QString t = line;
    const QString old = QStringLiteral("<font face=\"Arial\">\u00A9</font> \u00A7CopyrightInfo\u00A7");
    const qsizetype at = t.indexOf(old, 0, Qt::CaseInsensitive);
    if (at >= 0)
        t.replace(at, old.size(), QStringLiteral("\u00A7CopyrightInfo\u00A7"));
    // Switching off removes every sign in the line, not just a leading one, and leaves exactly one
    // blank in front: " © Me" becomes " Me".
    if (t.contains(u'\u00A9')) {
        t.remove(u'\u00A9');
        return u' ' + t.trimmed();
    }
    // Leading blanks go first so that repeated toggling does not pile them up: " Me" becomes " ©
    // Me" and then " Me" again.
    QString rest = t;
    while (rest.startsWith(u' '))
        rest.remove(0, 1);
    return QStringLiteral(" \u00A9 ") + rest;
}

} // namespace quorrel
