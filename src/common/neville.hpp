#pragma once
// Neville's polynomial interpolation through the m points (xa_i, ya_i) at x: the
// tableau of differences c and d starts from the ordinate of the nearest
// abscissa (the first of equal distances) and adds at every order the correction
// of the upper or the lower branch so that the path stays centred on that point.
// The envelope codes of libCubix and PCP-SAFT interpolate their start points with
// it (cubics through four stored points).
//
// One pass serves `lanes` ordinate sets on the same abscissae: the steps that
// depend on the abscissae alone (the nearest point, the differences, the branch
// taken) are shared, and each lane's operations are those of a pass of its own in
// the same order, so a lane's answer does not depend on the others.
//
// `ya(i, lane)` gives ordinate i of a lane (read once); `put(lane, y, dy)`
// receives the interpolated value and the last correction added (an error
// estimate; 0 for one point). m <= MaxPoints and lanes <= MaxLanes. Equal
// abscissae divide by zero: the caller's windows exclude them.
#include <cmath>

namespace common {

template <int MaxPoints, int MaxLanes, class Ordinate, class Put>
void neville(const double* xa, int m, double x, int lanes, Ordinate&& ya, Put&& put) {
  int ns = 0;
  double dif = std::fabs(x - xa[0]);
  for (int i = 0; i < m; ++i) {
    const double dift = std::fabs(x - xa[i]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
  }
  double c[MaxPoints][MaxLanes], d[MaxPoints][MaxLanes], y[MaxLanes], dy[MaxLanes];
  for (int l = 0; l < lanes; ++l) y[l] = dy[l] = 0;
  for (int i = 0; i < m; ++i)
    for (int l = 0; l < lanes; ++l) {
      c[i][l] = d[i][l] = ya(i, l);
      if (i == ns) y[l] = c[i][l];
    }
  --ns;  // the point just before the path
  for (int k = 1; k < m; ++k) {
    for (int i = 0; i < m - k; ++i) {
      const double ho = xa[i] - x, hp = xa[i + k] - x, w = ho - hp;
      for (int l = 0; l < lanes; ++l) {
        const double den = (c[i + 1][l] - d[i][l]) / w;
        d[i][l] = hp * den;
        c[i][l] = ho * den;
      }
    }
    const bool upper = 2 * (ns + 1) < m - k;
    for (int l = 0; l < lanes; ++l) {
      dy[l] = upper ? c[ns + 1][l] : d[ns][l];
      y[l] += dy[l];
    }
    if (!upper) --ns;
  }
  for (int l = 0; l < lanes; ++l) put(l, y[l], dy[l]);
}

}  // namespace common
