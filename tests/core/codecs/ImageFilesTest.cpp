#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"
#include "tests/core/codecs/CodecTestSupport.h"

namespace vm {
namespace {

using namespace fixtures;
namespace fs = std::filesystem;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vm-codecs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(path_), {}));
    }

  private:
    fs::path path_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A JPEG-like header: SOI, APP0, "JFIF", 0, version, unit and densities, placed so that
// the J is at offset p.
std::vector<uint8_t> JfifHeader(int unit, int x, int y, size_t p = 6) {
    std::vector<uint8_t> b(p + 14, 0);
    b[0] = 0xFF;
    b[1] = 0xD8;
    const int tail[] = {'J', 'F', 'I', 'F', 0, 1, 1, unit, x >> 8, x & 255, y >> 8, y & 255};
    for (size_t i = 0; i < std::size(tail); ++i) b[p + i] = static_cast<uint8_t>(tail[i]);
    return b;
}

TEST(JpegDensity, ReadingKeepsTheLimits) {
    const std::tuple<int, int, int, int> cases[] = {
        // unit, horizontal, vertical, dpi read
        {1, 0, 0, 300},        {1, 96, 96, 96},    {1, 3000, 3000, 2400}, {1, 72, 72, 72},
        {1, 71, 71, 300},      {1, 2400, 1, 2400}, {1, 150, 600, 150},  // vertical unused
        {2, 118, 118, 300},  // dots per centimetre converted: 118 x 2.54 = 299.7
        {2, 40, 40, 102},      {2, 28, 28, 300},  // 71 dpi: below the limit
        {2, 1000, 1000, 2400}, {0, 96, 96, 96},   // no unit: the number is taken as it stands
    };
    for (const auto& [unit, x, y, dpi] : cases)
        EXPECT_EQ(ReadJpegDensity(JfifHeader(unit, x, y)), dpi)
            << "unit " << unit << ", density " << x;
}

TEST(JpegDensity, MarkerMustLieWithinTheFirst50Bytes) {
    EXPECT_EQ(ReadJpegDensity(JfifHeader(1, 96, 96, 45)), 96);  // "JFIF", 0 ends at byte 49
    EXPECT_EQ(ReadJpegDensity(JfifHeader(1, 96, 96, 46)), 300);
    std::vector<uint8_t> cut = JfifHeader(1, 96, 96);
    cut.resize(6 + 10);  // the density fields are cut off
    EXPECT_EQ(ReadJpegDensity(cut), 300);
    EXPECT_EQ(ReadJpegDensity(std::vector<uint8_t>{}), 300);
}

TEST(JpegDensity, WritingPutsUnit1InBothFieldsOrChangesNothing) {
    std::vector<uint8_t> b = JfifHeader(2, 10, 20);
    ASSERT_TRUE(WriteJpegDensity(std::span<uint8_t>(b), 300));
    EXPECT_EQ(b[6 + 7], 1);
    EXPECT_EQ(b[6 + 8] << 8 | b[6 + 9], 300);
    EXPECT_EQ(b[6 + 10] << 8 | b[6 + 11], 300);
    EXPECT_EQ(ReadJpegDensity(b), 300);

    std::vector<uint8_t> none = MakeJpeg(SmoothPicture(8, 8), JpegKind::Exif);
    const std::vector<uint8_t> before = none;
    EXPECT_FALSE(WriteJpegDensity(std::span<uint8_t>(none), 96));
    EXPECT_EQ(none, before);

    TempFolder dir;
    WriteBytes(dir / "exif.jpg", before);
    EXPECT_FALSE(WriteJpegDensity(dir / "exif.jpg", 96));
    EXPECT_EQ(ReadWholeFile(dir / "exif.jpg"), before);
    WriteBytes(dir / "jfif.jpg", MakeJpeg(SmoothPicture(8, 8), JpegKind::Baseline));
    EXPECT_TRUE(WriteJpegDensity(dir / "jfif.jpg", 600));
    EXPECT_EQ(ReadJpegDensity(dir / "jfif.jpg"), 600);
}

