/*
 * Moves the background gradient choice and the layout values between a ProjectValues and the
 * settings store. A gradient is kept as its position in one fixed list, with a separate flag for
 * the reversed variant. Picture names are reduced to bare file names on load and on a full save.
 * The full save also writes its corrections back into the ProjectValues it was given.
 */
#include "quorrel/project/Gradients.h"

#include "quorrel/project/ProjectValues.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/TextFunctions.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <utility>

namespace quorrel {

// SelectedGradientIndex stores a position in this list, so inserting, moving or removing an entry
// before others makes saved choices point at different pictures; new ones belong at the end. Index
// 0 is also the fallback for unknown names.
const QStringList& gradientFiles() {
    static const QStringList files = {"gradient.jpg",
                                      "gradient_blue.jpg",
                                      "gradient_blue_a.jpg",
                                      "gradient_green.jpg",
                                      "gradient_green_a.jpg",
                                      "gradient_green_light.jpg",
                                      "gradient_green_light_a.jpg",
                                      "gradient_fall.jpg",
                                      "gradient_fall_a.jpg",
                                      "gradient_olive.jpg",
                                      "gradient_olive_a.jpg",
                                      "gradient_brown.jpg",
                                      "gradient_brown_a.jpg",
                                      "gradient_grey.jpg",
                                      "gradient_grey_a.jpg",
                                      "gradient_red.jpg",
                                      "gradient_red_a.jpg",
                                      "gradient_white.jpg",
                                      "gradient_white_a.jpg",
                                      "solid_white.jpg",
                                      "solid_black.jpg"};
    return files;
}

int Gradient_IndexFromFile(const QString& name, ProjectValues& v) {
    QString lookup = name;
    if (name.contains(QStringLiteral("R_"))) {
        v.ReverseGradientSetting = 1;
        // The picture comes from this field and not from the argument, so the field must be set
        // before the call. "gradientR_blue.jpg" in it becomes "gradient_blue.jpg", which is index
        // 1.
        lookup = v.BackgroundGradientImageJpg;
        lookup.replace(QStringLiteral("R_"), QStringLiteral("_"));
    } else {
        v.ReverseGradientSetting = 0;
    }
    const int index = int(gradientFiles().indexOf(lookup));
    // The match is exact and case-sensitive; the -1 for no match becomes 0, "gradient.jpg".
    v.SelectedGradientIndex = index < 0 ? 0 : index;
    // an open reads the page every time: the settings are read with one look at the
    // store and written only when they change, the two in one write when both do
    const std::pair<Setting, int> wanted[] = {{Setting::ReverseGradientSetting, v.ReverseGradientSetting},
                                              {Setting::SelectedGradientIndex, v.SelectedGradientIndex}};
    // The empty default equals no number, so a setting not stored yet counts as changed and is
    // written.
    const QStringList stored = settings({wanted[0].first, wanted[1].first}, QString());
    QList<QPair<Setting, QString>> changed;
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (stored.at(i) != QString::number(wanted[i].second))
            changed.append({wanted[i].first, QString::number(wanted[i].second)});
    if (!changed.isEmpty())
        saveSettings(changed);
    return v.SelectedGradientIndex;
}

// "img/gradient.jpg" gives "gradient.jpg" and "img/" gives nothing. The "." is required only
// without a "/": "img/gradient" still gives "gradient", while "gradient" alone gives an empty
// string.
QString FileName_FromPath(const QString& text) {
    if (text.contains(u'/')) {
        if (text.endsWith(u'/'))
            return {};
        return trimSpaces(text.mid(text.lastIndexOf(u'/') + 1));
    }
    return text.contains(u'.') ? text : QString();
}

// ReverseGradientSetting is not stored here; Gradient_IndexFromFile and LayoutSettings_Save do
// that. The names go in unchanged, and LayoutSettings_Load strips a path from them.
void GradientChoice_Save(const ProjectValues& v) {
    saveSetting(Setting::SelectedGradientIndex, QString::number(v.SelectedGradientIndex));
    saveSetting(Setting::BackgroundGradientJpg, v.BackgroundGradientJpg);
    saveSetting(Setting::BackgroundGradientImageJpg, v.BackgroundGradientImageJpg);
}

void LayoutSettings_Load(ProjectValues& v) {
    v.SelectedGradientIndex = settingInt(Setting::SelectedGradientIndex);
    v.ReverseGradientSetting = settingInt(Setting::ReverseGradientSetting);
    v.BackgroundGradientJpg = FileName_FromPath(setting(Setting::BackgroundGradientJpg));
    v.BackgroundGradientImageJpg = FileName_FromPath(setting(Setting::BackgroundGradientImageJpg));
    v.NumberOfColumns = settingInt(Setting::NumberOfColumns);
    // Only 1 to 7 columns are accepted; a stored 0 or 9 is read as 1.
    if (v.NumberOfColumns < 1 || v.NumberOfColumns > 7)
        v.NumberOfColumns = 1;
    v.MaximumImageHeight = setting(Setting::MaximumImageHeight);
    v.MaximumImageWidth = setting(Setting::MaximumImageWidth);
    v.TitleColorHexValue = setting(Setting::TitleColorHexValue);
    v.DisplayTimePerSlideIndex = settingInt(Setting::DisplayTimePerSlideIndex);
    v.LegendColorHexValue = setting(Setting::LegendColorHexValue);
    v.LegendFontSizeValue = setting(Setting::LegendFontSizeValue);
    v.NavigationColorHexValue = setting(Setting::NavigationColorHexValue);
    v.LegendWidthValue = setting(Setting::LegendWidthValue);
    v.LegendLeftValue = setting(Setting::LegendLeftValue);
    // Must follow the two legend values above, from which the fallback is computed; a stored
    // AutoStopLeft takes precedence over it.
    v.AutoStopLeft = setting(Setting::AutoStopLeft, autoStopLeftFor(v.LegendLeftValue, v.LegendWidthValue));
}

// The bare names, a column count of 0 and AutoStopLeft are corrected in the caller's object before
// anything is stored, hence the non-const reference.
void LayoutSettings_Save(ProjectValues& v) {
    v.BackgroundGradientJpg = FileName_FromPath(v.BackgroundGradientJpg);
    v.BackgroundGradientImageJpg = FileName_FromPath(v.BackgroundGradientImageJpg);
    if (v.NumberOfColumns == 0)
        v.NumberOfColumns = 1;
    // Recomputed on each save, so whatever the caller had put in AutoStopLeft is replaced by the
    // value that follows from the legend's position and width.
    v.AutoStopLeft = autoStopLeftFor(v.LegendLeftValue, v.LegendWidthValue);
    saveSetting(Setting::SelectedGradientIndex, QString::number(v.SelectedGradientIndex));
    saveSetting(Setting::ReverseGradientSetting, QString::number(v.ReverseGradientSetting));
    saveSetting(Setting::BackgroundGradientJpg, v.BackgroundGradientJpg);
    saveSetting(Setting::BackgroundGradientImageJpg, v.BackgroundGradientImageJpg);
    saveSetting(Setting::NumberOfColumns, QString::number(v.NumberOfColumns));
    saveSetting(Setting::MaximumImageHeight, v.MaximumImageHeight);
    saveSetting(Setting::MaximumImageWidth, v.MaximumImageWidth);
    saveSetting(Setting::TitleColorHexValue, v.TitleColorHexValue);
    saveSetting(Setting::DisplayTimePerSlideIndex, QString::number(v.DisplayTimePerSlideIndex));
    saveSetting(Setting::LegendColorHexValue, v.LegendColorHexValue);
    saveSetting(Setting::LegendFontSizeValue, v.LegendFontSizeValue);
    saveSetting(Setting::NavigationColorHexValue, v.NavigationColorHexValue);
    saveSetting(Setting::LegendWidthValue, v.LegendWidthValue);
    saveSetting(Setting::LegendLeftValue, v.LegendLeftValue);
    saveSetting(Setting::AutoStopLeft, v.AutoStopLeft);
}

} // namespace quorrel
