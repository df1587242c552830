// glyphon-encode: a PPM, PGM or PNG picture into a JPEG with Glyphon's encoder.
// It links the standard library, libpng and the encoder, nothing else, so it
// starts as fast as any command-line encoder.
#include "glyphon/cli/OutputFile.h"
#include "glyphon/cli/PngInput.h"
#include "glyphon/jpeg/Encoder.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/Parameters.h"
#include "glyphon/jpeg/PpmInput.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kUsage[] =
    "usage: glyphon-encode [-q 1..100] [-s 2x2,1x1,1x1 | -s grey] [-t threads] [-f] INPUT OUTPUT\n";

constexpr char kHelp[] = "Encodes a picture (binary PPM or PGM, or PNG) as a baseline JPEG file with\n"
                         "Huffman tables made for the picture.\n"
                         "\n"
                         "  -q QUALITY   1 to 100 (75)\n"
                         "  -s SAMPLING  the sampling factors of Y, Cb and Cr, each 1 to 4 (2x2,1x1,1x1),\n"
                         "               or grey for a greyscale file\n"
                         "  -t THREADS   threads for a large picture (one per processor); the file is\n"
                         "               the same with any number\n"
                         "  -f           replace OUTPUT if it exists (only once the new file is whole)\n"
                         "  --help, --version\n";

// Status 2 marks a wrong command line; failures while working go through fail() and give 1.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int fail(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "glyphon-encode: %s%s%s\n", what.c_str(), what.empty() ? "" : ": ", why.c_str());
    return 1;
}

