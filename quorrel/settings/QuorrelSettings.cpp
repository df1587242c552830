/*
 * Turns a Setting into the text name it is stored under and reads or writes its value through the
 * common settings store. One constant table supplies the name and the fallback text of a setting,
 * and the single and list functions alike take their names from it. Values travel as text; the
 * integer forms only convert on the way in or out. Nothing is cached here, so a read asks the
 * store again, and no call has to come before another.
 */
#include "quorrel/settings/QuorrelSettings.h"

#include "common/Platform.h"
#include "common/SettingsStore.h"
#include "common/SettingsValues.h"

#include <iterator>

namespace quorrel {
namespace {

// Rows are found by position, so they must stand in the order of the Setting enumerators. Two
// swapped rows would still compile and give each setting the other's name and default.
struct Entry {
    Setting key;
    const char* name;
    // Read as UTF-8; a leading "~" stands for the home folder.
    const char* fallback;
};

// clang-format off
constexpr Entry kTable[] = {
    {Setting::OpenPathImg, "OpenPathImg", "~"},
    {Setting::SavePathImg, "SavePathImg", "~"},
    {Setting::Iconpath, "Iconpath", "~"},
    {Setting::OpenPathBatch, "OpenPathBatch", "~"},
    {Setting::SavePathBatch, "SavePathBatch", "~"},
    {Setting::OpenScriptPath, "OpenScriptPath", "~"},
    {Setting::SaveScriptPath, "SaveScriptPath", "~"},
    {Setting::ImportNewImageFilesFolder, "ImportNewImageFilesFolder", ""},
    {Setting::ApacheDocumentRoot, "ApacheDocumentRoot", "~/_WEB_DESIGN"},
    {Setting::ApacheLocalServer, "ApacheLocalServer", "localhost:8080"},
    {Setting::ThumbnailOrientation, "ThumbnailOrientation", "1"},
    {Setting::FileInfoFontSize, "FileInfoFontSize", "10"},
    {Setting::TextEditor, "TextEditor", ""},
    {Setting::GradientsPageAddress, "GradientsPageAddress", ""},
    {Setting::AddToJavaScriptInsertType, "AddToJavaScriptInsertType", "0"},
    {Setting::AddToJavaScriptSortOrder, "AddToJavaScriptSortOrder", "0"},
    {Setting::SelectedGradientIndex, "SelectedGradientIndex", "0"},
    {Setting::ReverseGradientSetting, "ReverseGradientSetting", "0"},
    {Setting::BackgroundGradientJpg, "BackgroundGradientJpg", "background_gradient.jpg"},
    {Setting::BackgroundGradientImageJpg, "BackgroundGradientImageJpg", "gradient.jpg"},
    {Setting::NumberOfColumns, "NumberOfColumns", "1"},
    {Setting::MaximumImageHeight, "MaximumImageHeight", "780px"},
    {Setting::MaximumImageWidth, "MaximumImageWidth", "720px"},
    {Setting::TitleColorHexValue, "TitleColorHexValue", "#0000D2"},
    {Setting::DisplayTimePerSlideIndex, "DisplayTimePerSlideIndex", "1"},
    {Setting::LegendColorHexValue, "LegendColorHexValue", "#505050"},
    {Setting::LegendFontSizeValue, "LegendFontSizeValue", "10px"},
    {Setting::NavigationColorHexValue, "NavigationColorHexValue", "#FFFF00"},
    {Setting::LegendWidthValue, "LegendWidthValue", "710px"},
    {Setting::LegendLeftValue, "LegendLeftValue", "172px"},
    {Setting::AutoStopLeft, "AutoStopLeft", ""},
    {Setting::FtpCipherKey, "FtpCipherKey", "j4A,)@#8u>Gh={g7$N/0\u00E6Oe]_3/3r=Sqs4!y+~.1gon7D=\u00F8B(XnUff.g4>vLVrcTut24w485\u00E5X*B*/aiYu}xCL4sUz>%:\u00A3YIb(^oxwaMC:!8iGr\u00A7"},
    {Setting::UploadPasswordHash, "UploadPasswordHash", ""},
    {Setting::FtpEncryption, "FtpEncryption", "auto"},
    {Setting::FtpCaFile, "FtpCaFile", ""},
    {Setting::UploadPauseSeconds, "UploadPauseSeconds", "2"},
    {Setting::UploadConnections, "UploadConnections", "6"},
    {Setting::SshKeyFile, "SshKeyFile", ""},
    {Setting::GlyphonIsRunning, "GlyphonIsRunning", "False"},
    {Setting::GlyphonExit, "GlyphonExit", "False"},
    {Setting::GlyphonImport, "GlyphonImport", "False"},
    {Setting::GlyphonFileName, "GlyphonFileName", ""},
};
// clang-format on

const Entry& entry(Setting key) {
    // Compares only the number of rows, taking GlyphonFileName as the last enumerator; one added
    // after it needs its own row and its name here, since the index below has no other bounds
    // check.
    static_assert(std::size(kTable) == size_t(Setting::GlyphonFileName) + 1, "one row per setting");
    return kTable[size_t(key)];
}

// Reads and writes share this pair; changing either makes reads look in a different place from
// where values were saved before.
const QString kApplication = QStringLiteral("Quorrel");
const QString kSection = QStringLiteral("User");

} // namespace

QString settingName(Setting key) {
    return QString::fromLatin1(entry(key).name);
}

// Only a "~" at the very start is expanded: with the home folder /home/u, "~/_WEB_DESIGN" becomes
// "/home/u/_WEB_DESIGN".
QString settingDefault(Setting key) {
    QString text = QString::fromUtf8(entry(key).fallback);
    if (text.startsWith(QLatin1Char('~')))
        text.replace(0, 1, common::platform::homeFolder());
    return text;
}

QString setting(Setting key) {
    return setting(key, settingDefault(key));
}

// The caller's fallback takes the place of the table's default and is passed on as given, with no
// "~" expansion.
QString setting(Setting key, const QString& fallback) {
    return common::SettingsStore::get(kApplication, kSection, settingName(key), fallback);
}

// Text that is not a whole number falls back to the table's default, and to 0 if that does not
// parse either: "780px" for MaximumImageHeight gives 0. No range is checked, so a negative number
// passes through.
int settingInt(Setting key) {
    bool ok = false;
    const int v = setting(key).trimmed().toInt(&ok);
    return ok ? v : settingDefault(key).toInt();
}

void saveSetting(Setting key, const QString& value) {
    common::SettingsStore::save(kApplication, kSection, settingName(key), value);
}

// Stored as plain decimal digits, which settingInt reads back unchanged.
void saveSetting(Setting key, int value) {
    saveSetting(key, QString::number(value));
}

// The one fallback goes with every key; the table's defaults play no part here, unlike in
// setting(key).
QStringList settings(const QList<Setting>& keys, const QString& fallback) {
    QList<QPair<QString, QString>> named;
    for (const Setting key : keys)
        named.append({settingName(key), fallback});
    return common::settingsValues(kApplication, kSection, named);
}

// The pairs reach the store in a single call, in the order given.
void saveSettings(const QList<QPair<Setting, QString>>& keysAndValues) {
    QList<QPair<QString, QString>> named;
    for (const auto& [key, value] : keysAndValues)
        named.append({settingName(key), value});
    common::SettingsStore::saveAll(kApplication, kSection, named);
}

} // namespace quorrel
