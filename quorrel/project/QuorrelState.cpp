/*
 * Holds the shared state of a run and tells its observers about changes of mode and project state.
 * The setters store the new value before they emit, so a slot that reads the state back sees the
 * new one. Changes to the records table raise its revision.
 */
#include "quorrel/project/QuorrelState.h"

#include "common/FileUtils.h"

namespace quorrel {

QRgb projectStateColor(ProjectState state) {
    switch (state) {
    case ProjectState::None:
        return colors::YellowLightG;
    case ProjectState::Loaded:
        return colors::BlueLightG;
    case ProjectState::Exported:
        return colors::GreenLightG;
    case ProjectState::Erased:
        return colors::ErasedYellow;
    }
    // Reached only by a value outside the enumerators, which gets the colour of None.
    return colors::YellowLightG;
}

QuorrelState::QuorrelState(common::Services& services, QObject* parent)
    : QObject(parent), InfoLine(services.status()), m_services(services) {}

void QuorrelState::setMode(Mode mode) {
    m_mode = mode;
    ImageModeOn = mode == Mode::Image;
    Q_EMIT modeChanged(mode);
}

void QuorrelState::setProjectState(ProjectState state) {
    m_projectState = state;
    Q_EMIT projectStateChanged(state);
}

void QuorrelState::clearJavaData() {
    javaFiles.clear();
    invertScratch.clear();
    javaFilesSorted.clear();
    javaFilesBeforeSort.clear();
    javaRecords.clear();
    // Raised even when the table was empty already; a revision tells of a replacement, not of a
    // difference.
    ++javaRecordsRevision;
}

void QuorrelState::setJavaRecords(std::vector<JavaFileRecord> records) {
    javaRecords = std::move(records);
    ++javaRecordsRevision;
}

} // namespace quorrel

namespace quorrel {
void QuorrelState::refreshFileList() {
    imageFiles.setTexts(FileListFolder.isEmpty() ? QStringList()
                                                 : common::listFiles(FileListFolder, FileListPattern));
}
} // namespace quorrel
