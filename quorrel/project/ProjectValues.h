#pragma once
#include <QString>
#include <array>

namespace quorrel {

// Layout and run values of the open slideshow, named after their settings keys.
struct ProjectValues {
    int NumberOfColumns = 1;
    QString DisplayInterval = QStringLiteral("2000");
    int DisplayTimePerSlideIndex = 1;
    bool Protected = false;
    QString BackgroundGradientImageJpg = QStringLiteral("gradient.jpg");
    QString BackgroundGradientJpg = QStringLiteral("background_gradient.jpg");
    int SelectedGradientIndex = 0;
    int ReverseGradientSetting = 0;
    QString TitleColorHexValue = QStringLiteral("#0000D2");
    QString LegendColorHexValue = QStringLiteral("#505050");
    QString NavigationColorHexValue = QStringLiteral("#FFFF00");
    QString LegendFontSizeValue = QStringLiteral("10px");
    QString LegendWidthValue = QStringLiteral("710px");
    QString LegendLeftValue = QStringLiteral("172px");
    QString MaximumImageHeight = QStringLiteral("780px");
    QString MaximumImageWidth = QStringLiteral("720px");
    QString AutoStopLeft = QStringLiteral("912px");

    bool RepairPending = false;
    bool SyncLayoutEditor = false;
    bool ReadingSystemFiles = false;
    bool SystemFilesRepaired = false;

    // The layout editor's text boxes: 0 title, 1 sub-title, 2 copyright, 3 style
    // file name, 4..6 file notes, 7 protection state. Reading the page fills them.
    std::array<QString, 8> txtReplace;
    // what the layout editor's Cancel restores
    QString CancelGradientImageJpg = QStringLiteral("gradient.jpg");
    QString CancelGradientJpg = QStringLiteral("background_gradient.jpg");
};

} // namespace quorrel
