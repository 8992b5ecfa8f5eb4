// JPEG through libjpeg(-turbo). The library reports errors by calling error_exit, which
// must not return; we leave it with longjmp into a function that holds no C++ object
// with a destructor, and turn the stored message into a FileError afterwards.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
// jerror.h after jpeglib.h, which it relies on.
#include <jerror.h>

#include "core/Errors.h"
#include "core/codecs/CodecSupport.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// A progressive file can hold thousands of tiny scans that each cost a pass over the
// coefficients; real encoders write about ten.
constexpr int kMaxJpegScans = 500;

struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 64];
    bool allRowsRead;  // a missing end marker after the last row costs no pixel
    bool dataEnded;    // the library reached the end of the bytes and made up an end marker
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void FailCutOff(JpegError* err) {
    std::snprintf(err->message, sizeof err->message,
                  "the file ends before the picture is complete");
    std::longjmp(err->jump, 1);
}

// Warnings are ignored except those that show missing data, which the library would
// otherwise paper over with grey rows. Reaching the end of the bytes is no fault by
// itself: many cameras leave out the end marker, and the library reads a little ahead.
// The fault is a decoder that then still needs data (it warns once more), or, for a
// progressive file, scans that never came (see CoefficientsIncomplete).
void OnJpegMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level != -1 || err->allRowsRead) return;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
        err->dataEnded = true;
        return;
    }
    if (err->dataEnded) FailCutOff(err);
}

// In a progressive file every coefficient of every component has been refined to its
// last bit once all scans are read; one still waiting for a scan means the file was cut
// between scans.
bool CoefficientsIncomplete(const jpeg_decompress_struct* cinfo) {
    if (!cinfo->progressive_mode || !cinfo->coef_bits) return false;
    for (int c = 0; c < cinfo->num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo->coef_bits[c][k] != 0) return true;
    return false;
}

void OnJpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<JpegError*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "the file holds more than %d scans",
                      kMaxJpegScans);
        std::longjmp(err->jump, 1);
    }
}

// Converts a row of CMYK samples into BGR pixels. Adobe writes its CMYK and YCCK
// files with inverted samples (255 = no ink), which is what nearly every CMYK JPEG is.
void CmykRowToBgr(const uint8_t* cmyk, uint8_t* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, out += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = static_cast<uint8_t>((y * k + 127) / 255);
        out[1] = static_cast<uint8_t>((m * k + 127) / 255);
        out[2] = static_cast<uint8_t>((c * k + 127) / 255);
    }
}

struct DecodeJob {
    std::span<const uint8_t> bytes;
    int64_t maxPixels = 0;
    Bitmap24* image = nullptr;
    uint8_t* cmykRow = nullptr;  // malloc'd, freed by the caller
    // The metadata segments, copied out before the library forgets them; malloc'd,
    // freed by the caller.
    uint8_t* exif = nullptr;
    size_t exifSize = 0;
    JOCTET* icc = nullptr;
    unsigned int iccSize = 0;
};

constexpr uint8_t kExifSignature[6] = {'E', 'x', 'i', 'f', 0, 0};

// The first APP1 segment that is an EXIF block (others hold XMP and the like).
const jpeg_marker_struct* FindExifSegment(const jpeg_decompress_struct* cinfo) {
    for (const jpeg_marker_struct* m = cinfo->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length > sizeof kExifSignature &&
            std::memcmp(m->data, kExifSignature, sizeof kExifSignature) == 0)
            return m;
    }
    return nullptr;
}

// Returns true on success; on failure err->message says why. Holds no object with a
// destructor between setjmp and the library calls, so longjmp skips nothing.
bool RunJpegDecode(jpeg_decompress_struct* cinfo, JpegError* err, jpeg_progress_mgr* progress,
                   DecodeJob* job) {
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo);
    cinfo->progress = progress;
    jpeg_mem_src(cinfo, const_cast<unsigned char*>(job->bytes.data()),
                 static_cast<unsigned long>(job->bytes.size()));
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    if (const jpeg_marker_struct* exif = FindExifSegment(cinfo)) {
        job->exif = static_cast<uint8_t*>(std::malloc(exif->data_length));
        if (job->exif) {
            std::memcpy(job->exif, exif->data, exif->data_length);
            job->exifSize = exif->data_length;
        }
    }
    // A profile whose chunks do not add up is left out (the library warns, no more).
    if (!jpeg_read_icc_profile(cinfo, &job->icc, &job->iccSize)) {
        job->icc = nullptr;
        job->iccSize = 0;
    }

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    if (!cmyk && cinfo->num_components != 1 && cinfo->num_components != 3) {
        std::snprintf(err->message, sizeof err->message,
                      "unsupported JPEG with %d colour components", cinfo->num_components);
        return false;
    }
    const int64_t pixels =
        static_cast<int64_t>(cinfo->image_width) * static_cast<int64_t>(cinfo->image_height);
    if (pixels > job->maxPixels) {
        std::snprintf(
            err->message, sizeof err->message, "%s",
            codec::PixelBudgetMessage(cinfo->image_width, cinfo->image_height, job->maxPixels)
                .c_str());
        return false;
    }
    jpeg_start_decompress(cinfo);
    // A progressive file is read whole by now.
    if (err->dataEnded && CoefficientsIncomplete(cinfo)) FailCutOff(err);
    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    // Move-assign into the caller's image: no temporary outlives this statement.
    *job->image = Bitmap24(width, height);
    if (cmyk) {
        job->cmykRow = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * 4));
        if (!job->cmykRow) {
            std::snprintf(err->message, sizeof err->message, "not enough memory");
            return false;
        }
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        if (cmyk) {
            JSAMPROW row = job->cmykRow;
            jpeg_read_scanlines(cinfo, &row, 1);
            CmykRowToBgr(job->cmykRow, job->image->Row(y), width, cinfo->saw_Adobe_marker);
        } else {
            // Several rows per call lets the library's upsampler write straight into place.
            JSAMPROW rows[16];
            const int count = std::min(16, height - y);
            for (int i = 0; i < count; ++i) rows[i] = job->image->Row(y + i);
            jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(count));
        }
    }
    err->allRowsRead = true;
    jpeg_finish_decompress(cinfo);
    return true;
}

