// libFuzzer target: the PNG decoder on arbitrary bytes.
#include "fuzz/FuzzDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vm::fuzz::DecodeForFuzzing(vm::ImageFormat::Png, std::span<const uint8_t>(data, size));
    return 0;
}
