// libFuzzer target: the JPEG decoder on arbitrary bytes.
#include "fuzz/FuzzDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vm::fuzz::DecodeForFuzzing(vm::ImageFormat::Jpeg, std::span<const uint8_t>(data, size));
    return 0;
}
