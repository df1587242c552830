#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quorrel {

// The entries of application "Quorrel", section "User": Quorrel's own and
// those it shares with Glyphon for the separator hand-off. One table holds
// every name and default (QuorrelSettings.cpp).
enum class Setting {
    // remembered folders
    OpenPathImg,
    SavePathImg,
    Iconpath,
    OpenPathBatch,
    SavePathBatch,
    OpenScriptPath,
    SaveScriptPath,
    ImportNewImageFilesFolder, // where pictures are imported from
    // web server and preferences
    ApacheDocumentRoot,
    ApacheLocalServer,
    ThumbnailOrientation,
    FileInfoFontSize,
    TextEditor,
    GradientsPageAddress,
    // insert options
    AddToJavaScriptInsertType,
    AddToJavaScriptSortOrder,
    // layout of the slideshow page
    SelectedGradientIndex,
    ReverseGradientSetting,
    BackgroundGradientJpg,
    BackgroundGradientImageJpg,
    NumberOfColumns,
    MaximumImageHeight,
    MaximumImageWidth,
    TitleColorHexValue,
    DisplayTimePerSlideIndex,
    LegendColorHexValue,
    LegendFontSizeValue,
    NavigationColorHexValue,
    LegendWidthValue,
    LegendLeftValue,
    AutoStopLeft,
    // the upload
    FtpCipherKey,       // the 112 characters that hide the names in ftp_data.enc
    UploadPasswordHash, // PBKDF2 of the upload password; empty until the user chooses one
    FtpEncryption,      // "off", "auto" (TLS when the server offers it) or "required"
    FtpCaFile,          // an extra CA bundle for the server's certificate
    UploadPauseSeconds, // the pause after each status text of an upload
    UploadConnections,  // how many connections an upload opens at once
    SshKeyFile,         // the private key for SFTP sites ("": the agent and the usual keys)
    // the hand-off between Quorrel and Glyphon
    GlyphonIsRunning,
    GlyphonExit,
    GlyphonImport,
    GlyphonFileName,
};

// The key as stored.
QString settingName(Setting key);
// The table's default ("~" at its start stands for the home folder).
QString settingDefault(Setting key);

// The stored value, else the table's default.
QString setting(Setting key);
// The stored value, else a default the caller works out.
QString setting(Setting key, const QString& fallback);
// A whole number; the default when the stored text is not one.
int settingInt(Setting key);
void saveSetting(Setting key, const QString& value);
void saveSetting(Setting key, int value);
// Several stored values (each `fallback` when not stored) with one look at the
// store, and several saved in one write of it.
QStringList settings(const QList<Setting>& keys, const QString& fallback);
void saveSettings(const QList<QPair<Setting, QString>>& keysAndValues);

// Settings that hold "True" or "False".
inline QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace quorrel
