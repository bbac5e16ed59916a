// IAPWS-IF97 region 2: the basic equation (Gibbs free energy, Eqs. 15 to 17), the
// supplementary equation of the metastable-vapour region (Eqs. 18, 19), the properties
// derived from them (Table 12), the B2bc boundary (Eqs. 20, 21) and the backward
// equations T(p, h) (Eqs. 22 to 24) and T(p, s) (Eqs. 25 to 27) of subregions 2a, 2b, 2c.
#include "watersteam/equations/sums.hpp"
#include "watersteam/if97_equations.hpp"

#include <cmath>

namespace if97 {

namespace {

constexpr double R = r();  // kJ/(kg K)
// Reducing temperature in K, so tau falls as T rises: 300 K gives tau = 1.8 and 1080 K gives 0.5,
// where the shifted argument tau - 0.5 of the residual part is zero.
constexpr double kTstar = 540.0;

using detail::dsum;
using detail::dsum0;

// One Gibbs equation of the region 2 form: ideal record C0 (n0, J0) and residual
// record Cr (n, I, J) in pi and tau - 0.5.
template <const auto& C0, const auto& Cr>
struct Gibbs {
  using PT = detail::PowersJ0<C0>;
  using PP = detail::PowersI<Cr, 0, 2>;
  using PB = detail::PowersJ<Cr, 0, 2>;

  // Ideal part: tau powers only.
  struct Ideal {
    // Filled once by the constructor, so g, g_t and g_tt of one object share the same table of
    // powers. An object is therefore tied to a single tau.
    PT t;
    explicit Ideal(double tau) : t(tau) {}
    // pi has to be positive, since the logarithm is minus infinity at 0 and NaN below. No pi
    // derivatives are offered here: they are 1/pi and -1/pi^2, and the formulas below absorb them
    // as pi (1/pi) = 1 and pi^2 (-1/pi^2) = -1.
    double g(double pi) const { return std::log(pi) + dsum0<C0, 0>(t); }
    double g_t() const { return dsum0<C0, 1>(t); }
    double g_tt() const { return dsum0<C0, 2>(t); }
  };

  // Residual part.
  struct Residual {
    PP p;
    PB b;
    // The shift belongs to the powers only. As it is a constant, a derivative with respect to tau
    // - 0.5 is also the derivative with respect to tau, so g_t, g_tt and g_pt need no correction.
    // Callers pass the plain tau.
    Residual(double pi, double tau) : p(pi), b(tau - 0.5) {}
    double g() const { return dsum<Cr, 0, 0, 0>(p, b); }
    double g_p() const { return dsum<Cr, 0, 1, 0>(p, b); }
    double g_pp() const { return dsum<Cr, 0, 2, 0>(p, b); }
    double g_t() const { return dsum<Cr, 0, 0, 1>(p, b); }
    double g_tt() const { return dsum<Cr, 0, 0, 2>(p, b); }
    double g_pt() const { return dsum<Cr, 0, 1, 1>(p, b); }
  };

