/*
 * Chooses AVX2 or baseline loops: the processor check runs once, and the forcing flag overrides
 * it.
 */
#include "core/KernelDispatch.h"

namespace vm {

namespace {
bool g_forceBaseline = false;

bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // Probed on the first call, then cached.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}
}  // namespace

bool UseAvx2Kernels() {
    return !g_forceBaseline && ProcessorHasAvx2();
}

void ForceBaselineKernels(bool force) {
    g_forceBaseline = force;
}

}  // namespace vm
