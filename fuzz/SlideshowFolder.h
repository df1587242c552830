#pragma once
// A healthy slideshow made from the shipped templates in the scratch folder, for
// the targets that feed one of its files (the data file _jas.js, the page
// _jas.php, the style file _layout/jas_1-col.css) to the real open.
#include "common/ScriptedDialogs.h"
#include "common/Services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fuzzing {

class SlideshowFolder {
public:
    enum class Part { Script, Page, Style };

    // Makes <scratch>/home/_WEB_DESIGN/site/slideshow/Fuzz/ with two pictures.
    SlideshowFolder();

    // Puts `bytes` in place of the part, the healthy text in the other two,
    // opens the slideshow as the main window does (backups, repair and all,
    // every question answered as Esc would), then fills the lists from the
    // legend block. The state is new for every run.
    void openWith(Part part, const QByteArray& bytes);

    QString path(Part part) const;
    // The healthy file of the part.
    const QByteArray& healthy(Part part) const;

private:
    QString m_folder; // ends in "/"
    QByteArray m_script, m_page, m_style;
    QStringList m_pictures; // the image file list, as the window lists the folder
    common::ScriptedDialogs m_dialogs;
    common::Services m_services{&m_dialogs};
};

} // namespace fuzzing
