// libFuzzer target: reading a parameter file's text.
#include "fuzz/FuzzParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vm::fuzz::ReadParametersForFuzzing(std::span<const uint8_t>(data, size));
    return 0;
}
