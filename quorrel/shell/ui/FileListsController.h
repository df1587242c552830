#pragma once
#include "quorrel/project/QuorrelState.h"

#include <QObject>
#include <QString>

class QWidget;

namespace quorrel {

// The lists the main window writes: the file list saved as text or printed,
// and the legend block of the selected pictures exported to a text file.
class FileListsController : public QObject {
    Q_OBJECT
public:
    FileListsController(QuorrelState& state, QWidget* window);

    // File / Save File List: with size and date (detailed) or names only
    void saveFileList(bool detailed);
    // File / Print File List...
    void printFileList();
    // Save / Save Legend Block... and the Java list's pop-up entry; order 0 to 4
    void exportLegendBlock(int order);

private:
    QuorrelState& m_state;
    QString m_lastExport; // the export's file in this run
};

} // namespace quorrel
