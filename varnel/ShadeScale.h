#pragma once
#include "varnel/ColorScheme.h"

#include <QString>
#include <array>
#include <optional>

// The arithmetic of the colour editor: the colour forms the editor shows and
// copies, the eleven shade rows derived from the current colour, the locks
// that tie the colour bars together, the clip marks and the preset colours.
namespace varnel {

// The three components of one colour, 0 to 255 each.
struct ShadeRow {
    int red = 0, green = 0, blue = 0;
    bool operator==(const ShadeRow&) const = default;
};

inline constexpr int ShadeRowCount = 11;  // rows 0 to 10
inline constexpr int FactorNeutral = 494; // the factor bar's value for a factor of 1
inline constexpr int IntervalDefault = 15;

// Colours of the editor area, as colour integers.
inline constexpr int EditorBackground = 244 + 256 * 243 + 65536 * 233;
// tints of a component label whose value is 0 or 255, for red, green, blue
inline constexpr std::array<int, 3> ClipTints = {255 + 256 * 225 + 65536 * 222, 228 + 256 * 255 + 65536 * 211,
                                                 220 + 256 * 227 + 65536 * 239};

// The colour forms.

// "051": a component with three digits.
QString componentLabel(int value);
// "#3366CC"
QString webCode(int red, int green, int blue);
// "&H00CC6633&": the literal of program code, blue first.
QString programLiteral(int red, int green, int blue);
// "33 66 CC"
QString spacedHex(int red, int green, int blue);
// "51, 102, 204"
QString decimalTriple(int red, int green, int blue);

// RRGGBB becomes BBGGRR; a text shorter than six characters (after trimming)
// is first padded with "0" on the left.
QString colorCodeSwap(const QString& text);
// The colour integer of a hex code text (" 3366CC"), read through its swapped
// form; nothing when the six characters are not hexadecimal.
std::optional<int> colorIntegerOfCode(const QString& hexCode);
// Six hexadecimal digits RRGGBB (spaces around them allowed) as components.
std::optional<ShadeRow> readRrggbb(const QString& text);

// What a hex entry box reads: "#" removed, upper case, trimmed; then red from
// the first two characters, green from the third and fourth, blue from the
// last two. Reading stops at the first piece that is empty or not
// hexadecimal; `count` says how many components (0 to 3) were read.
struct HexEntry {
    QString text; // the cleaned text the pieces were taken from
    std::array<int, 3> values{};
    int count = 0;
};
HexEntry readHexEntry(const QString& text);

// What a decimal entry box reads: nothing for an empty or non-numeric text;
// values of 256 and more are brought down to 255 (`tooLarge` tells the box to
// show "255").
struct DecimalEntry {
    int value = 0;
    bool tooLarge = false;
};
std::optional<DecimalEntry> readDecimalEntry(const QString& text);

// The shade scale.

// The adjustment factor of a factor bar value: 494 / bar, in single precision.
float factorOf(int factorBar);

// Row i of the scale: each component V becomes (V − i × interval) × factor,
// rounded half to even and kept within 0..255.
ShadeRow shadeRow(const ShadeRow& current, int row, int interval, float factor);
std::array<ShadeRow, ShadeRowCount> shadeRows(const ShadeRow& current, int interval, float factor);

// Per component (red, green, blue): whether the value sits at 0 or 255.
std::array<bool, 3> clipMarks(const ShadeRow& row);

// The locks, per component (red, green, blue).
using Locks = std::array<bool, 3>;
// The bar values after the lock rule: with all three locked red and green
// follow blue; with two locked the first of them follows the second; one lock
// or none changes nothing.
ShadeRow applyLockRule(const ShadeRow& bars, const Locks& locks);
// The bars that follow another under `locks` and cannot be moved themselves.
std::array<bool, 3> followingBars(const Locks& locks);

// The row that shows (red, green, blue) exactly when the bars are set to the
// colour plus k × interval: the largest k from 0 to 10 that keeps every
// component at most 255.
int placementRow(int red, int green, int blue, int interval);

// The 27 preset colours, swatch 1 at index 0; three columns of nine.
inline constexpr int PresetCount = 27;
const std::array<ShadeRow, PresetCount>& presetColors();

} // namespace varnel
