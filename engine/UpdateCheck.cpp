/*
 * Reads the version at the start of a fetched version file and compares it with the running
 * program's version. The functions keep no state, and each call stands alone.
 */
#include "engine/UpdateCheck.h"

namespace vm {

namespace {

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string_view ProgramVersion() {
    return VELLUMAIRE_VERSION;
}

std::optional<std::string> PublishedVersion(std::span<const uint8_t> versionFile) {
    std::string version;
    for (const uint8_t c : versionFile) {
        // Reading stops at the first byte that is neither a digit nor a point: "1.4.2\nnotes"
        // gives "1.4.2".
        if (!IsDigit(c) && c != '.') break;
        // ".5" and "1..2" are not versions.
        if (c == '.' && (version.empty() || version.back() == '.')) return std::nullopt;
        version += static_cast<char>(c);
    }
    if (version.empty() || version.back() == '.') return std::nullopt;
    return version;
}

UpdateCheckResult CompareWithPublished(bool fetched, std::span<const uint8_t> versionFile,
                                       std::string_view running) {
    if (!fetched) return {};
    const std::optional<std::string> published = PublishedVersion(versionFile);
    if (!published) return {};
    // The comparison is exact text, so "1.2" against "1.2.0" counts as Different.
    return {*published == running ? UpdateVerdict::UpToDate : UpdateVerdict::Different, *published};
}

std::string UpdateQuestionText(std::string_view invitation, std::string_view published) {
    std::string text(invitation);
    text += ' ';
    text += published;
    text += " ?";
    return text;
}

}  // namespace vm
