#pragma once
// Picture files: decoding JPEG, PNG, BMP and GIF into 24-bit images, encoding
// JPEG, PNG and BMP, the JFIF density fields, the names the save paths give to
// files, and writes that never leave a half-written file behind.
//
// Every failure is a FileError whose message says what went wrong; the file-level
// functions also name the file. Decoders return a new image, so a failed decode
// leaves whatever the caller holds untouched.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bitmap24.h"

namespace vm {

// The largest picture a decoder accepts, in pixels (width x height). A file that
// declares more is refused from its header, before any pixel memory is taken;
// 250 megapixels is a 750 MB Bitmap24, well above any camera's picture.
inline constexpr int64_t kMaxDecodePixels = 250'000'000;

// The density a picture gets when its file gives none, and the limits ReadJpegDensity keeps.
inline constexpr int kDefaultDpi = 300;
inline constexpr int kMinJpegDpi = 72;
inline constexpr int kMaxJpegDpi = 2400;

inline constexpr int kJpegSaveQuality = 95;
inline constexpr int kPngSaveCompression = 3;

// The name given to pictures without a file of their own (dropped, pasted, downloaded).
inline constexpr std::string_view kUnnamedSourceName = "Vellumaire image";

// What a photograph carries beside its pixels and a drawing saved from it keeps: the
// EXIF block (camera, date, exposure) and the colour profile.
struct PhotoMetadata {
    std::vector<uint8_t> Exif;  // an APP1 segment's content: "Exif", 0, 0 and the TIFF data
    std::vector<uint8_t> Icc;   // the ICC profile, whole
    bool Empty() const { return Exif.empty() && Icc.empty(); }
    friend bool operator==(const PhotoMetadata&, const PhotoMetadata&) = default;
};

struct LoadedImage {
    Bitmap24 Image;
    int Dpi = kDefaultDpi;
    PhotoMetadata Metadata;  // JPEG files only
};

enum class ImageFormat { Bmp, Gif, Png, Jpeg };

// ---- Decoding and encoding of byte buffers ----------------------------------------
// maxPixels exists for the fuzzing targets, which use a smaller budget to stay fast;
// everything else keeps the default.

// Baseline, progressive, greyscale, RGB and CMYK/YCCK JPEG files. The picture comes
// back upright: a camera's EXIF orientation is applied (see TurnUpright), and an EXIF
// block that cannot be read counts as no orientation.
Bitmap24 DecodeJpeg(std::span<const uint8_t> bytes, int64_t maxPixels = kMaxDecodePixels);
struct DecodedJpeg {
    Bitmap24 Image;  // upright, as DecodeJpeg gives it
    PhotoMetadata Metadata;
};
DecodedJpeg DecodeJpegWithMetadata(std::span<const uint8_t> bytes,
                                   int64_t maxPixels = kMaxDecodePixels);
// A 24-bit JPEG with a JFIF header. dpi > 0 is written as dots per inch in both density
// fields (values above 65535 become 65535); dpi <= 0 writes the plain header (no unit,
// aspect ratio 1:1), as for files that carry no density. With metadata, its EXIF block
// follows, made fit for the new picture (ExifForSavedPicture), and its ICC profile when
// that describes RGB.
std::vector<uint8_t> EncodeJpeg(const Bitmap24& image, int quality = kJpegSaveQuality,
                                int dpi = kDefaultDpi, const PhotoMetadata* metadata = nullptr);

// ---- EXIF (through libexif) ----------------------------------------------------------

// The orientation tag (1..8) of an EXIF block; 1 when the block is empty, unreadable or
// holds no valid tag.
int ExifOrientation(std::span<const uint8_t> exif);
// The picture as the orientation says it is seen: 1 as stored, 2 mirrored left to right,
// 3 turned half round, 4 mirrored top to bottom, 5 mirrored along the main diagonal,
// 6 turned a quarter clockwise, 7 mirrored along the other diagonal, 8 turned a quarter
// anticlockwise. Any other value gives a copy.
Bitmap24 TurnUpright(const Bitmap24& stored, int orientation);
// The EXIF block to write with a picture of width x height made from a photograph:
// orientation 1 (the pixels are upright), the pixel dimensions the new picture's, no
// thumbnail (it would show the photograph). Empty when the block cannot be read or the
// result would not fit in one JPEG segment.
std::vector<uint8_t> ExifForSavedPicture(std::span<const uint8_t> exif, int width, int height);
// True for an ICC profile whose colour space is RGB, the only kind a 24-bit JPEG can carry.
bool IsRgbIccProfile(std::span<const uint8_t> icc);

// Every colour type and bit depth, interlaced or not; transparent and translucent
// pixels are composited onto white (see CompositeOnWhite).
Bitmap24 DecodePng(std::span<const uint8_t> bytes, int64_t maxPixels = kMaxDecodePixels);
// Red, green, blue and an opaque alpha channel, 8 bits each, compression level 3.
std::vector<uint8_t> EncodePng(const Bitmap24& image);

// 1, 4, 8, 16, 24 and 32 bits per pixel; RLE4, RLE8 and bit-field masks; top-down and
// bottom-up; Windows and OS/2 headers. Pixels that run-length data skips stay white;
// an alpha channel is ignored, as converting to 24 bits does.
Bitmap24 DecodeBmp(std::span<const uint8_t> bytes, int64_t maxPixels = kMaxDecodePixels);
// A bottom-up 24-bit BMP with a 40-byte header.
std::vector<uint8_t> EncodeBmp(const Bitmap24& image);

// The first frame on a white picture of the logical screen's size (enlarged when the
// frame reaches beyond it); transparent pixels stay white.
Bitmap24 DecodeGif(std::span<const uint8_t> bytes, int64_t maxPixels = kMaxDecodePixels);

// The channel value of a pixel of colour c and opacity alpha drawn onto white.
constexpr uint8_t CompositeOnWhite(int c, int alpha) {
    return static_cast<uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
}

// ---- Recognising a format from the first bytes -------------------------------------

// "BM" at the start: BMP; else "GIF": GIF; else "PNG" in bytes 2 to 4: PNG; else 0xFF
// 0xD8: JPEG; otherwise FileError "Unrecognized file format!".
ImageFormat SniffImageFormat(std::span<const uint8_t> bytes);
// The same without an error: nullopt for an unknown start.
std::optional<ImageFormat> TrySniffImageFormat(std::span<const uint8_t> bytes);
// Decodes a buffer as the format its first bytes show (a downloaded body, or a file that
// the generic picture loader opens).
Bitmap24 DecodeImage(std::span<const uint8_t> bytes);
Bitmap24 DecodeImage(std::span<const uint8_t> bytes, ImageFormat format,
                     int64_t maxPixels = kMaxDecodePixels);

// ---- JFIF density -------------------------------------------------------------------
// The five bytes "JFIF", 0 are looked for within the first 50 bytes; with p the offset
// of the J, p + 7 is the unit, p + 8 and p + 10 the big-endian horizontal and vertical
// densities.

// The density in dots per inch: 300 without the marker, 300 for a value below 72,
// 2400 for one above. A density in dots per centimetre (unit 2) is converted to dots
// per inch first (rounded), so 118 per centimetre reads as 300 dpi; any other unit is
// taken as dots per inch.
int ReadJpegDensity(std::span<const uint8_t> bytes);
int ReadJpegDensity(const std::string& path);
// Writes unit 1 and dpi (as a 16-bit number) into both density fields. Returns false,
// changing nothing, when the marker is absent.
bool WriteJpegDensity(std::span<uint8_t> bytes, int dpi);
// The same on a file, which is replaced as a whole (see WriteFileAtomically).
bool WriteJpegDensity(const std::string& path, int dpi);

// ---- Files --------------------------------------------------------------------------

// The whole file; FileError naming the file when it cannot be read. Only regular files
// are read: a FIFO, socket or device is refused at once instead of waiting for data.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// Whether a write may replace a file the user may not write (write-protected, another
// owner's): only when the user has said so, answering the overwrite question.
enum class ProtectedFiles { Refuse, Replace };

// Writes to an unnamed temporary file in the target's folder and puts it in the target's
// place only when every byte is on disk, so that neither a failure nor a killed run
// leaves a half-written or temporary file; on any failure the old file stays as it was
// and FileError names the file and the reason. A symbolic link is followed (the file it
// points to is written, the link stays); a target that is not a regular file (folder,
// FIFO, device) is refused, as is a file the user may not write unless protectedFiles
// says Replace (and then only as far as the folder's permissions allow). The new file
// keeps the old one's mode and, where the system allows, its owner and group.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         ProtectedFiles protectedFiles = ProtectedFiles::Refuse);

// As WriteFileAtomically for a file that must be new: an existing name (a file, a link,
// anything) is never replaced, also when another program takes it while the bytes are
// written. Returns false, leaving nothing behind, when the name is taken.
bool WriteNewFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// The picture files the program reads, for messages ("... reads <this> files").
inline constexpr std::string_view kReadablePictureFormats =
    "JPEG (.jpg, .jpeg), PNG (.png), BMP (.bmp) and GIF (.gif)";

// LoadImageFile's choice by the lower-cased extension: ".jpg" and ".jpeg" JPEG, ".bmp"
// BMP, ".png" PNG, ".gif" GIF (which the decoders read as well as the others), anything
// else nullopt (the file is not loaded).
std::optional<ImageFormat> LoadImageFileFormat(std::string_view path);
// The open command's choice: ".jpg" and ".jpeg" JPEG, ".png" PNG, ".gif" GIF; nullopt for
// anything else, which goes to the generic picture loader (the format found from the
// content).
std::optional<ImageFormat> OpenCommandFormat(std::string_view path);

// Decodes a file by LoadImageFile's rule. A file whose extension it does not take gives
// an empty image and is not read at all. Dpi is the JPEG header's density (300 for other
// formats); LoadImageFile itself leaves SourceDpi alone, so its callers may ignore it.
// A JPEG's EXIF block and colour profile come back in Metadata.
LoadedImage LoadImageFile(const std::string& path);
// Decodes a file by the open command's rule, with the density ReadJpegDensity gives for
// JPEG files and 300 otherwise.
LoadedImage OpenPictureFile(const std::string& path);

// Quality 95, dpi as in EncodeJpeg (dpi <= 0: no density, as silent mode writes), the
// metadata as in EncodeJpeg.
void SaveJpegFile(const std::string& path, const Bitmap24& image, int dpi,
                  const PhotoMetadata* metadata = nullptr,
                  ProtectedFiles protectedFiles = ProtectedFiles::Refuse);
void SavePngFile(const std::string& path, const Bitmap24& image,
                 ProtectedFiles protectedFiles = ProtectedFiles::Refuse);
void SaveBmpFile(const std::string& path, const Bitmap24& image,
                 ProtectedFiles protectedFiles = ProtectedFiles::Refuse);

// ---- Names --------------------------------------------------------------------------
// Names count characters (UTF-8 code points); extensions compare after lower-casing
// the ASCII letters.

// The lower-cased extension with its dot (".jpg"), "" when the name has none.
std::string LowerExtension(std::string_view path);
// The save dialog's suggestion: sourceName without its last four characters followed by
// "_Vellumaire.jpg"; "Vellumaire image.jpg" when sourceName is empty or "Vellumaire image".
std::string SuggestedSaveName(std::string_view sourceName);
// The suggestion of the save command used during a run, percent being the progress bar's.
std::string SuggestedInProgressSaveName(std::string_view sourceName, int percent);
// The JPG entry of the save dialog: ".jpg" appended unless the last four characters,
// lower-cased, are ".jpg".
std::string WithJpgExtension(std::string_view fileName);
// The PNG entry: ".png" appended unless the last four characters, lower-cased, are ".png".
std::string WithPngExtension(std::string_view fileName);
// The save dialog's entries, in the order they are listed.
enum class SaveFilterEntry { Jpg = 1, Png = 2, Bmp = 3 };
struct SaveTarget {
    std::string Path;
    ImageFormat Format = ImageFormat::Jpeg;
    bool operator==(const SaveTarget&) const = default;
};
// The file and format a name typed in the save dialog is written as. A name ending in an
// extension the dialog writes (.jpg, .jpeg, .png, .bmp, any case) keeps its name and that
// extension chooses the format, whatever entry is selected. Any other name takes the
// selected entry's format: JPG through WithJpgExtension, PNG through WithPngExtension,
// BMP unchanged.
SaveTarget ResolveSaveTarget(std::string_view typedName, SaveFilterEntry entry);
// Silent mode's output: ".jpg" appended unless the last four characters are exactly ".jpg".
std::string SilentOutputName(std::string_view fileName);
// Batch output: the input's file name without its extension, "_Vellumaire", the input's
// extension, in outputFolder (a separator is put between when the folder lacks one; an
// empty folder means the current one).
std::string BatchOutputPath(std::string_view inputPath, std::string_view outputFolder);
// The format batch conversion writes, by the output name's lower-cased extension:
// ".jpg"/".jpeg" JPEG, ".png" PNG, anything else BMP.
ImageFormat BatchSaveFormat(std::string_view outputPath);

}  // namespace vm
