// PNG through libpng. As with JPEG, the library's error callback leaves with longjmp
// into a function that holds no C++ object with a destructor.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <png.h>

#include "core/Errors.h"
#include "core/codecs/CodecSupport.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// Shared by the libpng callbacks through the error and I/O pointers: input and pos serve reading,
// output serves writing, and message carries the text that DecodePng or EncodePng throws once
// libpng has been torn down.
struct PngState {
    std::span<const uint8_t> input;
    size_t pos = 0;
    std::vector<uint8_t>* output = nullptr;
    char message[256] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    // The text is copied out because the read or write struct is destroyed before FileError is
    // built from it; snprintf cuts it to 255 characters.
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped so that libpng's own handler does not report them.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromSpan(png_structp png, png_bytep out, size_t count) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // pos never passes the input's size, so the subtraction cannot wrap; a short file ends in
    // png_error and the longjmp rather than in a short copy.
    if (count > state->input.size() - state->pos)
        png_error(png, "the file ends before the picture is complete");
    std::memcpy(out, state->input.data() + state->pos, count);
    state->pos += count;
}

void WriteToVector(png_structp png, png_bytep data, size_t count) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // png_error is called only after the catch block has ended, because a longjmp out of a handler
    // would skip the exception's cleanup, and a C++ exception must not unwind through libpng's C
    // frames.
    bool ok = true;
    try {
        state->output->insert(state->output->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "not enough memory");
}

// The output is an in-memory vector, so there is nothing to flush.
void FlushNothing(png_structp) {}

struct PngDecodeJob {
    int64_t maxPixels = 0;
    Bitmap24* image = nullptr;
    // The pointer is held in the job, outside the function that calls setjmp, so the caller can
    // free it whether RunPngDecode returns normally or through the longjmp.
    uint8_t* scratch = nullptr;  // malloc'd, freed by the caller
};

// Writes the BGRA rows in src onto the image's rows first..first+count-1, on white.
void CompositeRows(const uint8_t* src, Bitmap24& image, int first, int count) {
    const int width = image.Width();
    // src is not rewound between rows, so the count rows must lie back to back in src, each 4 x
    // width bytes.
    for (int y = first; y < first + count; ++y) {
        uint8_t* dst = image.Row(y);
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
            const int a = src[3];
            // Opaque pixels are copied unchanged, without going through CompositeOnWhite.
            if (a == 255) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            } else {
                dst[0] = CompositeOnWhite(src[0], a);
                dst[1] = CompositeOnWhite(src[1], a);
                dst[2] = CompositeOnWhite(src[2], a);
            }
        }
    }
}

bool RunPngDecode(png_structp png, png_infop info, PngState* state, PngDecodeJob* job) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The pixel budget decides what is too big, not libpng's default of a million per side.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // The product is taken in 64 bits: for example, 100000 x 100000 gives 10^10, which would
    // overflow 32 bits but is compared correctly here.
    if (static_cast<int64_t>(width) * height > job->maxPixels) {
        std::snprintf(state->message, sizeof state->message, "%s",
                      codec::PixelBudgetMessage(width, height, job->maxPixels).c_str());
        return false;
    }
    // A tRNS chunk counts as alpha because png_set_expand turns it into an alpha channel; a
    // palette picture with tRNS therefore reads as 4 bytes per pixel.
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);  // palette to RGB, small grey depths to 8 bits, tRNS to alpha
    if (depth == 16) png_set_scale_16(png);
    // After this step, and the expansion and scaling before it, every row holds 8-bit BGR or BGRA,
    // which the row-size check below confirms.
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t channels = alpha ? 4 : 3;
    // For example, width 100 must give 300 bytes without alpha and 400 with it; any other layout
    // is refused before a byte is written into the image.
    if (png_get_rowbytes(png, info) != channels * width) {
        std::snprintf(state->message, sizeof state->message, "unexpected PNG row layout");
        return false;
    }

    *job->image = Bitmap24(static_cast<int>(width), static_cast<int>(height));
    Bitmap24& image = *job->image;
    const int h = static_cast<int>(height);
    if (!alpha) {
        // Rows land in place; interlaced passes refine the same rows.
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < h; ++y) png_read_row(png, image.Row(y), nullptr);
        return true;
    }
    const size_t rowBytes = 4 * static_cast<size_t>(width);
    // Interlaced pictures refine the same rows in each of their passes, so every row must stay in
    // scratch until the last pass; a plain picture needs one row at a time.
    const size_t rowsHeld = passes > 1 ? static_cast<size_t>(h) : 1;
    job->scratch = static_cast<uint8_t*>(std::malloc(rowBytes * rowsHeld));
    if (!job->scratch) {
        std::snprintf(state->message, sizeof state->message, "not enough memory");
        return false;
    }
    if (passes == 1) {
        for (int y = 0; y < h; ++y) {
            png_read_row(png, job->scratch, nullptr);
            CompositeRows(job->scratch, image, y, 1);
        }
    } else {
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < h; ++y)
                png_read_row(png, job->scratch + static_cast<size_t>(y) * rowBytes, nullptr);
        // All the rows are contiguous in scratch, so one call composites the whole picture.
        CompositeRows(job->scratch, image, 0, h);
    }
    return true;
}

