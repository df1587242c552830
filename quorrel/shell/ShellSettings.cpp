#include "quorrel/shell/ShellSettings.h"

#include "common/Platform.h"
#include "common/SettingsStore.h"
#include "quorrel/project/QuorrelState.h"

namespace quorrel {

QString defaultLocalServer() { return QStringLiteral("localhost:8080"); }

void Settings_Read(QuorrelState& s) {
    const QString home = common::platform::homeFolder();
    s.OpenPathImg = common::quorrelSetting(keys::OpenPathImg, home);
    s.SavePathImg = common::quorrelSetting(keys::SavePathImg, home);
    s.Iconpath = common::quorrelSetting(keys::Iconpath, home);
    s.OpenPathBatch = common::quorrelSetting(keys::OpenPathBatch, home);
    s.SavePathBatch = common::quorrelSetting(keys::SavePathBatch, home);
    s.OpenScriptPath = common::quorrelSetting(keys::OpenScriptPath, home);
    s.SaveScriptPath = common::quorrelSetting(keys::SaveScriptPath, home);
    s.ApacheDocumentRoot =
        common::quorrelSetting(keys::ApacheDocumentRoot, common::platform::defaultDocumentRoot());
    s.ApacheLocalServer = common::quorrelSetting(keys::ApacheLocalServer, defaultLocalServer());
    s.ThumbnailOrientation = common::quorrelSettingInt(keys::ThumbnailOrientation, 1) == 0 ? 0 : 1;
}

void Settings_SavePaths(const QuorrelState& s) {
    common::saveQuorrelSetting(keys::OpenPathImg, s.OpenPathImg);
    common::saveQuorrelSetting(keys::SavePathImg, s.SavePathImg);
    common::saveQuorrelSetting(keys::Iconpath, s.Iconpath);
    common::saveQuorrelSetting(keys::OpenPathBatch, s.OpenPathBatch);
    common::saveQuorrelSetting(keys::SavePathBatch, s.SavePathBatch);
    common::saveQuorrelSetting(keys::OpenScriptPath, s.OpenScriptPath);
    common::saveQuorrelSetting(keys::SaveScriptPath, s.SaveScriptPath);
}

void Settings_SavePreferences(const QuorrelState& s) {
    common::saveQuorrelSetting(keys::FileInfoFontSize, QString::number(s.FileInfoFontSize));
    common::saveQuorrelSetting(keys::ApacheDocumentRoot, s.ApacheDocumentRoot);
    common::saveQuorrelSetting(keys::ApacheLocalServer, s.ApacheLocalServer);
    common::saveQuorrelSetting(keys::ThumbnailOrientation, QString::number(s.ThumbnailOrientation));
}

} // namespace quorrel
