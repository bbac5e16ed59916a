// The derivative formulas with real water: pressure derivatives of IF97 by finite
// differences of the model's own pressure P(T, v), fed into the one-phase formulas
// (against the model's cp, speed of sound, expansion and compressibility) and into
// the saturation-line formulas (against differences along the saturation line).
#include <gtest/gtest.h>

#include <cmath>

#include "core/interface/derivative.hpp"
#include "core/interface/derivative_formulas.hpp"
#include "water_support.hpp"

namespace {

namespace ed = enthalpix_derivative;
using water::calc;

double P_Tv(double T, double v) { return calc("P", "Td", T, 1.0 / v).value; }  // bar

// dP/dT at constant v and dP/dv at constant T in SI, one-sided (second order)
// towards +T and towards the side of v given by dir, so that every point stays in
// one phase next to the saturation line.
struct D12 {
  double D1, D2;
};
D12 derivatives(double T, double v, double hT, double hv) {
  auto one_sided = [](double f0, double f1, double f2, double h) { return (-3 * f0 + 4 * f1 - f2) / (2 * h); };
  const double p0 = P_Tv(T, v);
  const double D1 = one_sided(p0, P_Tv(T + hT, v), P_Tv(T + 2 * hT, v), hT) * 1e5;
  const double D2 = one_sided(p0, P_Tv(T, v + hv), P_Tv(T, v + 2 * hv), hv) * 1e5;
  return {D1, D2};
}

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

using WaterFormulas = water::Water;

TEST_F(WaterFormulas, OnePhaseFormulasAgainstTheModel) {
  struct State {
    double P, T;  // bar, degrees Celsius
  } states[] = {{30.0, 26.85}, {300.0, 426.85}, {1.0, 226.85}};
  for (const State& st : states) {
    const double v = calc("v", "PT", st.P, st.T).value;
    const double cv = calc("cv", "PT", st.P, st.T).value;
    const double T_K = st.T + 273.15;
    const double hv = (st.P > 100 || v < 0.01) ? v * 1e-5 : v * 1e-4;
    const D12 D = derivatives(st.T, v, 1e-3, st.P > 100 || v < 0.01 ? -hv : hv);
    const double cp = ed::cp_1ph(T_K, cv, D.D1, D.D2);
    EXPECT_LT(rel(cp, calc("cp", "PT", st.P, st.T).value), 1e-5) << st.P << " " << st.T;
    EXPECT_LT(rel(ed::c_1ph(cp, cv, v, D.D2), calc("c", "PT", st.P, st.T).value), 1e-5) << st.P << " " << st.T;
    // Expansion and compressibility against differences of v(P, T).
    const double dT = 1e-3, dP = st.P * 1e-5;
    const double dvdT = (calc("v", "PT", st.P, st.T + dT).value - calc("v", "PT", st.P, st.T - dT).value) / (2 * dT);
    const double dvdP = (calc("v", "PT", st.P + dP, st.T).value - calc("v", "PT", st.P - dP, st.T).value) / (2 * dP);
    EXPECT_LT(rel(ed::theta_1ph(v, D.D1, D.D2), dvdT / v), 1e-4) << st.P << " " << st.T;
    EXPECT_LT(rel(ed::kappa_1ph(v, D.D2), -dvdP / v), 1e-4) << st.P << " " << st.T;
  }
}

// Along the saturation line at 10 bar: Clapeyron slope, dv/dP, ds/dP, du/dP,
// dv/dT, du/dT of both phases and d2P/dT2 of the line.
TEST_F(WaterFormulas, SaturationLineFormulasAgainstDifferencesAlongTheLine) {
  const double P = 10.0;
  const double T = calc("T", "Pq", P, 0.0).value;
  const double T_K = T + 273.15, P_Pa = P * 1e5;
  struct Phase {
    double q, v, s, u, cp;
    D12 D;
  } ph[2];
  for (int k = 0; k < 2; ++k) {
    Phase& p = ph[k];
    p.q = k;
    p.v = calc("v", "Pq", P, p.q).value;
    p.s = calc("s", "Pq", P, p.q).value;
    p.u = calc("u", "Pq", P, p.q).value;
    p.cp = calc("cp", "Pq", P, p.q).value * 1000.0;
    // Liquid: hotter or denser is still liquid; vapour: hotter or lighter is vapour.
    p.D = derivatives(T, p.v, 2e-2, k == 0 ? -p.v * 2e-5 : p.v * 1e-3);
  }
  const Phase& L = ph[0];
  const Phase& V = ph[1];

  const double S = ed::dpdt_sat(V.v, L.v, V.s * 1000, L.s * 1000);
  const double hT = 1e-3;
  auto along_T = [&](const char* name, double q) {
    return (calc(name, "Tq", T + hT, q).value - calc(name, "Tq", T - hT, q).value) / (2 * hT);
  };
  const double hP = 1e-3;
  auto along_P = [&](const char* name, double q) {
    return (calc(name, "Pq", P + hP, q).value - calc(name, "Pq", P - hP, q).value) / (2 * hP * 1e5);
  };
  EXPECT_LT(rel(S, along_T("P", 0.0) * 1e5), 1e-4);

  for (const Phase& p : ph) {
    SCOPED_TRACE(p.q == 0 ? "liquid" : "vapour");
    EXPECT_LT(rel(ed::dvdp(p.D.D1, p.D.D2, S), along_P("v", p.q)), 1e-3);
    EXPECT_LT(rel(ed::dsdp(T_K, p.cp, p.D.D1, p.D.D2, S), along_P("s", p.q) * 1000), 1e-3);
    EXPECT_LT(rel(ed::dudp(T_K, P_Pa, p.cp, p.D.D1, p.D.D2, S), along_P("u", p.q) * 1000), 1e-3);
    EXPECT_LT(rel(ed::dvdt(p.D.D1, p.D.D2, S), along_T("v", p.q)), 1e-3);
    EXPECT_LT(rel(ed::dudt(T_K, P_Pa, p.cp, p.D.D1, p.D.D2, S), along_T("u", p.q) * 1000), 1e-3);
  }

  const double dvdpV = ed::dvdp(V.D.D1, V.D.D2, S), dvdpL = ed::dvdp(L.D.D1, L.D.D2, S);
  const double dsdpV = ed::dsdp(T_K, V.cp, V.D.D1, V.D.D2, S), dsdpL = ed::dsdp(T_K, L.cp, L.D.D1, L.D.D2, S);
  const double S2 = ed::d2pdt2_sat(V.v, L.v, S, dsdpV, dsdpL, dvdpV, dvdpL);
  const double h2 = 0.05;
  const double fd2 = (calc("P", "Tq", T + h2, 0.0).value - 2 * calc("P", "Tq", T, 0.0).value +
                      calc("P", "Tq", T - h2, 0.0).value) / (h2 * h2) * 1e5;
  EXPECT_LT(rel(S2, fd2), 2e-3);

  // Quality at constant volume and entropy: a two-phase state moved along the line.
  const double x = 0.3;
  const double v = L.v + x * (V.v - L.v), s = L.s + x * (V.s - L.s);
  auto x_at = [&](double Pn, double target, const char* name) {
    const double a = calc(name, "Pq", Pn, 0.0).value, b = calc(name, "Pq", Pn, 1.0).value;
    return (target - a) / (b - a);
  };
  EXPECT_LT(rel(ed::dxdp_v(x, V.v, L.v, dvdpV, dvdpL), (x_at(P + hP, v, "v") - x_at(P - hP, v, "v")) / (2 * hP * 1e5)),
            1e-3);
  EXPECT_LT(rel(ed::dxdp_s(x, V.s * 1000, L.s * 1000, dsdpV, dsdpL),
                (x_at(P + hP, s, "s") - x_at(P - hP, s, "s")) / (2 * hP * 1e5)),
            1e-3);
}

// All six derivatives of the model at (T, v), one-sided towards +T and towards the
// side of v given by the sign of hv. dcv/dT starts one step away from the
// saturation line, where cv of the one-phase state exists.
void six_derivatives(double T, double v, double hT, double hv, double D[6]) {
  auto d1 = [](double f0, double f1, double f2, double h) { return (-3 * f0 + 4 * f1 - f2) / (2 * h); };
  auto d2 = [](double f0, double f1, double f2, double f3, double h) {
    return (2 * f0 - 5 * f1 + 4 * f2 - f3) / (h * h);
  };
  auto P = [](double Tx, double vx) { return P_Tv(Tx, vx) * 1e5; };
  auto cv = [](double Tx, double vx) { return calc("cv", "Td", Tx, 1.0 / vx).value * 1e3; };
  auto dPdv = [&](double Tx) { return d1(P(Tx, v), P(Tx, v + hv), P(Tx, v + 2 * hv), hv); };
  D[0] = d1(P(T, v), P(T + hT, v), P(T + 2 * hT, v), hT);
  D[1] = dPdv(T);
  D[2] = d2(P(T, v), P(T + hT, v), P(T + 2 * hT, v), P(T + 3 * hT, v), hT);
  D[3] = d2(P(T, v), P(T, v + hv), P(T, v + 2 * hv), P(T, v + 3 * hv), hv);
  D[4] = d1(dPdv(T), dPdv(T + hT), dPdv(T + 2 * hT), hT);
  D[5] = (-3 * cv(T + hT, v) + 5 * cv(T + 2 * hT, v) - 2 * cv(T + 3 * hT, v)) / hT;
}

// A two-phase state of water at 10 bar and quality 0.3: speed of sound, beta,
// cv, zeta and the fundamental derivative of the two-phase formulas against
// differences of the mixture's own volume and energy along the saturation line
// (at constant entropy and at constant volume), and d2v/dP2, d2s/dP2 of each
// saturated phase against second differences along the line.
TEST_F(WaterFormulas, TwoPhaseQuantitiesAgainstDifferencesOfTheMixture) {
  const double P = 10.0;
  const double T = calc("T", "Pq", P, 0.0).value;
  ed::SatPhase ph[2];
  for (int k = 0; k < 2; ++k) {
    ed::SatPhase& p = ph[k];
    p.v = calc("v", "Pq", P, k).value;
    p.s = calc("s", "Pq", P, k).value;
    p.u = calc("u", "Pq", P, k).value;
    p.cp = calc("cp", "Pq", P, k).value;
    six_derivatives(T, p.v, 2e-2, k == 0 ? -p.v * 2e-5 : p.v * 1e-3, p.D);
  }
  const ed::SatPhase& L = ph[0];
  const ed::SatPhase& V = ph[1];
  const double x = 0.3;
  const double v = L.v + x * (V.v - L.v), s = L.s + x * (V.s - L.s);
  const ed::TwoPhase tp = ed::two_phase(P, T, v, x, L, V);

  // The mixture at pressure Pn with the entropy, or the volume, of the state.
  auto mix = [](double Pn, const char* fixed, double value, const char* wanted) {
    const double a = calc(fixed, "Pq", Pn, 0.0).value, b = calc(fixed, "Pq", Pn, 1.0).value;
    const double q = (value - a) / (b - a);
    const double wa = calc(wanted, "Pq", Pn, 0.0).value, wb = calc(wanted, "Pq", Pn, 1.0).value;
    return wa + q * (wb - wa);
  };
  const double h = 1e-3, h2 = 0.2;  // bar
  const double dvdp_s = (mix(P + h, "s", s, "v") - mix(P - h, "s", s, "v")) / (2 * h * 1e5);
  const double d2vdp2_s =
      (mix(P + h2, "s", s, "v") - 2 * mix(P, "s", s, "v") + mix(P - h2, "s", s, "v")) / (h2 * h2 * 1e10);
  const double dudp_v = (mix(P + h, "v", v, "u") - mix(P - h, "v", v, "u")) / (2 * h * 1e5) * 1000.0;
  const double c2 = -v * v / dvdp_s;
  const double beta = 1.0 / dudp_v;
  EXPECT_LT(rel(tp.c, std::sqrt(c2)), 1e-5);
  EXPECT_LT(rel(tp.beta, beta), 1e-5);
  EXPECT_LT(rel(tp.cv, tp.S / beta / 1000.0), 1e-5);
  EXPECT_LT(rel(tp.zeta, (P * 1e5 * beta - c2 / (v * v)) / tp.S), 1e-5);
  EXPECT_LT(rel(tp.gamma, c2 * c2 / (2 * v * v * v) * d2vdp2_s), 1e-2);

  const double T_K = T + 273.15, S = tp.S;
  const double dvdpV = ed::dvdp(V.D[0], V.D[1], S), dvdpL = ed::dvdp(L.D[0], L.D[1], S);
  const double dsdpV = ed::dsdp(T_K, V.cp * 1000, V.D[0], V.D[1], S);
  const double dsdpL = ed::dsdp(T_K, L.cp * 1000, L.D[0], L.D[1], S);
  const double S2 = ed::d2pdt2_sat(V.v, L.v, S, dsdpV, dsdpL, dvdpV, dvdpL);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "liquid" : "vapour");
    const ed::SatPhase& p = ph[k];
    auto second = [&](const char* name) {
      return (calc(name, "Pq", P + h2, k).value - 2 * calc(name, "Pq", P, k).value +
              calc(name, "Pq", P - h2, k).value) / (h2 * h2 * 1e10);
    };
    const double dvdp_k = ed::dvdp(p.D[0], p.D[1], S);
    EXPECT_LT(rel(ed::d2vdp2(p.D[0], p.D[1], S, dvdp_k, p.D[2], p.D[3], p.D[4], S2), second("v")), 2e-3);
    EXPECT_LT(rel(ed::d2sdp2(T_K, p.cp * 1000, p.D[0], p.D[1], S, dvdp_k, p.D[2], p.D[3], p.D[4], S2, p.D[5]),
                  second("s") * 1000),
              3e-2);
  }
}

}  // namespace
