#pragma once
// Arrays described by array descriptors (saturationline): records of 8-byte words
// giving the address of the first element, the element length, and per dimension
// the extent and the stride in bytes. An array is copied into a contiguous block
// before the core works on it and back out after, through the strides, and no
// element beyond the extents is ever read or written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "enthalpix/scriptbind.h"

namespace scriptbind {

struct DescribedArray {
  char* base = nullptr;
  std::ptrdiff_t n1 = 0, n2 = 0;  // elements that may be touched, per dimension
  std::ptrdiff_t s1 = 0, s2 = 0;  // strides in bytes

  // Reads words 0 (base), 1 (element length), 6 and 7 (extent and stride of
  // dimension 1) and, for a two-dimensional array, 9 and 10. Extents are cut to
  // cap1 and cap2 (the capacity of the contiguous block); an element length other
  // than 8 bytes cannot hold a double, and such an array is given no room.
  DescribedArray(const scriptbind_descriptor* d, bool two_dim, std::ptrdiff_t cap1, std::ptrdiff_t cap2) {
    base = reinterpret_cast<char*>(static_cast<std::intptr_t>(d->base));
    if (base == nullptr || d->elem_len != 8) return;
    n1 = static_cast<std::ptrdiff_t>(std::clamp<long long>(d->extent1, 0, cap1));
    s1 = static_cast<std::ptrdiff_t>(d->stride1);
    if (two_dim) {
      n2 = static_cast<std::ptrdiff_t>(std::clamp<long long>(d->extent2, 0, cap2));
      s2 = static_cast<std::ptrdiff_t>(d->stride2);
    } else {
      n2 = n1 > 0 ? 1 : 0;
    }
  }

  char* at(std::ptrdiff_t i, std::ptrdiff_t j) const { return base + i * s1 + j * s2; }

  // Number of points: the extent of the last dimension.
  std::ptrdiff_t points(bool two_dim) const { return two_dim ? n2 : n1; }

  // Copies the caller's elements into a contiguous block of leading dimension ld
  // and size elements; the rest of the block is zeroed.
  void copy_in(double* a, std::ptrdiff_t ld, std::ptrdiff_t size) const {
    std::fill(a, a + size, 0.0);
    for (std::ptrdiff_t j = 0; j < n2; ++j)
      for (std::ptrdiff_t i = 0; i < n1; ++i) std::memcpy(&a[i + j * ld], at(i, j), sizeof(double));
  }

  // Writes the described part of the block back to the caller's elements.
  void copy_out(const double* a, std::ptrdiff_t ld) const {
    for (std::ptrdiff_t j = 0; j < n2; ++j)
      for (std::ptrdiff_t i = 0; i < n1; ++i) std::memcpy(at(i, j), &a[i + j * ld], sizeof(double));
  }
};

}  // namespace scriptbind
