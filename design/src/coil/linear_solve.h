// A x = b by Gaussian elimination with partial pivoting (each column's largest |a| as its
// pivot), for the coil's small dense systems: the sections' currents (complex) and the charge
// on a wire's surface (real). A is n x n, row by row.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace kevris::design {

template <class T>
std::vector<T> SolveLinear(std::vector<T> a, std::vector<T> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t r = k + 1; r < n; ++r)
      if (std::abs(a[r * n + k]) > std::abs(a[pivot * n + k])) pivot = r;
    for (std::size_t c = 0; c < n; ++c) std::swap(a[k * n + c], a[pivot * n + c]);
    std::swap(b[k], b[pivot]);
    for (std::size_t r = k + 1; r < n; ++r) {
      const T factor = a[r * n + k] / a[k * n + k];
      for (std::size_t c = k; c < n; ++c) a[r * n + c] -= factor * a[k * n + c];
      b[r] -= factor * b[k];
    }
  }
  std::vector<T> x(n);
  for (std::size_t k = n; k-- > 0;) {
    T sum = b[k];
    for (std::size_t c = k + 1; c < n; ++c) sum -= a[k * n + c] * x[c];
    x[k] = sum / a[k * n + k];
  }
  return x;
}

}  // namespace kevris::design
