#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace quorrel {

// One entry of a layout editor list: its caption, the value stored and the
// preview (a colour "#RRGGBB", a size in points or twips, as the list needs).
struct LayoutOption {
    QString caption;
    QString stored;
    QString preview;
    int previewOnLoad = 0; // subtitle position only: the preview top when a stored value is shown
};

namespace layout {
const QList<LayoutOption>& columns();
const QList<LayoutOption>& subtitleColours();
const QList<LayoutOption>& navigationColours();
const QList<LayoutOption>& legendColours();
const QList<LayoutOption>& legendFontSizes();
const QList<LayoutOption>& legendWidths();
const QList<LayoutOption>& imageWidths();
const QList<LayoutOption>& imageHeights();
const QList<LayoutOption>& displayTimes();
QStringList gradientCaptions();

// The entry of a stored value, or `unknown` when no entry stores it.
int indexOf(const QList<LayoutOption>& list, const QString& stored, int unknown);
} // namespace layout

// The pictures of one background choice: the page background and its preview.
struct GradientPair {
    QString background;
    QString preview;
};
// The pair of a gradient list entry ("  3 - Green - soft gradient"), normal or reversed.
GradientPair Gradient_PairFor(const QString& entryText, bool reverse);
// Every picture file the gradient records name, in the order they are checked.
QStringList Gradient_AllFiles();

// The copyright sign in front of the copyright line: on, or off again.
QString Copyright_Toggle(const QString& line);

} // namespace quorrel