  // p v/(R T) = pi (1/pi + gammar_pi)
  static double v(double pi, double tau) { return 1.0 + pi * Residual(pi, tau).g_p(); }
  // h/(R T)
  static double h(double pi, double tau) {
    return tau * (Ideal(tau).g_t() + Residual(pi, tau).g_t());
  }
  // u/(R T)
  static double u(double pi, double tau) {
    const Residual res(pi, tau);
    // This is h/(R T) minus p v/(R T), following u = h - p v. One Residual serves both terms, so
    // the power tables are built once.
    return tau * (Ideal(tau).g_t() + res.g_t()) - (1.0 + pi * res.g_p());
  }
  // s/R
  static double s(double pi, double tau) {
    const Ideal id(tau);
    const Residual res(pi, tau);
    // Both g values are needed here, not just their derivatives, so this form and s of all() are
    // the ones that depend on the logarithm of pi.
    return tau * (id.g_t() + res.g_t()) - (id.g(pi) + res.g());
  }
  // cp/R
  static double cp(double pi, double tau) {
    return -tau * tau * (Ideal(tau).g_tt() + Residual(pi, tau).g_tt());
  }
  // cv/R
  static double cv(double pi, double tau) {
    const Residual res(pi, tau);
    const double gp = res.g_p();
    // e is the temperature derivative of p v/(R T) in reduced form. As pi goes to 0 it tends to 1,
    // as does the denominator below, and the result becomes cp/R - 1, the ideal-gas relation cp -
    // cv = R.
    const double e = 1.0 + pi * gp - tau * pi * res.g_pt();
    return -tau * tau * (Ideal(tau).g_tt() + res.g_tt()) - e * e / (1.0 - pi * pi * res.g_pp());
  }
  // w^2/(R T)
  static double w(double pi, double tau) {
    const Residual res(pi, tau);
    const double gp = res.g_p();
    const double e = 1.0 + pi * gp - tau * pi * res.g_pt();
    const double tt = tau * tau * (Ideal(tau).g_tt() + res.g_tt());
    // The numerator is (1 + pi gp)^2 written out. tt equals -cp/R and is negative for a positive
    // cp. Ideal-gas check: with gp = 0, e = 1 and cp/R = 4, tt is -4 and the result is 1/(1 - 1/4)
    // = 4/3, the ratio cp/cv.
    return (1.0 + 2.0 * pi * gp + pi * pi * gp * gp) / ((1.0 - pi * pi * res.g_pp()) + e * e / tt);
  }
  // v, h, u, s, cp, cv, w and k in the forms above (o[0] .. o[7]), each derivative evaluated
  // once: the same operations on the same values, so the same results bit for bit.
  static void all(double pi, double tau, double (&o)[8]) {
    const Ideal id(tau);
    const Residual res(pi, tau);
    // From here on only these locals are used. A change to one of the single formulas above has to
    // be made here too, with the same order of operations, because regrouping terms can alter the
    // last bits of the result.
    const double i_g = id.g(pi), i_t = id.g_t(), i_tt = id.g_tt();
    const double r_g = res.g(), r_p = res.g_p(), r_pp = res.g_pp(), r_t = res.g_t(), r_tt = res.g_tt(),
                 r_pt = res.g_pt();
    o[0] = 1.0 + pi * r_p;
    o[1] = tau * (i_t + r_t);
    o[2] = tau * (i_t + r_t) - (1.0 + pi * r_p);
    o[3] = tau * (i_t + r_t) - (i_g + r_g);
    o[4] = -tau * tau * (i_tt + r_tt);
    const double e = 1.0 + pi * r_p - tau * pi * r_pt;
    o[5] = -tau * tau * (i_tt + r_tt) - e * e / (1.0 - pi * pi * r_pp);
    // Shared by o[6] and o[7], which have the same denominator and differ only in the numerator.
    const double tt = tau * tau * (i_tt + r_tt);
    o[6] = (1.0 + 2.0 * pi * r_p + pi * pi * r_p * r_p) / ((1.0 - pi * pi * r_pp) + e * e / tt);
    o[7] = (1.0 + pi * r_p) / ((1.0 - pi * pi * r_pp) + e * e / tt);
  }
  // Isentropic exponent w^2/(p v).
  static double k(double pi, double tau) {
    const Residual res(pi, tau);
    const double gp = res.g_p();
    const double e = 1.0 + pi * gp - tau * pi * res.g_pt();
    const double tt = tau * tau * (Ideal(tau).g_tt() + res.g_tt());
    // Dividing w^2/(R T) by p v/(R T) = 1 + pi gp cancels one of the two equal factors in the
    // numerator, so only one is left.
    return (1.0 + pi * gp) / ((1.0 - pi * pi * res.g_pp()) + e * e / tt);
  }
};

using G2 = Gibbs<coeffreg2_0, coeffreg2_r>;
using G2s = Gibbs<coeffreg2s_0, coeffreg2s_r>;

// Properties of (p, T) from the dimensionless forms, pi = p, tau = 540/T.
template <class G>
struct Physical {
  // The dimensionless form is p v/(R T), hence the division by p. With R T in kJ/kg and p in MPa,
  // 1 kJ/MPa = 1000 J / 1e6 Pa = 0.001 m^3, which gives the last factor and a volume in m^3/kg.
  static double v(double p, double T) { return R * T * G::v(p, kTstar / T) / p * 0.001; }
  static double h(double p, double T) { return R * T * G::h(p, kTstar / T); }
  static double u(double p, double T) { return R * T * G::u(p, kTstar / T); }
  static double s(double p, double T) { return R * G::s(p, kTstar / T); }
  static double cp(double p, double T) { return R * G::cp(p, kTstar / T); }
  static double cv(double p, double T) { return R * G::cv(p, kTstar / T); }
  // R T is in kJ/kg; the factor 1000 turns it into J/kg, which is m^2/s^2, so the root is in m/s.
  // A negative argument would give NaN.
  static double w(double p, double T) { return std::sqrt(G::w(p, kTstar / T) * R * T * 1000.0); }
  static double k(double p, double T) { return G::k(p, kTstar / T); }
  static PTProps all(double p, double T) {
    double o[8];
    G::all(p, kTstar / T, o);
    // The braces fill PTProps by position, so this order has to agree with both the order of its
    // fields and the order of o. The unit factors are those of the single functions above.
    return {R * T * o[0] / p * 0.001, R * T * o[1], R * T * o[2], R * o[3],
            R * o[4], R * o[5], std::sqrt(o[6] * R * T * 1000.0), o[7]};
  }
};

using P2 = Physical<G2>;
using P2s = Physical<G2s>;

}  // namespace

double tau2(double T) { return kTstar / T; }

double v2_pt(double p, double T) { return P2::v(p, T); }
double h2_pt(double p, double T) { return P2::h(p, T); }
double u2_pt(double p, double T) { return P2::u(p, T); }
double s2_pt(double p, double T) { return P2::s(p, T); }
double cp2_pt(double p, double T) { return P2::cp(p, T); }
double cv2_pt(double p, double T) { return P2::cv(p, T); }
double w2_pt(double p, double T) { return P2::w(p, T); }
double k2_pt(double p, double T) { return P2::k(p, T); }
PTProps props2_pt(double p, double T) { return P2::all(p, T); }

double gamma2_0(double pi, double tau) { return G2::Ideal(tau).g(pi); }
// The ideal part is ln(pi) plus a function of tau alone, so its pi derivatives do not depend on
// tau. The parameter stays unnamed to keep the same (pi, tau) signature as the other derivatives.
double gamma2_0_p(double pi, double) { return 1.0 / pi; }
double gamma2_0_pp(double pi, double) { return -1.0 / (pi * pi); }
double gamma2_0_t(double, double tau) { return G2::Ideal(tau).g_t(); }
double gamma2_0_tt(double, double tau) { return G2::Ideal(tau).g_tt(); }
// Zero because no term of the ideal part contains both pi and tau.
double gamma2_0_pt(double, double) { return 0.0; }
double gamma2_r(double pi, double tau) { return G2::Residual(pi, tau).g(); }
double gamma2_r_p(double pi, double tau) { return G2::Residual(pi, tau).g_p(); }
double gamma2_r_pp(double pi, double tau) { return G2::Residual(pi, tau).g_pp(); }
double gamma2_r_t(double pi, double tau) { return G2::Residual(pi, tau).g_t(); }
double gamma2_r_tt(double pi, double tau) { return G2::Residual(pi, tau).g_tt(); }
double gamma2_r_pt(double pi, double tau) { return G2::Residual(pi, tau).g_pt(); }
double v2(double pi, double tau) { return G2::v(pi, tau); }
double h2(double pi, double tau) { return G2::h(pi, tau); }
double u2(double pi, double tau) { return G2::u(pi, tau); }
double s2(double pi, double tau) { return G2::s(pi, tau); }
double cp2(double pi, double tau) { return G2::cp(pi, tau); }
double cv2(double pi, double tau) { return G2::cv(pi, tau); }
double w2(double pi, double tau) { return G2::w(pi, tau); }
double k2(double pi, double tau) { return G2::k(pi, tau); }

// The metastable-vapour functions run the same formulas as region 2 with the other pair of
// coefficient tables. Nothing here tests whether (p, T) lies in the region, so the caller has to
// choose the right set.
double v2s_pt(double p, double T) { return P2s::v(p, T); }
double h2s_pt(double p, double T) { return P2s::h(p, T); }
double u2s_pt(double p, double T) { return P2s::u(p, T); }
double s2s_pt(double p, double T) { return P2s::s(p, T); }
double cp2s_pt(double p, double T) { return P2s::cp(p, T); }
double cv2s_pt(double p, double T) { return P2s::cv(p, T); }
double w2s_pt(double p, double T) { return P2s::w(p, T); }
double k2s_pt(double p, double T) { return P2s::k(p, T); }

double gamma2s_0(double pi, double tau) { return G2s::Ideal(tau).g(pi); }
double gamma2s_0_p(double pi, double) { return 1.0 / pi; }
double gamma2s_0_pp(double pi, double) { return -1.0 / (pi * pi); }
double gamma2s_0_t(double, double tau) { return G2s::Ideal(tau).g_t(); }
double gamma2s_0_tt(double, double tau) { return G2s::Ideal(tau).g_tt(); }
double gamma2s_0_pt(double, double) { return 0.0; }
double gamma2s_r(double pi, double tau) { return G2s::Residual(pi, tau).g(); }
double gamma2s_r_p(double pi, double tau) { return G2s::Residual(pi, tau).g_p(); }
double gamma2s_r_pp(double pi, double tau) { return G2s::Residual(pi, tau).g_pp(); }
double gamma2s_r_t(double pi, double tau) { return G2s::Residual(pi, tau).g_t(); }
double gamma2s_r_tt(double pi, double tau) { return G2s::Residual(pi, tau).g_tt(); }
double gamma2s_r_pt(double pi, double tau) { return G2s::Residual(pi, tau).g_pt(); }
double v2s(double pi, double tau) { return G2s::v(pi, tau); }
double h2s(double pi, double tau) { return G2s::h(pi, tau); }
double u2s(double pi, double tau) { return G2s::u(pi, tau); }
double s2s(double pi, double tau) { return G2s::s(pi, tau); }
double cp2s(double pi, double tau) { return G2s::cp(pi, tau); }
double cv2s(double pi, double tau) { return G2s::cv(pi, tau); }
double w2s(double pi, double tau) { return G2s::w(pi, tau); }
double k2s(double pi, double tau) { return G2s::k(pi, tau); }

// B2bc: pi = n1 + n2 eta + n3 eta^2; eta = n4 + sqrt((pi - n5)/n3).
double pib2bc(double eta) {
  const auto& n = coeffbound2bc.n;
  return n[0] + n[1] * eta + n[2] * eta * eta;
}

double etab2bc(double pi) {
  const auto& n = coeffbound2bc.n;
  // The boundary parabola solved for (eta - n4)^2. The array counts from 0, so n[4] is n5 and n[2]
  // is n3.
  const double arg = (pi - n[4]) / n[2];
  // Written as a negated comparison so that a NaN pressure also ends here; arg < 0.0 would let it
  // through to the square root.
  if (!(arg >= 0.0)) return common::NA;  // below the boundary's range: no real value
  // Of the two roots of the parabola the one with eta >= n4 is taken, so this undoes pib2bc only
  // on that upper branch.
  return n[3] + std::sqrt(arg);
}

// The reducing quantities of this boundary are 1 MPa and 1 kJ/kg, so p and h serve as pi and eta
// without scaling.
double pb2bc_h(double h) { return pib2bc(h); }
double hb2bc_p(double p) { return etab2bc(p); }

// Backward equations.
double eta2(double h) { return h / 2000.0; }
// Each entropy subregion has its own reducing entropy, so a sigma may be handed only to the
// teta2x_ps of the same letter. For s = 7.853, sigma2b gives 10, while sigma2a gives 3.9265.
double sigma2a(double s) { return s / 2.0; }
double sigma2b(double s) { return s / 0.7853; }
double sigma2c(double s) { return s / 2.9251; }

namespace {

template <const auto& C>
double backward(double x, double y) {
  const detail::PowersI<C, 0, 0> a(x);
  const detail::PowersJ<C, 0, 0> b(y);
  return dsum<C, 0, 0, 0>(a, b);
}

// Table 25 carries exponents I in quarters: 4 I as integers, for powers of pi^(1/4).
struct QuarterExponents {
  // The members carry the same names as the coefficient tables, n, I, J and size, so that this
  // type can be passed to backward and the power helpers in their place.
  std::array<double, coefftps2a.size> n;
  std::array<int, coefftps2a.size> I;
  std::array<int, coefftps2a.size> J;
  static constexpr std::size_t size = coefftps2a.size;
};

constexpr QuarterExponents make_quarters() {
  QuarterExponents q{};
  for (std::size_t i = 0; i < q.size; ++i) {
    q.n[i] = coefftps2a.n[i];
    // The cast cuts off any fraction. Multiples of 1/4 are exact in binary, so an exponent of
    // -1.25 becomes exactly -5.
    q.I[i] = static_cast<int>(coefftps2a.I[i] * 4.0);
    q.J[i] = coefftps2a.J[i];
  }
  return q;
}

// A namespace-scope constant, because backward takes its table as a reference template argument,
// which needs an object with static storage.
constexpr QuarterExponents kTps2aQuarters = make_quarters();
// Stops the build if a table exponent is not a multiple of 1/4. An entry of 0.3, for example,
// would be cut from 1.2 to 1 and fail the comparison.
static_assert([] {
  for (std::size_t i = 0; i < coefftps2a.size; ++i)
    if (kTps2aQuarters.I[i] != coefftps2a.I[i] * 4.0) return false;
  return true;
}());

}  // namespace

// The shifts differ by subregion and are part of the fitted equations. For p = 10 and h = 3000,
// eta is 1.5: 2a sums powers of 10 and -0.6, 2b of 8 and -1.1, 2c of 35 and -0.3.
double teta2a_ph(double pi, double eta) { return backward<coefftph2a>(pi, eta - 2.1); }
double teta2b_ph(double pi, double eta) { return backward<coefftph2b>(pi - 2.0, eta - 2.6); }
double teta2c_ph(double pi, double eta) { return backward<coefftph2c>(pi + 25.0, eta - 1.8); }

// For pi = 16 the fourth root is 2, and a term with I = 0.5 is stored as 2, giving 2^2 = 4 =
// 16^0.5. A negative pi makes the root NaN.
double teta2a_ps(double pi, double sigma) {
  // pi^I with I a multiple of 1/4: integer powers of the fourth root of pi.
  return backward<kTps2aQuarters>(std::sqrt(std::sqrt(pi)), sigma - 2.0);
}
// The sign is reversed compared with 2a: sigma is subtracted from the constant. Swapping the
// operands would flip each term with an odd J.
double teta2b_ps(double pi, double sigma) { return backward<coefftps2b>(pi, 10.0 - sigma); }
double teta2c_ps(double pi, double sigma) { return backward<coefftps2c>(pi, 2.0 - sigma); }

// The reducing temperature is 1 K, so the sum is already T in K. The subregion is not checked in
// these six functions; the caller selects it, for which hb2bc_p gives the 2b/2c boundary.
double t2a_ph(double p, double h) { return teta2a_ph(p, eta2(h)); }
double t2b_ph(double p, double h) { return teta2b_ph(p, eta2(h)); }
double t2c_ph(double p, double h) { return teta2c_ph(p, eta2(h)); }
double t2a_ps(double p, double s) { return teta2a_ps(p, sigma2a(s)); }
double t2b_ps(double p, double s) { return teta2b_ps(p, sigma2b(s)); }
double t2c_ps(double p, double s) { return teta2c_ps(p, sigma2c(s)); }

}  // namespace if97
