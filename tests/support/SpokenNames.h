#pragma once
#include <QStringList>

class QWidget;

namespace testing_support {

// What a screen reader would say wrong about a window: every button and menu
// entry whose caption is a symbol must be named by its
// tooltip's words, trimmed, through the accessibility interface (one without a
// tooltip must say something). One line per fault, naming the control.
QStringList unnamedSymbolControls(QWidget* window);

// Mnemonics that clash: two controls shown at once in the window (buttons,
// labels with a buddy, the menu bar's entries) with the same letter, or two
// entries of one menu. One line per clash.
QStringList mnemonicClashes(QWidget* window);

} // namespace testing_support
