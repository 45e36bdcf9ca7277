#include "extended/FloatingPointEnvironment.h"

#include <cstdint>

// Which floating-point units this build sets up: each switch is 0 or 1.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TUVEK_X87_GNU_ASM 1
#define TUVEK_X87_MSVC 0
#if defined(__SSE__) || defined(__x86_64__)
#define TUVEK_MXCSR 1
#else
#define TUVEK_MXCSR 0
#endif
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#define TUVEK_X87_GNU_ASM 0
#define TUVEK_X87_MSVC 1
#include <float.h>
#if defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#define TUVEK_MXCSR 1
#else
#define TUVEK_MXCSR 0
#endif
#else
#define TUVEK_X87_GNU_ASM 0
#define TUVEK_X87_MSVC 0
#define TUVEK_MXCSR 0
#include <cfenv>
#endif

#if TUVEK_MXCSR
#include <xmmintrin.h>
#endif

namespace tuvek {

namespace {

#if TUVEK_MXCSR
// All six exceptions masked, round to nearest, neither flush-to-zero nor
// denormals-are-zero. The low six bits are the sticky flags, which do not matter.
constexpr unsigned kMxcsr = 0x1F80;
constexpr unsigned kMxcsrMask = 0xFFC0;
#endif

#if TUVEK_X87_GNU_ASM
// All exceptions masked, precision control 64 bits, round to nearest.
constexpr std::uint16_t kX87ControlWord = 0x037F;
// Exception masks, precision control and rounding control; the rest is reserved or
// ignored since the 80387.
constexpr std::uint16_t kX87ControlMask = 0x0F3F;

std::uint16_t ReadX87ControlWord() noexcept {
    std::uint16_t word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}
#endif

}  // namespace

void SetUpFloatingPointEnvironment() noexcept {
#if TUVEK_X87_GNU_ASM
    const std::uint16_t word = kX87ControlWord;
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(word));
#elif TUVEK_X87_MSVC
#if defined(_M_IX86)
    unsigned int x87 = 0;
    __control87_2(_PC_64 | _RC_NEAR | _MCW_EM, _MCW_PC | _MCW_RC | _MCW_EM, &x87, nullptr);
#endif
#else
#if defined(FE_TONEAREST)
    std::fesetround(FE_TONEAREST);
#endif
#endif
#if TUVEK_MXCSR
    _mm_setcsr(kMxcsr);
#endif
}

bool FloatingPointEnvironmentIsSetUp() noexcept {
    bool setUp = true;
#if TUVEK_X87_GNU_ASM
    setUp = (ReadX87ControlWord() & kX87ControlMask) == (kX87ControlWord & kX87ControlMask);
#elif TUVEK_X87_MSVC
#if defined(_M_IX86)
    unsigned int x87 = 0;
    __control87_2(0, 0, &x87, nullptr);
    setUp = (x87 & (_MCW_PC | _MCW_RC | _MCW_EM)) == (_PC_64 | _RC_NEAR | _MCW_EM);
#endif
#else
#if defined(FE_TONEAREST)
    setUp = std::fegetround() == FE_TONEAREST;
#endif
#endif
#if TUVEK_MXCSR
    setUp = setUp && (_mm_getcsr() & kMxcsrMask) == kMxcsr;
#endif
    return setUp;
}

}  // namespace tuvek
