#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QString>

namespace quorrel {
class QuorrelState;

// Analyses and repairs an opened slideshow's page (and style files): the page
// text after the repair, what was corrected and the verdict. A broken script
// ends the program (closeProgramRequested, after interaction.before).
RepairReport repairSystemFiles(QuorrelState& state, const QString& page, const Interaction& interaction = {});
// Reads the page and the style file of N into the project values and the
// layout editor's boxes; runs the repair once after an open. The protection
// is read from the page and never changed here.
ReadReport readSystemFiles(QuorrelState& state, const Interaction& interaction = {});
// Writes the layout values into the page text and the style file of N.
UpdateReport updateSystemFiles(QuorrelState& state);
// Copies the seven template style files over the slideshow's (ask CssFiles_AskImport first).
ImportReport importDefaultStyleFiles(QuorrelState& state, const Interaction& interaction = {});
// The question " RESETTING ALL css FILES !": true for OK.
bool CssFiles_AskImport(QuorrelState& state);

// The same, showing their messages as boxes (and asking) as they come.
void SystemFiles_Read(QuorrelState& state);
void SystemFiles_Update(QuorrelState& state);
QString SystemFiles_Repair(QuorrelState& state, const QString& page);
// Asks, then copies the seven template style files over the slideshow's.
void CssFiles_ImportDefaults(QuorrelState& state);

} // namespace quorrel
