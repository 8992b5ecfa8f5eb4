/*
 * Runs the windowless batch command. It parses the arguments into BatchSettings, then checks that
 * the output folder can be written by creating a probe file. RunBatch hands the input files to
 * worker threads, and each thread draws one file at a time in its own Document seeded with the
 * same seed. StreamObserver prints failure and skip lines as files finish, plus a progress line on
 * a terminal. RunBatchCommand then prints a summary and returns an exit code: bad arguments and a
 * bad seed are found before the folder check, and no picture is drawn unless every check passes.
 */
#include "engine/BatchCommand.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include "core/Errors.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/Conversion.h"
#include "engine/Document.h"
#include "engine/FrameFinishing.h"
#include "engine/ScriptRunner.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

// This is the upper bound for --jobs, and the cap on the default taken from the core count.
constexpr int kMaxJobs = 256;

// A batch keeps no history: nothing is ever undone, and the pictures need not be kept twice.
class NoHistoryCodec final : public StateCodec {
  public:
    // No state is ever stored, so any attempt to restore an earlier state fails with FileError.
    std::vector<uint8_t> Encode(const Bitmap24&) const override { return {}; }
    Bitmap24 Decode(std::span<const uint8_t>) const override {
        throw FileError("a batch conversion keeps no history");
    }
};

std::vector<uint8_t> EncodeForBatch(const Bitmap24& image, ImageFormat format, int dpi,
                                    const PhotoMetadata& metadata) {
    // Only JPEG receives the dpi and the metadata, and the metadata is passed as null when it is
    // empty. PNG and BMP receive only the pixels.
    switch (format) {
        case ImageFormat::Jpeg:
            return EncodeJpeg(image, kJpegSaveQuality, dpi, metadata.Empty() ? nullptr : &metadata);
        case ImageFormat::Png:
            return EncodePng(image);
        default:
            return EncodeBmp(image);
    }
}

