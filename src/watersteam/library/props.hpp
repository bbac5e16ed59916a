#pragma once
// One property (v, h, s or u) in every single-phase region, for the region finders and the
// range tests: y1, y2 and y5 take (p, T), y3 takes (v, T).
#include "watersteam/if97_equations.hpp"

namespace if97 {

struct Props {
  using Fn = double (*)(double, double);
  Fn y1, y2, y3, y5;
};

// Region 3 is given by its volume: v3 of (v, T) is v itself.
inline double identity_v(double v, double) { return v; }

inline constexpr Props kV{v1_pt, v2_pt, identity_v, v5_pt};
inline constexpr Props kH{h1_pt, h2_pt, h3_vt, h5_pt};
inline constexpr Props kS{s1_pt, s2_pt, s3_vt, s5_pt};
inline constexpr Props kU{u1_pt, u2_pt, u3_vt, u5_pt};

}  // namespace if97