TEST(ImageFiles, SavedJpegCarriesTheDensityAndLoadsBack) {
    TempFolder dir;
    const Bitmap24 picture = SmoothPicture(30, 20);
    SaveJpegFile(dir / "out.jpg", picture, 96);
    const std::vector<uint8_t> bytes = ReadWholeFile(dir / "out.jpg");
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(bytes[14] << 8 | bytes[15], 96);
    EXPECT_EQ(bytes[16] << 8 | bytes[17], 96);
    const LoadedImage loaded = LoadImageFile(dir / "out.jpg");
    EXPECT_EQ(loaded.Dpi, 96);
    EXPECT_LE(Compare(picture, loaded.Image).mean, 2.0);
    EXPECT_EQ(OpenPictureFile(dir / "out.jpg").Dpi, 96);
    // Silent mode writes no density.
    SaveJpegFile(dir / "silent.jpg", picture, 0);
    EXPECT_EQ(ReadJpegDensity(dir / "silent.jpg"), 300);
}

TEST(ImageFiles, PhotoMetadataComesInWithTheFileAndGoesOutWithTheSave) {
    TempFolder dir;
    const std::vector<uint8_t> exif = ExifBlock(3, true, "Camera");
    const std::vector<uint8_t> icc = FakeIccProfile("RGB ");
    const auto photo = MakeJpeg(SmoothPicture(20, 10), JpegKind::Baseline, 95);
    WriteBytes(dir / "photo.jpg",
               WithSegment(WithSegment(photo, 0xE2, IccSegment(icc)), 0xE1, exif));
    const LoadedImage loaded = LoadImageFile(dir / "photo.jpg");
    EXPECT_EQ(loaded.Metadata.Exif, exif);
    EXPECT_EQ(loaded.Metadata.Icc, icc);
    EXPECT_EQ(OpenPictureFile(dir / "photo.jpg").Metadata, loaded.Metadata);

    SaveJpegFile(dir / "drawing.jpg", loaded.Image, 96, &loaded.Metadata);
    const LoadedImage drawing = LoadImageFile(dir / "drawing.jpg");
    EXPECT_EQ(drawing.Dpi, 96);
    EXPECT_EQ(ExifOrientation(drawing.Metadata.Exif), 1);
    EXPECT_EQ(drawing.Metadata.Icc, icc);
    // Upright once: opening the saved drawing does not turn it half round again.
    EXPECT_LE(Compare(loaded.Image, drawing.Image).mean, 2.0);

    SavePngFile(dir / "drawing.png", loaded.Image);
    EXPECT_TRUE(LoadImageFile(dir / "drawing.png").Metadata.Empty());
}

TEST(ImageFiles, PngAndBmpFilesRoundTripExactly) {
    TempFolder dir;
    const Bitmap24 picture = TestPicture(9, 6);
    SavePngFile(dir / "a.png", picture);
    SaveBmpFile(dir / "b.bmp", picture);
    EXPECT_EQ(LoadImageFile(dir / "a.png").Image, picture);
    EXPECT_EQ(LoadImageFile(dir / "b.bmp").Image, picture);
    EXPECT_EQ(LoadImageFile(dir / "b.bmp").Dpi, 300);
    EXPECT_EQ(dir.EntryCount(), 2u);  // no temporary file left behind
}

TEST(ImageFiles, LoadDispatchesOnTheLowerCasedExtension) {
    TempFolder dir;
    const Bitmap24 picture = TestPicture(5, 4);
    WriteBytes(dir / "UP.PNG", EncodePng(picture));
    EXPECT_EQ(LoadImageFile(dir / "UP.PNG").Image, picture);
    WriteBytes(dir / "Up.Bmp", EncodeBmp(picture));
    EXPECT_EQ(LoadImageFile(dir / "Up.Bmp").Image, picture);
    // GIF files open like the others, by both rules.
    WriteBytes(dir / "a.Gif", MakeGif(2, 2, {kBlack, kWhite},
                                      {GifFrame{0, 0, 2, 2, false, {}, -1, {0, 1, 1, 0}}}));
    for (const Bitmap24& gif :
         {LoadImageFile(dir / "a.Gif").Image, OpenPictureFile(dir / "a.Gif").Image}) {
        ASSERT_EQ(gif.Width(), 2);
        EXPECT_EQ(gif.Pixel(0, 0), kBlack);
        EXPECT_EQ(gif.Pixel(1, 0), kWhite);
    }
    // Another extension: the file is not even read, so a missing one is no error.
    EXPECT_TRUE(LoadImageFile(dir / "missing.tif").Image.Empty());
    // The open command hands other extensions to the generic loader, which reads the content.
    WriteBytes(dir / "png-inside.dat", EncodePng(picture));
    EXPECT_EQ(OpenPictureFile(dir / "png-inside.dat").Image, picture);
    WriteBytes(dir / "notes.txt", {'h', 'e', 'l', 'l', 'o'});
    const std::string message = FileErrorOf([&] { OpenPictureFile(dir / "notes.txt"); });
    EXPECT_NE(message.find("notes.txt"), std::string::npos) << message;
    EXPECT_NE(message.find("Unrecognized file format!"), std::string::npos) << message;
}

