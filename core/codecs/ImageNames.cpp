// The names the open and save paths work with. Names are UTF-8; "the last four
// characters" count code points, so a name never loses half of a letter.
#include <string>

#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so masking the top two bits and
// comparing with 0x80 finds them; lead bytes and ASCII fail the test.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset where the last n characters of s begin (0 when s is shorter).
size_t StartOfLastChars(std::string_view s, size_t n) {
    size_t pos = s.size();
    // Each round steps back one byte, then past any continuation bytes to the character's lead
    // byte. For example, for "photoé" (7 bytes) and n = 1, pos goes 7, 6, 5 and returns 5.
    while (n > 0 && pos > 0) {
        --pos;
        while (pos > 0 && IsContinuationByte(s[pos])) --pos;
        --n;
    }
    return pos;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view LastFourChars(std::string_view s) {
    return s.substr(StartOfLastChars(s, 4));
}

std::string_view FileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    // Only '/' counts as a separator. A path without one is taken whole as the file name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The extension with its dot, as written ("" when the file name has no dot).
std::string_view ExtensionOf(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    // The dot is searched for in the file name alone, so a dot in a folder name is ignored.
    // "a.tar.gz" yields ".gz", and ".hidden" yields the whole name.
    const size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

bool IsNamedSource(std::string_view sourceName) {
    return !sourceName.empty() && sourceName != kUnnamedSourceName;
}

}  // namespace

std::string LowerExtension(std::string_view path) {
    return LowerAscii(ExtensionOf(path));
}

std::string SuggestedSaveName(std::string_view sourceName) {
    // The last four characters are dropped as the assumed extension, so "cat.png" becomes
    // "cat_Vellumaire.jpg".
    if (!IsNamedSource(sourceName)) return std::string(kUnnamedSourceName) + ".jpg";
    return std::string(sourceName.substr(0, StartOfLastChars(sourceName, 4))) + "_Vellumaire.jpg";
}

std::string SuggestedInProgressSaveName(std::string_view sourceName, int percent) {
    const std::string name =
        IsNamedSource(sourceName)
            ? "Vellumaire " + std::to_string(percent) + " " + std::string(sourceName)
            : std::string(kUnnamedSourceName) + " " + std::to_string(percent) + ".jpg";
    // Both branches end in a four-character extension, which is swapped for ".jpg". For percent
    // 40, "cat.png" becomes "Vellumaire 40 cat.jpg".
    return name.substr(0, StartOfLastChars(name, 4)) + ".jpg";
}

std::string WithJpgExtension(std::string_view fileName) {
    std::string out(fileName);
    // The comparison ignores ASCII case, so "A.JPG" is kept as it is, while "a.jpeg" becomes
    // "a.jpeg.jpg".
    if (LowerAscii(LastFourChars(fileName)) != ".jpg") out += ".jpg";
    return out;
}

std::string WithPngExtension(std::string_view fileName) {
    std::string out(fileName);
    if (LowerAscii(LastFourChars(fileName)) != ".png") out += ".png";
    return out;
}

SaveTarget ResolveSaveTarget(std::string_view typedName, SaveFilterEntry entry) {
    const std::string ext = LowerExtension(typedName);
    // An extension the user typed wins over the chosen filter entry.
    if (ext == ".jpg" || ext == ".jpeg") return {std::string(typedName), ImageFormat::Jpeg};
    if (ext == ".png") return {std::string(typedName), ImageFormat::Png};
    if (ext == ".bmp") return {std::string(typedName), ImageFormat::Bmp};
    switch (entry) {
        case SaveFilterEntry::Png:
            return {WithPngExtension(typedName), ImageFormat::Png};
        case SaveFilterEntry::Bmp:
            // For the Bmp entry the name is returned unchanged, with no extension added.
            return {std::string(typedName), ImageFormat::Bmp};
        case SaveFilterEntry::Jpg:
            break;
    }
    return {WithJpgExtension(typedName), ImageFormat::Jpeg};
}

std::string SilentOutputName(std::string_view fileName) {
    std::string out(fileName);
    // This comparison is case-sensitive, so "A.JPG" becomes "A.JPG.jpg".
    if (LastFourChars(fileName) != ".jpg") out += ".jpg";
    return out;
}

std::string BatchOutputPath(std::string_view inputPath, std::string_view outputFolder) {
    const std::string_view name = FileNameOf(inputPath);
    const std::string_view ext = ExtensionOf(inputPath);
    std::string out(outputFolder);
    // A folder picked in a dialog comes without the closing separator.
    if (!out.empty() && out.back() != '/') out += '/';
    // ext is a suffix of name, so the size difference gives the stem. "in/cat.PNG" with folder
    // "out" becomes "out/cat_Vellumaire.PNG".
    out += name.substr(0, name.size() - ext.size());
    out += "_Vellumaire";
    out += ext;
    return out;
}

ImageFormat BatchSaveFormat(std::string_view outputPath) {
    const std::string ext = LowerExtension(outputPath);
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    if (ext == ".png") return ImageFormat::Png;
    // Any other extension, and no extension at all, gives BMP.
    return ImageFormat::Bmp;
}

}  // namespace vm
