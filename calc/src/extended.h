// Working precision: IEEE 754 80-bit extended (64-bit significand, 15-bit exponent, gradual
// underflow), round to nearest with ties to even, emulated bit for bit with MPFR.
//
// Why not `long double`: it is 80-bit only with x87 code generation; MSVC and most ARM ABIs
// make it a plain double and others a 128-bit quad, so results would depend on the platform.
// Every value lives in fixed storage inside the object (MPFR's custom interface), so an
// arithmetic step never allocates.
#pragma once

// clang-format off
#include <cstdint>  // before mpfr.h: its intmax_t conversions need the types
#define MPFR_USE_INTMAX_T 1
#include <gmp.h>
#include <mpfr.h>
// clang-format on

namespace kevris::detail {

// The emulation's parameters, in one place. MPFR writes x = 0.1b... * 2^exp, so the largest
// finite extended value, (1 - 2^-64) * 2^16384, has exponent 16384, and the smallest subnormal,
// 2^-16445, has exponent -16444.
inline constexpr mpfr_prec_t kWorkingPrecision = 64;
inline constexpr mpfr_rnd_t kWorkingRounding = MPFR_RNDN;
inline constexpr mpfr_exp_t kWorkingMinExponent = -16444;
inline constexpr mpfr_exp_t kWorkingMaxExponent = 16384;

// Puts MPFR's exponent range on the extended format for its lifetime and restores the caller's
// range after. Every entry point that computes holds one; only the outermost one on a thread
// touches MPFR, so nested conversions cost nothing.
class WorkingPrecisionScope {
 public:
  WorkingPrecisionScope() noexcept;
  ~WorkingPrecisionScope();
  WorkingPrecisionScope(const WorkingPrecisionScope&) = delete;
  WorkingPrecisionScope& operator=(const WorkingPrecisionScope&) = delete;

 private:
  bool outermost_;
  mpfr_exp_t savedMin_ = 0;
  mpfr_exp_t savedMax_ = 0;
};

class Extended {
 public:
  Extended() noexcept;                              // +0
  explicit Extended(double value) noexcept;         // exact: 53 bits fit in 64
  explicit Extended(std::uint64_t value) noexcept;  // exact
  Extended(const Extended& other) noexcept;
  Extended& operator=(const Extended& other) noexcept;
  ~Extended() = default;

  // The extended value nearest the decimal text (such as "0.91").
  static Extended Nearest(const char* decimal) noexcept;
  // The extended value nearest 10^exponent (+infinity past the format's range).
  static Extended PowerOfTen(unsigned long exponent) noexcept;

  mpfr_ptr get() noexcept { return &value_; }
  mpfr_srcptr get() const noexcept { return &value_; }

  bool IsZero() const noexcept { return mpfr_zero_p(&value_) != 0; }
  bool IsFinite() const noexcept { return mpfr_number_p(&value_) != 0; }

 private:
  void Attach() noexcept;
  // Sets a non-zero value (-1)^negative * significand * 2^exponent, exactly.
  void SetExact(bool negative, std::uint64_t significand, long exponent) noexcept;

  static constexpr int kLimbs =
      static_cast<int>((kWorkingPrecision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS);
  mp_limb_t limbs_[kLimbs];
  __mpfr_struct value_;
};

// Steps with every failure masked, as the text conversions use them: overflow gives an
// infinity, an invalid operation a NaN, and the caller judges the result.
Extended Add(const Extended& a, const Extended& b) noexcept;
Extended Mul(const Extended& a, const Extended& b) noexcept;
Extended Div(const Extended& a, const Extended& b) noexcept;
Extended Neg(const Extended& a) noexcept;
Extended RoundToInteger(const Extended& a) noexcept;  // ties to even
// Round to double with overflow masked (may give an infinity).
double ToDoubleUnchecked(const Extended& a) noexcept;
// An integral value below 2^64, exactly.
std::uint64_t ToUInt64(const Extended& a) noexcept;
// a < b, for finite values.
bool Less(const Extended& a, const Extended& b) noexcept;

// Checked steps: each throws the failure class the floating-point unit would have trapped on
// (EZeroDivide, EInvalidOp, EOverflow). Checks are explicit, not hardware traps.
Extended operator+(const Extended& a, const Extended& b);
Extended operator-(const Extended& a, const Extended& b);
Extended operator*(const Extended& a, const Extended& b);
Extended operator/(const Extended& a, const Extended& b);
Extended Sqrt(const Extended& a);
inline Extended operator*(const Extended& a, double b) { return a * Extended(b); }
inline Extended operator/(const Extended& a, double b) { return a / Extended(b); }
inline Extended operator+(const Extended& a, double b) { return a + Extended(b); }
inline Extended operator-(const Extended& a, double b) { return a - Extended(b); }
inline Extended operator*(double a, const Extended& b) { return Extended(a) * b; }
inline Extended operator/(double a, const Extended& b) { return Extended(a) / b; }
inline Extended operator-(double a, const Extended& b) { return Extended(a) - b; }
// Storing into a double: the one rounding of a named quantity; EOverflow beyond its range.
double Store(const Extended& a);

}  // namespace kevris::detail
