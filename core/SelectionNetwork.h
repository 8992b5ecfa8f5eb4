#pragma once
// Selection networks for small medians: minimum and maximum operations on 32 bytes
// at a time. The network is Batcher's odd-even merge sort with every comparator
// dropped that cannot reach the wanted rank, so it gives exactly the rank-th
// smallest (0-based) of n values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/KernelDispatch.h"

namespace vm::selection {

struct Comparator {
    uint8_t A = 0, B = 0;
    bool KeepMin = false, KeepMax = false;
};
struct Network {
    std::array<Comparator, 256> Ops{};
    int Count = 0;
};

constexpr Network MakeSelectionNetwork(int n, int rank) {
    int n2 = 1;
    while (n2 < n) n2 *= 2;
    std::array<std::pair<int, int>, 1024> all{};
    int total = 0;
    for (int p = 1; p < n2; p += p)
        for (int k = p; k > 0; k /= 2)
            for (int j = k % p; j + k < n2; j += k + k)
                for (int i = 0; i < k && i + j + k < n2; ++i)
                    if ((i + j) / (p + p) == (i + j + k) / (p + p) && i + j + k < n)
                        all[total++] = {i + j, i + j + k};
    // Walk backwards from the wanted output, keeping what feeds it.
    std::array<bool, 64> live{};
    live[rank] = true;
    std::array<Comparator, 256> kept{};
    int count = 0;
    for (int c = total - 1; c >= 0; --c) {
        const auto [a, b] = all[c];
        if (!live[a] && !live[b]) continue;
        kept[count++] =
            Comparator{static_cast<uint8_t>(a), static_cast<uint8_t>(b), live[a], live[b]};
        live[a] = live[b] = true;
    }
    Network net;
    net.Count = count;
    for (int c = 0; c < count; ++c) net.Ops[c] = kept[count - 1 - c];
    return net;
}

// A network of up to MaxOps comparators over up to 128 wires.
template <size_t MaxOps>
struct SizedNetwork {
    std::array<Comparator, MaxOps> Ops{};
    int Count = 0;
};

namespace detail {

struct Wires {
    std::array<uint8_t, 128> W{};
    int N = 0;
};

template <size_t MaxOps>
struct Pairs {
    std::array<std::pair<uint8_t, uint8_t>, MaxOps> P{};
    int N = 0;
    constexpr void Add(uint8_t a, uint8_t b) { P[N++] = {a, b}; }
};

constexpr Wires EveryOther(const Wires& a, int first) {
    Wires r;
    for (int i = first; i < a.N; i += 2) r.W[r.N++] = a.W[i];
    return r;
}

// Batcher's odd-even merge of the sorted runs on the wires of a and b (any
// lengths); returns the wires in the order that holds the merged run.
template <size_t MaxOps>
constexpr Wires OddEvenMerge(const Wires& a, const Wires& b, Pairs<MaxOps>& ops) {
    if (a.N == 0) return b;
    if (b.N == 0) return a;
    Wires r;
    if (a.N == 1 && b.N == 1) {
        ops.Add(a.W[0], b.W[0]);
        r.W[r.N++] = a.W[0];
        r.W[r.N++] = b.W[0];
        return r;
    }
    const Wires even = OddEvenMerge(EveryOther(a, 0), EveryOther(b, 0), ops);
    const Wires odd = OddEvenMerge(EveryOther(a, 1), EveryOther(b, 1), ops);
    r.W[r.N++] = even.W[0];
    for (int i = 0; i < odd.N || i + 1 < even.N; ++i) {
        if (i < odd.N) r.W[r.N++] = odd.W[i];
        if (i + 1 < even.N) r.W[r.N++] = even.W[i + 1];
    }
    for (int t = 1; t + 1 < r.N; t += 2) ops.Add(r.W[t], r.W[t + 1]);
    return r;
}

// Merges the sorted runs pairwise, then the merged runs pairwise, until one is left
// in runs[0].
template <size_t MaxOps>
constexpr void MergeRuns(std::array<Wires, 16>& runs, int count, Pairs<MaxOps>& ops) {
    while (count > 1) {
        int next = 0;
        for (int i = 0; i + 1 < count; i += 2)
            runs[next++] = OddEvenMerge(runs[i], runs[i + 1], ops);
        if (count % 2 == 1) runs[next++] = runs[count - 1];
        count = next;
    }
}

// Keeps the comparators that can reach the wires marked in `live` (which the
// walk extends to their inputs).
template <size_t MaxOps>
constexpr SizedNetwork<MaxOps> KeepLive(const Pairs<MaxOps>& all, std::array<bool, 128>& live) {
    SizedNetwork<MaxOps> kept;
    for (int c = all.N - 1; c >= 0; --c) {
        const auto [a, b] = all.P[c];
        if (!live[a] && !live[b]) continue;
        kept.Ops[kept.Count++] = Comparator{a, b, live[a], live[b]};
        live[a] = live[b] = true;
    }
    for (int i = 0, j = kept.Count - 1; i < j; ++i, --j) std::swap(kept.Ops[i], kept.Ops[j]);
    return kept;
}

}  // namespace detail

// A window of s columns of s values whose columns are each sorted already: wire
// dx * s + k holds the k-th smallest of column dx. The columns are merged pairwise,
// then the merged runs pairwise, and so on, by Batcher's odd-even merge; every
// comparator that cannot reach the rank-th smallest (0-based) is dropped. Output
// wire in Out.
template <size_t MaxOps>
struct ColumnSelection {
    SizedNetwork<MaxOps> Net;
    int Out = 0;
};

template <size_t MaxOps>
constexpr ColumnSelection<MaxOps> MakeColumnSelection(int s, int rank) {
    std::array<detail::Wires, 16> runs{};
    for (int dx = 0; dx < s; ++dx) {
        for (int k = 0; k < s; ++k) runs[dx].W[k] = static_cast<uint8_t>(dx * s + k);
        runs[dx].N = s;
    }
    detail::Pairs<MaxOps> all;
    detail::MergeRuns(runs, s, all);
    std::array<bool, 128> live{};
    ColumnSelection<MaxOps> selection;
    selection.Out = runs[0].W[rank];
    live[selection.Out] = true;
    selection.Net = detail::KeepLive(all, live);
    return selection;
}

// Sorts n wires (Batcher's odd-even merge sort), keeping the comparators that can
// reach the wires marked in `wanted`: wire k then holds the k-th smallest.
template <size_t MaxOps>
constexpr SizedNetwork<MaxOps> MakeSortNetwork(int n, std::array<bool, 128> wanted) {
    std::array<detail::Wires, 16> runs{};
    for (int i = 0; i < n; ++i) {
        runs[i].W[0] = static_cast<uint8_t>(i);
        runs[i].N = 1;
    }
    detail::Pairs<MaxOps> all;
    detail::MergeRuns(runs, n, all);
    // A sort leaves the k-th smallest on wire k: merges of neighbouring runs of single
    // wires return their wires in increasing order (a network that did not would not
    // compile).
    for (int i = 0; i < n; ++i)
        if (runs[0].W[i] != i) throw "the merged run is not in wire order";
    return detail::KeepLive(all, wanted);
}

using V32 = uint8_t __attribute__((vector_size(32)));

template <const auto& Net, int I>
VM_KERNEL_BODY void CompareExchange(V32* v) {
    constexpr Comparator op = Net.Ops[I];
    const V32 x = v[op.A], y = v[op.B];
    if constexpr (op.KeepMin) v[op.A] = x < y ? x : y;
    if constexpr (op.KeepMax) v[op.B] = x < y ? y : x;
}

template <const auto& Net, size_t... I>
VM_KERNEL_BODY void RunNetwork(V32* v, std::index_sequence<I...>) {
    (CompareExchange<Net, static_cast<int>(I)>(v), ...);
}

}  // namespace vm::selection
