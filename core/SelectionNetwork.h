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

using V32 = uint8_t __attribute__((vector_size(32)));

template <const Network& Net, int I>
VM_KERNEL_BODY void CompareExchange(V32* v) {
    constexpr Comparator op = Net.Ops[I];
    const V32 x = v[op.A], y = v[op.B];
    if constexpr (op.KeepMin) v[op.A] = x < y ? x : y;
    if constexpr (op.KeepMax) v[op.B] = x < y ? y : x;
}

template <const Network& Net, size_t... I>
VM_KERNEL_BODY void RunNetwork(V32* v, std::index_sequence<I...>) {
    (CompareExchange<Net, static_cast<int>(I)>(v), ...);
}

}  // namespace vm::selection
