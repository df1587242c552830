#pragma once
#include "varnel/ColorScheme.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace varnel {

// The palette leaves Varnel as a GIMP palette (*.gpl) or as CSS custom
// properties, and comes in from a GIMP palette. Only shown slots are exported,
// in slot order. Both files are UTF-8 with LF line ends.

// "GIMP Palette", "Name: <name>", "Columns: 5", "#", then one line per shown
// slot: "%3d %3d %3d<TAB><description trimmed, or "Slot n" when it is empty>".
// Line breaks in the name or a description become spaces; an empty name is
// written as "Untitled".
QByteArray gimpPaletteBytes(const ColorScheme& scheme, const QString& name);

// ":root {", then "  --palette-N: #RRGGBB;" per shown slot (N the slot number
// 1 to 10), followed by " /* description */" when the slot has one, then "}".
// A "*/" inside a description is written as "* /" so the comment cannot end early.
QByteArray cssPaletteBytes(const ColorScheme& scheme);

struct PaletteExport {
    bool ok = false;
    QString message; // for the user when !ok: names the file and why
};

// Write the palette files atomically: a failed export leaves an old file whole.
PaletteExport exportGimpPalette(const QString& path, const ColorScheme& scheme, const QString& name);
PaletteExport exportCssPalette(const QString& path, const ColorScheme& scheme);

// One colour of an imported palette; components 0 to 255, the name may be empty.
struct ImportedColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    QString name;
    bool operator==(const ImportedColour&) const = default;
};

// A palette file holding more colours than this is refused rather than read
// to its end; the palette has ten slots.
inline constexpr int GimpPaletteMaxColours = 10000;
// Files larger than this are not read at all.
inline constexpr qint64 GimpPaletteMaxBytes = 16 * 1024 * 1024;

// What reading a GIMP palette gave: its colours in file order, or why the file
// was refused. A refused file gives no colours at all.
struct GimpPaletteRead {
    std::vector<ImportedColour> colours;
    QString name;    // from the "Name:" line, when there is one
    int columns = 0; // from the "Columns:" line; 0 when there is none or it is not a number
    int line = 0;    // 1-based line of the fault; 0 when the file could not be read at all
    QString message; // for the user: names the file, the line and the problem
    bool ok() const { return message.isEmpty(); }
};

// Reads the GIMP palette format as GIMP writes it: the first line "GIMP
// Palette"; "Name:" and "Columns:" lines, "#" comment lines and blank lines
// skipped; colour lines of three whole numbers 0 to 255 separated by blanks,
// then an optional name. CR LF line ends and a UTF-8 byte-order mark are
// accepted; a file that is not UTF-8 is read as Windows-1252. A missing
// header, a value that is not a number or lies outside 0 to 255, and a line
// with fewer than three numbers are refused. The path only names the file in
// the message.
GimpPaletteRead readGimpPalette(const QByteArray& bytes, const QString& path);
// The same for a file on disk.
GimpPaletteRead readGimpPaletteFile(const QString& path);

struct ImportResult {
    int added = 0;      // colours put into slots
    int passedOver = 0; // colours already shown in a slot (or earlier in the same import)
    int notFitted = 0;  // colours left out because all ten slots were shown
    int invalid = 0;    // colours with a component outside 0 to 255
    bool operator==(const ImportResult&) const = default;
};

// Adds the colours to the palette; nothing already there is replaced (a caller
// that wants the imported palette alone clears the slots first). Each new
// colour takes the first slot that is not shown, as adding a colour in the main
// window does: Shown, NumberShown, HexShown and DecShown true, Color,
// HexText (palette hex text), DecText (decimal text), and Description
// " name " (the name trimmed), or empty when the colour has no name.
// A colour equal to one in a shown slot is passed over. Unlike adding a row
// colour, the colour of a slot that is not shown does not count: such a slot
// holds white only because it is empty, and white in an imported palette is
// meant.
ImportResult importIntoSlots(ColorScheme& scheme, const std::vector<ImportedColour>& colours);

} // namespace varnel
