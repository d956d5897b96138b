// Whether this processor runs the vector instruction sets that the engines' fast paths are
// built for, as the C library found out when the program was loaded. Asking the library costs
// nothing; the compiler's own check would ask the processor again at every start, and each
// such question (CPUID) costs some ten microseconds in a virtual machine. "Active" means the
// processor has the instructions and the system saves their registers.
#pragma once

// glibc's header spells its results _Bool, which g++ takes in C++ and Clang does not.
#if defined(__clang__)
#define _Bool bool  // NOLINT(bugprone-reserved-identifier)
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif

namespace frame {

inline bool RunsAvx2() { return CPU_FEATURE_ACTIVE(AVX2); }

// AVX-512 with the vector-length extension, for its 256-bit forms as well.
inline bool RunsAvx512Vl() { return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512VL); }

// AVX-512 with the byte, vector-length, doubleword and byte-permute extensions.
inline bool RunsAvx512Vbmi() {
  return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) &&
         CPU_FEATURE_ACTIVE(AVX512VL) && CPU_FEATURE_ACTIVE(AVX512DQ) &&
         CPU_FEATURE_ACTIVE(AVX512_VBMI);
}

}  // namespace frame
