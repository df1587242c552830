/*
 * Picks, at run time, which build of the kernels the encoder calls. The choice sits in one atomic
 * pointer shared by all threads: kernels() fills it on first use from the processor's features,
 * while useInstructionSet and useBestInstructionSet overwrite it.
 */
#include "glyphon/jpeg/Kernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace glyphon {
namespace {

#if defined(__x86_64__)
bool hasAvx2() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
bool hasAvx512() {
    return hasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512cd") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
}
#endif

// Tries the widest set first, because a processor that passes the AVX-512 test also passes the
// AVX2 one.
const Kernels* best() {
#if defined(__x86_64__)
    if (hasAvx512())
        return &kernel_builds::kAvx512;
    if (hasAvx2())
        return &kernel_builds::kAvx2;
#endif
    return &kernel_builds::kBaseline;
}

// Null means nothing has been chosen yet.
std::atomic<const Kernels*> g_kernels{nullptr};

} // namespace

bool hasInstructionSet(InstructionSet set) {
    switch (set) {
    case InstructionSet::Generic:
    case InstructionSet::Baseline:
        return true;
    case InstructionSet::Avx2:
#if defined(__x86_64__)
        return hasAvx2();
#else
        return false;
#endif
    case InstructionSet::Avx512:
#if defined(__x86_64__)
        return hasAvx512();
#else
        return false;
#endif
    }
    return false;
}

bool useInstructionSet(InstructionSet set) {
    // Outside x86-64 the AVX cases below assign nothing, so this check is what keeps them from
    // reporting success.
    if (!hasInstructionSet(set))
        return false;
    switch (set) {
    case InstructionSet::Generic:
        g_kernels = &kernel_builds::kGeneric;
        break;
    case InstructionSet::Baseline:
        g_kernels = &kernel_builds::kBaseline;
        break;
    case InstructionSet::Avx2:
#if defined(__x86_64__)
        g_kernels = &kernel_builds::kAvx2;
#endif
        break;
    case InstructionSet::Avx512:
#if defined(__x86_64__)
        g_kernels = &kernel_builds::kAvx512;
#endif
        break;
    }
    return true;
}

void useBestInstructionSet() {
    g_kernels = best();
}

const Kernels& kernels() {
    const Kernels* k = g_kernels.load(std::memory_order_relaxed);
    // Threads that find null together each work out the same best() and store the same pointer, so
    // no lock is needed.
    if (!k) {
        k = best();
        g_kernels.store(k, std::memory_order_relaxed);
    }
    return *k;
}

} // namespace glyphon
