/*
 * Table checks for the naming and format-choosing helpers: suggested save names, extensions added
 * by save paths, how a typed name and a selected dialog entry resolve to a file and format, batch
 * output paths, which format the load and open commands take from an extension, and sniffing a
 * format from leading bytes. Each loop prints the input next to a failed expectation.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {
namespace {

TEST(ImageNames, SuggestedSaveName) {
    // The cases show the last four characters being dropped and "_Vellumaire.jpg" appended, e.g.
    // "img.jpeg" keeps "img."; "ab" is shorter than four and leaves nothing. The default name and
    // the empty name both give "Vellumaire image.jpg".
    const std::pair<const char*, const char*> cases[] = {
        {"photo.jpg", "photo_Vellumaire.jpg"},
        {"img.jpeg", "img._Vellumaire.jpg"},  // four characters go, whatever the extension
        {"scan.PNG", "scan_Vellumaire.jpg"},
        {"Vellumaire image", "Vellumaire image.jpg"},
        {"", "Vellumaire image.jpg"},
        {"ab", "_Vellumaire.jpg"},
        {"ph.été", "ph_Vellumaire.jpg"},  // characters, not bytes: no half letter is left
        {"café.jpg", "café_Vellumaire.jpg"},
    };
    for (const auto& [source, want] : cases) EXPECT_EQ(SuggestedSaveName(source), want) << source;
}

TEST(ImageNames, SuggestedNameWhileDrawing) {
    // The number follows "Vellumaire " and the name's last four characters become ".jpg", so
    // "img.jpeg" gives "img." plus ".jpg", that is "img..jpg"; the default or empty name instead
    // puts the number after "Vellumaire image".
    EXPECT_EQ(SuggestedInProgressSaveName("photo.jpg", 37), "Vellumaire 37 photo.jpg");
    EXPECT_EQ(SuggestedInProgressSaveName("scan.png", 50), "Vellumaire 50 scan.jpg");
    EXPECT_EQ(SuggestedInProgressSaveName("img.jpeg", 10), "Vellumaire 10 img..jpg");
    EXPECT_EQ(SuggestedInProgressSaveName("Vellumaire image", 37), "Vellumaire image 37.jpg");
    EXPECT_EQ(SuggestedInProgressSaveName("", 0), "Vellumaire image 0.jpg");
}

TEST(ImageNames, ExtensionsAppendedBySavePaths) {
    // WithJpgExtension and WithPngExtension keep a name already ending in their extension in any
    // case ("drawing.JPG", "logo.PnG") and otherwise append it, ".jpeg" included; SilentOutputName
    // keeps only a lower-case ".jpg", so "drawing.JPG" gains another one. An empty name gets the
    // bare extension.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // typed name, JPG entry, PNG entry, silent mode
        {"drawing.JPG", "drawing.JPG", "drawing.JPG.png", "drawing.JPG.jpg"},
        {"drawing.jpeg", "drawing.jpeg.jpg", "drawing.jpeg.png", "drawing.jpeg.jpg"},
        {"drawing.jpg", "drawing.jpg", "drawing.jpg.png", "drawing.jpg"},
        {"result", "result.jpg", "result.png", "result.jpg"},
        {"logo.PnG", "logo.PnG.jpg", "logo.PnG", "logo.PnG.jpg"},
        {"jpg", "jpg.jpg", "jpg.png", "jpg.jpg"},
        {"", ".jpg", ".png", ".jpg"},
    };
    for (const auto& [name, jpg, png, silent] : cases) {
        EXPECT_EQ(WithJpgExtension(name), jpg) << name;
        EXPECT_EQ(WithPngExtension(name), png) << name;
        EXPECT_EQ(SilentOutputName(name), silent) << name;
    }
}

TEST(ImageNames, TypedNameAndSelectedEntryGiveTheSavedFile) {
    using E = SaveFilterEntry;
    using F = ImageFormat;
    // The Bmp entry appends nothing ("result" stays "result"). GIF is no extension the dialog
    // writes, and "out.png." ends in a dot, so neither picks a format.
    const std::tuple<const char*, E, const char*, F> cases[] = {
        // typed name, selected entry, saved file, format
        // A typed extension the dialog writes chooses the format and is kept as typed.
        {"out.png", E::Jpg, "out.png", F::Png},
        {"out.PNG", E::Bmp, "out.PNG", F::Png},
        {"out.bmp", E::Png, "out.bmp", F::Bmp},
        {"out.jpg", E::Png, "out.jpg", F::Jpeg},
        {"drawing.JPG", E::Jpg, "drawing.JPG", F::Jpeg},
        {"drawing.jpeg", E::Jpg, "drawing.jpeg", F::Jpeg},
        {"drawing.JpEg", E::Bmp, "drawing.JpEg", F::Jpeg},
        {"/home/u/photo.jpg.png", E::Jpg, "/home/u/photo.jpg.png", F::Png},
        // No known extension: the selected entry's format and its naming.
        {"result", E::Jpg, "result.jpg", F::Jpeg},
        {"result", E::Png, "result.png", F::Png},
        {"result", E::Bmp, "result", F::Bmp},
        {"anim.gif", E::Jpg, "anim.gif.jpg", F::Jpeg},
        {"anim.gif", E::Bmp, "anim.gif", F::Bmp},
        {"v1.2", E::Png, "v1.2.png", F::Png},
        {"out.png.", E::Jpg, "out.png..jpg", F::Jpeg},
        {"out-png", E::Png, "out-png.png", F::Png},
        // A dot in a folder is no extension.
        {"/tmp/shots.png/out", E::Jpg, "/tmp/shots.png/out.jpg", F::Jpeg},
        {"/tmp/shots.bmp/out", E::Png, "/tmp/shots.bmp/out.png", F::Png},
        {"été.png", E::Jpg, "été.png", F::Png},
        {"été", E::Jpg, "été.jpg", F::Jpeg},
    };
    for (const auto& [typed, entry, file, format] : cases) {
        EXPECT_EQ(ResolveSaveTarget(typed, entry), (SaveTarget{file, format}))
            << typed << " entry " << static_cast<int>(entry);
    }
}

TEST(ImageNames, BatchOutputNameAndFormat) {
    // The last path component gets "_Vellumaire" before its final extension, whose case is kept
    // ("x.tar.gz" gives "x.tar_Vellumaire.gz"), or at the end when there is none. The folder is
    // joined with one slash whether or not it ends in one, and an empty folder leaves the bare
    // name.
    EXPECT_EQ(BatchOutputPath("/home/u/cat.jpg", "/out/"), "/out/cat_Vellumaire.jpg");
    EXPECT_EQ(BatchOutputPath("/home/u/cat.jpg", "/out"), "/out/cat_Vellumaire.jpg");
    EXPECT_EQ(BatchOutputPath("photo.jpeg", "/o"), "/o/photo_Vellumaire.jpeg");
    EXPECT_EQ(BatchOutputPath("/a/scan.bmp", ""), "scan_Vellumaire.bmp");
    EXPECT_EQ(BatchOutputPath("/a/logo.PNG", "o/"), "o/logo_Vellumaire.PNG");
    EXPECT_EQ(BatchOutputPath("/a.d/README", "/o"), "/o/README_Vellumaire");
    EXPECT_EQ(BatchOutputPath("/a/x.tar.gz", "/o"), "/o/x.tar_Vellumaire.gz");

    // jpg and jpeg in any case give Jpeg, png gives Png, and everything else, GIF and no extension
    // included, falls back to Bmp.
    EXPECT_EQ(BatchSaveFormat("/o/cat_Vellumaire.jpg"), ImageFormat::Jpeg);
    EXPECT_EQ(BatchSaveFormat("/o/photo_Vellumaire.JPEG"), ImageFormat::Jpeg);
    EXPECT_EQ(BatchSaveFormat("/o/logo_Vellumaire.png"), ImageFormat::Png);
    EXPECT_EQ(BatchSaveFormat("/o/scan_Vellumaire.bmp"), ImageFormat::Bmp);
    EXPECT_EQ(BatchSaveFormat("/o/anim_Vellumaire.gif"), ImageFormat::Bmp);
    EXPECT_EQ(BatchSaveFormat("/o/README_Vellumaire"), ImageFormat::Bmp);
}

TEST(ImageNames, ExtensionDispatchOfLoadAndOpen) {
    using F = std::optional<ImageFormat>;
    // Both read the final extension of the last component, case-insensitively; they differ only
    // for BMP, which the open command leaves to the generic loader. ".jpe" is known to neither.
    const std::tuple<const char*, F, F> cases[] = {
        // path, LoadImageFile, open command (nullopt: not loaded / generic loader)
        {"a.jpg", ImageFormat::Jpeg, ImageFormat::Jpeg},
        {"/x/A.JPG", ImageFormat::Jpeg, ImageFormat::Jpeg},
        {"b.Jpeg", ImageFormat::Jpeg, ImageFormat::Jpeg},
        {"c.BMP", ImageFormat::Bmp, std::nullopt},
        {"d.png", ImageFormat::Png, ImageFormat::Png},
        {"e.gif", ImageFormat::Gif, ImageFormat::Gif},
        {"e.GIF", ImageFormat::Gif, ImageFormat::Gif},
        {"f.jpg.txt", std::nullopt, std::nullopt},
        {"/g.jpg/noext", std::nullopt, std::nullopt},
        {"h.jpe", std::nullopt, std::nullopt},
    };
    for (const auto& [path, load, open] : cases) {
        EXPECT_EQ(LoadImageFileFormat(path), load) << path;
        EXPECT_EQ(OpenCommandFormat(path), open) << path;
    }
    // The extension comes back lower-cased with its dot, and a dot in a folder yields an empty
    // string.
    EXPECT_EQ(LowerExtension("/x/Photo.JPEG"), ".jpeg");
    EXPECT_EQ(LowerExtension("/x.y/z"), "");
}

TEST(ImageNames, SniffingTheFirstBytes) {
    using F = std::optional<ImageFormat>;
    // A std::string built from a plain literal stops at its first zero byte, so the BMP entry
    // holds only "BM\x36"; the JPEG entries pass a length to keep theirs. "PNG!" fails because the
    // letters must follow one leading byte, and "B" is too short for "BM".
    const std::pair<std::string, F> cases[] = {
        {"BM\x36\0\0\0", ImageFormat::Bmp},
        {"GIF89a", ImageFormat::Gif},
        {"GIF87a", ImageFormat::Gif},
        {"\x89PNG\r\n\x1a\n", ImageFormat::Png},
        {"xPNG", ImageFormat::Png},  // only bytes 2 to 4 are looked at
        {std::string("\xFF\xD8\xFF\xE1\0\x10"
                     "Exif",
                     10),
         ImageFormat::Jpeg},
        {std::string("\xFF\xD8", 2), ImageFormat::Jpeg},
        {"<html><body>404</body></html>", std::nullopt},
        {"PNG!", std::nullopt},
        {"B", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        // TrySniffImageFormat reports an unknown start as nullopt, while SniffImageFormat must
        // throw a FileError with exactly the text checked below.
        EXPECT_EQ(TrySniffImageFormat(bytes), want) << text;
        if (want) {
            EXPECT_EQ(SniffImageFormat(bytes), *want);
        } else {
            try {
                SniffImageFormat(bytes);
                ADD_FAILURE() << "no error for " << text;
            } catch (const FileError& e) {
                EXPECT_STREQ(e.what(), "Unrecognized file format!");
            }
        }
    }
}

}  // namespace
}  // namespace vm
