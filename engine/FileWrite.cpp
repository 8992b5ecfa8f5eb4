/*
 * Writes a byte buffer to a uniquely named temporary file beside the target and renames it over
 * the target only once writing and closing have both succeeded. Any failure removes the temporary
 * file and throws a FileError naming the path.
 */
#include "engine/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/Errors.h"

namespace vm {

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) throw FileError("Cannot write \"" + path + "\": no file name");
    std::random_device device;
    // A random suffix, as in "out.png.tmp123", keeps writers from sharing one temporary file;
    // keeping it in the target's folder keeps the rename within that folder.
    const fs::path temporary =
        target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(device()));
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) throw FileError("Cannot write \"" + path + "\": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose may overwrite errno, so the error of the write is kept here for the message.
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError("Cannot write \"" + path +
                        "\": " + std::strerror(written ? errno : savedErrno));
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError("Cannot write \"" + path + "\": " + error.message());
    }
}

}  // namespace vm
