#pragma once
// Evaluation of one state request on the loaded table: the zone that holds the
// state (by the phase check), then the route by table type. A consistent table
// answers every output from the interpolated internal energy u(v, s) of the
// element that contains the state.
#include <string>
#include <string_view>

namespace tabulon_props {

// The 23 outputs of an evaluation, SI units.
struct Outputs {
  double T, P, v, u, h, s, q, cv, cp, c, alpha, beta, chi, phi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda,
      sigma;
  void fill(double x);
};

// Zone of the state (1..3) by the phase check.
int zone_of(std::string_view pair, const double* vals);

// mask: the 25 output slots (four-byte logicals), passed to the non-consistent routes.
// transport false: a consistent table's element route leaves eta and lambda at
// -8888.8 instead of evaluating them (for a caller that reads neither).
void calc_props(std::string_view inputspec, int* mask, double x, double y, Outputs& o, std::string& errmsg,
                bool transport = true);
// Tables of nodal values: every requested output (mask slot set) interpolated on its
// own from the 16 mesh neighbours of the node nearest to the state, by a local
// bicubic in the pair's two properties or by Shepard weights. The given inputs are
// copied into their outputs and their mask slots cleared; sigma is -8888.8.
void calc_props_non_consist_bicubic(std::string_view inputspec, int* mask, const double* xy, int zone, Outputs& o,
                                    std::string& errmsg);
void calc_props_non_consist_shepard(std::string_view inputspec, int* mask, const double* xy, int zone, Outputs& o,
                                    std::string& errmsg);
void calc_props_consistent(std::string_view inputspec, const double* xy, int zone, Outputs& o, std::string& errmsg);
void calc_props_consistent_dirty(std::string_view inputspec, const double* xy, int zone, Outputs& o,
                                 std::string& errmsg);

}  // namespace tabulon_props