std::string FileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// Whether a file can be created in the folder: the answer of a real attempt, which also
// holds for a read-only file system and for a user the permission bits do not stop.
std::string FolderWriteProblem(const std::string& folder) {
    std::error_code ec;
    // Passing ec turns errors into false instead of exceptions, so an unreadable path is reported
    // as not existing.
    if (!fs::exists(folder, ec)) return "it does not exist";
    if (!fs::is_directory(folder, ec)) return "it is not a folder";
    // mkstemp replaces the trailing XXXXXX in place, which is why it is given the string's own
    // buffer. Because it creates a new file exclusively, no existing file is touched. The probe is
    // closed and removed at once.
    std::string probe = folder + "/.vellumaire-batch-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    // When the probe cannot be created, the errno it left behind gives the reason text.
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

struct Usage {
    std::string Message;
};

// Only plain digits are accepted, at most 12 of them. This rejects signs, blanks and empty text,
// and keeps std::stoll far from overflow. Both malformed and out-of-range text throw Usage with
// the text quoted. For example, "--jobs 0" gives "takes a number from 1 to 256".
int64_t NumberArgument(const std::string& option, const std::string& text, int64_t low,
                       int64_t high) {
    int64_t value = 0;
    bool ok = !text.empty() && text.size() <= 12;
    for (char c : text) ok = ok && c >= '0' && c <= '9';
    if (ok) value = std::stoll(text);
    if (!ok || value < low || value > high)
        throw Usage{option + " takes a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not " + QuotedForMessage(text)};
    return value;
}

// The picture files of a folder, by name.
std::vector<std::string> PicturesIn(const std::string& folder) {
    // The listing is not recursive. An entry whose type cannot be read is skipped through ec. A
    // failure to open the folder throws filesystem_error, which the parser turns into a Usage
    // message. Sorting makes the input order independent of the directory's order.
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::error_code ec;
        if (entry.is_regular_file(ec) && LoadImageFileFormat(entry.path().string()))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct ParsedCommand {
    BatchSettings Settings;
    bool Help = false;
    bool SeedGiven = false;
};

// Every error throws Usage. When --help is given, the checks for required options are skipped, but
// an unknown or malformed option anywhere still throws.
ParsedCommand ParseBatchArguments(const std::vector<std::string>& args) {
    ParsedCommand parsed;
    BatchSettings& s = parsed.Settings;
    std::optional<std::string> output, script, sliders;
    std::optional<int64_t> style, jobs;
    std::vector<std::string> inputs;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // An empty argument, a lone "-", any argument not starting with '-', and every argument
        // after "--" is an input.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // Only long options accept the "--name=value" form. "-o=x" is reported as the unknown
        // option "-o=x".
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // The next argument is taken even when it starts with '-'. For example, "-o --style" sets
        // the output folder to "--style".
        const auto takeValue = [&]() -> std::string {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw Usage{arg + " needs a value"};
            return args[++i];
        };
        const auto noValue = [&] {
            if (inlineValue) throw Usage{arg + " takes no value"};
        };
        if (arg == "--help" || arg == "-h") {
            noValue();
            parsed.Help = true;
        } else if (arg == "-o" || arg == "--output") {
            output = takeValue();
        } else if (arg == "--style") {
            style = NumberArgument(arg, takeValue(), 1, kStyleCount);
        } else if (arg == "--script") {
            script = takeValue();
        } else if (arg == "--sliders") {
            sliders = takeValue();
        } else if (arg == "--jobs" || arg == "-j") {
            jobs = NumberArgument(arg, takeValue(), 1, kMaxJobs);
        } else if (arg == "--seed") {
            s.Seed = static_cast<uint32_t>(NumberArgument(arg, takeValue(), 0, UINT32_MAX));
            parsed.SeedGiven = true;
        } else if (arg == "--overwrite") {
            noValue();
            s.Overwrite = true;
        } else if (arg == "--soften") {
            noValue();
            s.Drawing.SoftenEdges = true;
        } else if (arg == "--frame") {
            noValue();
            s.Drawing.AddFrame = true;
        } else if (arg == "--texture") {
            // --texture both turns the texture on and sets its number.
            s.Drawing.Texture = true;
            s.Drawing.TextureNumber = static_cast<int32_t>(NumberArgument(arg, takeValue(), 1, 10));
        } else if (arg == "--texture-strength") {
            // The user's 1..3 is stored as 0..2.
            s.TextureStrength = static_cast<int>(NumberArgument(arg, takeValue(), 1, 3)) - 1;
        } else {
            throw Usage{"unknown option " + QuotedForMessage(arg)};
        }
    }
    if (parsed.Help) return parsed;

    if (!output) throw Usage{"the output folder is missing (-o FOLDER)"};
    // An empty -o value means the current folder.
    s.OutputFolder = output->empty() ? "." : *output;
    // Exactly one of the two must be given: both, or neither, is refused.
    if (style.has_value() == script.has_value())
        throw Usage{"give either --style N or --script FILE.vms"};
    if (style) s.Drawing.StyleNumber = static_cast<int32_t>(*style);
    if (sliders) {
        if (!style) throw Usage{"--sliders goes with --style (a script carries its own values)"};
        std::vector<std::string> parts;
        std::stringstream list(*sliders);
        // getline splits "1,,3" into "1", "", "3", but drops a final empty field. The next line
        // adds it back, so "1,2,3,4,5," counts as six values and is refused.
        for (std::string part; std::getline(list, part, ',');) parts.push_back(part);
        if (!sliders->empty() && sliders->back() == ',') parts.emplace_back();
        if (parts.size() > kSlotCount) throw Usage{"--sliders takes at most five values"};
        for (size_t k = 0; k < parts.size(); ++k) {
            // An empty value leaves that slot as it stands.
            if (parts[k].empty()) continue;
            try {
                s.Drawing.Slots[k] = ParseDecimalInteger(parts[k]);
            } catch (const ConversionError& e) {
                throw Usage{"--sliders, value " + std::to_string(k + 1) + ": " + e.what()};
            }
        }
    }
    if (script) {
        ScriptGrid grid;
        try {
            // A script that fails to load is reported like a bad option, with exit code 2.
            LoadScriptFile(*script, grid);
        } catch (const Error& e) {
            throw Usage{e.what()};
        }
        s.Script = std::move(grid);
    }
    for (const std::string& input : inputs) {
        std::error_code ec;
        // A folder expands to its sorted picture files. Any other path, including one that does
        // not exist, is kept as given and is checked only when that file is converted.
        if (fs::is_directory(input, ec)) {
            std::vector<std::string> files;
            try {
                files = PicturesIn(input);
            } catch (const fs::filesystem_error& e) {
                throw Usage{"cannot read the folder " + QuotedForMessage(input) + ": " +
                            e.code().message()};
            }
            for (std::string& file : files) s.Inputs.push_back(std::move(file));
        } else {
            s.Inputs.push_back(input);
        }
    }
    // A folder with no picture files, given on its own, ends here.
    if (s.Inputs.empty())
        throw Usage{"no pictures to draw (give files or folders after the options)"};
    // hardware_concurrency may report 0, so max makes the default at least 1, and the default is
    // capped at kMaxJobs.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    s.Jobs = static_cast<int>(jobs.value_or(std::min<int64_t>(cores, kMaxJobs)));
    return parsed;
}

const char* OutcomeWord(BatchFileOutcome outcome) {
    switch (outcome) {
        case BatchFileOutcome::Written:
            return "written";
        case BatchFileOutcome::Skipped:
            return "skipped";
        default:
            return "failed";
    }
}

// Failure and skip lines as they come, and on a terminal one progress line kept at the
// bottom, rewritten in place.
class StreamObserver final : public BatchObserver {
  public:
    StreamObserver(std::ostream& errors, bool terminal) : errors_(errors), terminal_(terminal) {}
    void FileDone(const BatchFileReport& report, int finished, int total) override {
        // Carriage return plus erase-line clears the progress line before anything is printed, so
        // messages never mix with it. A written file prints nothing apart from the new progress
        // line.
        if (terminal_) errors_ << "\r\x1b[K";
        if (report.Outcome == BatchFileOutcome::Failed)
            errors_ << "vellumaire batch: " << report.Input << ": " << report.Message << "\n";
        else if (report.Outcome == BatchFileOutcome::Skipped)
            errors_ << "vellumaire batch: skipped " << report.Input << ": " << report.Message
                    << "\n";
        // The progress line has no newline, so the next call overwrites it. It is left out after
        // the last file, so the summary starts on a clean line.
        if (terminal_ && finished < total)
            errors_ << "vellumaire batch: " << finished << " of " << total << " pictures done ("
                    << FileNameOf(report.Input) << " " << OutcomeWord(report.Outcome) << ")";
        errors_.flush();
    }

  private:
    std::ostream& errors_;
    bool terminal_;
};

}  // namespace