TEST(ImageFiles, OverwriteKeepsTheModeAndFollowsLinks) {
    TempFolder dir;
    const Bitmap24 picture = TestPicture(4, 4);
    WriteBytes(dir / "old.png", {1, 2, 3});
    ASSERT_EQ(::chmod((dir / "old.png").c_str(), 0640), 0);
    SavePngFile(dir / "old.png", picture);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "old.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(LoadImageFile(dir / "old.png").Image, picture);

    fs::create_symlink(dir / "old.png", dir / "link.png");
    const Bitmap24 other = TestPicture(6, 2);
    SavePngFile(dir / "link.png", other);
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(LoadImageFile(dir / "old.png").Image, other);
    EXPECT_EQ(dir.EntryCount(), 2u);
}

// A write that runs out of room (here the process's file size limit) leaves the old
// file as it was and removes its temporary file.
TEST(ImageFiles, FailedWriteLeavesTheOldFile) {
    TempFolder dir;
    const std::vector<uint8_t> old = EncodePng(TestPicture(3, 3));
    WriteBytes(dir / "keep.bmp", old);
    const Bitmap24 big = TestPicture(200, 200);  // 120 KB as BMP

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = FileErrorOf([&] { SaveBmpFile(dir / "keep.bmp", big); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_NE(message.find("keep.bmp"), std::string::npos) << message;
    EXPECT_EQ(ReadWholeFile(dir / "keep.bmp"), old);
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ImageFiles, WriteErrorsNameTheFile) {
    TempFolder dir;
    const Bitmap24 picture = TestPicture(2, 2);
    std::string message = FileErrorOf([&] { SavePngFile(dir / "no/such/folder/x.png", picture); });
    EXPECT_NE(message.find("no/such/folder/x.png"), std::string::npos) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    fs::create_directory(dir / "folder.bmp");
    message = FileErrorOf([&] { SaveBmpFile(dir / "folder.bmp", picture); });
    EXPECT_NE(message.find("folder.bmp"), std::string::npos) << message;
    message = FileErrorOf([&] { SaveJpegFile(dir / "empty.jpg", Bitmap24(), 300); });
    EXPECT_NE(message.find("empty.jpg"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / "empty.jpg"));
}

// What a write does to the thing it replaces, on a temporary folder.
TEST(SafeWrites, LinksAreFollowedAndWhatIsNoFileIsRefused) {
    TempFolder dir;
    const std::vector<uint8_t> bytes = {1, 2, 3};
    // A relative link to a link to a file that does not exist yet: the file is created
    // where the chain ends and both links stay.
    fs::create_directory(dir / "sub");
    fs::create_symlink("sub/hop.bmp", dir / "first.bmp");
    fs::create_symlink("end.bmp", dir / "sub/hop.bmp");
    WriteFileAtomically(dir / "first.bmp", bytes);
    EXPECT_TRUE(fs::is_symlink(dir / "first.bmp"));
    EXPECT_TRUE(fs::is_symlink(dir / "sub/hop.bmp"));
    EXPECT_EQ(ReadWholeFile(dir / "sub/end.bmp"), bytes);

    ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir / "null.png");
    fs::create_directory(dir / "folder.bmp");
    const std::pair<const char*, const char*> refused[] = {
        {"pipe.jpg", "FIFO"}, {"null.png", "device"}, {"folder.bmp", "folder"}};
    for (const auto& [name, kind] : refused) {
        const std::string message = FileErrorOf([&] { WriteFileAtomically(dir / name, bytes); });
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_NE(message.find(kind), std::string::npos) << message;
    }
    EXPECT_EQ(fs::status(dir / "pipe.jpg").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir / "null.png"));
    EXPECT_EQ(dir.EntryCount(), 5u);  // nothing left behind
}

