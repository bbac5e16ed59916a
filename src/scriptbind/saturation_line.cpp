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
#include "scriptbind/descriptor.hpp"
#include "scriptbind/lengths.hpp"

namespace {

constexpr std::ptrdiff_t kPoints = 5000;
constexpr std::ptrdiff_t kComponents = 20;

using scriptbind::DescribedArray;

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
  const DescribedArray tt(t, false, kPoints, 1), tp(p, false, kPoints, 1);
  const DescribedArray tx(x, true, kComponents, kPoints), ty(y, true, kComponents, kPoints);
  tt.copy_in(scratch_t, kPoints, kPoints);
  tp.copy_in(scratch_p, kPoints, kPoints);
  tx.copy_in(scratch_x, kComponents, kComponents * kPoints);
  ty.copy_in(scratch_y, kComponents, kComponents * kPoints);

  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_main::saturation_line(npnt, vector_view(scratch_t), vector_view(scratch_p), matrix_view(scratch_x),
                                    matrix_view(scratch_y), msg, lmsg);
  });

  tt.copy_out(scratch_t, kPoints);
  tp.copy_out(scratch_p, kPoints);
  tx.copy_out(scratch_x, kComponents);
  ty.copy_out(scratch_y, kComponents);

  // The caller learns of as many points as all four arrays received.
  const std::ptrdiff_t room = std::min({tt.points(false), tp.points(false), tx.points(true), ty.points(true)});
  *npnt = static_cast<int>(std::clamp<std::ptrdiff_t>(*npnt, 0, room));
}
