#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphon::cli {

// A file written whole or not at all: into a new file beside `path`, which
// takes the name on commit(). Without `replace` an existing file keeps its
// name and contents, even one made while this writes. Errors are kept, not
// thrown: error() says the first.
class OutputFile {
public:
    OutputFile(std::string path, bool replace);
    ~OutputFile(); // a file not committed is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const uint8_t* bytes, size_t size);
    // true when the file has its name and every byte
    bool commit();
    const std::string& error() const { return m_error; }

private:
    void failed(int error);

    std::string m_path, m_temp, m_error;
    bool m_replace;
    int m_fd = -1;
};

} // namespace glyphon::cli
