#pragma once
// Single-phase state solvers of the PCP-SAFT fluid: a state on one chosen
// density root of the store's current composition z, with no phase-equilibrium
// test. Every routine has the argument list (T, P, v, u, h, s, msg): T [K], P
// [Pa], v [m3/mol], u, h [J/mol], s [J/(mol K)]. Two of the six are inputs; an
// output a routine does not produce keeps what the caller passed.
//
// Direct evaluations: tp_lph / tp_vph (liquid-like / vapour-like root at T, P),
// tv_1ph (T, v). A density search that does not converge keeps its message
// ("No convergence calculating density from T and P") with the values of its
// last iterate; otherwise msg is that of calc_hsu.
//
// Inversions: one Brent search of the varied variable (written back after every
// search, also a failed one) on a saved six-slot record; the other outputs are
// copied from the record only on success. The pressure-caloric inversions retry
// up to five times with the temperature bracket narrowed by 1.05 / 0.95 per retry.
#include <string>
#include <string_view>

namespace tmdstate_1ph {

// The requests refuse a single-phase answer that is no liquid or vapour root
// (P > 0 and (dP/drho)_T > 0) with this text.
inline constexpr std::string_view kNoStableRoot =
    "No single-phase state for these inputs: the root reached has P <= 0 or (dP/drho)_T <= 0 (no liquid or "
    "vapour root)...";

void tp_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void tp_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void tv_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);

// T from (P, v), (v, u), (v, h), (v, s) on tv_1ph, bracket 1000 K .. 150 K.
void pv_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void vu_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void vh_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void vs_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
// v from (T, s) on tv_1ph between the vapour-like roots at 1e8 Pa and 1000 Pa
// (u and h receive the caloric values of those bracket states on the way).
void ts_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
// T from (P, u), (P, h), (P, s) on tp_lph / tp_vph, bracket 1000 K .. 150 K with retries.
void pu_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void pu_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void ph_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void ph_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void ps_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void ps_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
// P from (h, s): a search over P (1e8 .. 1000 Pa) whose every evaluation is a
// complete ph_lph / ph_vph search in T.
void hs_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);
void hs_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg);

}  // namespace tmdstate_1ph
