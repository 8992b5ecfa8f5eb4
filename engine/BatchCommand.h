#pragma once
// Batch conversion without windows: many pictures drawn in one style (or through one
// script) with one set of parameters, each written into an output folder under the
// batch naming rule. Files are drawn side by side by worker threads, each with its
// own document, and every file starts from the same seed, so that a file's output
// does not depend on the others, on their order or on the number of workers.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/Script.h"
#include "engine/SilentMode.h"

namespace vm {

struct BatchSettings {
    std::string OutputFolder;
    // The style, slider values and finishing switches (StyleNumber unset with a script).
    SilentSettings Drawing;
    std::optional<int> TextureStrength;  // 0..2
    std::optional<ScriptGrid> Script;
    int Jobs = 1;
    uint32_t Seed = 0;
    bool Overwrite = false;
    // The pictures to draw, folders already replaced by their picture files.
    std::vector<std::string> Inputs;
};

// What became of one input.
enum class BatchFileOutcome { Written, Skipped, Failed };
struct BatchFileReport {
    std::string Input;
    std::string Output;
    BatchFileOutcome Outcome = BatchFileOutcome::Failed;
    std::string Message;  // why it failed or was skipped
};

// The output file of an input: the batch naming rule; an input whose extension is not
// one of the written formats (a GIF) is written as BMP and named ".bmp" accordingly.
std::string BatchOutputFile(const std::string& input, const std::string& outputFolder);

// Writes a drawn picture as the batch does, in the format the output name's extension
// says (JPEG of quality 95 with the density and the photograph's metadata, PNG, BMP),
// whole or not at all. Without overwrite an existing file is kept and false comes back.
bool SaveBatchImage(const Bitmap24& result, const std::string& output, bool overwrite, int dpi,
                    const PhotoMetadata& metadata);

// Draws and writes one input with its own document. Never throws for a file's failure.
BatchFileReport ConvertOneFile(const std::string& input, const std::string& output,
                               const BatchSettings& settings, const HeadlessResources& resources);

// Progress and failures as they happen, from any worker (calls are serialised).
struct BatchObserver {
    virtual ~BatchObserver() = default;
    virtual void FileDone(const BatchFileReport& /*report*/, int /*finished*/, int /*total*/) {}
};

// Converts every input with settings.Jobs workers; the reports come back in input order.
// Two inputs that would write the same output file are refused (the later ones fail),
// so that the result never depends on which worker finishes first.
std::vector<BatchFileReport> RunBatch(const BatchSettings& settings,
                                      const HeadlessResources& resources,
                                      BatchObserver* observer = nullptr);

// Exit codes of the batch command.
inline constexpr int kBatchExitOk = 0;
inline constexpr int kBatchExitSomeFailed = 1;
inline constexpr int kBatchExitBadArgument = 2;
inline constexpr int kBatchExitBadOutputFolder = 4;

// The text of `vellumaire batch --help`.
std::string BatchHelpText();

// `vellumaire batch ARGS...` (the arguments after "batch"): parses them, converts, writes
// a line per failure and a summary to `errors` (with a progress line updated in place
// when errorsIsTerminal) and returns the exit code.
int RunBatchCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& errors, bool errorsIsTerminal);

}  // namespace vm
