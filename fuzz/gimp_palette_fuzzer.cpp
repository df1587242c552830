// The GIMP palette reader, and the import of what it read into the palette slots.
#include "fuzz/FuzzSupport.h"
#include "varnel/PaletteExchange.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const varnel::GimpPaletteRead read =
        varnel::readGimpPalette(fuzzing::bytesOf(data, size), QStringLiteral("fuzz.gpl"));
    if (!read.ok()) {
        // A refused palette has to come back with no colours at all, not with those read up to the
        // refusal.
        if (!read.colours.empty()) {
            std::fprintf(stderr, "a refused palette gave colours\n");
            std::abort();
        }
        return 0;
    }
    if (int(read.colours.size()) > varnel::GimpPaletteMaxColours) {
        std::fprintf(stderr, "more colours than allowed\n");
        std::abort();
    }
    // Made anew for each input, so slots filled by an earlier run do not count.
    varnel::ColorScheme scheme;
    const varnel::ImportResult r = varnel::importIntoSlots(scheme, read.colours);
    // Every colour has to fall under exactly one count: of 12 colours with 10 added, the other
    // three counts must sum to 2.
    if (r.added + r.passedOver + r.notFitted + r.invalid != int(read.colours.size()) || r.added > 10) {
        std::fprintf(stderr, "import counts do not add up\n");
        std::abort();
    }
    return 0;
}
