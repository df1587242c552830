#pragma once
#include <QString>
#include <QStringList>

namespace quorrel {
struct ProjectValues;

// The background gradients of the template folder, by index.
const QStringList& gradientFiles();
// Sets ReverseGradientSetting and SelectedGradientIndex from a picture's name
// (stored at once) and returns the index (0 for an unknown name).
int Gradient_IndexFromFile(const QString& name, ProjectValues& values);

// The bare file name: after the last "/" of a path; the text itself when it
// has no "/" but a "."; otherwise empty.
QString FileName_FromPath(const QString& text);

// Stores the gradient entry and the two picture names of the background choice.
void GradientChoice_Save(const ProjectValues& values);

void LayoutSettings_Load(ProjectValues& values);
void LayoutSettings_Save(ProjectValues& values);

} // namespace quorrel