// The output name comes from BatchOutputPath. When BatchSaveFormat picks BMP for a name whose
// lower-case extension is not ".bmp", that extension is replaced by ".bmp".
std::string BatchOutputFile(const std::string& input, const std::string& outputFolder) {
    std::string output = BatchOutputPath(input, outputFolder);
    const std::string ext = LowerExtension(output);
    // The file is written as BMP: a name that says otherwise would lie about its content.
    if (BatchSaveFormat(output) == ImageFormat::Bmp && ext != ".bmp")
        output = output.substr(0, output.size() - ext.size()) + ".bmp";
    return output;
}

// This returns false only on the path that does not overwrite, and the caller reads false as the
// output having appeared meanwhile.
bool SaveBatchImage(const Bitmap24& result, const std::string& output, bool overwrite, int dpi,
                    const PhotoMetadata& metadata) {
    const std::vector<uint8_t> bytes =
        EncodeForBatch(result, BatchSaveFormat(output), dpi, metadata);
    if (overwrite) {
        WriteFileAtomically(output, bytes);
        return true;
    }
    return WriteNewFileAtomically(output, bytes);
}

BatchFileReport ConvertOneFile(const std::string& input, const std::string& output,
                               const BatchSettings& settings, const HeadlessResources& resources) {
    // The report starts as Failed. Only the end of the successful path sets Written, and every
    // early return sets a Message.
    BatchFileReport report{input, output, BatchFileOutcome::Failed, {}};
    try {
        std::error_code ec;
        // symlink_status counts any entry as existing, including a dangling symbolic link. This
        // check runs before drawing to save the work. The save below still refuses an output that
        // appears during the drawing.
        if (!settings.Overwrite &&
            fs::symlink_status(output, ec).type() != fs::file_type::not_found) {
            report.Outcome = BatchFileOutcome::Skipped;
            report.Message = output + " already exists (--overwrite replaces it)";
            return report;
        }
        if (!LoadImageFileFormat(input)) {
            report.Message = std::string("not a picture file; the batch reads ") +
                             std::string(kReadablePictureFormats) + " files";
            return report;
        }
        LoadedImage loaded = LoadImageFile(input);

        // The file's own drawing context: document, generator, run flags.
        NoHistoryCodec codec;
        // Each file gets its own document and a generator seeded with the same seed. Its result
        // therefore does not depend on the other files, their order, or the number of jobs.
        Document document(codec);
        document.Rng.SetSeed(settings.Seed);
        document.Resources = resources;
        document.TextureSheet = resources.TextureSheet;
        document.Images.SourceName = FileNameOf(input);
        document.Images.SourceDpi = loaded.Dpi;
        document.Images.TakeNewPicture(std::move(loaded.Image));
        ApplySilentSettings(settings.Drawing, document.Parameters);
        // A --texture-strength given on the command line overrides the strength from the silent
        // settings.
        if (settings.TextureStrength)
            document.Parameters.Finishing().TextureStrength = *settings.TextureStrength;

        // A script must run to its end, or the file fails. Without a script, the style is drawn
        // through a headless host and DrawAndWait blocks until it is done.
        if (settings.Script) {
            const ScriptRunResult result = RunScriptHeadless(*settings.Script, document);
            if (result.Outcome != ScriptOutcome::Finished) {
                report.Message = "the script ended early: " + result.Message;
                return report;
            }
        } else {
            HeadlessHost host;
            HeadlessWindowSide window;
            HeadlessScriptHost(document, host, window).DrawAndWait();
        }

        if (!SaveBatchImage(document.Images.Result, output, settings.Overwrite, loaded.Dpi,
                            loaded.Metadata)) {
            report.Outcome = BatchFileOutcome::Skipped;
            report.Message = output + " appeared while the picture was drawn; it was kept";
            return report;
        }
        report.Outcome = BatchFileOutcome::Written;
    } catch (const std::bad_alloc&) {
        report.Message = "not enough memory to draw this picture (try fewer --jobs)";
    } catch (const std::exception& e) {
        report.Message = e.what();
    }
    return report;
}

