#pragma once
// The two working pictures of the main window (source and result), the values
// that describe them, and the one linear undo history of both. Each state is
// stored encoded (JPEG quality 95 in the program), so restoring brings back the
// picture with the codec's losses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Bitmap24.h"
#include "core/ColourTone.h"  // MeanColour, which the local-contrast filters read
#include "core/codecs/ImageCodecs.h"
#include "engine/StateCodec.h"

namespace vm {

inline constexpr int kSourceSide = 1;
inline constexpr int kResultSide = 2;

// The mean red, green and blue of a picture (64-bit sums, integer division).
MeanColour ComputeMeanColour(const Bitmap24& image);

struct PictureSize {
    int Width = 0, Height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

class WorkingImages {
  public:
    static constexpr int kMaxStates = 510;

    // The codec must outlive this object.
    explicit WorkingImages(const StateCodec& codec);

    // --- the pictures and their values --------------------------------------
    Bitmap24 Source;
    Bitmap24 Result;
    std::string SourceName = "Vellumaire image";
    std::string ResultStyleName;
    bool ResultIsCopy = true;
    int SourceDpi = 300;
    // The EXIF block and colour profile of the photograph the source was opened from
    // (empty for other pictures), which a drawing saved as JPEG keeps. Set with SourceDpi
    // by the callers of TakeNewPicture; swapping keeps it, as it keeps the name.
    PhotoMetadata SourceMetadata;
    // The remembered sizes (refreshed after every change; Finalize sets the result's).
    PictureSize SourceSize;
    PictureSize ResultSize;
    MeanColour SourceMeanColour;

    // Both remembered sizes from the pictures.
    void RefreshSizes();
    // SourceMeanColour from the source picture.
    void RecomputeSourceMeanColour() { SourceMeanColour = ComputeMeanColour(Source); }

    // Start-up: the built-in pictures in both panels, the history cleared, both pushed,
    // undo and redo disabled.
    void StartWith(Bitmap24 source, Bitmap24 result);
    // A decoded picture becomes the source and the result its copy (loading a file after
    // the decoding): sizes, undo enabled, ResultIsCopy set, ResultStyleName emptied,
    // source then result pushed. SourceName and SourceDpi are the caller's.
    void TakeNewPicture(Bitmap24 picture);

    // --- history ------------------------------------------------------------
    // Pushes the source (side 1) or the result (side 2). A result state is named by
    // styleBoxText, or empty while ResultIsCopy is set; a source state by SourceName.
    void SaveToHistory(int side, const std::string& styleBoxText = {});
    // Drops the oldest state (SaveToHistory calls it at the limit).
    void CleanHistory();
    // One state back or forward; returns the side whose picture was restored (0 when
    // nothing was restored). They do not look at Busy; the commands do.
    int Undo();
    int Redo();
    // Empties the history (start-up, before pushing the built-in pictures).
    void ClearHistory();

    int HistoryCount() const { return historyCount_; }
    // Entry k (0..511) of HistorySide: 1 source, 2 result, 0 no state.
    int HistorySide(int k) const { return historySide_.at(static_cast<size_t>(k)); }
    int SourceStateIndex() const { return sideIndex_[0]; }
    int ResultStateIndex() const { return sideIndex_[1]; }
    // The stored states of one side, oldest first (states ahead of the current one
    // included until a push replaces them), and their names.
    int StateCount(int side) const;
    std::vector<std::string> StateNames(int side) const;

    // The enabled state of the Undo and Redo commands, kept as the steps set it.
    bool UndoEnabled() const { return undoEnabled_; }
    bool RedoEnabled() const { return redoEnabled_; }
    void SetUndoEnabled(bool on) { undoEnabled_ = on; }
    void SetRedoEnabled(bool on) { redoEnabled_ = on; }

    // --- swap -----------------------------------------------------------------
    // Exchanges source and result, refreshes the sizes, sets ResultIsCopy, empties
    // ResultStyleName and pushes side 1, then side 2. SourceName and SourceDpi stay.
    void Swap();

  private:
    struct EncodedState {
        std::vector<uint8_t> Bytes;
        std::string Name;
    };

    std::vector<EncodedState>& States(int side) { return states_[side - 1]; }
    int& Index(int side) { return sideIndex_[side - 1]; }
    void Restore(int side, const EncodedState& state);

    const StateCodec& codec_;
    int historyCount_ = 0;
    std::array<int, 512> historySide_{};
    std::array<std::vector<EncodedState>, 2> states_;
    std::array<int, 2> sideIndex_{-1, -1};
    // The last state CleanHistory dropped for each side: the picture that came before
    // the side's oldest remaining state, so undo can still go back to it.
    std::array<std::optional<EncodedState>, 2> floor_;
    bool undoEnabled_ = false;
    bool redoEnabled_ = false;
};

}  // namespace vm
