// Decoding and encoding a 4000 x 3000 JPEG and PNG: our codec functions next to the
// libraries' own calls on the same data (the way djpeg and cjpeg drive libjpeg: default
// settings, rows into a plain buffer), so that the ratio shows our overhead alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "bench/BenchPictures.h"
#include "core/codecs/ImageCodecs.h"

namespace {

using vm::Bitmap24;

// Built on first use and shared by every benchmark, so making the scene happens before any timing
// loop runs.
const Bitmap24& Scene() {
    static const Bitmap24 scene = vm::bench::MakeScene();
    return scene;
}

const std::vector<uint8_t>& SceneJpeg() {
    // Encoded once by our encoder, so our decoder and libjpeg both read the very same bytes.
    static const std::vector<uint8_t> bytes = vm::EncodeJpeg(Scene(), 95, 300);
    return bytes;
}

const std::vector<uint8_t>& ScenePng() {
    static const std::vector<uint8_t> bytes = vm::EncodePng(Scene());
    return bytes;
}

// The scene as the RGB rows libjpeg's own tools hand over.
const std::vector<uint8_t>& SceneRgb() {
    static const std::vector<uint8_t> rgb = [] {
        const Bitmap24& s = Scene();
        std::vector<uint8_t> out(s.ByteCount());
        // Reverses the first and third byte of each three-byte pixel for libjpeg's JCS_RGB input;
        // the buffer keeps Bitmap24's layout, which the encoder below walks with scene.Stride().
        for (size_t i = 0; i < out.size(); i += 3) {
            out[i] = s.Data()[i + 2];
            out[i + 1] = s.Data()[i + 1];
            out[i + 2] = s.Data()[i];
        }
        return out;
    }();
    return rgb;
}

// The scene as the RGBA rows libpng's simplest writer takes.
const std::vector<uint8_t>& SceneRgba() {
    static const std::vector<uint8_t> rgba = [] {
        const std::vector<uint8_t>& rgb = SceneRgb();
        std::vector<uint8_t> out(rgb.size() / 3 * 4);
        for (size_t p = 0; p < rgb.size() / 3; ++p) {
            // Pixel p moves from offset 3p to 4p and gets an opaque alpha of 255.
            std::memcpy(&out[4 * p], &rgb[3 * p], 3);
            out[4 * p + 3] = 255;
        }
        return out;
    }();
    return rgba;
}

void BM_DecodeJpeg_Ours(benchmark::State& state) {
    const auto& bytes = SceneJpeg();
    // Only decoding is timed; the JPEG bytes were made before the loop.
    for (auto _ : state) benchmark::DoNotOptimize(vm::DecodeJpeg(bytes));
}

void BM_DecodeJpeg_Libjpeg(benchmark::State& state) {
    const auto& bytes = SceneJpeg();
    for (auto _ : state) {
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        // Uses the library's standard error manager, as its own tools do.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        // Row size is the output width times the components per pixel the decoder reports after
        // starting.
        const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
        auto* pixels = static_cast<uint8_t*>(std::malloc(stride * cinfo.output_height));
        // Reads one scanline per call into its place in the buffer, as a plain row-by-row reader
        // does.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels + stride * cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

void BM_EncodeJpeg_Ours(benchmark::State& state) {
    const Bitmap24& scene = Scene();
    for (auto _ : state) benchmark::DoNotOptimize(vm::EncodeJpeg(scene, 95, 300));
}

void BM_EncodeJpeg_Libjpeg(benchmark::State& state) {
    const auto& rgb = SceneRgb();
    const Bitmap24& scene = Scene();
    for (auto _ : state) {
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // jpeg_mem_dest allocates the output buffer itself, so it is freed with std::free after
        // each iteration.
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = static_cast<JDIMENSION>(scene.Width());
        cinfo.image_height = static_cast<JDIMENSION>(scene.Height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        // Uses the same quality of 95 as our encoder call above.
        jpeg_set_quality(&cinfo, 95, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        const size_t stride = scene.Stride();
        while (cinfo.next_scanline < cinfo.image_height) {
            // Rows are stepped by scene.Stride(), matching the layout SceneRgb copied.
            JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + stride * cinfo.next_scanline;
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}

struct MemoryReader {
    const uint8_t* data;
    size_t pos;
};

// libpng pulls bytes through this callback; pos moves forward by each requested count.
void ReadMemory(png_structp png, png_bytep out, size_t count) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

void WriteMemory(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// libpng asks for a flush callback when writing, and an in-memory vector has nothing to flush.
void FlushNothing(png_structp) {}

void BM_DecodePng_Ours(benchmark::State& state) {
    const auto& bytes = ScenePng();
    for (auto _ : state) benchmark::DoNotOptimize(vm::DecodePng(bytes));
}

void BM_DecodePng_Libpng(benchmark::State& state) {
    const auto& bytes = ScenePng();
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        MemoryReader reader{bytes.data(), 0};
        png_set_read_fn(png, &reader, ReadMemory);
        png_read_info(png, info);
        // No transforms are set, so rows come out in the file's own format, and the stride is
        // taken after this update.
        png_read_update_info(png, info);
        const size_t stride = png_get_rowbytes(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        auto* pixels = static_cast<uint8_t*>(std::malloc(stride * height));
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + stride * y, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

void BM_EncodePng_Ours(benchmark::State& state) {
    const Bitmap24& scene = Scene();
    for (auto _ : state) benchmark::DoNotOptimize(vm::EncodePng(scene));
}

void BM_EncodePng_Libpng(benchmark::State& state) {
    const auto& rgba = SceneRgba();
    const Bitmap24& scene = Scene();
    for (auto _ : state) {
        std::vector<uint8_t> out;
        // Reserves half the raw size plus 1 KiB, so the vector rarely has to grow while it is
        // written.
        out.reserve(scene.ByteCount() / 2 + 1024);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, WriteMemory, FlushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(scene.Width()),
                     static_cast<png_uint_32>(scene.Height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Level 3 sets zlib to a faster, lighter compression than its default.
        png_set_compression_level(png, 3);
        png_write_info(png, info);
        // Four bytes per pixel for the RGBA rows.
        const size_t stride = static_cast<size_t>(scene.Width()) * 4;
        for (int y = 0; y < scene.Height(); ++y)
            png_write_row(png, rgba.data() + stride * static_cast<size_t>(y));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

// Each pair times our function against the library's own calls on the same data, so the ratio
// shows our overhead.
BENCHMARK(BM_DecodeJpeg_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg_Libjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeJpeg_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeJpeg_Libjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng_Libpng)->Unit(benchmark::kMillisecond);
