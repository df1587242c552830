/*
 * Writes a scheme's shown palette slots as a GIMP palette or as CSS custom properties, and reads
 * GIMP palettes back. Exports are built in memory as UTF-8 and then written atomically. An import
 * has two stages: the file is checked and parsed into a list of colours, refused as a whole at the
 * first faulty line, and only then does importIntoSlots() place that list in a scheme. Reading
 * therefore never touches a scheme, and a caller can look at the result in between.
 */
#include "varnel/PaletteExchange.h"

#include "common/ColourForms.h"
#include "common/TextFile.h"

#include <QFile>
#include <QStringList>
#include <QStringView>
#include <algorithm>

namespace varnel {

namespace {

// Line breaks would split one palette line into two.
QString oneLine(const QString& text) {
    QString line = text;
    // The pair goes first, so that a CR LF becomes one space and not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line.trimmed();
}

// Colour integers hold red in the lowest byte, while the web form needs it in the highest, so the
// outer bytes change places: 0xCC6633 becomes 0x3366CC.
QString cssHex(int color) {
    const auto rgb =
        static_cast<common::colourforms::Rgb>((redOf(color) << 16) | (greenOf(color) << 8) | blueOf(color));
    return common::colourforms::webValue(rgb);
}

QString rightAligned(int value) {
    return QStringLiteral("%1").arg(value, 3);
}

PaletteExport writeExport(const QString& path, const QByteArray& bytes) {
    PaletteExport result;
    QString error;
    // A failure is reported through ok and message, so callers have to check ok.
    result.ok = common::writeFileAtomically(path, bytes, &error);
    if (!result.ok)
        result.message = QStringLiteral("The palette file \"%1\" cannot be saved: %2").arg(path, error);
    return result;
}

} // namespace

QByteArray gimpPaletteBytes(const ColorScheme& scheme, const QString& name) {
    const QString title = oneLine(name);
    QString out = QStringLiteral("GIMP Palette\nName: ") +
                  (title.isEmpty() ? QStringLiteral("Untitled") : title) +
                  QStringLiteral("\nColumns: 5\n#\n");
    // Hidden slots are left out but numbers still follow the slot: if only the third slot is shown
    // and has no description, its line is named "Slot 3".
    for (size_t i = 0; i < scheme.FinalColors.size(); ++i) {
        const PaletteSlot& slot = scheme.FinalColors[i];
        if (!slot.Shown)
            continue;
        const QString description = oneLine(slot.Description);
        out += rightAligned(redOf(slot.Color)) + u' ' + rightAligned(greenOf(slot.Color)) + u' ' +
               rightAligned(blueOf(slot.Color)) + u'\t' +
               (description.isEmpty() ? QStringLiteral("Slot %1").arg(i + 1) : description) + u'\n';
    }
    return out.toUtf8();
}

QByteArray cssPaletteBytes(const ColorScheme& scheme) {
    QString out = QStringLiteral(":root {\n");
    for (size_t i = 0; i < scheme.FinalColors.size(); ++i) {
        const PaletteSlot& slot = scheme.FinalColors[i];
        if (!slot.Shown)
            continue;
        // The property number is the slot number, so hiding a slot leaves a gap and does not
        // rename the others.
        out += QStringLiteral("  --palette-%1: %2;").arg(i + 1).arg(cssHex(slot.Color));
        const QString description =
            oneLine(slot.Description).replace(QStringLiteral("*/"), QStringLiteral("* /"));
        if (!description.isEmpty())
            out += QStringLiteral(" /* ") + description + QStringLiteral(" */");
        out += u'\n';
    }
    out += QStringLiteral("}\n");
    return out.toUtf8();
}

PaletteExport exportGimpPalette(const QString& path, const ColorScheme& scheme, const QString& name) {
    return writeExport(path, gimpPaletteBytes(scheme, name));
}

PaletteExport exportCssPalette(const QString& path, const ColorScheme& scheme) {
    return writeExport(path, cssPaletteBytes(scheme));
}

namespace {

// Quotes what stood on a faulty line, shortened so a damaged file cannot flood the message.
QString quoted(QStringView text) {
    constexpr qsizetype shown = 40;
    QString cut = text.left(shown).toString();
    for (QChar& c : cut) {
        // Control characters are replaced so that a binary file cannot break up the message.
        if (c.unicode() < 0x20)
            c = u'?';
    }
    return u'"' + cut + (text.size() > shown ? QStringLiteral("...\"") : QStringLiteral("\""));
}

bool isBlank(QChar c) {
    return c.isSpace();
}

// Reads one colour line; an empty string when it reads, else the problem.
QString readColourLine(QStringView line, ImportedColour& colour) {
    static const char* const components[] = {"red", "green", "blue"};
    int* const fields[] = {&colour.red, &colour.green, &colour.blue};
    // at moves through the line across all three passes, so whatever follows the blue value is
    // left for the name. From "51 102 204 Sky blue" come the three components and "Sky blue".
    qsizetype at = 0;
    for (int k = 0; k < 3; ++k) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        const QStringView token = line.mid(start, at - start);
        // Blanks were skipped first, so an empty token means the line has ended.
        if (token.isEmpty())
            return QStringLiteral("the %1 value is missing; a colour line holds red, green and blue")
                .arg(QLatin1String(components[k]));
        int value = 0;
        for (const QChar c : token) {
            // Only ASCII digits pass, so "-1" and "1.5" are refused as not being whole numbers.
            if (c < u'0' || c > u'9')
                return QStringLiteral("%1 is not a whole number (the %2 value)")
                    .arg(quoted(token), QLatin1String(components[k]));
            // The cap is applied at each digit, so the product stays near 10,000 and cannot
            // overflow: 99999 runs 9, 99, 999, 1000, 1000.
            value = std::min(value * 10 + (c.unicode() - u'0'), 1000); // a long number stays out of range
        }
        if (value > ComponentMax)
            return QStringLiteral("%1 is outside 0 to 255 (the %2 value)")
                .arg(quoted(token), QLatin1String(components[k]));
        *fields[k] = value;
    }
    // The name is optional; without one it stays empty and the line still reads.
    colour.name = line.mid(at).trimmed().toString();
    return QString();
}

// Starts from a new result, so colours read before the faulty line are not handed out. The line
// number counts from 1.
GimpPaletteRead refused(const QString& path, int line, const QString& problem) {
    GimpPaletteRead result;
    result.line = line;
    result.message = QStringLiteral("The palette file \"%1\" cannot be imported: line %2: %3.")
                         .arg(path, QString::number(line), problem);
    return result;
}

} // namespace