struct PngEncodeJob {
    const Bitmap24* image = nullptr;
    uint8_t* row = nullptr;  // malloc'd, freed by the caller
};

bool RunPngEncode(png_structp png, png_infop info, PngState* state, PngEncodeJob* job) {
    if (setjmp(png_jmpbuf(png))) return false;
    const Bitmap24& image = *job->image;
    // Output goes through WriteToVector into state.output, so libpng's errors return here through
    // setjmp.
    png_set_write_fn(png, state, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
                 static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // kPngSaveCompression is passed to libpng unchanged.
    png_set_compression_level(png, kPngSaveCompression);
    png_set_bgr(png);
    png_write_info(png, info);
    job->row = static_cast<uint8_t*>(std::malloc(4 * static_cast<size_t>(image.Width())));
    if (!job->row) {
        std::snprintf(state->message, sizeof state->message, "not enough memory");
        return false;
    }
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* src = image.Row(y);
        uint8_t* dst = job->row;
        for (int x = 0; x < image.Width(); ++x, src += 3, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            // The image has no alpha, so every written pixel is fully opaque; png_set_bgr lets the
            // rows stay in the image's BGR order.
            dst[3] = 255;
        }
        png_write_row(png, job->row);
    }
    png_write_end(png, nullptr);
    return true;
}

// The methods of the IHDR chunk (signature 8 bytes, chunk length and type 8, width and
// height 8, depth and colour type 2, then compression, filter and interlace methods).
// PNG defines one compression and one filter method, 0; libpng would only answer
// "Invalid IHDR data", which tells the user nothing.
void CheckHeaderMethods(std::span<const uint8_t> bytes) {
    // Inputs that are too short, or that do not begin with an IHDR chunk, are left for libpng to
    // judge.
    if (bytes.size() < 29 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return;
    if (bytes[26] != 0)
        throw FileError("unknown PNG compression method " + std::to_string(bytes[26]) +
                        " (PNG pictures use method 0, deflate)");
    if (bytes[27] != 0)
        throw FileError("unknown PNG filter method " + std::to_string(bytes[27]) +
                        " (PNG pictures use method 0)");
    // Method 0 means no interlacing and method 1 means Adam7; anything higher is unknown.
    if (bytes[28] > 1) throw FileError("unknown PNG interlace method " + std::to_string(bytes[28]));
}

}  // namespace

Bitmap24 DecodePng(std::span<const uint8_t> bytes, int64_t maxPixels) {
    if (bytes.empty()) throw FileError("the file is empty");
    // Checking the 8-byte signature first gives "not a PNG file" instead of a libpng message.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw FileError("not a PNG file");
    CheckHeaderMethods(bytes);
    PngState state;
    state.input = bytes;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (!png) throw FileError("not enough memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw FileError("not enough memory");
    }
    png_set_read_fn(png, &state, ReadFromSpan);
    Bitmap24 image;
    PngDecodeJob job{maxPixels, &image, nullptr};
    bool ok = false;
    try {
        ok = RunPngDecode(png, info, &state, &job);
    } catch (...) {  // the picture's memory could not be had
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(job.scratch);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(job.scratch);
    // The message comes either from OnPngError or from a check inside RunPngDecode.
    if (!ok) throw FileError(state.message);
    return image;
}

std::vector<uint8_t> EncodePng(const Bitmap24& image) {
    if (image.Empty()) throw FileError("cannot write an empty picture");
    std::vector<uint8_t> out;
    // The reservation is a first guess at the compressed size; insert grows the vector past it
    // when needed.
    out.reserve(image.ByteCount() / 2 + 1024);
    PngState state;
    state.output = &out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (!png) throw FileError("not enough memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw FileError("not enough memory");
    }
    PngEncodeJob job{&image, nullptr};
    // No try block is needed here because WriteToVector turns bad_alloc into png_error itself.
    const bool ok = RunPngEncode(png, info, &state, &job);
    png_destroy_write_struct(&png, &info);
    std::free(job.row);
    if (!ok) throw FileError(state.message);
    return out;
}

}  // namespace vm
