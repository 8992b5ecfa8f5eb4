// The version check: the published version file against the running version. Only a
// version the file really names can be reported; a failed or short fetch is a failed
// check, never a new version.
#include "engine/UpdateCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace vm {
namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(UpdateCheck, VersionFileAgainstRunningVersion) {
    struct Case {
        bool fetched;
        std::string file;
        const char* running;
        UpdateVerdict verdict;
        const char* published;
    };
    const Case cases[] = {
        {true, "3.10", "3.10", UpdateVerdict::UpToDate, "3.10"},
        // Only the leading version counts: a line break, a comment, any further text.
        {true, "3.10\r\nReleased in spring", "3.10", UpdateVerdict::UpToDate, "3.10"},
        {true, "3.10xyz", "3.10", UpdateVerdict::UpToDate, "3.10"},
        {true, "0.1.0\n", "0.1.0", UpdateVerdict::UpToDate, "0.1.0"},
        // Any other version asks, an older one too.
        {true, "3.11", "3.10", UpdateVerdict::Different, "3.11"},
        {true, "3.09", "3.10", UpdateVerdict::Different, "3.09"},
        {true, "3.1", "3.10", UpdateVerdict::Different, "3.1"},
        {true, "0.1.0.1", "0.1.0", UpdateVerdict::Different, "0.1.0.1"},
        // Nothing, or not a version: the check failed.
        {true, "", "3.10", UpdateVerdict::CheckFailed, ""},
        {true, std::string(4, '\0'), "3.10", UpdateVerdict::CheckFailed, ""},
        {true, "3.", "3.10", UpdateVerdict::CheckFailed, ""},
        {true, ".10", "3.10", UpdateVerdict::CheckFailed, ""},
        {true, "3..10", "3.10", UpdateVerdict::CheckFailed, ""},
        {true, "<html><body>Not Found</body></html>", "3.10", UpdateVerdict::CheckFailed, ""},
        {true, " 3.10", "3.10", UpdateVerdict::CheckFailed, ""},
        // A failed fetch is never compared, whatever it brought.
        {false, "3.11", "3.10", UpdateVerdict::CheckFailed, ""},
        {false, "", "3.10", UpdateVerdict::CheckFailed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("file \"" + c.file + "\", running " + c.running);
        const UpdateCheckResult result = CompareWithPublished(c.fetched, Bytes(c.file), c.running);
        EXPECT_EQ(result.Verdict, c.verdict);
        EXPECT_EQ(result.Published, c.published);
    }
}

TEST(UpdateCheck, RunningVersionIsTheProgramsAndComparesEqualToItself) {
    const std::string running(ProgramVersion());
    EXPECT_EQ(PublishedVersion(Bytes(running)), running);
    EXPECT_EQ(CompareWithPublished(true, Bytes(running + "\n")).Verdict, UpdateVerdict::UpToDate);
}

TEST(UpdateCheck, QuestionNamesThePublishedVersion) {
    EXPECT_EQ(UpdateQuestionText("A newer version is available.", "3.11"),
              "A newer version is available. 3.11 ?");
}

}  // namespace
}  // namespace vm
