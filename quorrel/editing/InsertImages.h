#pragma once
#include <QList>
#include <QString>

namespace quorrel {
class QuorrelState;

enum class InsertType { Front = 0, Behind = 1, Middle = 2 };
enum class InsertOrder { Ascending = 0, Descending = 1 };

struct InsertOptions {
    InsertType type = InsertType::Front;
    InsertOrder order = InsertOrder::Ascending;
};

InsertOptions InsertOptions_Load();
void InsertOptions_Save(const InsertOptions& options);

// Runs of consecutive highlighted entries of the image file list.
int selectedBlockCount(const QuorrelState& state);
// Highlighted image files already in the Java file list (exact names).
int selectedAlreadyPresent(const QuorrelState& state);
// "3   -   In 1  block" / "5   -   In 2  blocks !"
QString selectedFilesText(int total, int blocks);
// The confirmation of step 4.
QString insertQuestion(int count, const InsertOptions& options);

// Inserts the highlighted image files as one block at the chosen place and
// order, selects the block and rebuilds the legend block. `insertPoint` is
// the Java entry the block goes before (middle only). Returns how many were
// inserted; stops at a file without a record. A file whose name the page
// cannot carry is refused with a message and stays highlighted.
int InsertImages(QuorrelState& state, const InsertOptions& options, int insertPoint);

} // namespace quorrel
