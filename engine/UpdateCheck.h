#pragma once
// The version check: what the published version file says, and whether it names a
// version other than the running program's. A fetch that failed, or that brought back
// no well-formed version, is a failed check, never a new version.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vm {

// The running program's version ("0.1.0").
std::string_view ProgramVersion();

// How many bytes of the version file are read: the version and a little more; the rest of
// the file, if any, is never fetched.
inline constexpr int kVersionFileReadLimit = 64;

// The version the file begins with: its leading digits and points, starting and ending
// with a digit and without two points in a row; whatever follows (a line break, a
// comment) does not count. nullopt when the file does not begin with such a version
// (empty, NUL bytes, an HTML page, "3." cut short).
std::optional<std::string> PublishedVersion(std::span<const uint8_t> versionFile);

enum class UpdateVerdict {
    UpToDate,    // the file names the running version
    Different,   // the file names another version (older ones too): the download question
    CheckFailed  // nothing could be fetched, or the file names no version
};

struct UpdateCheckResult {
    UpdateVerdict Verdict = UpdateVerdict::CheckFailed;
    std::string Published;  // the file's version, when it names one
};

// fetched says whether the fetch succeeded; versionFile holds what it brought.
UpdateCheckResult CompareWithPublished(bool fetched, std::span<const uint8_t> versionFile,
                                       std::string_view running = ProgramVersion());

// The download question: the string table's invitation, a space, the version and " ?".
std::string UpdateQuestionText(std::string_view invitation, std::string_view published);

}  // namespace vm