GimpPaletteRead readGimpPalette(const QByteArray& bytes, const QString& path) {
    const QString text = common::decodeDetectingUtf8(bytes);
    const QStringList lines = common::splitLines(text);
    // Trimming lets blanks around the header pass; an empty file is refused here too.
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("GIMP Palette"))
        return refused(path, 1, QStringLiteral("a GIMP palette begins with the line \"GIMP Palette\""));

    GimpPaletteRead result;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QStringView content = QStringView(line).trimmed();
        if (content.isEmpty() || content.startsWith(u'#'))
            continue;
        // Name and column lines are accepted anywhere after the header, and a later one replaces
        // an earlier one. They must be tested before the colour line, which would refuse them as
        // non-numbers.
        if (content.startsWith(QLatin1String("Name:"))) {
            result.name = content.mid(5).trimmed().toString();
            continue;
        }
        if (content.startsWith(QLatin1String("Columns:"))) {
            bool isNumber = false;
            const int columns = content.mid(8).trimmed().toInt(&isNumber);
            // An unreadable or negative column count becomes 0 and does not refuse the file.
            result.columns = isNumber && columns >= 0 ? columns : 0;
            continue;
        }
        // Checked before the next colour is read, so a palette of exactly the maximum passes and
        // one more refuses the whole file.
        if (int(result.colours.size()) >= GimpPaletteMaxColours)
            return refused(
                path, int(i) + 1,
                QStringLiteral("the palette holds more than %1 colours").arg(GimpPaletteMaxColours));
        ImportedColour colour;
        const QString problem = readColourLine(content, colour);
        if (!problem.isEmpty())
            return refused(path, int(i) + 1, problem);
        result.colours.push_back(std::move(colour));
    }
    return result;
}

