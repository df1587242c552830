/*
 * Moves the remembered folders and preferences between QuorrelState and the settings store.
 * Reading takes both groups at once, while saving is split so that folders and preferences can be
 * stored at different times.
 */
#include "quorrel/shell/ShellSettings.h"

#include "common/Platform.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/settings/QuorrelSettings.h"

namespace quorrel {

QString defaultLocalServer() {
    return QStringLiteral("localhost:8080");
}

void Settings_Read(QuorrelState& s) {
    const QString home = common::platform::homeFolder();
    s.OpenPathImg = setting(Setting::OpenPathImg);
    s.SavePathImg = setting(Setting::SavePathImg);
    s.Iconpath = setting(Setting::Iconpath);
    s.OpenPathBatch = setting(Setting::OpenPathBatch);
    s.SavePathBatch = setting(Setting::SavePathBatch);
    s.OpenScriptPath = setting(Setting::OpenScriptPath);
    s.SaveScriptPath = setting(Setting::SaveScriptPath);
    s.ApacheDocumentRoot = setting(Setting::ApacheDocumentRoot);
    s.ApacheLocalServer = setting(Setting::ApacheLocalServer);
    // The state holds only 0 or 1 after reading: a stored 5 becomes 1.
    s.ThumbnailOrientation = settingInt(Setting::ThumbnailOrientation) == 0 ? 0 : 1;
}

// Writes what the state holds now, so Settings_Read has to come first or the stored folders are
// replaced by the state's initial ones.
void Settings_SavePaths(const QuorrelState& s) {
    saveSetting(Setting::OpenPathImg, s.OpenPathImg);
    saveSetting(Setting::SavePathImg, s.SavePathImg);
    saveSetting(Setting::Iconpath, s.Iconpath);
    saveSetting(Setting::OpenPathBatch, s.OpenPathBatch);
    saveSetting(Setting::SavePathBatch, s.SavePathBatch);
    saveSetting(Setting::OpenScriptPath, s.OpenScriptPath);
    saveSetting(Setting::SaveScriptPath, s.SaveScriptPath);
}

// The font size is not among the values Settings_Read loads; the state must hold the wanted size
// before this call, or the stored one is overwritten.
void Settings_SavePreferences(const QuorrelState& s) {
    saveSetting(Setting::FileInfoFontSize, QString::number(s.FileInfoFontSize));
    saveSetting(Setting::ApacheDocumentRoot, s.ApacheDocumentRoot);
    saveSetting(Setting::ApacheLocalServer, s.ApacheLocalServer);
    saveSetting(Setting::ThumbnailOrientation, QString::number(s.ThumbnailOrientation));
}

} // namespace quorrel
