/*
 * Keeps up to ten picture paths, newest first and without duplicates, and moves them to and from a
 * text file with one path per line. Add and FromText enforce the limit and the uniqueness. Load
 * and Save wrap FromText and ToText with reading and writing the file.
 */
#include "engine/RecentPictures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/codecs/ImageCodecs.h"

namespace vm {

void RecentPictures::Add(const std::string& path) {
    // Empty paths and paths holding a newline are refused, because the one-path-per-line file
    // could not give them back.
    if (path.empty() || path.find('\n') != std::string::npos) return;
    Remove(path);
    paths_.insert(paths_.begin(), path);
    // Removing the path first moves a repeated path to the front instead of listing it twice. The
    // eleventh entry then falls off the end.
    if (static_cast<int>(paths_.size()) > kMaxEntries) paths_.resize(kMaxEntries);
}

void RecentPictures::Remove(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

RecentPictures RecentPictures::FromText(const std::string& text) {
    RecentPictures list;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && static_cast<int>(list.paths_.size()) < kMaxEntries) {
        // Dropping a final CR lets files with CR LF endings read as the same paths.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (std::find(list.paths_.begin(), list.paths_.end(), line) == list.paths_.end())
            list.paths_.push_back(line);
    }
    return list;
}

std::string RecentPictures::ToText() const {
    std::string text;
    for (const std::string& path : paths_) text += path + '\n';
    return text;
}

RecentPictures RecentPictures::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str());
}

bool RecentPictures::Save(const std::string& file) const {
    try {
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        const std::string text = ToText();
        WriteFileAtomically(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vm