// The first pass works out every output path and refuses any repeated one. The comparison uses the
// lexically normal form, so "a/./x" and "a/x" collide, while symbolic links are not resolved. The
// second pass converts the files on worker threads.
std::vector<BatchFileReport> RunBatch(const BatchSettings& settings,
                                      const HeadlessResources& resources, BatchObserver* observer) {
    const size_t total = settings.Inputs.size();
    std::vector<BatchFileReport> reports(total);
    std::vector<std::string> outputs(total);
    std::vector<bool> refused(total, false);
    std::map<std::string, size_t> firstWriter;
    for (size_t i = 0; i < total; ++i) {
        outputs[i] = BatchOutputFile(settings.Inputs[i], settings.OutputFolder);
        const std::string key = fs::path(outputs[i]).lexically_normal().string();
        // The first input keeps the output. Each later input with the same output is marked
        // Failed, naming the first, and is never drawn.
        const auto [at, inserted] = firstWriter.emplace(key, i);
        if (!inserted) {
            refused[i] = true;
            reports[i] = {settings.Inputs[i], outputs[i], BatchFileOutcome::Failed,
                          "its output " + outputs[i] + " would be the same file as that of " +
                              settings.Inputs[at->second]};
        }
    }

    // The mutex serialises the finished count and the observer calls. Each reports[i] is written
    // by exactly one worker, before that worker's done(i).
    std::mutex mutex;
    int finished = 0;
    const auto done = [&](size_t i) {
        std::lock_guard lock(mutex);
        ++finished;
        if (observer) observer->FileDone(reports[i], finished, static_cast<int>(total));
    };
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        // The atomic increment gives each index to exactly one worker. Increments past total only
        // end the loops.
        for (size_t i = next++; i < total; i = next++) {
            if (!refused[i])
                reports[i] = ConvertOneFile(settings.Inputs[i], outputs[i], settings, resources);
            done(i);
        }
    };
    // The job count is clamped to 1 .. number of files. For example, 8 jobs with 3 files runs the
    // caller plus 2 threads; no files gives 1 job.
    const int jobs =
        std::clamp<int>(settings.Jobs, 1, static_cast<int>(std::max<size_t>(total, 1)));
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    // The calling thread works as well, so jobs - 1 threads are started.
    worker();
    for (std::thread& t : threads) t.join();
    return reports;
}

