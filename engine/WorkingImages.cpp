/*
 * Holds the source and result pictures and one undo history shared by both. Each save appends an
 * entry to historySide_ naming its side and pushes an encoded copy of that side's picture onto the
 * side's list, with Index(side) pointing at the state now shown. Undo and Redo move historyCount_
 * along historySide_ and decode the state of that entry's side, so source and result steps
 * interleave in a single order. StartWith seeds one state per side, and once kMaxStates entries
 * exist CleanHistory drops the oldest entry, keeping its state as that side's floor.
 */
#include "engine/WorkingImages.h"

#include <algorithm>
#include <utility>

#include "core/Errors.h"

namespace vm {

MeanColour ComputeMeanColour(const Bitmap24& image) {
    MeanColour mean;
    const int64_t count = static_cast<int64_t>(image.Width()) * image.Height();
    if (count == 0) return mean;  // an empty picture keeps the start values
    int64_t r = 0, g = 0, b = 0;
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* p = image.Row(y);
        // Pixels are stored blue, green, red, so p[0] feeds the blue sum; the sums are 64-bit and
        // the division truncates.
        for (int x = 0; x < image.Width(); ++x, p += 3) b += p[0], g += p[1], r += p[2];
    }
    mean.Red = r / count;
    mean.Green = g / count;
    mean.Blue = b / count;
    return mean;
}

WorkingImages::WorkingImages(const StateCodec& codec) : codec_(codec) {}

void WorkingImages::RefreshSizes() {
    SourceSize = {Source.Width(), Source.Height()};
    ResultSize = {Result.Width(), Result.Height()};
}

void WorkingImages::StartWith(Bitmap24 source, Bitmap24 result) {
    Source = std::move(source);
    Result = std::move(result);
    RefreshSizes();
    ClearHistory();
    SaveToHistory(kSourceSide);
    SaveToHistory(kResultSide);
    undoEnabled_ = redoEnabled_ = false;
}

void WorkingImages::TakeNewPicture(Bitmap24 picture) {
    Source = std::move(picture);
    Result = Source;
    RefreshSizes();
    undoEnabled_ = true;
    ResultIsCopy = true;
    ResultStyleName.clear();
    // Source is saved first, so one undo brings back the old result and a second the old source.
    SaveToHistory(kSourceSide);
    SaveToHistory(kResultSide);
}

void WorkingImages::ClearHistory() {
    historyCount_ = 0;
    historySide_.fill(0);
    for (auto& states : states_) states.clear();
    for (auto& floor : floor_) floor.reset();
    sideIndex_ = {-1, -1};
    undoEnabled_ = redoEnabled_ = false;
}

void WorkingImages::SaveToHistory(int side, const std::string& styleBoxText) {
    if (side != kSourceSide && side != kResultSide)
        throw IndexError("History side " + std::to_string(side) + " is neither 1 nor 2");
    if (historyCount_ >= kMaxStates) CleanHistory();
    ++historyCount_;
    // Index(side) now points one past the side's last kept state, which is where the push below
    // lands.
    ++Index(side);
    historySide_[historyCount_] = side;
    // Whatever redo could have reached is gone: the side entries and, on both sides,
    // the states after the current ones.
    std::fill(historySide_.begin() + historyCount_ + 1, historySide_.end(), 0);
    for (int s : {kSourceSide, kResultSide})
        States(s).resize(static_cast<size_t>(std::max(Index(s) + (s == side ? 0 : 1), 0)));
    redoEnabled_ = false;

    EncodedState state;
    if (side == kSourceSide) {
        state.Bytes = codec_.Encode(Source);
        state.Name = SourceName;
        RecomputeSourceMeanColour();
    } else {
        state.Bytes = codec_.Encode(Result);
        // A result that copies the source gets an empty name instead of the style box text.
        state.Name = ResultIsCopy ? std::string() : styleBoxText;
    }
    States(side).push_back(std::move(state));
    // Undo opens only past the two seed entries of StartWith.
    if (historyCount_ >= 3) undoEnabled_ = true;
}

void WorkingImages::CleanHistory() {
    if (historyCount_ <= 0) return;
    const int side = historySide_[1];
    // Entry 1 is the oldest; the rest shift down one place, and the freed last entry becomes 0.
    std::move(historySide_.begin() + 2, historySide_.end(), historySide_.begin() + 1);
    historySide_.back() = 0;
    std::vector<EncodedState>& states = States(side);
    // The dropped state stays as the floor of its side: the picture before the side's
    // oldest remaining state, which undo may still have to show.
    floor_[side - 1] = std::move(states.front());
    states.erase(states.begin());
    --Index(side);
    --historyCount_;
}

void WorkingImages::Restore(int side, const EncodedState& state) {
    if (side == kSourceSide) {
        Source = codec_.Decode(state.Bytes);
        SourceName = state.Name;
        RecomputeSourceMeanColour();
    } else {
        Result = codec_.Decode(state.Bytes);
        ResultStyleName = state.Name;
    }
    RefreshSizes();
}

int WorkingImages::Undo() {
    if (historyCount_ <= 0) return 0;
    const int side = historySide_[historyCount_];
    int& index = Index(side);
    std::optional<EncodedState>& floor = floor_[side - 1];
    if (index > 0) {
        --historyCount_;
        --index;
        Restore(side, States(side)[static_cast<size_t>(index)]);
    } else if (floor) {
        // The side's oldest remaining state is current: the dropped state before it.
        --historyCount_;
        index = -1;
        Restore(side, *floor);
    } else {
        // Nothing earlier of this side: the same state is shown again.
        Restore(side, States(side)[static_cast<size_t>(index)]);
    }
    // When the side has neither an earlier state nor a floor, historyCount_ stays unchanged. At
    // two entries or fewer only the seed states remain, so undo is switched off.
    if (historyCount_ <= 2) undoEnabled_ = false;
    if (historySide_[historyCount_ + 1] != 0) redoEnabled_ = true;
    return side;
}

int WorkingImages::Redo() {
    if (historyCount_ + 1 >= static_cast<int>(historySide_.size()) ||
        historySide_[historyCount_ + 1] == 0)
        return 0;  // nothing ahead
    ++historyCount_;
    const int side = historySide_[historyCount_];
    // Index is raised before decoding, so after Redo it points at the state now shown.
    const int index = ++Index(side);
    Restore(side, States(side).at(static_cast<size_t>(index)));
    if (historyCount_ > 1) undoEnabled_ = true;
    if (historyCount_ + 1 >= static_cast<int>(historySide_.size()) ||
        historySide_[historyCount_ + 1] == 0)
        redoEnabled_ = false;
    return side;
}

int WorkingImages::StateCount(int side) const {
    return static_cast<int>(states_.at(static_cast<size_t>(side - 1)).size());
}

std::vector<std::string> WorkingImages::StateNames(int side) const {
    std::vector<std::string> names;
    for (const EncodedState& state : states_.at(static_cast<size_t>(side - 1)))
        names.push_back(state.Name);
    return names;
}

void WorkingImages::Swap() {
    std::swap(Source, Result);
    RefreshSizes();
    ResultIsCopy = true;
    ResultStyleName.clear();
    SaveToHistory(kSourceSide);
    SaveToHistory(kResultSide);
}

}  // namespace vm
