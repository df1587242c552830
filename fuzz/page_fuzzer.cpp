// The slideshow's page _jas.php as the open reads and repairs it, the
// numbered-lines form the page's values are read from and written into, and
// the lines the save fills (heading, thumbnails, picture area, picture).
#include "common/TextFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SlideshowFolder.h"
#include "quorrel/project/PageLines.h"
#include "quorrel/project/ProjectSave.h"

namespace {
fuzzing::SlideshowFolder* g_slideshow = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, true);
    g_slideshow = new fuzzing::SlideshowFolder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    g_slideshow->openWith(fuzzing::SlideshowFolder::Part::Page, bytes);

    const QString numbered = quorrel::Page_NumberLines(common::decodeDetectingUtf8(bytes));
    const int lines = quorrel::Page_LineCount(numbered);
    for (int n = 1; n <= lines + 1 && n <= 64; ++n)
        (void)quorrel::Page_GetLine(numbered, n, true, true);
    // set as the program sets them: the lines it edits, then the last one and one past
    // it (each set copies the whole page: every line would add nothing but copies)
    QString edited = numbered;
    for (const int n : {1, 6, 9, 17, 18, 22, 25, lines, lines + 1})
        edited = quorrel::Page_SetLine(edited, n, quorrel::Page_GetLine(edited, n, true, true), true);
    (void)quorrel::Page_FromNumbered(edited);
    (void)quorrel::Page_WithPictures(quorrel::Page_WithHeading(common::decodeDetectingUtf8(bytes)), {},
                                     quorrel::PagePictures{});
    return 0;
}
