// saturationline: the phase envelope into four arrays that the caller describes
// by array descriptors (records of 8-byte words: address, element length, ...,
// extent and byte stride of each dimension). The core fills contiguous arrays of
// its full capacity (5000 points, 20 components by 5000 points); this layer copies
// the caller's elements in before and back out after, through the strides, and
// never touches an element beyond the extents the descriptors give.
#include <algorithm>
#include <cstdint>
#include <cstring>

#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include "enthalpix/scriptbind.h"

#include "common/export.hpp"
#include "core/adapters/frame.hpp"
#include "core/interface/requests.hpp"
#include "scriptbind/lengths.hpp"

namespace {

constexpr std::ptrdiff_t kPoints = 5000;
constexpr std::ptrdiff_t kComponents = 20;

// The caller's array as far as it can be written: n1 x n2 doubles from base, with
// byte strides s1, s2. An element length other than 8 bytes cannot hold the
// doubles of the envelope: such an array is given no room.
struct Target {
  char* base = nullptr;
  std::ptrdiff_t n1 = 0, n2 = 0;
  std::ptrdiff_t s1 = 0, s2 = 0;

  // Reads words 0 (base), 1 (element length), 6 and 7 (extent and stride of
  // dimension 1) and, for X and Y, 9 and 10 (dimension 2).
  Target(const scriptbind_descriptor* d, bool two_dim, std::ptrdiff_t cap1, std::ptrdiff_t cap2) {
    base = reinterpret_cast<char*>(static_cast<std::intptr_t>(d->base));
    if (base == nullptr || d->elem_len != 8) return;
    n1 = static_cast<std::ptrdiff_t>(std::clamp<long long>(d->extent1, 0, cap1));
    s1 = static_cast<std::ptrdiff_t>(d->stride1);
    if (two_dim) {
      n2 = static_cast<std::ptrdiff_t>(std::clamp<long long>(d->extent2, 0, cap2));
      s2 = static_cast<std::ptrdiff_t>(d->stride2);
    } else {
      n2 = 1;
    }
  }
  char* at(std::ptrdiff_t i, std::ptrdiff_t j) const { return base + i * s1 + j * s2; }
  std::ptrdiff_t points(bool two_dim) const { return two_dim ? n2 : n1; }

  // Copies the caller's elements into a contiguous array of leading dimension ld;
  // the rest of it is zeroed.
  void copy_in(double* a, std::ptrdiff_t ld, std::ptrdiff_t size) const {
    std::fill(a, a + size, 0.0);
    for (std::ptrdiff_t j = 0; j < n2; ++j)
      for (std::ptrdiff_t i = 0; i < n1; ++i) std::memcpy(&a[i + j * ld], at(i, j), sizeof(double));
  }
  void copy_out(const double* a, std::ptrdiff_t ld) const {
    for (std::ptrdiff_t j = 0; j < n2; ++j)
      for (std::ptrdiff_t i = 0; i < n1; ++i) std::memcpy(at(i, j), &a[i + j * ld], sizeof(double));
  }
};

double scratch_t[kPoints];
double scratch_p[kPoints];
double scratch_x[kComponents * kPoints];
double scratch_y[kComponents * kPoints];

adapter_frame::RealView vector_view(double* a) {
  adapter_frame::RealView v;
  v.data = a;
  v.extent[0] = kPoints;
  v.extent[1] = 1;
  v.stride[0] = 1;
  v.stride[1] = 0;
  return v;
}

adapter_frame::RealView matrix_view(double* a) {
  adapter_frame::RealView v;
  v.data = a;
  v.extent[0] = kComponents;
  v.extent[1] = kPoints;
  v.stride[0] = 1;
  v.stride[1] = kComponents;
  return v;
}

}  // namespace

ENTHALPIX_EXPORT void saturationline(int* npnt, const scriptbind_descriptor* t, const scriptbind_descriptor* p,
                                     const scriptbind_descriptor* x, const scriptbind_descriptor* y, char* errormsg,
                                     const int* len_msg) {
  const Target tt(t, false, kPoints, 1), tp(p, false, kPoints, 1);
  const Target tx(x, true, kComponents, kPoints), ty(y, true, kComponents, kPoints);
  tt.copy_in(scratch_t, kPoints, kPoints);
  tp.copy_in(scratch_p, kPoints, kPoints);
  tx.copy_in(scratch_x, kComponents, kComponents * kPoints);
  ty.copy_in(scratch_y, kComponents, kComponents * kPoints);

  enthalpix_main::saturation_line(npnt, vector_view(scratch_t), vector_view(scratch_p), matrix_view(scratch_x),
                                  matrix_view(scratch_y), errormsg, scriptbind::len(len_msg));

  tt.copy_out(scratch_t, kPoints);
  tp.copy_out(scratch_p, kPoints);
  tx.copy_out(scratch_x, kComponents);
  ty.copy_out(scratch_y, kComponents);

  // The caller learns of as many points as all four arrays received.
  const std::ptrdiff_t room = std::min({tt.points(false), tp.points(false), tx.points(true), ty.points(true)});
  *npnt = static_cast<int>(std::clamp<std::ptrdiff_t>(*npnt, 0, room));
}
