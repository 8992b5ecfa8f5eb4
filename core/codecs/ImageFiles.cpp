// Picture files on disk: reading, format recognition, the JFIF density fields and
// writes that replace a file only once the new one is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// Larger than any picture within the pixel budget needs (a 32-bit BMP of 250 megapixels
// is 1 GB); refusing bigger files keeps a stray disk image from filling the memory.
constexpr int64_t kMaxFileBytes = int64_t{2} << 30;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

// What a file that is not a regular file is, in words.
std::string KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO (named pipe)";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a regular file";
}

const char* FormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Bmp:
            return "BMP";
        case ImageFormat::Gif:
            return "GIF";
        case ImageFormat::Png:
            return "PNG";
        case ImageFormat::Jpeg:
            return "JPEG";
    }
    return "";
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int Get() const { return fd_; }
    // Closes now and reports the result, which is where some file systems report a failed write.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Reads up to limit bytes (all of the file when limit is negative).
std::vector<uint8_t> ReadFile(const std::string& path, int64_t limit) {
    // Non-blocking, so that opening a FIFO without a writer returns at once; the kind of
    // file is checked before anything is read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) throw FileError("Cannot open " + Quoted(path) + ": " + SystemReason(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        throw FileError("Cannot read " + Quoted(path) + ": " + SystemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw FileError("Cannot read " + Quoted(path) + ": " + KindOfFile(st.st_mode) +
                        ", not a picture file");
    if (limit < 0 && st.st_size > kMaxFileBytes)
        throw FileError("Cannot read " + Quoted(path) + ": the file is too large");
    const int64_t wanted = limit < 0 ? st.st_size : std::min<int64_t>(limit, st.st_size);
    std::vector<uint8_t> bytes(static_cast<size_t>(wanted));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError("Cannot read " + Quoted(path) + ": " + SystemReason(errno));
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// The offset of "JFIF", 0 within the first 50 bytes, when the density fields follow it.
std::optional<size_t> FindJfifMarker(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kMarker[] = {'J', 'F', 'I', 'F', 0};
    const size_t searched = std::min<size_t>(bytes.size(), 50);
    for (size_t p = 0; p + 5 <= searched; ++p) {
        if (std::memcmp(bytes.data() + p, kMarker, 5) == 0) {
            if (p + 12 > bytes.size()) return std::nullopt;  // the fields are cut off
            return p;
        }
    }
    return std::nullopt;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A decoder's message wrapped for the user: the file's name, what is wrong in plain
// words, then the decoder's own detail, as in "broken.png is not a valid PNG picture
// (invalid chunk type)".
std::string DecodeFailure(const std::string& path, std::optional<ImageFormat> format,
                          std::optional<ImageFormat> actual, const std::string& detail) {
    const std::string kind = format ? std::string(FormatName(*format)) + " picture" : "picture";
    std::string message;
    if (detail.find("the file is empty") != std::string::npos) {
        message = path + " is empty";
    } else if (detail.find("ends before the picture is complete") != std::string::npos) {
        message = path + " is an incomplete " + kind + " (" + detail + ")";
    } else if (detail.find("megapixels") != std::string::npos) {
        message = path + " is too large to open (" + detail + ")";
    } else if (!format && !actual) {
        message = path + " is not a picture Vellumaire reads (" + detail + ")";
    } else {
        message = path + " is not a valid " + kind + " (" + detail + ")";
    }
    // A picture saved under the wrong extension deserves to be named as what it is.
    if (format && actual && *actual != *format)
        message += std::string("; the file holds a ") + FormatName(*actual) + " picture";
    return message;
}

// The picture of a file, with its metadata when it is a JPEG.
DecodedJpeg DecodeFile(const std::string& path, std::span<const uint8_t> bytes,
                       std::optional<ImageFormat> format) {
    try {
        const ImageFormat actual = format ? *format : SniffImageFormat(bytes);
        if (actual == ImageFormat::Jpeg) return DecodeJpegWithMetadata(bytes);
        return {DecodeImage(bytes, actual), {}};
    } catch (const FileError& e) {
        throw FileError(DecodeFailure(path, format, TrySniffImageFormat(bytes), e.what()));
    }
}

// Runs an encoder, naming the file in its error.
template <typename Encode>
std::vector<uint8_t> EncodeForFile(const std::string& path, Encode encode) {
    try {
        return encode();
    } catch (const FileError& e) {
        throw FileError("Cannot write " + Quoted(path) + ": " + e.what());
    }
}

}  // namespace

