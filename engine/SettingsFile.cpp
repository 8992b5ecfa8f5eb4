/*
 * Reads and writes the program's settings file, a fixed sequence of lines in which each section
 * opens with a bracketed header line and an optional links section comes last. Reading goes
 * through SettingsReader, which hands out lines one at a time and ends the read by throwing a
 * Stop. ReadSettingsText catches that Stop and reports why and after how many lines the read
 * ended, keeping every value taken before that point. LoadSettingsFile sets the start values
 * first, so anything the file lacks keeps them. FormatSettingsText writes the same sequence back,
 * and SettingsFilePath chooses the folder the file lives in.
 */
#include "engine/SettingsFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/Conversion.h"
#include "engine/TextEncoding.h"

    namespace vm {

    namespace {

    // Written before the link addresses on save; when reading, any other line in this place means
    // the file has no links section.
    constexpr const char* kLinksHeader = "[Links]";
    constexpr int32_t kLargestColour = 0xFFFFFF;

    // A text goes on one line: line breaks inside it become spaces.
    std::string OneLine(std::string_view s) {
        std::string out(s);
        // Without this, a text holding a line break would spill onto the next line and shift every
        // later value by one when read back.
        std::replace_if(
            out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return out;
    }

    // Why the reading stopped.
    struct Stop {
        // Thrown out of the reader rather than returned, so ReadLines can read line after line
        // without checking each one; ReadSettingsText turns it into the result.
        SettingsReadEnd End;
    };

    class SettingsReader {
      public:
        // The text is split into lines once; next_ is the index of the line that Next hands out
        // next.
        explicit SettingsReader(std::string_view text) : lines_(SplitLines(text)) {}

        bool AtEnd() const { return next_ >= lines_.size(); }
        int LinesRead() const { return static_cast<int>(next_); }

        const std::string& Next() {
            if (AtEnd()) throw Stop{SettingsReadEnd::EndOfFile};
            return lines_[next_++];
        }
        std::string Text() { return AsUtf8(Next()); }
        int32_t Number() { return NumberOf(Next()); }
        void Header(std::string_view header) {
            if (Next() != header) throw Stop{SettingsReadEnd::HeaderWrong};
        }

        // Static, so that a line already taken with Next can be converted after a text check, as
        // the window width and height are.
        static int32_t NumberOf(const std::string& line) {
            try {
                return ParseDecimalInteger(line);
            } catch (const ConversionError&) {
                throw Stop{SettingsReadEnd::BadNumber};
            }
        }

      private:
        std::vector<std::string> lines_;
        size_t next_ = 0;
    };

    int Clamped(int32_t value, int lo, int hi) {
        // std::clamp needs lo <= hi, which every caller's constant bounds keep; for example
        // Clamped(7, 1, 5) gives 5.
        return std::clamp<int32_t>(value, lo, hi);
    }

    // A colour number of the settings file; the toolkit's negative system colours and
    // anything beyond white are refused.
    bool ValidColour(int32_t n) {
        return n >= 0 && n <= kLargestColour;
    }

    std::string StyleWords(const TextFont& font) {
        std::string words;
        // Each word ends with a space, so a bold italic font is written as "Bold Italic " and an
        // unstyled font as an empty line.
        if (font.Bold) words += "Bold ";
        if (font.Italic) words += "Italic ";
        if (font.Underline) words += "Underline ";
        if (font.StrikeOut) words += "Strikeout ";
        return words;
    }

    // Every style the line names is added; none is taken away.
    void AddStyleWords(std::string_view line, TextFont& font) {
        // A substring search, so the words may stand in any order and among other text.
        auto has = [line](std::string_view word) {
            return line.find(word) != std::string_view::npos;
        };
        if (has("Bold")) font.Bold = true;
        if (has("Italic")) font.Italic = true;
        if (has("Underline")) font.Underline = true;
        if (has("Strikeout")) font.StrikeOut = true;
    }

    void ReadLines(SettingsReader& r, const SettingsModel& model) {
        ProgramSettings& p = model.Program;
        FinishingSettings& f = model.Finishing;
        FrameSettings& frame = f.Frame;
        TextSettings& text = f.Text;

        // ReadSettingsText has already taken the "[Skin number]" header; any value other than 1, 2
        // or 3 leaves the skin number as it was.
        const std::string& skin = r.Next();
        if (skin == "1" || skin == "2" || skin == "3") p.SkinNumber = skin[0] - '0';

        r.Header("[Main window size and position]");
        // Filled in a local and stored only after all four lines were read, so a file that ends
        // inside this section leaves p.Placement unchanged. Every other value is assigned as soon
        // as it is read and stays if a later line stops the read.
        MainWindowPlacement placement;
        placement.Left = r.Number();
        placement.Top = r.Number();
        const std::string& width = r.Next();
        // A width of -1 marks a maximised window, as PlacementOf writes it.
        placement.Width = width == "-1" ? -1 : SettingsReader::NumberOf(width);
        const std::string& height = r.Next();
        placement.Height = height == "-1" ? -1 : SettingsReader::NumberOf(height);
        placement.Stored = true;
        p.Placement = placement;

        r.Header("[Language]");
        p.LanguageName = r.Text();
        r.Header("[Directories]");
        p.OpenDirectory = r.Text();
        p.BrushDirectory = r.Text();

        r.Header("[Frames]");
        frame.SetFrameStyle(r.Number());
        frame.SetRealisticFrameNumber(r.Number());
        frame.SetColouredFrameNumber(r.Number());
        frame.SpareNumber = Clamped(r.Number(), 1, 5);
        for (int channel = 0; channel < 3; ++channel) frame.SetColourShift(channel, r.Number());
        const int32_t fill = r.Number();
        // An invalid number leaves the current fill colour; the text colour below becomes -1
        // instead.
        if (ValidColour(fill)) f.FrameFillColour = ColourFromNumber(fill);
        const int32_t line = r.Number();
        if (ValidColour(line)) f.FrameLineColour = ColourFromNumber(line);
        // The number boxes take digits only; other text leaves their values.
        frame.SetFrameMarginText(r.Next());
        frame.SetPanelDistanceText(r.Next());
        r.Next();  // "Add a frame": written for the record, the box keeps its start state

        r.Header("[Text]");
        text.Text = r.Text();
        text.TextPosition = Clamped(r.Number(), -1, TextSettings::kPositionCount - 1);
        text.TextX = r.Number();
        text.TextY = r.Number();
        text.Font.Name = r.Text();
        text.Font.Size = Clamped(r.Number(), 1, kMaxTextFontSize);
        text.TextSize = text.Font.Size;
        AddStyleWords(r.Next(), text.Font);
        const int32_t colour = r.Number();
        text.TextColour = ValidColour(colour) ? colour : -1;

        r.Header("[Texture]");
        // The range starts at -1, which is also the value SetSettingsStartValues gives both
        // fields.
        f.TextureIndex = Clamped(r.Number(), -1, 9);
        f.TextureStrength = Clamped(r.Number(), -1, 2);

        r.Header("[Update]");
        // Only the exact text "True" turns the check on; "true" or anything else turns it off.
        p.AutoUpdateCheck = r.Next() == "True";
    }

    // The optional section after line 39: the addresses present are taken.
    void ReadLinks(SettingsReader& r, ProgramLinks& links) {
        if (r.AtEnd() || r.Next() != kLinksHeader) return;
        for (std::string* address : {&links.HelpAddress, &links.DonationAddress,
                                     &links.VersionFileAddress, &links.DownloadPageAddress}) {
            // The addresses are taken in the order written; a file that ends early keeps the
            // remaining ones unchanged.
            if (r.AtEnd()) return;
            *address = r.Text();
        }
    }

    }  // namespace

    MainWindowPlacement PlacementOf(bool maximised, int left, int top, int width, int height) {
        // The -1 sizes mark a maximised window; PlaceOnDesktop reads a stored width of -1 that
        // way.
        if (maximised) return {0, 0, -1, -1, true};
        return {left, top, width, height, true};
    }

    WindowGeometry PlaceOnDesktop(const MainWindowPlacement& stored, const WindowGeometry& current,
                                  int desktopWidth, int desktopHeight) {
        WindowGeometry g = current;
        if (!stored.Stored) return g;
        // A width of -1 keeps the current width and maximises the window; a height of -1 keeps the
        // current height and corner.
        if (stored.Width == -1)
            g.Maximised = true;
        else
            g.Width = stored.Width;
        if (stored.Height != -1) {
            g.Height = stored.Height;
            g.Left = stored.Left;
            g.Top = stored.Top;
        }
        // Sizes are kept positive; a corner off the desktop's left or top comes back onto it.
        g.Width = std::max(g.Width, 1);
        g.Height = std::max(g.Height, 1);
        g.Left = std::max(g.Left, 0);
        g.Top = std::max(g.Top, 0);
        // The sum is 64-bit so large stored values cannot overflow. With a desktop 1920 wide, Left
        // 1500 and Width 800 give 2300, so the window moves to 0 and takes the full 1920.
        if (static_cast<int64_t>(g.Left) + g.Width > desktopWidth) {
            g.Left = 0;
            g.Width = desktopWidth;
        }
        if (static_cast<int64_t>(g.Top) + g.Height > desktopHeight) {
            g.Top = 0;
            g.Height = desktopHeight;
        }
        return g;
    }

    std::string FormatSettingsText(const ProgramSettings& program,
                                   const FinishingSettings& finishing, const ProgramLinks& links) {
        std::string out;
        auto line = [&out](std::string_view s) { out.append(OneLine(s)).append("\r\n"); };
        auto number = [&line](int64_t n) { line(std::to_string(n)); };
        const FrameSettings& frame = finishing.Frame;
        const TextSettings& text = finishing.Text;
        const MainWindowPlacement& place = program.Placement;

        line("[Skin number]");
        // Any skin number other than 1 or 2 is written as 3, so the reader always finds one of the
        // three values it accepts.
        number(program.SkinNumber == 1 || program.SkinNumber == 2 ? program.SkinNumber : 3);
        line("[Main window size and position]");
        if (place.Maximised()) {
            for (int v : {0, 0, -1, -1}) number(v);
        } else {
            for (int v : {place.Left, place.Top, place.Width, place.Height}) number(v);
        }
        line("[Language]");
        line(program.LanguageName);
        line("[Directories]");
        line(program.OpenDirectory);
        line(program.BrushDirectory);
        line("[Frames]");
        number(frame.FrameStyle);
        number(frame.RealisticFrameNumber);
        number(frame.ColouredFrameNumber);
        number(frame.SpareNumber);
        number(frame.Shift.Red);
        number(frame.Shift.Green);
        number(frame.Shift.Blue);
        number(ColourNumber(finishing.FrameFillColour));
        number(ColourNumber(finishing.FrameLineColour));
        number(frame.FrameMargin);
        number(frame.PanelDistance);
        // Written only for the record; ReadLines skips this line.
        line(finishing.AddFrame ? "Checked" : "Unchecked");
        line("[Text]");
        line(text.Text);
        number(text.EffectivePosition());
        number(text.TextX);
        number(text.TextY);
        line(text.Font.Name);
        number(text.EffectiveSize());
        line(StyleWords(text.Font));
        number(ColourNumber(text.EffectiveColour()));
        line("[Texture]");
        number(finishing.TextureIndex);
        number(finishing.TextureStrength);
        line("[Update]");
        line(program.AutoUpdateCheck ? "True" : "False");
        line(kLinksHeader);
        line(links.HelpAddress);
        line(links.DonationAddress);
        line(links.VersionFileAddress);
        line(links.DownloadPageAddress);
        return out;
    }

    void SetSettingsStartValues(const SettingsModel& model) {
        // These are the values a field keeps when the file is missing or ends before that field.
        model.Program.SkinNumber = 3;
        model.Program.AutoUpdateCheck = true;
        FinishingSettings& f = model.Finishing;
        f.Frame.FrameStyle = 1;
        f.FrameFillColour = kBlack;
        f.FrameLineColour = kWhite;
        f.TextureIndex = -1;
        f.TextureStrength = -1;
        f.Text.TextColour = -1;
        f.Text.TextPosition = -1;
        f.Text.TextSize = -1;
        f.Text.TextX = -1;
        f.Text.TextY = -1;
    }

    SettingsReadResult ReadSettingsText(std::string_view text, const SettingsModel& model) {
        SettingsReader r(text);
        if (r.AtEnd() || r.Next() != "[Skin number]") return {SettingsReadEnd::FirstLineWrong, 1};
        try {
            ReadLines(r, model);
            ReadLinks(r, model.Links);
        } catch (const Stop& stop) {
            return {stop.End, r.LinesRead()};
        }
        return {SettingsReadEnd::Complete, r.LinesRead()};
    }

    SettingsReadResult LoadSettingsFile(const std::string& path, const SettingsModel& model) {
        // The start values are set first, so a missing or partial file still leaves a full set of
        // values.
        SetSettingsStartValues(model);
        std::vector<uint8_t> bytes;
        try {
            bytes = ReadWholeFile(path);  // refuses folders, FIFOs and devices
        } catch (const std::exception&) {
            // Any error while reading counts as no file; nothing was read, hence 0 lines.
            return {SettingsReadEnd::NoFile, 0};
        }
        return ReadSettingsText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, model);
    }

    bool SaveSettingsFile(const std::string& path, const ProgramSettings& program,
                          const FinishingSettings& finishing, const ProgramLinks& links) {
        try {
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            // Missing parent folders are created; a failure there or in the write throws and comes
            // back as false.
            if (!folder.empty()) std::filesystem::create_directories(folder);
            const std::string text = FormatSettingsText(program, finishing, links);
            WriteFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::string SettingsFilePath(const std::string& programFolder) {
        // The program folder is used only when the process can write to it.
        if (!programFolder.empty() && ::access(programFolder.c_str(), W_OK) == 0)
            return programFolder + "/" + kSettingsFileName;
        std::string config;
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead, as the XDG base
        // directory rules require.
        if (xdg && xdg[0] == '/') {
            config = xdg;
        } else {
            const char* home = std::getenv("HOME");
            // Without an absolute HOME there is no location, and the empty string returned says
            // so.
            if (!home || home[0] != '/') return {};
            config = std::string(home) + "/.config";
        }
        return config + "/vellumaire/" + kSettingsFileName;
    }

}  // namespace vm