GimpPaletteRead readGimpPaletteFile(const QString& path) {
    GimpPaletteRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message =
            QStringLiteral("The palette file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    // read one byte past the limit: a device may not tell its size
    const QByteArray bytes = file.read(GimpPaletteMaxBytes + 1);
    // The extra byte read is what tells a file at the limit from one beyond it.
    if (bytes.size() > GimpPaletteMaxBytes) {
        result.message =
            QStringLiteral("The palette file \"%1\" cannot be imported: it is larger than %2 MB.")
                .arg(path)
                .arg(GimpPaletteMaxBytes / (1024 * 1024));
        return result;
    }
    // A failed read can still return some bytes; without this check a cut-off file could be
    // imported as a shorter palette.
    if (file.error() != QFileDevice::NoError) {
        result.message =
            QStringLiteral("The palette file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    return readGimpPalette(bytes, path);
}

// Fills hidden slots in order and leaves shown ones untouched. Each colour adds to exactly one of
// the four counts, so together they equal the length of the list.
ImportResult importIntoSlots(ColorScheme& scheme, const std::vector<ImportedColour>& colours) {
    ImportResult result;
    auto& palette = scheme.FinalColors;
    const auto isShown = [&palette](int color) {
        for (const PaletteSlot& slot : palette) {
            // A colour left in a hidden slot does not count as present. Slots filled below become
            // shown, so a repeat within the imported list is passed over too.
            if (slot.Shown && slot.Color == color)
                return true;
        }
        return false;
    };
    // Can only move forward, because no slot is hidden during the import. With slots 1 and 3
    // shown, new colours go to slot 2 and then slot 4.
    size_t free = 0; // palette before this one are all shown
    for (const ImportedColour& colour : colours) {
        const auto inRange = [](int v) { return v >= ComponentMin && v <= ComponentMax; };
        // Must come before colorInteger(), where an out-of-range component would spill into its
        // neighbour and give another colour.
        if (!inRange(colour.red) || !inRange(colour.green) || !inRange(colour.blue)) {
            ++result.invalid;
            continue;
        }
        const int color = colorInteger(colour.red, colour.green, colour.blue);
        // Tested before looking for room, so with a full palette a colour already shown counts as
        // passed over and not as unfitted.
        if (isShown(color)) {
            ++result.passedOver;
            continue;
        }
        while (free < palette.size() && palette[free].Shown)
            ++free;
        // The loop goes on when the palette is full, so the remaining colours are still counted.
        if (free == palette.size()) {
            ++result.notFitted;
            continue;
        }
        PaletteSlot& slot = palette[free];
        slot.Shown = true;
        slot.NumberShown = true;
        slot.HexShown = true;
        slot.DecShown = true;
        slot.Color = color;
        // Both texts are derived from the same components as Color; change them together, or the
        // slot would show one colour and describe another.
        slot.HexText = paletteHexText(colour.red, colour.green, colour.blue);
        slot.DecText = decimalText(colour.red, colour.green, colour.blue);
        const QString name = oneLine(colour.name);
        // Keeps the description's form of one space before and one behind, but an unnamed colour
        // gets an empty text, not two spaces.
        slot.Description = name.isEmpty() ? QString() : u' ' + name + u' ';
        ++result.added;
    }
    return result;
}

} // namespace varnel
