#pragma once
#include "varnel/ColorScheme.h"
#include "varnel/ShadeScale.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What the palette and the samples do with a chosen shade, on the scheme
// record alone: the windows show the result.
namespace varnel {

inline constexpr int PaletteSlots = 10;
inline const QString kPaletteFullText =
    QStringLiteral("Maximum colors is 10!  Shift-Click a color field to clear it.");

// A shade as the colour editor hands it over: its colour, its hex code text
// (" RRGGBB") and its component labels joined ("051, 102, 204").
struct Shade {
    int color = ColorWhite;
    QString codeText;
    QString labels;
};

enum class AddOutcome { Added, PaletteFull, AlreadyThere };
struct PaletteAdd {
    AddOutcome outcome = AddOutcome::Added;
    int slot = 0; // 1 to 10 when added
};

// Puts the shade into the first slot not shown. A colour any slot holds
// (shown or not; empty slots hold white) is not added again.
PaletteAdd paletteAddColor(ColorScheme& scheme, const Shade& shade);

// Empties slot n (1 to 10): white, hidden, no description, no hex text. The
// decimal text stays; it is replaced when the slot is used again.
void paletteRemove(ColorScheme& scheme, int n);

// The legend editor's answer (nullopt when cancelled) becomes the slot's
// description; an empty answer keeps a description there was.
void paletteDescribe(ColorScheme& scheme, int n, const std::optional<QString>& answer);

// The colour slot n holds, read from its decimal text; nothing when that text
// does not read as three numbers of 0 to 255.
std::optional<ShadeRow> slotColour(const ColorScheme& scheme, int n);

// The two lists of the web elements: by description (upper) and by code
// (lower), each item ending in 100 blanks and the slot number as two digits.
struct WebElementLists {
    QStringList byDescription;
    QStringList byCode;
};
WebElementLists webElementsBuild(const ColorScheme& scheme);
// The slot number an item of either list ends with; nothing when it has none.
std::optional<int> webElementSlot(const QString& item);
// The code an item of the lower list begins with.
QString webElementCode(const QString& lowerItem);

// A link or text sample takes the shade as its fore (text) or back colour.
void sampleApply(ColorSample& sample, bool fore, const Shade& shade);

// The colour a sample shows, from its hex texts; nothing unless both read.
struct SampleColours {
    int fore = 0;
    int back = 0;
};
std::optional<SampleColours> sampleColoursOf(const ColorSample& sample);

} // namespace varnel