std::optional<ImageFormat> TrySniffImageFormat(std::span<const uint8_t> b) {
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return ImageFormat::Bmp;
    if (b.size() >= 3 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return ImageFormat::Gif;
    if (b.size() >= 4 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return ImageFormat::Png;
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8) return ImageFormat::Jpeg;
    return std::nullopt;
}

ImageFormat SniffImageFormat(std::span<const uint8_t> bytes) {
    const auto format = TrySniffImageFormat(bytes);
    if (!format) throw FileError("Unrecognized file format!");
    return *format;
}

Bitmap24 DecodeImage(std::span<const uint8_t> bytes, ImageFormat format, int64_t maxPixels) {
    switch (format) {
        case ImageFormat::Bmp:
            return DecodeBmp(bytes, maxPixels);
        case ImageFormat::Gif:
            return DecodeGif(bytes, maxPixels);
        case ImageFormat::Png:
            return DecodePng(bytes, maxPixels);
        case ImageFormat::Jpeg:
            return DecodeJpeg(bytes, maxPixels);
    }
    throw FileError("Unrecognized file format!");
}

Bitmap24 DecodeImage(std::span<const uint8_t> bytes) {
    return DecodeImage(bytes, SniffImageFormat(bytes));
}

int ReadJpegDensity(std::span<const uint8_t> bytes) {
    const auto p = FindJfifMarker(bytes);
    if (!p) return kDefaultDpi;
    const int unit = bytes[*p + 7];
    int density = bytes[*p + 8] << 8 | bytes[*p + 9];
    // Dots per centimetre become dots per inch, so that a picture keeps its printed size.
    if (unit == 2) density = (density * 254 + 50) / 100;
    if (density < kMinJpegDpi) return kDefaultDpi;
    return std::min(density, kMaxJpegDpi);
}

int ReadJpegDensity(const std::string& path) {
    return ReadJpegDensity(ReadFile(path, 64));
}

bool WriteJpegDensity(std::span<uint8_t> bytes, int dpi) {
    const auto p = FindJfifMarker(bytes);
    if (!p) return false;
    const auto d = static_cast<uint16_t>(std::clamp(dpi, 0, 65535));
    bytes[*p + 7] = 1;
    bytes[*p + 8] = bytes[*p + 10] = static_cast<uint8_t>(d >> 8);
    bytes[*p + 9] = bytes[*p + 11] = static_cast<uint8_t>(d & 0xFF);
    return true;
}

bool WriteJpegDensity(const std::string& path, int dpi) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (!WriteJpegDensity(std::span<uint8_t>(bytes), dpi)) return false;
    WriteFileAtomically(path, bytes);
    return true;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    return ReadFile(path, -1);
}

namespace {

// Writes every byte to fd; false with errno set when the system refuses.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a name finally stands for: symbolic links followed, also one that points to a
// file that does not exist yet (which the write then creates, keeping the link).
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string link(static_cast<size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0) return current;
        link.resize(static_cast<size_t>(n));
        current = link.front() == '/' ? link : Folder(current) + "/" + link;
    }
    return current;  // a loop of links: the write reports what the system says
}

