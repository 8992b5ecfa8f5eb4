#pragma once
// Two builds of the hot pixel loops: one for the baseline x86-64 instruction set
// and one for AVX2, chosen once at run time. Both are compiled from the same
// integer source, so they give the same bytes; the tests run both to prove it.
namespace vm {

// Whether the AVX2 builds run: true on a processor that has AVX2, unless the
// baseline builds have been asked for.
bool UseAvx2Kernels();
// Makes every dispatched loop take its baseline build (true) or go back to the
// processor's choice (false). For tests and benchmarks.
void ForceBaselineKernels(bool force);

}  // namespace vm

#if defined(__x86_64__) || defined(__i386__)
#define VM_AVX2_TARGET __attribute__((target("avx2")))
#else
#define VM_AVX2_TARGET
#endif

// The body of a dispatched loop: inlined into both builds.
#define VM_KERNEL_BODY static inline __attribute__((always_inline))

// Declares NAME as a dispatcher over NAME##Avx2 and NAME##Base, both of which run
// NAME##Body (a static inline function that the two builds inline and vectorise
// for their instruction sets). PARAMS is the parenthesised parameter list, ARGS
// the parenthesised argument list.
#define VM_DISPATCHED_KERNEL(NAME, PARAMS, ARGS)                      \
    VM_AVX2_TARGET __attribute__((noinline)) void NAME##Avx2 PARAMS { \
        NAME##Body ARGS;                                              \
    }                                                                 \
    __attribute__((noinline)) void NAME##Base PARAMS {                \
        NAME##Body ARGS;                                              \
    }                                                                 \
    void NAME PARAMS {                                                \
        if (::vm::UseAvx2Kernels())                                   \
            NAME##Avx2 ARGS;                                          \
        else                                                          \
            NAME##Base ARGS;                                          \
    }
