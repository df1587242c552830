/*
 * Decodes a PNG held in memory into tightly packed 8-bit rows. libpng pulls its input through
 * readFromMemory() and reports errors through onError(), which jumps back into decodePng(). Both
 * callbacks reach the input position and the error text through one Source, registered as libpng's
 * I/O pointer.
 */
#include "glyphon/cli/PngInput.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace glyphon::cli {
namespace {

struct Source {
    const uint8_t* bytes;
    size_t size, at;
    std::string* error;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // `at` never passes `size`, so this subtraction cannot wrap, whereas at + n could.
    if (n > s->size - s->at)
        png_error(png, "the file ends too soon");
    std::memcpy(out, s->bytes + s->at, n);
    s->at += n;
}

void onError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    *s->error = message;
    // libpng requires that an error handler does not return, so the text is stored before the
    // jump.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

} // namespace

bool isPng(const uint8_t* bytes, size_t size) {
    // The size comes first because png_sig_cmp() reads all eight bytes.
    return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

DecodedPng decodePng(const uint8_t* bytes, size_t size, unsigned long long mostPixels) {
    DecodedPng result;
    Source source{bytes, size, 0, &result.error};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        result.error = "out of memory";
        return result;
    }
    // the pixels and the rows' pointers live outside the jump's reach
    std::vector<png_bytep>* rows = new std::vector<png_bytep>;
    // Every png_error() below, the ones raised here included, lands in this branch. `rows` is set
    // before setjmp() and not reassigned later, so its value is still valid after the jump and can
    // be deleted.
    if (setjmp(png_jmpbuf(png))) {
        delete rows;
        png_destroy_read_struct(&png, &info, nullptr);
        result.pixels.clear();
        result.view = {};
        if (result.error.empty())
            result.error = "damaged PNG";
        else
            result.error = "damaged PNG: " + result.error;
        return result;
    }
    png_set_read_fn(png, &source, readFromMemory);
    // a JPEG frame is at most 65535 on a side: larger pictures are refused before any memory is set aside
    png_set_user_limits(png, 65535, 65535);
    png_read_info(png, info);
    if (mostPixels > 0 &&
        (unsigned long long)png_get_image_width(png, info) * png_get_image_height(png, info) > mostPixels)
        png_error(png, "the picture is too large");
    png_set_expand(png);   // palette to RGB, grey below 8 bits to 8 bits, transparency to alpha
    png_set_scale_16(png); // 16 bits to 8, rounded
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Must follow the conversions above, so that the getters below describe the converted rows: a
    // 16-bit RGBA picture 100 pixels wide reports 3 channels and 300 bytes per row.
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (channels != 1 && channels != 3)
        png_error(png, "unexpected channels");
    result.pixels.resize(rowBytes * height);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = result.pixels.data() + y * rowBytes;
    png_read_image(png, rows->data());
    // Reads on to the closing chunk, so a file that stops after its pixels still fails.
    png_read_end(png, nullptr);
    delete rows;
    png_destroy_read_struct(&png, &info, nullptr);
    // The view points into result.pixels, whose buffer keeps its address when the result is moved;
    // the view is valid only as long as those pixels.
    result.view = {result.pixels.data(), int(width), int(height), ptrdiff_t(rowBytes),
                   channels == 3 ? PixelFormat::Rgb888 : PixelFormat::Grey8};
    return result;
}

} // namespace glyphon::cli
