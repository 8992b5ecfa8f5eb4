// Every seed of the parameter-file fuzzing target and every input it found faults with
// is read again here, as a test of its own, so that sanitizer builds replay them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Conversion.h"
#include "fuzz/FuzzParameters.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

const fs::path kParameterData = fs::path(VELLUMAIRE_TEST_DATA_DIR) / "parameters";

std::vector<fs::path> ReplayFiles() {
    std::vector<fs::path> files;
    for (const char* kind : {"seeds", "crashes"}) {
        const fs::path dir = kParameterData / kind;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ParameterFuzzReplay : public testing::TestWithParam<fs::path> {};

TEST_P(ParameterFuzzReplay, ReadsOrFailsCleanly) {
    const std::vector<uint8_t> bytes = ReadAll(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();
    EXPECT_NO_THROW(fuzz::ReadParametersForFuzzing(bytes)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Corpus, ParameterFuzzReplay, testing::ValuesIn(ReplayFiles()),
                         [](const testing::TestParamInfo<fs::path>& param) {
                             std::string name = param.param.parent_path().filename().string() +
                                                "_" + param.param.filename().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The seeds cover a good file and each way of failing, so the fuzzer starts from all of
// the reader's paths.
TEST(ParameterFuzzCorpus, SeedsReachEveryOutcome) {
    int good = 0, conversion = 0, index = 0;
    for (const fs::path& path : ReplayFiles()) {
        if (path.parent_path().filename() != "seeds") continue;
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        DrawingParameters parameters;
        try {
            ReadParameterText(text, parameters);
            ++good;
        } catch (const ConversionError&) {
            ++conversion;
        } catch (const IndexError&) {
            ++index;
        }
    }
    EXPECT_GE(good, 2);
    EXPECT_GE(conversion, 1);
    EXPECT_GE(index, 1);
}

}  // namespace
}  // namespace vm
