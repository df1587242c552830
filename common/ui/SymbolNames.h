#pragma once
#include <QString>

class QWidget;

namespace common {

// A caption a screen reader cannot say as words: nothing but symbols, marks
// and blanks once the mnemonic markers are gone ("▲", "↻", "©", "!"), or no
// caption at all.
bool isSymbolCaption(const QString& caption);

// The caption as the control shows it: "&&" is one "&", a single "&" marks the
// mnemonic and is not shown.
QString shownCaption(const QString& caption);

// Gives the buttons under `window` (the window included) whose caption is a
// symbol the words of their tooltip, trimmed, as their accessible name, so a
// screen reader says "Move the selected file-block UP" and not "black
// up-pointing triangle"; the tooltip stays. A button with no caption counts
// too (a picture or a colour says nothing). A later change of such a tooltip
// renames the button. Call it once a window's controls are made; calling it
// again names buttons added since.
void nameSymbolControls(QWidget* window);

} // namespace common
