#include "extended.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "kevris/failures.h"

namespace kevris::detail {

namespace {
thread_local int scopeDepth = 0;
}

WorkingPrecisionScope::WorkingPrecisionScope() noexcept : outermost_(scopeDepth++ == 0) {
  if (!outermost_) return;
  savedMin_ = mpfr_get_emin();
  savedMax_ = mpfr_get_emax();
  mpfr_set_emin(kWorkingMinExponent);
  mpfr_set_emax(kWorkingMaxExponent);
}

WorkingPrecisionScope::~WorkingPrecisionScope() {
  --scopeDepth;
  if (!outermost_) return;
  mpfr_set_emin(savedMin_);
  mpfr_set_emax(savedMax_);
}

void Extended::Attach() noexcept {
  mpfr_custom_init(limbs_, kWorkingPrecision);
  mpfr_custom_init_set(&value_, MPFR_ZERO_KIND, 0, kWorkingPrecision, limbs_);
}

Extended::Extended() noexcept { Attach(); }

// The significand goes straight into the limbs, most significant bit first: a conversion that
// cannot round needs no call into MPFR, and this one runs for every operand of every step.
void Extended::SetExact(bool negative, std::uint64_t significand, long exponent) noexcept {
  const int shift = std::countl_zero(significand);
  const std::uint64_t normalized = significand << shift;
#if GMP_NUMB_BITS == 64
  limbs_[0] = static_cast<mp_limb_t>(normalized);
#elif GMP_NUMB_BITS == 32
  limbs_[0] = static_cast<mp_limb_t>(normalized & 0xffffffffU);
  limbs_[1] = static_cast<mp_limb_t>(normalized >> 32);
#else
#error "GMP limbs of 32 or 64 bits expected"
#endif
  // value = 0.normalized * 2^(exponent + 64 - shift)
  mpfr_custom_init_set(&value_, negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND,
                       static_cast<mpfr_exp_t>(exponent + 64 - shift), kWorkingPrecision, limbs_);
}

namespace {

// std::bit_cast where the library has it; some (emscripten 3.1's libc++) do not yet.
std::uint64_t BitsOf(double value) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint64_t>(value);
#else
  return __builtin_bit_cast(std::uint64_t, value);
#endif
}

}  // namespace

Extended::Extended(double value) noexcept {
  Attach();
  if (value == 0) {
    if (std::signbit(value))
      mpfr_custom_init_set(&value_, -MPFR_ZERO_KIND, 0, kWorkingPrecision, limbs_);
    return;
  }
  if (!std::isfinite(value)) {
    mpfr_set_d(&value_, value, kWorkingRounding);
    return;
  }
  const auto bits = BitsOf(value);
  const auto biased = static_cast<long>((bits >> 52) & 0x7ff);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) significand |= std::uint64_t{1} << 52;  // normal: the hidden bit
  SetExact(std::signbit(value), significand, (biased == 0 ? 1 : biased) - 1075);
}

Extended::Extended(std::uint64_t value) noexcept {
  Attach();
  if (value != 0) SetExact(false, value, 0);
}

Extended::Extended(const Extended& other) noexcept : Extended() { *this = other; }

Extended& Extended::operator=(const Extended& other) noexcept {
  std::memcpy(limbs_, other.limbs_, sizeof limbs_);
  mpfr_custom_init_set(&value_, mpfr_custom_get_kind(&other.value_),
                       mpfr_custom_get_exp(&other.value_), kWorkingPrecision, limbs_);
  return *this;
}

namespace {

// MPFR rounds to 64 bits with an unbounded-looking exponent; this brings a result into the
// subnormal range of the format the way the hardware does, with a single rounding.
inline void Finish(Extended& r, int ternary) noexcept {
  mpfr_subnormalize(r.get(), ternary, kWorkingRounding);
}

}  // namespace

Extended Extended::Nearest(const char* decimal) noexcept {
  WorkingPrecisionScope scope;
  Extended r;
  Finish(r, mpfr_set_str(r.get(), decimal, 10, kWorkingRounding));
  return r;
}

Extended Extended::PowerOfTen(unsigned long exponent) noexcept {
  WorkingPrecisionScope scope;
  Extended r;
  Finish(r, mpfr_ui_pow_ui(r.get(), 10, exponent, kWorkingRounding));
  return r;
}

namespace {

// One step on two operands, rounded once to the format.
template <class Operation>
Extended Rounded(Operation operation, const Extended& a, const Extended& b) noexcept {
  Extended r;
  Finish(r, operation(r.get(), a.get(), b.get(), kWorkingRounding));
  return r;
}

}  // namespace

Extended Add(const Extended& a, const Extended& b) noexcept { return Rounded(mpfr_add, a, b); }
Extended Mul(const Extended& a, const Extended& b) noexcept { return Rounded(mpfr_mul, a, b); }
Extended Div(const Extended& a, const Extended& b) noexcept { return Rounded(mpfr_div, a, b); }

Extended Neg(const Extended& a) noexcept {
  Extended r;
  mpfr_neg(r.get(), a.get(), kWorkingRounding);
  return r;
}

Extended RoundToInteger(const Extended& a) noexcept {
  Extended r;
  mpfr_rint(r.get(), a.get(), MPFR_RNDN);
  return r;
}

double ToDoubleUnchecked(const Extended& a) noexcept {
  return mpfr_get_d(a.get(), kWorkingRounding);
}

std::uint64_t ToUInt64(const Extended& a) noexcept {
  return static_cast<std::uint64_t>(mpfr_get_uj(a.get(), MPFR_RNDZ));
}

bool Less(const Extended& a, const Extended& b) noexcept {
  return mpfr_less_p(a.get(), b.get()) != 0;
}

namespace {

// The result of a step on finite operands: an infinity means it overflowed the format.
Extended Checked(const Extended& r) {
  if (mpfr_nan_p(r.get())) throw EInvalidOp();
  if (mpfr_inf_p(r.get())) throw EOverflow();
  return r;
}

}  // namespace

Extended operator+(const Extended& a, const Extended& b) { return Checked(Add(a, b)); }
Extended operator-(const Extended& a, const Extended& b) {
  return Checked(Rounded(mpfr_sub, a, b));
}
Extended operator*(const Extended& a, const Extended& b) { return Checked(Mul(a, b)); }

Extended operator/(const Extended& a, const Extended& b) {
  if (b.IsZero()) {
    // 0/0 is an invalid operation; anything else over zero is a division by zero.
    if (a.IsZero() || mpfr_nan_p(a.get())) throw EInvalidOp();
    throw EZeroDivide();
  }
  return Checked(Div(a, b));
}

Extended Sqrt(const Extended& a) {
  // The root of -0 is -0; only a value below zero is invalid.
  if (mpfr_sgn(a.get()) < 0) throw EInvalidOp();
  Extended r;
  Finish(r, mpfr_sqrt(r.get(), a.get(), kWorkingRounding));
  return Checked(r);
}

double Store(const Extended& a) {
  if (mpfr_nan_p(a.get())) throw EInvalidOp();
  const double d = mpfr_get_d(a.get(), kWorkingRounding);
  if (std::isinf(d)) throw EOverflow();  // rounded past the largest double
  return d;
}

}  // namespace kevris::detail