struct EncodeJob {
    const Bitmap24* image = nullptr;
    int quality = 95;
    int dpi = 0;
    std::span<const uint8_t> exif;  // written as an APP1 segment when not empty
    std::span<const uint8_t> icc;   // written as APP2 segments when not empty
    unsigned char* out = nullptr;   // malloc'd by the library, freed by the caller
    unsigned long outSize = 0;
};

bool RunJpegEncode(jpeg_compress_struct* cinfo, JpegError* err, EncodeJob* job) {
    if (setjmp(err->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &job->out, &job->outSize);
    cinfo->image_width = static_cast<JDIMENSION>(job->image->Width());
    cinfo->image_height = static_cast<JDIMENSION>(job->image->Height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job->quality, TRUE);
    cinfo->write_JFIF_header = TRUE;
    if (job->dpi > 0) {
        const auto d = static_cast<UINT16>(std::min(job->dpi, 65535));
        cinfo->density_unit = 1;
        cinfo->X_density = d;
        cinfo->Y_density = d;
    }
    jpeg_start_compress(cinfo, TRUE);
    if (!job->exif.empty())
        jpeg_write_marker(cinfo, JPEG_APP0 + 1, job->exif.data(),
                          static_cast<unsigned int>(job->exif.size()));
    if (!job->icc.empty())
        jpeg_write_icc_profile(cinfo, job->icc.data(), static_cast<unsigned int>(job->icc.size()));
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW rows[16];
        const int y = static_cast<int>(cinfo->next_scanline);
        const int count = std::min(16, job->image->Height() - y);
        for (int i = 0; i < count; ++i) rows[i] = const_cast<JSAMPROW>(job->image->Row(y + i));
        jpeg_write_scanlines(cinfo, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

DecodedJpeg DecodeJpegWithMetadata(std::span<const uint8_t> bytes, int64_t maxPixels) {
    if (bytes.empty()) throw FileError("the file is empty");
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.emit_message = OnJpegMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnJpegProgress;
    DecodedJpeg decoded;
    DecodeJob job;
    job.bytes = bytes;
    job.maxPixels = maxPixels;
    job.image = &decoded.Image;
    auto release = [&] {
        jpeg_destroy_decompress(&cinfo);
        std::free(job.cmykRow);
        std::free(job.exif);
        std::free(job.icc);
    };
    bool ok = false;
    try {
        ok = RunJpegDecode(&cinfo, &err, &progress, &job);
        if (ok) {
            if (job.exif) decoded.Metadata.Exif.assign(job.exif, job.exif + job.exifSize);
            if (job.icc) decoded.Metadata.Icc.assign(job.icc, job.icc + job.iccSize);
        }
    } catch (...) {  // the picture's memory could not be had
        release();
        throw;
    }
    release();
    if (!ok) throw FileError(err.message);
    const int orientation = ExifOrientation(decoded.Metadata.Exif);
    if (orientation != 1) decoded.Image = TurnUpright(decoded.Image, orientation);
    return decoded;
}

Bitmap24 DecodeJpeg(std::span<const uint8_t> bytes, int64_t maxPixels) {
    return DecodeJpegWithMetadata(bytes, maxPixels).Image;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap24& image, int quality, int dpi,
                                const PhotoMetadata* metadata) {
    if (image.Empty()) throw FileError("cannot write an empty picture");
    std::vector<uint8_t> exif;
    std::span<const uint8_t> icc;
    if (metadata) {
        exif = ExifForSavedPicture(metadata->Exif, image.Width(), image.Height());
        if (IsRgbIccProfile(metadata->Icc)) icc = metadata->Icc;
    }
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    EncodeJob job;
    job.image = &image;
    job.quality = std::clamp(quality, 1, 100);
    job.dpi = dpi;
    job.exif = exif;
    job.icc = icc;
    const bool ok = RunJpegEncode(&cinfo, &err, &job);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out;
    try {
        if (ok) out.assign(job.out, job.out + job.outSize);
    } catch (...) {
        std::free(job.out);
        throw;
    }
    std::free(job.out);
    if (!ok) throw FileError(err.message);
    return out;
}

}  // namespace vm
