#pragma once
#include <stdexcept>
#include <string>

namespace glyphon {

// An error of the encoder, carrying its description ("Invalid Sampling Value").
class JpegError : public std::runtime_error {
public:
    explicit JpegError(const std::string& description) : std::runtime_error(description) {}
    int number() const { return 1; }
};

} // namespace glyphon
