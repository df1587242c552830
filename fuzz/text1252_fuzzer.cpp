// The Windows-1252 text reader, with and without the UTF-8 detection, and the
// line splitting every reader of the suite's text files goes through.
#include "common/TextFile.h"
#include "common/Windows1252.h"
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {
QString g_path;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, false);
    g_path = fuzzing::scratchFolder() + QStringLiteral("/text.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    fuzzing::writeFile(g_path, bytes);

    const common::TextFileRead plain = common::readTextFile(g_path);
    require(plain.ok, "a readable file was refused");
    // one character per byte, and back to the same bytes where the code page has them
    require(plain.text.size() == qsizetype(size), "Windows-1252 text of another length");
    require(plain.text == common::decodeWindows1252(bytes), "file and bytes decoded differently");

    const common::TextFileRead detected = common::readTextFileDetectingUtf8(g_path);
    require(detected.ok, "a readable file was refused (UTF-8 detection)");
    require(detected.text == common::decodeDetectingUtf8(bytes), "file and bytes detected differently");

    const QStringList lines = common::splitLines(detected.text);
    require(common::splitLines(common::crLfLines(detected.text)) == lines, "lines changed by CR LF");
    (void)common::textFileBytes(detected.text);
    return 0;
}
