#pragma once
#include "common/Palette.h"
#include "common/SelectableList.h"
#include "common/Services.h"
#include "common/StatusLine.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectValues.h"

#include <QObject>
#include <QRgb>
#include <memory>
#include <vector>

namespace quorrel {

// What the main window offers: the image tools with the slideshow lists, or
// one of the two batch panels (file titles, date and time).
enum class Mode { Image, BatchTitles, BatchDateTime };

// Whether a slideshow is loaded, shown as the background of the Java file list.
enum class ProjectState { None, Loaded, Exported, Erased };

// Colours of the program: the palette.
namespace colors = common::palette;

QRgb projectStateColor(ProjectState state);

// The slideshow opened last: folders, file names and texts of its web files.
struct SlideShowProject {
    QString LayoutPath; // <Path>_layout/
    QString Path;       // slideshow folder, ending in "/"
    QString jsFile;
    QString jsText;
    QString jsLeftBlock;
    QString RightBlock;
    QString jsLegendBlock;
    QString PHPfile;
    QString PHPtext;
    QString CSStext;
    // lines of the images array the open could not read: nothing is written over them
    QStringList unreadEntries;
};

// The legend of a picture that the slideshow does not show.
inline const QString kNotIncludedLegend = QStringLiteral("This image is NOT included in the Slideshow..!");

// One record per entry of the image file list, at the same index.
struct JavaFileRecord {
    QString Name;
    bool Included = false;
    QString Legend;
};

struct LegendBlockMemo;

// The state of one run of Quorrel: program-wide flags, remembered folders,
// the project and its lists. Windows observe it; none owns it.
class QuorrelState : public QObject {
    Q_OBJECT
public:
    explicit QuorrelState(common::Services& services, QObject* parent = nullptr);

    // dialogs, status line, yielding, launchers and platform facts of this run
    common::Services& services() const { return m_services; }

    // program-wide flags
    bool ImageModeOn = true;
    bool SlideshowModified = false;
    bool ModeSwitching = false;
    bool FormLoading = false;
    bool NoImageFiles = false;
    bool FolderLocked = false;
    bool UndoPending = false;
    bool DebugOn = false;
    bool ProgramEnding = false;       // a fatal finding asked the program to close
    bool ThumbnailsShown = false;     // set by the two "Show Thumbnails" buttons
    bool JavaScriptResetMode = false; // "Add Selected Files(s)..." resets the Java list
    bool SortOffered = true;          // the sort button reads "Sort List" (else "Undo Sort")

    // remembered folders and server settings
    QString OpenPathImg, SavePathImg, Iconpath, OpenPathBatch, SavePathBatch, OpenScriptPath, SaveScriptPath;
    QString ApacheDocumentRoot, ApacheLocalServer;
    int ThumbnailOrientation = 1;
    int FileInfoFontSize = 10;

    // what the image file list shows: its folder and its file patterns
    QString FileListFolder;
    QString FileListPattern = QStringLiteral("*.jpg;*.gif;*.bmp");

    SlideShowProject ss;
    ProjectValues values;
    std::vector<JavaFileRecord> javaRecords;
    quint64 javaRecordsRevision = 0; // bump when names in javaRecords change

    common::SelectableList imageFiles;          // image file list
    common::SelectableList javaFiles;           // Java file list, slideshow order
    common::SelectableList invertScratch;       // scratch while inverting
    common::SelectableList javaFilesSorted;     // kept sorted
    common::SelectableList javaFilesBeforeSort; // order before the last sort

    common::StatusLine& InfoLine; // the services' status line

    // look-up caches of the name functions
    NameIndex imageFilesIndex, javaFilesIndex, recordsIndex;
    // what the last legend block was made of (ProjectSave.cpp), so that the
    // block is made again only when something it holds changed
    std::shared_ptr<LegendBlockMemo> legendBlockMemo;

    Mode mode() const { return m_mode; }
    // Sets the mode; ImageModeOn follows it.
    void setMode(Mode mode);

    ProjectState projectState() const { return m_projectState; }
    void setProjectState(ProjectState state);

    // Empties the Java file list, its three scratch lists and the records table.
    void clearJavaData();
    // Replaces the records table.
    void setJavaRecords(std::vector<JavaFileRecord> records);
    // Re-reads the image file list from its folder.
    void refreshFileList();

Q_SIGNALS:
    void modeChanged(quorrel::Mode mode);
    void projectStateChanged(quorrel::ProjectState state);
    // while a project is read: paint the Java file list in this colour
    void listColorRequested(QRgb color);
    // reading the page asks the layout editor to take the values, or to show itself
    void layoutEditorSyncRequested();
    void layoutEditorShowRequested();
    // the repair found a slideshow it cannot mend: close the program
    void closeProgramRequested();
    // list operations: close the image viewer and every thumbnail window
    void pictureWindowsCloseRequested();
    // list operations: empty the main legend box (and paint it grey)
    void legendBoxClearRequested();
    // the sort button's caption follows SortOffered
    void sortStateChanged(bool sortOffered);

private:
    common::Services& m_services;
    Mode m_mode = Mode::Image;
    ProjectState m_projectState = ProjectState::None;
};

} // namespace quorrel