// A write that must make a new file never replaces anything that has the name, a
// dangling link included, and leaves nothing behind when it does not write.
TEST(SafeWrites, ANewFileNeverReplacesOne) {
    TempFolder dir;
    const std::vector<uint8_t> bytes = {4, 5, 6};
    EXPECT_TRUE(WriteNewFileAtomically(dir / "new.bmp", bytes));
    EXPECT_EQ(ReadWholeFile(dir / "new.bmp"), bytes);
    EXPECT_FALSE(WriteNewFileAtomically(dir / "new.bmp", std::vector<uint8_t>{7}));
    EXPECT_EQ(ReadWholeFile(dir / "new.bmp"), bytes);
    fs::create_symlink("nowhere.bmp", dir / "link.bmp");
    EXPECT_FALSE(WriteNewFileAtomically(dir / "link.bmp", bytes));
    EXPECT_FALSE(fs::exists(dir / "nowhere.bmp"));
    EXPECT_EQ(dir.EntryCount(), 2u);
    const std::string message =
        FileErrorOf([&] { WriteNewFileAtomically(dir / "no-folder/x.bmp", bytes); });
    EXPECT_NE(message.find("no-folder/x.bmp"), std::string::npos) << message;
}

// Runs body in a child process as a user who is not root (nobody, when the tests run as
// root); the child's exit code comes back, 0 meaning every check in it held.
int AsUnprivilegedUser(const std::string& folder, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                ::setuid(kNobody) != 0)
                ::_exit(90);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A file the user may not write is refused unless the caller says to replace it, and then
// only where the folder allows; the refusal leaves the file as it was.
TEST(SafeWrites, WriteProtectedFilesAreReplacedOnlyWhenTheUserSaysSo) {
    TempFolder dir;
    const std::string folder = fs::path(dir / "x").parent_path().string();
    const std::vector<uint8_t> old = {7, 7, 7};
    const std::vector<uint8_t> fresh = {1, 2, 3, 4};
    const int result = AsUnprivilegedUser(folder, [&]() -> int {
        WriteBytes(dir / "protected.jpg", old);
        if (::chmod((dir / "protected.jpg").c_str(), 0444) != 0) return 1;
        try {
            WriteFileAtomically(dir / "protected.jpg", fresh);
            return 2;  // no refusal
        } catch (const FileError& e) {
            if (std::string(e.what()).find("write-protected") == std::string::npos) return 3;
        }
        if (ReadWholeFile(dir / "protected.jpg") != old) return 4;
        WriteFileAtomically(dir / "protected.jpg", fresh, ProtectedFiles::Replace);
        if (ReadWholeFile(dir / "protected.jpg") != fresh) return 5;
        struct stat st {};
        if (::stat((dir / "protected.jpg").c_str(), &st) != 0 || (st.st_mode & 0777) != 0444)
            return 6;
        // A folder the user may not write: even a yes cannot replace the file.
        if (::mkdir((dir / "locked").c_str(), 0755) != 0) return 7;
        WriteBytes(dir / "locked/a.png", old);
        if (::chmod((dir / "locked").c_str(), 0555) != 0) return 8;
        try {
            WriteFileAtomically(dir / "locked/a.png", fresh, ProtectedFiles::Replace);
            return 9;
        } catch (const FileError&) {
        }
        if (ReadWholeFile(dir / "locked/a.png") != old) return 10;
        ::chmod((dir / "locked").c_str(), 0755);
        return 0;
    });
    EXPECT_EQ(result, 0) << "the check that failed is numbered in the test";
    EXPECT_EQ(dir.EntryCount(), 2u);
}

// Whether process pid holds a file open inside folder (a temporary file, named or not).
bool HoldsFileIn(pid_t pid, const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (!ec && target.string().rfind(folder + "/", 0) == 0) return true;
    }
    return false;
}

// A write killed while its file is open leaves no temporary file behind, and an
// existing file stays whole.
TEST(SafeWrites, AKilledWriteLeavesNoTemporaryFile) {
    TempFolder dir;
    const std::string folder = fs::path(dir / "x").parent_path().string();
    const std::vector<uint8_t> old = {9, 9};
    for (const bool existing : {false, true}) {
        if (existing) WriteBytes(dir / "out.bmp", old);
        const pid_t child = ::fork();
        if (child == 0) {
            const std::vector<uint8_t> big(size_t{64} << 20, 0x5A);
            WriteFileAtomically(dir / "out.bmp", big);
            ::_exit(0);
        }
        // Killed once it has its file open: mid-write, or at worst just after it.
        bool caught = false;
        for (int i = 0; i < 20000 && !caught; ++i) {
            caught = HoldsFileIn(child, folder);
            if (!caught) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(caught) << "the writer never opened a file";
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string(), std::string("out.bmp"));
        if (existing) {
            const std::vector<uint8_t> now = ReadWholeFile(dir / "out.bmp");
            EXPECT_TRUE(now == old || now.size() == size_t{64} << 20);
        }
    }
}

}  // namespace
}  // namespace vm
