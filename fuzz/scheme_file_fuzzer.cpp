// The colour scheme file (*.csc) reader; a scheme it accepts is written back
// and must read again as the same scheme.
#include "fuzz/FuzzSupport.h"
#include "varnel/SchemeFile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = QStringLiteral("fuzz.csc");
    const varnel::SchemeFileRead read = varnel::readSchemeBytes(fuzzing::bytesOf(data, size), path);
    if (!read.ok()) {
        if (read.message.isEmpty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return 0;
    }
    const QByteArray again = varnel::schemeFileBytes(*read.scheme);
    const varnel::SchemeFileRead reread = varnel::readSchemeBytes(again, path);
    if (!reread.ok() || varnel::schemeFileBytes(*reread.scheme) != again) {
        std::fprintf(stderr, "a written scheme does not read back: %s\n", qPrintable(reread.message));
        std::abort();
    }
    return 0;
}
