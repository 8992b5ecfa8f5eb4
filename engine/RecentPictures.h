#pragma once
// The list of the last pictures opened, newest first, as the File menu's "Recent
// pictures" shows it. Kept in a small text file of its own (one path per line,
// UTF-8) beside the settings, so the fixed layout of the settings file stays as it is.
#include <string>
#include <vector>

namespace vm {

class RecentPictures {
  public:
    static constexpr int kMaxEntries = 10;

    const std::vector<std::string>& Paths() const { return paths_; }
    // Puts the path first; an earlier entry of the same path goes, the oldest beyond ten too.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    void Clear() { paths_.clear(); }

    // One path per line; blank lines and lines past the tenth are ignored, duplicates kept once.
    static RecentPictures FromText(const std::string& text);
    std::string ToText() const;

    // The file's list; an empty list when the file is missing or unreadable.
    static RecentPictures Load(const std::string& file);
    // Replaces the file as a whole (creating its folder); false when it cannot be written.
    bool Save(const std::string& file) const;

  private:
    std::vector<std::string> paths_;
};

}  // namespace vm
