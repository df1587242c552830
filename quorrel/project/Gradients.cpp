#include "quorrel/project/Gradients.h"

#include "common/SettingsStore.h"
#include "quorrel/project/ProjectValues.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/TextFunctions.h"

namespace quorrel {

const QStringList& gradientFiles() {
    static const QStringList files = {
        "gradient.jpg",           "gradient_blue.jpg",     "gradient_blue_a.jpg",  "gradient_green.jpg",
        "gradient_green_a.jpg",   "gradient_green_light.jpg", "gradient_green_light_a.jpg", "gradient_fall.jpg",
        "gradient_fall_a.jpg",    "gradient_olive.jpg",    "gradient_olive_a.jpg", "gradient_brown.jpg",
        "gradient_brown_a.jpg",   "gradient_grey.jpg",     "gradient_grey_a.jpg",  "gradient_red.jpg",
        "gradient_red_a.jpg",     "gradient_white.jpg",    "gradient_white_a.jpg", "solid_white.jpg",
        "solid_black.jpg"};
    return files;
}

int Gradient_IndexFromFile(const QString& name, ProjectValues& v) {
    QString lookup = name;
    if (name.contains(QStringLiteral("R_"))) {
        v.ReverseGradientSetting = 1;
        lookup = v.BackgroundGradientImageJpg;
        lookup.replace(QStringLiteral("R_"), QStringLiteral("_"));
    } else {
        v.ReverseGradientSetting = 0;
    }
    const int index = int(gradientFiles().indexOf(lookup));
    v.SelectedGradientIndex = index < 0 ? 0 : index;
    common::saveQuorrelSetting(QStringLiteral("ReverseGradientSetting"), QString::number(v.ReverseGradientSetting));
    common::saveQuorrelSetting(QStringLiteral("SelectedGradientIndex"), QString::number(v.SelectedGradientIndex));
    return v.SelectedGradientIndex;
}

QString FileName_FromPath(const QString& text) {
    if (text.contains(u'/')) {
        if (text.endsWith(u'/'))
            return {};
        return trimSpaces(text.mid(text.lastIndexOf(u'/') + 1));
    }
    return text.contains(u'.') ? text : QString();
}

void GradientChoice_Save(const ProjectValues& v) {
    common::saveQuorrelSetting("SelectedGradientIndex", QString::number(v.SelectedGradientIndex));
    common::saveQuorrelSetting("BackgroundGradientJpg", v.BackgroundGradientJpg);
    common::saveQuorrelSetting("BackgroundGradientImageJpg", v.BackgroundGradientImageJpg);
}

void LayoutSettings_Load(ProjectValues& v) {
    using common::quorrelSetting;
    v.SelectedGradientIndex = common::quorrelSettingInt("SelectedGradientIndex", 0);
    v.ReverseGradientSetting = common::quorrelSettingInt("ReverseGradientSetting", 0);
    v.BackgroundGradientJpg = FileName_FromPath(quorrelSetting("BackgroundGradientJpg", "background_gradient.jpg"));
    v.BackgroundGradientImageJpg = FileName_FromPath(quorrelSetting("BackgroundGradientImageJpg", "gradient.jpg"));
    v.NumberOfColumns = common::quorrelSettingInt("NumberOfColumns", 1);
    if (v.NumberOfColumns < 1 || v.NumberOfColumns > 7)
        v.NumberOfColumns = 1;
    v.MaximumImageHeight = quorrelSetting("MaximumImageHeight", "780px");
    v.MaximumImageWidth = quorrelSetting("MaximumImageWidth", "720px");
    v.TitleColorHexValue = quorrelSetting("TitleColorHexValue", "#0000D2");
    v.DisplayTimePerSlideIndex = common::quorrelSettingInt("DisplayTimePerSlideIndex", 1);
    v.LegendColorHexValue = quorrelSetting("LegendColorHexValue", "#505050");
    v.LegendFontSizeValue = quorrelSetting("LegendFontSizeValue", "10px");
    v.NavigationColorHexValue = quorrelSetting("NavigationColorHexValue", "#FFFF00");
    v.LegendWidthValue = quorrelSetting("LegendWidthValue", "710px");
    v.LegendLeftValue = quorrelSetting("LegendLeftValue", "172px");
    v.AutoStopLeft = quorrelSetting("AutoStopLeft", autoStopLeftFor(v.LegendLeftValue, v.LegendWidthValue));
}

void LayoutSettings_Save(ProjectValues& v) {
    using common::saveQuorrelSetting;
    v.BackgroundGradientJpg = FileName_FromPath(v.BackgroundGradientJpg);
    v.BackgroundGradientImageJpg = FileName_FromPath(v.BackgroundGradientImageJpg);
    if (v.NumberOfColumns == 0)
        v.NumberOfColumns = 1;
    v.AutoStopLeft = autoStopLeftFor(v.LegendLeftValue, v.LegendWidthValue);
    saveQuorrelSetting("SelectedGradientIndex", QString::number(v.SelectedGradientIndex));
    saveQuorrelSetting("ReverseGradientSetting", QString::number(v.ReverseGradientSetting));
    saveQuorrelSetting("BackgroundGradientJpg", v.BackgroundGradientJpg);
    saveQuorrelSetting("BackgroundGradientImageJpg", v.BackgroundGradientImageJpg);
    saveQuorrelSetting("NumberOfColumns", QString::number(v.NumberOfColumns));
    saveQuorrelSetting("MaximumImageHeight", v.MaximumImageHeight);
    saveQuorrelSetting("MaximumImageWidth", v.MaximumImageWidth);
    saveQuorrelSetting("TitleColorHexValue", v.TitleColorHexValue);
    saveQuorrelSetting("DisplayTimePerSlideIndex", QString::number(v.DisplayTimePerSlideIndex));
    saveQuorrelSetting("LegendColorHexValue", v.LegendColorHexValue);
    saveQuorrelSetting("LegendFontSizeValue", v.LegendFontSizeValue);
    saveQuorrelSetting("NavigationColorHexValue", v.NavigationColorHexValue);
    saveQuorrelSetting("LegendWidthValue", v.LegendWidthValue);
    saveQuorrelSetting("LegendLeftValue", v.LegendLeftValue);
    saveQuorrelSetting("AutoStopLeft", v.AutoStopLeft);
}

} // namespace quorrel
