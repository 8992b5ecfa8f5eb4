/*
 * Tests RecentPictures, a list of picture paths kept newest first, at most ten long, each path
 * held once. One test adds paths by hand, one reads the line-per-path text form and writes it
 * back, and one saves and loads a real file, including a missing file and a folder standing where
 * the file should be.
 */
#include "engine/RecentPictures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vm {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentPictures, NewestFirstEachOnceAtMostTen) {
    RecentPictures list;
    // Twelve adds, /p/0.jpg to /p/11.jpg: the two oldest, 0 and 1, drop off, so the list runs from
    // 11 down to 2.
    for (int i = 0; i < 12; ++i) list.Add("/p/" + std::to_string(i) + ".jpg");
    ASSERT_EQ(list.Paths().size(), 10u);
    EXPECT_EQ(list.Paths().front(), "/p/11.jpg");
    EXPECT_EQ(list.Paths().back(), "/p/2.jpg");
    // Adding a path that is already listed moves it to the front, and the size stays 10, so no
    // second copy is stored.
    list.Add("/p/5.jpg");
    EXPECT_EQ(list.Paths().front(), "/p/5.jpg");
    EXPECT_EQ(list.Paths().size(), 10u);
    // Names a line-per-path file cannot hold are not taken.
    list.Add("");
    // A path holding a newline would read back as two entries, so it is refused like the empty
    // one.
    list.Add("/p/two\nlines.jpg");
    EXPECT_EQ(list.Paths().front(), "/p/5.jpg");
}

TEST(RecentPictures, TextReadingToleratesWhatAHandEditedFileHolds) {
    const struct {
        const char* text;
        Paths expected;
    } cases[] = {
        {"", {}},
        {"/a.jpg\n/b.png\n", {"/a.jpg", "/b.png"}},
        {"/a.jpg\r\n\r\n/b.png", {"/a.jpg", "/b.png"}},  // CR LF, blank line, no last newline
        {"/a.jpg\n/a.jpg\n/b.png\n", {"/a.jpg", "/b.png"}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    // The eleven-line case keeps its first ten lines, so the top of the text is the front of the
    // list, the newest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RecentPictures list = RecentPictures::FromText(c.text);
        EXPECT_EQ(list.Paths(), c.expected);
        // Writing with ToText and reading again must give the same list, so the text form
        // round-trips.
        EXPECT_EQ(RecentPictures::FromText(list.ToText()).Paths(), c.expected);
    }
}

TEST(RecentPictures, FileRoundTripAndFailures) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vm-recent-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The file sits under "sub", which does not exist yet, so the Save below must create it.
    const std::string file = (dir / "sub" / "recent-pictures").string();
    EXPECT_TRUE(RecentPictures::Load(file).Paths().empty());  // no file yet
    RecentPictures list;
    // The UTF-8 bytes of an accented name check that non-ASCII paths pass through Save and Load
    // unchanged.
    list.Add("/x/caf\xc3\xa9.jpg");
    list.Add("/x/b.png");
    ASSERT_TRUE(list.Save(file));  // makes its folder
    EXPECT_EQ(RecentPictures::Load(file).Paths(), list.Paths());
    // A folder where the file should be: nothing read, nothing written.
    const std::string folder = (dir / "folder").string();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(RecentPictures::Load(folder).Paths().empty());
    EXPECT_FALSE(list.Save(folder));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vm
