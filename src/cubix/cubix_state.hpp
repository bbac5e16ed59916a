#pragma once
// libCubix above the equation of state: the fluid set-up, the temperature-pressure
// range, the phase-aware state solvers and the stored phase envelope's copy-out.
// A state solver exchanges the record (T, P, v, u, h, s, q) by reference, reads its
// pair and writes the rest; it returns 0 or a status code.
#include <ostream>

#include "cubix/cubix_eos.hpp"

namespace cubix {

// Fill values of a fluid that has no critical point or range (K and Pa): the
// not-available value read as degC and as bar.
inline constexpr double kFillT = -8888.8 + 273.15;
inline constexpr double kFillP = -8888.8 * 1e5;

// Status of a request that needs the critical point, the range or the phase
// envelope of a fluid for which none was computed.
inline constexpr int kNoLimits = 305;

// Status of a set-up refused before anything was stored.
inline constexpr int kBadSetup = 104;

}  // namespace cubix

namespace cx_setup {
// Loads a fluid: par(16, 20) and bin(5, 20, 20), column-major as the records come.
void cx_setfluid(int modelcode, const double* par, const double* bin, int n, int& err);
}  // namespace cx_setup

namespace cx_range {
void cx_calc_ptminmax(int& status);
void cx_checktrange(double T, int& status);
void cx_checkprange(double P, int& status);
void cx_checkvrange(double T, double v, double& vmin, double& vmax, int& status);
}  // namespace cx_range

namespace cx_phaseenv {
// Points in degC and bar; X and Y with leading dimension ldx (components of a point).
void getphaseenv(int& npoints, double* T, double* P, double* X, double* Y, int ldx);
void getminima(double& T1, double& P1, double& T2, double& P2);
void getmaxima(double& tmax, double& p_at_tmax, double& pmax, double& t_at_pmax);
void unwrap(int n, const double* z, double q, const double* X, double* K, double& T, double& P, double* x,
            double* y);
double smax(double a, double b);
void write_phaseenv(std::ostream& out);
}  // namespace cx_phaseenv

namespace cx_tmdstate {
int tp(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int tp_ph(double& T, double& P, int request, double& v, double& u, double& h, double& s, double& q);
int ts(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int tv(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vp(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int pq(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int tq(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vq(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vu(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vh(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vs(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int pu(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int ph(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int ps(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int hs(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
}  // namespace cx_tmdstate