// from_chars() stops at the first character that does not fit, so the end is compared too: "75"
// passes, while "75x", "+75" and an empty string do not. A number too large for an int is refused
// as well.
bool parseInt(std::string_view s, int& out) {
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

// "HxV,HxV,HxV", each factor one digit
bool parseSampling(std::string_view s, int (&f)[6]) {
    if (s == "grey" || s == "gray") {
        f[0] = f[1] = 1;
        f[2] = f[3] = f[4] = f[5] = 0;
        return true;
    }
    // "2x2,1x1,1x1" has 11 characters: three parts of three at 0, 4 and 8, with commas at 3 and 7.
    // The fixed length keeps every index below within the string.
    if (s.size() != 11)
        return false;
    for (int i = 0; i < 3; ++i) {
        const std::string_view part = s.substr(size_t(i) * 4, 3);
        if (part[0] < '0' || part[0] > '9' || part[1] != 'x' || part[2] < '0' || part[2] > '9' ||
            (i < 2 && s[size_t(i) * 4 + 3] != ','))
            return false;
        // The horizontal factor goes to the even place and the vertical one to the odd, so
        // "2x2,1x1,1x1" gives 2,2,1,1,1,1, the order setSampling() is called with.
        f[2 * i] = part[0] - '0';
        f[2 * i + 1] = part[2] - '0';
    }
    return true;
}

// The input file, open for reading at any place from any thread.
struct InputFile {
    int fd = -1;
    size_t size = 0;
    std::string error;
    explicit InputFile(const char* path) {
        fd = open(path, O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            error = std::strerror(errno);
            return;
        }
        // Pipes and devices are refused: the size must be known beforehand, and read() needs to
        // reach any offset.
        if (!S_ISREG(st.st_mode))
            error = "not a file";
        size = size_t(st.st_size);
    }
    ~InputFile() {
        if (fd >= 0)
            close(fd);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // n bytes from `at`; false when the file has fewer or cannot be read
    bool read(size_t at, size_t n, uint8_t* into) const {
        while (n > 0) {
            // pread() takes its own offset and leaves the descriptor's position alone, so
            // simultaneous reads do not disturb each other. It may return less than asked, hence
            // the loop.
            const ssize_t got = pread(fd, into, n, off_t(at));
            if (got < 0 && errno == EINTR)
                continue;
            // Zero means the end of the file came while bytes were still wanted.
            if (got <= 0)
                return false;
            into += got;
            at += size_t(got);
            n -= size_t(got);
        }
        return true;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("glyphon-encode %s\n", QUORREL_VERSION);
        return 0;
    }
    int quality = 75;
    int threads = 0; // one per processor
    int f[6] = {2, 2, 1, 1, 1, 1};
    bool replace = false;
    size_t i = 0;
    // Stops two arguments short of the end, so INPUT and OUTPUT are never taken for options. For
    // "-q 90 in out" the first pass uses up both "-q" and "90", and the loop ends with i at 2.
    for (; i + 2 < args.size(); ++i) {
        const std::string_view opt = args[i];
        // A value counts only if two arguments remain after it: in "-q in out" the option has
        // none, so it falls through to usage().
        const bool hasValue = i + 3 < args.size();
        if (opt == "-f") {
            replace = true;
        } else if (opt == "-t" && hasValue) {
            if (!parseInt(args[++i], threads) || threads < 0)
                return usage();
        } else if (opt == "-q" && hasValue) {
            if (!parseInt(args[++i], quality))
                return usage();
        } else if (opt == "-s" && hasValue) {
            if (!parseSampling(args[++i], f))
                return usage();
        } else {
            return usage();
        }
    }
    // With two or more arguments the loop ends exactly two short, so this catches a command line
    // with none or one.
    if (args.size() - i != 2)
        return usage();
    const std::string input(args[i]), output(args[i + 1]);
    // Checked before any file is opened.
    if (auto error = glyphon::checkParameters({.quality = quality}))
        return fail("", error->what());

    const InputFile in(input.c_str());
    if (!in.error.empty())
        return fail(input, in.error);
    // A PPM or PGM is read a strip of rows at a time as the encoder reaches
    // them, straight into its cache; a PNG is decoded whole first.
    std::vector<uint8_t> start(std::min(in.size, size_t(64 * 1024)));
    // The buffer is no longer than the file, so a file under 64 KiB is not an error here; for an
    // empty one read() has nothing to do and returns true.
    if (!in.read(0, start.size(), start.data()))
        return fail(input, std::strerror(errno ? errno : EIO));
    glyphon::NetpbmHeader netpbm;
    const bool isNetpbm = glyphon::readNetpbmHeader(start.data(), start.size(), netpbm);
    glyphon::cli::DecodedPng png;
    if (isNetpbm) {
        // Compared before sampling starts, so a file cut short is refused before anything is
        // created for OUTPUT.
        if (in.size - netpbm.pixelsAt < netpbm.pixelBytes())
            return fail(input, "the file is cut short: it holds fewer pixels than its header says");
    } else {
        if (!glyphon::cli::isPng(start.data(), start.size()))
            return fail(input, "not a binary PPM, PGM or PNG picture");
        std::vector<uint8_t> whole(in.size);
        if (!in.read(0, whole.size(), whole.data()))
            return fail(input, std::strerror(errno ? errno : EIO));
        const std::string damaged = glyphon::pngChunkProblem(whole.data(), whole.size());
        if (!damaged.empty())
            return fail(input, damaged);
        png = glyphon::cli::decodePng(whole.data(), whole.size());
        if (png.view.isNull())
            return fail(input, png.error);
    }
    try {
        glyphon::Encoder jpeg;
        jpeg.setQuality(quality);
        jpeg.setThreadCount(threads);
        jpeg.setSampling(f[0], f[1], f[2], f[3], f[4], f[5]);
        // rows of 8-bit samples are read where the encoder wants them; others through a row of their own
        const size_t bytesPerLine =
            size_t(netpbm.width) * size_t(glyphon::PixelView::bytesPerPixel(netpbm.format));
        // Fills `into` with whole rows from firstRow on, without padding between them. Each call
        // has its own offset and row buffer and changes nothing shared, so calls may overlap in
        // time. A PNG does not come this way, as its pixels are already in memory.
        const auto read = [&](int firstRow, int rows, uint8_t* into) {
            // The product is formed in size_t: with rows of 180,000 bytes, row 20,000 starts
            // 3,600,000,000 bytes after the first, more than an int holds.
            const size_t at = netpbm.pixelsAt + size_t(firstRow) * netpbm.rowBytes();
            if (netpbm.maxValue == 255)
                return in.read(at, size_t(rows) * bytesPerLine, into);
            std::vector<uint8_t> raw(netpbm.rowBytes());
            for (int r = 0; r < rows; ++r) {
                // The file advances by raw.size() and the output by bytesPerLine, which differ
                // when samples take two bytes: an RGB row of 100 pixels is then 600 bytes in the
                // file and 300 in `into`.
                if (!in.read(at + size_t(r) * raw.size(), raw.size(), raw.data()))
                    return false;
                glyphon::netpbmTo8Bits(netpbm, raw.data(), bytesPerLine, into + size_t(r) * bytesPerLine);
            }
            return true;
        };
        const int sampled =
            isNetpbm ? jpeg.sample(netpbm.width, netpbm.height, netpbm.format, read) : jpeg.sample(png.view);
        if (sampled == 2)
            return fail(input, "the file cannot be read");
        if (sampled != 0)
            return fail(input, "the picture cannot be sampled (a JPEG is at most 65535 pixels on a side)");
        // Created only after sampling has succeeded, so a picture that cannot be read leaves
        // nothing behind. It lives inside the try block: if encode() throws, its destructor
        // removes the unfinished file before the handler prints the message.
        glyphon::cli::OutputFile file(output, replace);
        if (!file.error().empty())
            return fail(output, file.error());
        // Write errors are not seen here; the file keeps the first one, and commit() then returns
        // false.
        jpeg.encode([&file](const uint8_t* bytes, size_t size) { file.write(bytes, size); });
        if (!file.commit())
            return fail(output, file.error());
        return 0;
    } catch (const glyphon::JpegError& e) {
        return fail("", e.what());
    }
}
