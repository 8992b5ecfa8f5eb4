#pragma once
// The body of the parameter-file fuzzing target, shared with the test that replays its
// seeds and every input a fuzzer found faults with: reading any text may fail with the
// project's errors and with nothing else, and whatever it read must leave parameters
// that are usable and that write and read back unchanged.
#include <cstdint>
#include <span>
#include <string_view>

#include "core/Errors.h"
#include "engine/ParameterFile.h"

namespace vm::fuzz {

inline void ReadParametersForFuzzing(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    DrawingParameters parameters;
    try {
        ReadParameterText(text, parameters);
    } catch (const Error&) {
    }
    // A valid row stays selected, its style's sliders hold values inside their ranges.
    const int row = parameters.SelectedRow();
    if (row < 0 || row >= kRowCount || parameters.StyleCode() != StyleCodeForRow(row))
        __builtin_trap();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int32_t value = parameters.Slots()[static_cast<size_t>(slot)];
        if (value != ClampToSlot(parameters.StyleCode(), slot, value)) __builtin_trap();
    }
    // What a save writes reads back as the same parameters.
    DrawingParameters again;
    ReadParameterText(FormatParameterFile(parameters), again);
    if (again.CurrentParameters() != parameters.CurrentParameters() ||
        again.SelectedRow() != row)
        __builtin_trap();
}

}  // namespace vm::fuzz
