#pragma once
// Shared pieces of the state solvers (tmdstate_*.cpp): the composition swap,
// the evaluation on one root, the saved search record and the services of the
// bubble/dew points and the general flash that the mixture paths call.
#include <cmath>
#include <string>

#include "chainpolar/states/brent_root.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/equilibrium/gen_flash.hpp"
#include "chainpolar/envelope/phaseenv.hpp"

namespace tmdstate::detail {

using brent_root_module::kH;
using brent_root_module::kP;
using brent_root_module::kQ;
using brent_root_module::kS;
using brent_root_module::kT;
using brent_root_module::kU;
using brent_root_module::kV;
using brent_root_module::no_errors;

inline constexpr const char* kOk = "No errors";

// Saved record of one searching solver: seven slots and (varied, matched).
struct Record {
  double vars[7] = {};
  int ptr[2] = {};
  // One search on root function f from a to b; x, y and the slots receive the
  // state of the root. Where the matched slot jumps inside the bracket (the state
  // routine's answer changes branch there) the last point evaluated can lie on the
  // other side of the jump from the root: the root's own state is then evaluated
  // again, and a root whose state misses the target by more than 1e-6 of the
  // matched slot's span over the search (no state has the target) answers
  // "Brent_Root: no convergence...". A search whose last point is on the target
  // costs nothing more.
  template <class F>
  double search(F&& f, int varied, int matched, double a, double b, double* x, double* y, std::string& msg) {
    ptr[0] = varied;
    ptr[1] = matched;
    const double target = vars[matched];
    double lo = target, hi = target;
    struct Point {
      double at, got;
    };
    Point seen[128];
    int count = 0;
    auto watched = [&](double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* xx,
                       double* yy, std::string& m) {
      f(T, P, v, u, h, s, q, xx, yy, m);
      if (!brent_root_module::no_errors(m)) return;
      const double* slot[7] = {&T, &P, &v, &u, &h, &s, &q};
      const double got = *slot[matched];
      lo = std::fmin(lo, got);
      hi = std::fmax(hi, got);
      if (count < 128) seen[count++] = {*slot[varied], got};
    };
    const double root = brent_root_module::brent_root(watched, a, b, vars, x, y, ptr, msg);
    if (!brent_root_module::no_errors(msg) || count == 0) return root;
    const double tol = 1e-6 * (hi - lo);
    if (std::fabs(seen[count - 1].got - target) <= tol) return root;
    for (int i = count - 1; i >= 0; --i)
      if (seen[i].at == root) {
        if (std::fabs(seen[i].got - target) > tol) break;
        vars[varied] = root;
        f(vars[0], vars[1], vars[2], vars[3], vars[4], vars[5], vars[6], x, y, msg);
        vars[matched] = target;
        return root;
      }
    msg = brent_root_module::kNoConvergence;
    return root;
  }
};

// Saves the store's z(1..n) and puts it back when it leaves scope.
class ZSwap {
 public:
  ZSwap();
  ~ZSwap();
  ZSwap(const ZSwap&) = delete;
  ZSwap& operator=(const ZSwap&) = delete;
  // z := c (n entries).
  void use(const double* c);
  void restore();
  const double* saved() const { return z_; }

 private:
  double z_[fluid_module::kMaxComp];
  int n_;
};

// Root `phase` (1 liquid-like, 2 vapour-like) of the store's z at (T, P): v, then
// h, s, u; a density search that did not converge keeps its message.
void on_root(int phase, double T, double P, double& v, double& u, double& h, double& s, std::string& msg);
// The same with every message tested: a failed density search returns before
// the caloric step. True on success.
bool root_state(int phase, double T, double P, double& v, double& u, double& h, double& s, std::string& msg);
// 1 or 2: the root of lower Gibbs energy of z at (T, P) (a tie goes to 2).
int lower_gibbs_root(double T, double P);
// Where certain, the phase of a pure fluid at (T, P) below tc without the
// saturation pressure: 1 (liquid, P > Psat) or 2 (vapour, P < Psat), else 0.
// rho_h > 0 asks in addition that the root of that phase be rho_h (molecules per
// cubic angstrom, to 1e-6), else 0. v_root, when given, receives the molar volume
// of the decided phase's root where it is bit for bit the one calc_v(T, P, phase)
// returns, else 0.
int pure_phase_without_psat(double T, double P, double rho_h = 0, double* v_root = nullptr);
// The same for a state whose root rho_h at (T, P) is given: the phase of rho_h
// (1 or 2) where certain from rho_h and the other root alone, else 0.
int pure_phase_of_root(double T, double P, double rho_h);
// q of a one-phase state that a solver found beyond the volume or caloric value
// of the dew point at its pressure: 1, but 0 for a mixture below tc at or above
// pc, as (T, P) names it (there the "dew point" is the bubble line's other
// passage: a mixture whose critical point lies beyond its cricondenbar has no
// dew point above pc).
double beyond_dew_q(double T, double P);
// Both phases of a split at (T, P): liquid with z := x, vapour with z := y. Where the
// flash named them the other way round (see there), x and y swap places and q becomes
// 1 - q before they are evaluated.
void split_phases(double T, double P, double* x, double* y, double& q, double& vl, double& ul, double& hl,
                  double& sl, double& vv, double& uv, double& hv, double& sv, std::string& msg);

// Bubble and dew points of the store's composition with the incipient phase
// (T [K], P [Pa]); the general flash; the lowest dew temperature of the stored
// envelope [K] (read after a bubble or dew point has traced it).
using gen_flash::calc_ab_flash;
using phaseenv::calc_bubble_p;
using phaseenv::calc_bubble_t;
using phaseenv::calc_dew_p;
using phaseenv::calc_dew_t;
inline double tmindew() { return phaseenv::env.tmindew; }
// The lowest pressure [Pa] from which the saturated states of the store's fluid
// are searched: the range's floor `plowest`, for a mixture raised to the higher
// of the stored envelope's two low-pressure ends. The envelope starts its lines
// at the components' common lowest temperature, where the bubble pressure can
// lie above the floor; below that end the bubble and dew points refuse every
// pressure, so a search started at the floor would refuse every state.
double saturation_floor();

}  // namespace tmdstate::detail