// A name for a temporary file next to the target, unlikely to meet another one.
std::string TemporaryName(const std::string& folder) {
    std::string name = folder + "/.vellumaire-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    ::close(fd);
    ::unlink(name.c_str());
    return name;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         ProtectedFiles protectedFiles) {
    auto fail = [&](const std::string& reason) {
        throw FileError("Cannot write " + Quoted(path) + ": " + reason);
    };
    if (path.empty()) fail("no file name");
    // Through a symbolic link, the file it points to is replaced and the link kept.
    const std::string target = FollowLinks(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) fail(KindOfFile(st.st_mode) + ", not a file to save into");
    // Replacing by rename needs only the folder's permission; a file the user may not
    // write is left alone unless the user has said to replace it.
    if (exists && protectedFiles == ProtectedFiles::Refuse && ::access(target.c_str(), W_OK) != 0) {
        if (errno == EACCES || errno == EPERM)
            fail("the file is write-protected or belongs to another user");
        fail(SystemReason(errno));
    }
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const std::string folder = Folder(target);

    // An unnamed file in the target's folder: a run killed before the end leaves nothing.
    FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    const bool unnamed = fd.Get() >= 0;
    std::string temp;
    if (!unnamed) {
        // File systems without unnamed files: a named temporary file, removed on failure.
        temp = folder + "/.vellumaire-XXXXXX";
        FileDescriptor named(::mkstemp(temp.data()));
        if (named.Get() < 0) fail(SystemReason(errno));
        fd = std::move(named);
    }
    auto abandon = [&](int error) {
        if (!temp.empty()) ::unlink(temp.c_str());
        fail(SystemReason(error));
    };
    if (!WriteAll(fd.Get(), bytes)) abandon(errno);
    // The new file gets the old file's mode, owner and group where the system lets us.
    if (::fchmod(fd.Get(), mode) != 0) abandon(errno);
    if (exists && ::fchown(fd.Get(), st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd.Get(), static_cast<uid_t>(-1), st.st_gid);
    if (::fsync(fd.Get()) != 0) abandon(errno);

    if (unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
        // A new file appears under its name in one step.
        if (!exists &&
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        // An existing one is replaced by a rename, from a name that lives for an instant.
        temp = TemporaryName(folder);
        if (temp.empty()) abandon(errno);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const int error = errno;
            temp.clear();
            abandon(error);
        }
    }
    if (fd.Close() != 0) abandon(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) abandon(errno);
}

bool WriteNewFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    auto fail = [&](int error) -> bool {
        throw FileError("Cannot write " + Quoted(path) + ": " + SystemReason(error));
    };
    if (path.empty()) throw FileError("Cannot write a file without a name");
    const std::string folder = Folder(path);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;

    FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    std::string temp;
    if (fd.Get() < 0) {
        temp = folder + "/.vellumaire-XXXXXX";
        FileDescriptor named(::mkstemp(temp.data()));
        if (named.Get() < 0) return fail(errno);
        fd = std::move(named);
    }
    auto abandon = [&](int error) -> bool {
        if (!temp.empty()) ::unlink(temp.c_str());
        return fail(error);
    };
    if (!WriteAll(fd.Get(), bytes) || ::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0)
        return abandon(errno);
    // A link, unlike a rename, fails on a name that is taken: nothing is ever replaced.
    int linked = 0;
    if (temp.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    } else {
        if (fd.Close() != 0) return abandon(errno);
        linked = ::link(temp.c_str(), path.c_str());
    }
    const int error = errno;
    if (!temp.empty()) ::unlink(temp.c_str());
    if (linked == 0) return true;
    if (error == EEXIST) return false;
    return fail(error);
}

std::optional<ImageFormat> LoadImageFileFormat(std::string_view path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    if (ext == ".bmp") return ImageFormat::Bmp;
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".gif") return ImageFormat::Gif;
    return std::nullopt;
}

std::optional<ImageFormat> OpenCommandFormat(std::string_view path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".gif") return ImageFormat::Gif;
    return std::nullopt;
}

LoadedImage LoadImageFile(const std::string& path) {
    const auto format = LoadImageFileFormat(path);
    if (!format) return {};
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    DecodedJpeg decoded = DecodeFile(path, bytes, format);
    LoadedImage loaded{std::move(decoded.Image), kDefaultDpi, std::move(decoded.Metadata)};
    if (*format == ImageFormat::Jpeg) loaded.Dpi = ReadJpegDensity(bytes);
    return loaded;
}

LoadedImage OpenPictureFile(const std::string& path) {
    const auto format = OpenCommandFormat(path);
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    DecodedJpeg decoded = DecodeFile(path, bytes, format);
    LoadedImage loaded{std::move(decoded.Image), kDefaultDpi, std::move(decoded.Metadata)};
    if (format == ImageFormat::Jpeg) loaded.Dpi = ReadJpegDensity(bytes);
    return loaded;
}

void SaveJpegFile(const std::string& path, const Bitmap24& image, int dpi,
                  const PhotoMetadata* metadata, ProtectedFiles protectedFiles) {
    WriteFileAtomically(
        path,
        EncodeForFile(path, [&] { return EncodeJpeg(image, kJpegSaveQuality, dpi, metadata); }),
        protectedFiles);
}

void SavePngFile(const std::string& path, const Bitmap24& image, ProtectedFiles protectedFiles) {
    WriteFileAtomically(path, EncodeForFile(path, [&] { return EncodePng(image); }),
                        protectedFiles);
}

void SaveBmpFile(const std::string& path, const Bitmap24& image, ProtectedFiles protectedFiles) {
    WriteFileAtomically(path, EncodeForFile(path, [&] { return EncodeBmp(image); }),
                        protectedFiles);
}

}  // namespace vm
