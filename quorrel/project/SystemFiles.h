#pragma once
#include <QString>

namespace quorrel {
class QuorrelState;

// Reads the page and the style file of N into the project values and the
// layout editor's boxes; runs the repair once after an open.
void SystemFiles_Read(QuorrelState& state);
// Writes the layout values into the page text and the style file of N.
void SystemFiles_Update(QuorrelState& state);
// Analyses and repairs an opened slideshow's page (and style files); returns the page text.
QString SystemFiles_Repair(QuorrelState& state, const QString& page);
// Copies the seven template style files over the slideshow's, after asking.
void CssFiles_ImportDefaults(QuorrelState& state);

} // namespace quorrel
