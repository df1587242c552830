/*
 * Fills, empties and labels the palette slots of a scheme, turns the labelled ones into two sorted
 * lists, and copies shades into samples and reads them back. All state lives in the ColorScheme or
 * ColorSample passed in. Slot numbers run from 1 and become array indexes at each access. A list
 * item carries its slot number in its last two characters, which is how webElementSlot finds the
 * slot again after sorting.
 */
#include "varnel/PaletteOps.h"

#include <algorithm>

namespace varnel {

namespace {
// Clamping keeps the index inside the array: 0 reaches slot 1 and 12 reaches slot 10.
PaletteSlot& slotAt(ColorScheme& scheme, int n) {
    return scheme.FinalColors[static_cast<size_t>(std::clamp(n, 1, PaletteSlots) - 1)];
}

bool lessIgnoringCase(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Texts that differ in case alone are ordered by the exact comparison, since std::sort
    // promises no order among equals.
    return c != 0 ? c < 0 : a < b;
}

const QString kSlotPad = QString(100, u' ');
} // namespace

PaletteAdd paletteAddColor(ColorScheme& scheme, const Shade& shade) {
    int free = 0;
    for (int n = 1; n <= PaletteSlots && free == 0; ++n)
        if (!slotAt(scheme, n).Shown)
            free = n;
    // Fullness is tested before duplicates, so with ten shown slots even a colour already there
    // gives PaletteFull.
    if (free == 0)
        return {AddOutcome::PaletteFull, 0};
    for (const PaletteSlot& s : scheme.FinalColors)
        if (s.Color == shade.color)
            return {AddOutcome::AlreadyThere, 0};
    PaletteSlot& slot = slotAt(scheme, free);
    slot.Shown = slot.NumberShown = slot.HexShown = slot.DecShown = true;
    slot.Color = shade.color;
    slot.HexText = shade.codeText + u' ';
    slot.DecText = u' ' + shade.labels;
    return {AddOutcome::Added, free};
}

void paletteRemove(ColorScheme& scheme, int n) {
    // DecText is left alone, so slotColour still reads the old colour of an emptied slot; Shown
    // tells the two apart.
    PaletteSlot& slot = slotAt(scheme, n);
    slot.Color = ColorWhite;
    slot.Shown = slot.NumberShown = slot.HexShown = slot.DecShown = false;
    slot.Description.clear();
    slot.HexText.clear();
}

void paletteDescribe(ColorScheme& scheme, int n, const std::optional<QString>& answer) {
    PaletteSlot& slot = slotAt(scheme, n);
    const QString old = slot.Description.trimmed();
    const QString now = answer.value_or(QString()).trimmed();
    // Old "Sky" with an empty answer stays "Sky"; with both empty the slot gets two blanks, which
    // webElementsBuild trims and skips.
    const QString kept = (old.isEmpty() || !now.isEmpty()) ? now : old;
    slot.Description = u' ' + kept + u' ';
}

std::optional<ShadeRow> slotColour(const ColorScheme& scheme, int n) {
    if (n < 1 || n > PaletteSlots)
        return std::nullopt;
    // " 051, 102, 204" gives 51, 102 and 204, as toInt reads base 10 despite the leading zero; an
    // empty text splits into one part and gives nothing.
    const QStringList parts = scheme.FinalColors[static_cast<size_t>(n - 1)].DecText.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> v{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[static_cast<size_t>(i)] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[static_cast<size_t>(i)] < ComponentMin || v[static_cast<size_t>(i)] > ComponentMax)
            return std::nullopt;
    }
    return ShadeRow{v[0], v[1], v[2]};
}

WebElementLists webElementsBuild(const ColorScheme& scheme) {
    WebElementLists lists;
    for (int n = 1; n <= PaletteSlots; ++n) {
        const PaletteSlot& s = scheme.FinalColors[static_cast<size_t>(n - 1)];
        const QString d = s.Description.trimmed();
        if (d.isEmpty())
            continue;
        const QString h = s.HexText.trimmed();
        // Slot 4 ends in "04" and slot 10 in "10", so two characters are enough to read back.
        const QString tail = kSlotPad + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        lists.byDescription.append(d + QStringLiteral(" = ") + h + tail);
        lists.byCode.append(h + QStringLiteral(" = ") + d + tail);
    }
    std::sort(lists.byDescription.begin(), lists.byDescription.end(), lessIgnoringCase);
    std::sort(lists.byCode.begin(), lists.byCode.end(), lessIgnoringCase);
    return lists;
}

std::optional<int> webElementSlot(const QString& item) {
    if (item.size() < 2)
        return std::nullopt;
    bool ok = false;
    const int n = item.right(2).toInt(&ok);
    if (!ok || n < 1 || n > PaletteSlots)
        return std::nullopt;
    return n;
}

QString webElementCode(const QString& lowerItem) {
    return lowerItem.left(6).trimmed();
}

void sampleApply(ColorSample& sample, bool fore, const Shade& shade) {
    const QString dec = u' ' + shade.labels;
    if (fore) {
        sample.ForeColor = shade.color;
        sample.ForeHexText = shade.codeText;
        sample.ForeDecText = dec;
    } else {
        sample.BackColor = shade.color;
        sample.BackHexText = shade.codeText;
        sample.BackDecText = dec;
    }
}

std::optional<SampleColours> sampleColoursOf(const ColorSample& sample) {
    const auto fore = readRrggbb(sample.ForeHexText);
    const auto back = readRrggbb(sample.BackHexText);
    if (!fore || !back)
        return std::nullopt;
    return SampleColours{colorInteger(fore->red, fore->green, fore->blue),
                         colorInteger(back->red, back->green, back->blue)};
}

} // namespace varnel