std::string BatchHelpText() {
    return "Usage: vellumaire batch -o FOLDER (--style N | --script FILE.vms) [OPTIONS] INPUT...\n"
           "\n"
           "Draws every INPUT picture (a .jpg, .jpeg, .png, .bmp or .gif file; a folder stands\n"
           "for the picture files in it) in one style or through one script, without windows,\n"
           "and writes NAME_Vellumaire.EXT into FOLDER: JPEG (quality 95) for .jpg and .jpeg,\n"
           "PNG for .png, BMP for the others (named .bmp).\n"
           "\n"
           "  -o, --output FOLDER     the folder to write into (it must exist)\n"
           "  --style N               style number N (1..29), as in the silent mode\n"
           "  --script FILE.vms       a script file saved by the script window\n"
           "  --sliders A,B,C,D,E     slider values of the style (empty: factory value)\n"
           "  --soften                tick \"Soften edges\"\n"
           "  --frame                 tick \"Add a frame\" (the lined frame)\n"
           "  --texture N             tick \"Texture\" with texture number N (1..10)\n"
           "  --texture-strength N    1 light, 2 normal, 3 strong\n"
           "  -j, --jobs N            pictures drawn at once (default: the number of cores)\n"
           "  --seed N                the generator's seed (0..4294967295) every picture\n"
           "                          starts from; default VELLUMAIRE_SEED, else the clock\n"
           "  --overwrite             replace outputs that exist (otherwise they are kept\n"
           "                          and the picture is skipped)\n"
           "  -h, --help              show this text\n"
           "\n"
           "Each picture is drawn from the same seed in its own drawing context, so its output\n"
           "does not depend on the other pictures, their order or --jobs. Files are written\n"
           "whole or not at all. A picture that fails is reported on its own line and the\n"
           "others go on; a summary ends the run. On a terminal one progress line is kept\n"
           "up to date.\n"
           "\n"
           "Memory: the program itself (about 30 MB) plus --jobs times the working set of one\n"
           "picture, which the style decides: about 27 MB for the pencil sketch of a\n"
           "2-megapixel photograph, so --jobs 2 stays near 85 MB for those.\n"
           "\n"
           "Exit codes: 0 every picture written or skipped; 1 at least one picture failed;\n"
           "2 a bad option, script file or VELLUMAIRE_SEED; 4 the output folder cannot be\n"
           "written (nothing is drawn).\n";
}

int RunBatchCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& errors, bool errorsIsTerminal) {
    ParsedCommand parsed;
    try {
        parsed = ParseBatchArguments(arguments);
    } catch (const Usage& usage) {
        errors << "vellumaire batch: " << usage.Message
               << "\nTry 'vellumaire batch --help' for more information.\n";
        return kBatchExitBadArgument;
    }
    if (parsed.Help) {
        out << BatchHelpText();
        return kBatchExitOk;
    }
    BatchSettings& settings = parsed.Settings;
    // Without --seed, StartSeed supplies the seed. Its ConversionError ends the run with exit code
    // 2, before the folder check.
    if (!parsed.SeedGiven) {
        try {
            settings.Seed = StartSeed();
        } catch (const ConversionError& e) {
            errors << "vellumaire batch: " << e.what() << "\n";
            return kBatchExitBadArgument;
        }
    }
    // The folder is checked before anything is drawn, so an unwritable folder costs no work.
    if (const std::string problem = FolderWriteProblem(settings.OutputFolder); !problem.empty()) {
        errors << "vellumaire batch: cannot write into the output folder "
               << QuotedForMessage(settings.OutputFolder) << ": " << problem << "\n";
        return kBatchExitBadOutputFolder;
    }

    // Pictures are freed back to the system at once, so that the memory stays near jobs x one
    // picture's working set instead of growing with the heap's leftovers picture after picture.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const auto start = std::chrono::steady_clock::now();
    StreamObserver observer(errors, errorsIsTerminal);
    const std::vector<BatchFileReport> reports =
        // The resources every worker shares are read-only or made once, thread-safe.
        RunBatch(settings, DefaultHeadlessResources(settings.Seed), &observer);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    int written = 0, skipped = 0, failed = 0;
    for (const BatchFileReport& report : reports) {
        if (report.Outcome == BatchFileOutcome::Written) ++written;
        if (report.Outcome == BatchFileOutcome::Skipped) ++skipped;
        if (report.Outcome == BatchFileOutcome::Failed) ++failed;
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    // The job count shown is capped by the number of pictures, matching the clamp in RunBatch.
    const size_t jobs = std::min<size_t>(static_cast<size_t>(settings.Jobs), reports.size());
    errors << "vellumaire batch: " << reports.size()
           << (reports.size() == 1 ? " picture: " : " pictures: ") << written << " written, "
           << failed << " failed, " << skipped << " skipped; " << time << " s with " << jobs
           << (jobs == 1 ? " job" : " jobs") << ", seed " << settings.Seed << "\n";
    // Skipped files do not count as failures, so a run with only written and skipped files returns
    // kBatchExitOk.
    return failed > 0 ? kBatchExitSomeFailed : kBatchExitOk;
}

}  // namespace vm
