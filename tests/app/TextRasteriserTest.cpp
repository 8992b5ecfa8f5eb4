// The text step with the desktop's glyphs on the offscreen platform: the nine
// positions with and without shadow against golden pictures (DejaVu Sans from the
// fonts-dejavu-core package, loaded by file so that the machine's font choice does
// not matter), the fallback for an unknown font, and the text at the end of a run.
#include <QFontDatabase>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

#include "app/Program.h"
#include "app/QtTextRasteriser.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/TextOverlay.h"

using namespace vm;

namespace {

// The font is registered from this fixed file path in initTestCase, so the golden pictures do not
// depend on which fonts the machine has installed.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A soft diagonal gradient, so that the shadow and the smoothing both show.
Bitmap24 Ground(int w, int h) {
    // The channels stay in byte range for every size used here: at 330×150 the largest values are
    // red 60+329/2=224, green 90+149/2=164 and blue 140+(329+149)/8=199.
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(60 + x / 2), static_cast<uint8_t>(90 + y / 2),
                               static_cast<uint8_t>(140 + (x + y) / 8)});
    return image;
}

// The committed picture must equal `actual`; VELLUMAIRE_UPDATE_GOLDEN=1 writes it.
void CompareGolden(const std::string& name, const Bitmap24& actual) {
    namespace fs = std::filesystem;
    // Each golden picture is the PNG named after the case, under the test data directory's golden
    // folder.
    const fs::path path = fs::path(VELLUMAIRE_TEST_DATA_DIR) / "golden" / (name + ".png");
    const bool exists = fs::exists(path);
    // A missing golden compares against an empty bitmap, so a new name fails unless the update
    // variable is set.
    const Bitmap24 expected = exists ? LoadImageFile(path.string()).Image : Bitmap24();
    if (exists && expected == actual) return;
    const char* update = std::getenv("VELLUMAIRE_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the golden, and the case then passes without comparing.
    if (update && std::string(update) == "1") {
        SavePngFile(path.string(), actual);
        qInfo("golden: %s %s, written to %s", name.c_str(), exists ? "changed" : "is new",
              path.string().c_str());
        return;
    }
    // On a mismatch the actual picture goes into golden-mismatch under the working directory, and
    // the case fails with both paths in the message.
    const fs::path out = fs::current_path() / "golden-mismatch";
    fs::create_directories(out);
    SavePngFile((out / (name + ".actual.png")).string(), actual);
    QFAIL(qPrintable(QStringLiteral("%1 differs from %2; the actual picture is in %3 "
                                    "(VELLUMAIRE_UPDATE_GOLDEN=1 accepts it)")
                         .arg(QString::fromStdString(name), QString::fromStdString(path.string()),
                              QString::fromStdString(out.string()))));
}

}  // namespace

class TextRasteriserTest : public QObject {
    Q_OBJECT

  private slots:
    // This runs once before the other slots; addApplicationFont returns a negative id when the
    // file cannot be loaded.
    void initTestCase() {
        QVERIFY2(QFontDatabase::addApplicationFont(QString::fromLatin1(kDejaVu)) >= 0,
                 "DejaVu Sans is missing: install fonts-dejavu-core (scripts/common.sh)");
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")));
    }

    // There are two rows, so ninePositions runs once with a shadow and once without.
    void ninePositions_data() {
        QTest::addColumn<bool>("shadow");
        QTest::newRow("shadow") << true;
        QTest::newRow("plain") << false;
    }

    void ninePositions() {
        QFETCH(bool, shadow);
        const QtTextRasteriser glyphs;
        Bitmap24 result = Ground(330, 150);
        TextSettings settings;
        settings.Text = std::string("Vellumaire");
        settings.Font.Name = std::string("DejaVu Sans");
        settings.Shadow = shadow;
        settings.TextColour = ColourNumber(Rgb{255, 240, 120});
        // All nine texts go onto the same picture. Only position 5 is bold, so one golden covers
        // both weights.
        for (int position = 1; position <= 9; ++position) {
            settings.TextPosition = position;
            settings.Font.Bold = position == 5;
            // The text is measured against the picture first, because PlaceText needs that layout
            // to find the top-left corner that WriteTextAt draws from.
            const TextLayout layout = MeasureLayout(settings, result, 330, 150, false, glyphs);
            const TextPlacement place = PlaceText(settings, layout, {});
            WriteTextAt(result, settings, place.TextLeft, place.TextTop, glyphs);
        }
        CompareGolden(shadow ? "text_nine_positions_shadow" : "text_nine_positions_plain", result);
    }

    void unknownFontFallsBackToTheDefault() {
        const QtTextRasteriser glyphs;
        TextFont unknown, standard;
        unknown.Name = std::string("No Such Font Anywhere 7");
        standard.Name = QGuiApplication::font().family().toStdString();
        // An unknown family must resolve to the application's default font, with the same metrics
        // and the same pixels.
        QCOMPARE(MakeTextQFont(unknown).family(), MakeTextQFont(standard).family());
        QVERIFY(glyphs.Measure(unknown, "Text") == glyphs.Measure(standard, "Text"));
        Bitmap24 a = Ground(80, 30), b = Ground(80, 30);
        WriteAntiAlias(a, 2, 2, "Text ", unknown, kWhite, glyphs);
        WriteAntiAlias(b, 2, 2, "Text ", standard, kWhite, glyphs);
        QVERIFY(a == b);
        // This proves the text really drew something, so the equality above is not just two
        // untouched grounds.
        QVERIFY(!(a == Ground(80, 30)));
    }

    void emptyTextDrawsNothing() {
        const QtTextRasteriser glyphs;
        TextSettings settings;
        settings.Text = std::string();
        Bitmap24 result = Ground(60, 40);
        // Empty text must leave every pixel untouched, even at a valid position.
        WriteTextAt(result, settings, 3, 3, glyphs);
        QVERIFY(result == Ground(60, 40));
    }

    // The program's text step: "Add text" ticked, the start values (white, bottom right).
    void runWritesTheTextAtTheEnd() {
        Program program;
        program.LoadStartup();
        program.Images.StartWith(Ground(200, 120), Ground(200, 120));
        program.Images.TakeNewPicture(Ground(200, 120));
        program.Parameters.SelectRow(34);  // "Frame, texture and text only"
        program.Parameters.Finishing().AddText = true;
        HeadlessWindowSide window;
        // A drawing session is built from the document with a headless window side, and a single
        // timer tick must report success.
        DrawingRun run(program.Document::MakeDrawingSession(program.Host, window));
        QVERIFY(run.Timer1Timer());
        const Bitmap24& result = program.Images.Result;
        int changedBottomRight = 0, changedElsewhere = 0;
        const Bitmap24 ground = Ground(200, 120);
        // The corner region is x 101–199 by y 91–119, which is 99×29=2871 pixels. The text must
        // change more than 50 of them, and any changed pixel outside that region fails the case.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                if (!(result.Pixel(x, y) == ground.Pixel(x, y)))
                    ++(x > 100 && y > 90 ? changedBottomRight : changedElsewhere);
        QVERIFY(changedBottomRight > 50);
        QCOMPARE(changedElsewhere, 0);
    }
};

// QTEST_MAIN creates the application and runs the private slots in order, so the font is
// registered before the cases that use it.
QTEST_MAIN(TextRasteriserTest)
#include "TextRasteriserTest.moc"
