// The building blocks of every state solver: the isotherm volume search, the saturation
// temperature search, the saturated pair and three small checks.
#include <algorithm>
#include <cmath>

#include "kova/kova.hpp"
#include "kova/solvers.hpp"

namespace kova {

// The routines below take the substance's functions as arguments but read its limits and critical
// constants from here, so both must belong to the same substance.
Blocks blocks;

// Searches the isotherm from the caller's v until the pressure is within 1e-5 P. Kind 1 keeps to
// volumes above vb, kind 2 to those below it, and kind 0 ignores vb.
void tp1zz(double T, double P, double& v, double& u, double& h, double& s, PRout prout, int kind,
           double vb, int& err) {
  const double vmin = blocks.limszz.vmin;
  if (kind == 2 && v > vb) v = 0.98 * vb;
  if (kind == 1 && v < vb) v = 1.02 * vb;
  double f = 1.02;
  // (vA, PA): newest volume with a pressure above the target; (vB, PB): at or below it.
  double vA = 0.0, PA = 0.0, vB = 0.0, PB = 0.0;
  bool haveA = false, haveB = false;
  // The pressure alone while searching, the caloric values of the last volume at the end.
  const PPRout pressure = blocks.fast.full == prout ? blocks.fast.pressure : nullptr;
  // A pressure-only search leaves u, h and s unset, so every exit, failed ones included, evaluates
  // them here at the last v.
  auto finish = [&](int code) {
    if (pressure != nullptr) {
      double Pk;
      prout(T, Pk, v, u, h, s);
    }
    err = code;
  };
  for (int k = 0;; ++k) {
    double Pk;
    if (pressure != nullptr)
      Pk = pressure(T, v);
    else
      prout(T, Pk, v, u, h, s);
    if (std::fabs(Pk - P) < 1e-5 * P) return finish(0);
    if (k > 40) return finish(4);
    if (Pk > P) {
      vA = v;
      PA = Pk;
      haveA = true;
      if (!haveB) {
        if (kind == 2) {
          if (v >= vb) return finish(22);
          const double r = std::fabs(v - vb) / vb;
          // Close to vb the step shrinks with the distance: from vb (1 - r) it leads to vb (1 -
          // r^2), still below vb. Elsewhere squaring makes the factors grow: 1.02, 1.0404, 1.0824.
          const double g = r < 0.01 ? 1.0 + r : f;
          f = g * g;
          const double vn = v * g;
          v = vn > vb ? vb / 1.005 : vn;
        } else {
          v *= f;
          f *= f;
        }
        continue;
      }
    } else {
      vB = v;
      PB = Pk;
      haveB = true;
      if (!haveA) {
        // The exact comparison works because std::max below assigns vmin itself; the pressure is
        // still too low at the smallest volume.
        if (v == vmin) return finish(1);
        if (kind == 1) {
          if (vb >= v) return finish(23);
          const double r = std::fabs(v - vb) / vb;
          if (r < 0.2) f = r < 0.1 ? 1.0 + 0.1 * r : 1.01;
          const double vn = std::max(vmin, v / f);
          f *= f;
          v = vn < vb ? 1.005 * vb : vn;
        } else {
          v = std::max(vmin, v / f);
          f *= f;
        }
        continue;
      }
    }
    // Bracketed: a secant step near the target, else regula falsi kept off the ends.
    const double w = vB - vA;
    // The current point is one end of the bracket, so both steps follow the same chord. PA > P >=
    // PB keeps its divisor positive.
    if (std::fabs(Pk - P) < 0.01 * P) {
      const double vN = v - (Pk - P) * w / (PA - PB);
      if (vA < vN && vN < vB) {
        v = vN;
        continue;
      }
    }
    v = off_ends(vA + (PA - P) * w / (PA - PB), vA, vB);
  }
}

// Mode 1 gives P from T; otherwise Newton's method finds T from P, starting at the caller's T.
void satzz(double& T, double& P, double& dpdt, int mode, SRout srout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (mode == 1) {
    if (T > c.Tc)
      err = 9;
    else if (T < l.Tmin)
      err = 2;
    else if (T > l.Tmax)
      err = 3;
    else {
      err = 0;
      srout(T, P, dpdt);
    }
    return;
  }
  if (above_critical_pressure(P)) {
    err = 9;
    return;
  }
  const double tol = 1e-6 * P;
  const double top = std::min(c.Tc, l.Tmax);
  for (int k = 0;; ++k) {
    double ps;
    srout(T, ps, dpdt);
    if (std::fabs(P - ps) < tol) {
      err = 0;
      return;
    }
    if (k > 20) {
      err = 4;
      return;
    }
    double dT = (P - ps) / dpdt;
    // At 1000 K a step is held to 100 K.
    if (std::fabs(dT) > 0.1 * T) dT = std::copysign(0.1 * T, dT);
    if (dT > 0.0) {
      if (T >= l.Tmax) {
        err = 3;
        return;
      }
      if (T == c.Tc) {
        err = 27;
        return;
      }
    } else if (T < l.Tmin) {
      err = 2;
      return;
    }
    // A pressure below the line's value at Tmin holds T there until the count runs out, which vpzz
    // recognises as code 4 with Ts == Tmin.
    T = std::max(l.Tmin, std::min(top, T + dT));
  }
}

int ickvzz(double v) { return v < blocks.limszz.vmin ? 1 : 0; }

int icktzz(double T) {
  if (T < blocks.limszz.Tmin) return 2;
  if (T > blocks.limszz.Tmax) return 3;
  return 0;
}

// Start for satzz in mode 2, below Tc: sodium gets (2573 + 800) / 2 = 1686.5 K.
void tseszz(double& T) {
  T = (std::min(blocks.critzz.Tc, blocks.limszz.Tmax) + blocks.limszz.Tmin) / 2.0;
}

int satpair(double T, SatPair& sp, PRout prout, SRout srout, LRout lrout, VRout vrout) {
  const Critzz& c = blocks.critzz;
  srout(T, sp.psat, sp.dpsdt);
  double vg0;
  vrout(T, vg0);
  // The vapour search's lower bound falls from 0.8 vg0 at low pressure to 0.6 vg0 at pc, but not
  // below vc.
  const double G = std::max(c.vc, (0.8 - 0.2 * sp.psat / c.pc) * vg0);
  sp.vg = vg0;
  int err;
  tp1zz(T, sp.psat, sp.vg, sp.ug, sp.hg, sp.sg, prout, 1, G, err);
  if (err != 0) return err;
  lrout(T, sp.vl);
  // A correlation volume that no liquid can have is searched again on the liquid branch.
  if (sp.vl >= blocks.limszz.vmin && sp.vl >= 1.01 * c.vc) {
    const double O = std::min(c.vc, (1.02 + 0.1 * sp.psat / c.pc) * sp.vl);
    double v = 0.98 * O, u, h, s;
    tp1zz(T, sp.psat, v, u, h, s, prout, 2, O, err);
    if (err != 0) return err;
    sp.vl = v;
  }
  // Clapeyron's equation: D is the entropy of vaporisation and T D the enthalpy, so vg and vl must
  // be final by now.
  const double D = (sp.vg - sp.vl) * sp.dpsdt;
  sp.hl = sp.hg - T * D;
  sp.sl = sp.sg - D;
  sp.ul = sp.hl - sp.psat * sp.vl;
  return 0;
}

}  // namespace kova
