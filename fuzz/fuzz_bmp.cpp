// libFuzzer target: the BMP decoder on arbitrary bytes.
#include "fuzz/FuzzDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vm::fuzz::DecodeForFuzzing(vm::ImageFormat::Bmp, std::span<const uint8_t>(data, size));
    return 0;
}
