#pragma once
// Writing a whole file so that nothing half-written is ever left behind.
#include <cstdint>
#include <span>
#include <string>

namespace vm {

// Writes the bytes to a temporary file in the same folder and renames it over `path`.
// A FileError when that fails; the temporary file is removed and `path` is unchanged.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace vm
