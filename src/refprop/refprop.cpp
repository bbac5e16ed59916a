// The REFPROP bridge: banner, version, secondary derivatives and Chung transport.
#include "refprop/refprop.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/chung.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "refprop/binding.hpp"

namespace refprop {
namespace {

using common::NA;
// Turns Helmholtz-energy derivatives into derivatives of cv and of pressure in molar volume, and
// evaluates Chung viscosity and conductivity with analytic derivatives. The exported routines that
// compute call bind() first and answer NA when it returns null; the helpers rely on that check.
// The gas constant and component count are state shared through the binding: RMIX must refresh the
// first before it is read, and SETUP's count selects the pure or mixture path. The transport
// entries also check models, component count and density before sharing one correlation routine.
constexpr int ncmax = 20;

// phir_ij of the fluid set up: component 1's own function for a pure fluid, the
// mixture's otherwise. RMIX must have run for the gas constant.
double phir(int i, int j, double T, double D, double* z) {
  // i counts derivatives in tau and j in delta; the callers use the results as already multiplied
  // by tau^i delta^j, so no such factors appear in their formulas.
  double tau, delta;
  if (refprop_binding::component_count() == 1) {
    // The caller's z is ignored for a pure fluid: the composition is one mole of component 1, with
    // the other 19 entries zero.
    double z1[ncmax] = {1.0};
    double Tred = 0, Dred = 0;
    REDX(z1, &Tred, &Dred);
    tau = Tred / T;
    delta = D / Dred;
    int one = 1;
    return PHIK(&one, &i, &j, &tau, &delta);
  }
  // A mixture's reducing point depends on composition, so it is taken from the caller's z and must
  // be the one used for both tau and delta.
  double Tred = 0, Dred = 0;
  REDX(z, &Tred, &Dred);
  tau = Tred / T;
  delta = D / Dred;
  return PHIX(&i, &j, &tau, &delta, z);
}

// Ideal-gas counterpart of phir. It passes T and D themselves, not tau and delta, so no REDX call
// is needed here.
double phi0(int i, int j, double T, double D, double* z) { return PHI0(&i, &j, &T, &D, z); }

// Differentiates cv = -R (phi20 + phir20) in T. As tau = Tred/T, each T derivative brings a factor
// -tau/T, and differentiating the tau^2 inside the 20 term gives the 2: dcv/dT = R/T (phi30 + 2
// phi20), ideal plus residual.
double dcvdt_of(double T, double D, double* z) {
  RMIX(z);
  const double R = refprop_binding::gas_constant();
  const double r30 = phir(3, 0, T, D, z), r20 = phir(2, 0, T, D, z);
  const double i30 = phi0(3, 0, T, D, z), i20 = phi0(2, 0, T, D, z);
  return R / T * (i30 + r30 + 2.0 * (i20 + r20));
}

// The ideal-gas part of cv does not depend on density, so only the residual 21 term remains.
// Written as !(D > 0), the test also turns a NaN density into NA.
double dcvdrho_of(double T, double D, double* z) {
  if (!(D > 0)) return NA;  // the derivative divides by D
  RMIX(z);
  const double R = refprop_binding::gas_constant();
  return -R / D * phir(2, 1, T, D, z);
}

// Sets only ierr and the message; the caller must have filled its numeric outputs with NA before.
void unavailable(int* ierr, char* herr, std::size_t herr_len) {
  *ierr = 1;
  common::fassign(herr, herr_len, refprop_binding::unavailable_message());
}

// Rejects a call with ierr 111. The four derivative outputs are set to NA together, so d1 to d4
// must be all null or all valid: only d1 is tested. Viscosity and conductivity are not touched
// here.
void fail(int* ierr, char* herr, std::size_t herr_len, const char* text, double* d1, double* d2, double* d3,
          double* d4) {
  *ierr = 111;
  common::fassign(herr, herr_len, text);
  if (d1 != nullptr) *d1 = *d2 = *d3 = *d4 = NA;
}

// Whether component 1 uses "VS5" for viscosity and "TC5" for conductivity.
struct Models {
  bool vs5, tc5;
};
// Asks about component 1 only, which is enough because the callers turn mixtures away.
Models models(const refprop_binding::Routines& r) {
  int one = 1;
  char code[refprop_binding::model_len];
  char cite[refprop_binding::herr_len];
  // These are arrays rather than literals because the interface takes char*. Each has a
  // terminating NUL, but the length passed is 3, so it is not part of the text.
  char eta_type[] = "ETA", tcx_type[] = "TCX";
  r.GETMODdll(&one, eta_type, code, cite, refprop_binding::model_len, refprop_binding::model_len,
              refprop_binding::herr_len);
  // Compare before the next call, which writes its own code into the same buffer.
  const bool vs5 = common::ftrim(code, sizeof code) == "VS5";
  r.GETMODdll(&one, tcx_type, code, cite, refprop_binding::model_len, refprop_binding::model_len,
              refprop_binding::herr_len);
  const bool tc5 = common::ftrim(code, sizeof code) == "TC5";
  return {vs5, tc5};
}

// Results in output units: eta in uPa s, deta_dT in Pa s/K, deta_drho in Pa s per kg/m3, lambda in
// W/(m K), and its derivatives per K and per kg/m3.
struct Chung {
  double eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho;
};

// The correlation for component 1 at T (K) and D (mol/L, positive).
Chung chung(const refprop_binding::Routines& r, double T, double D) {
  int one = 1;
  double M, Ttrp, Tnbp, Tc, Pc, rhoc, Zc, omega, mu, Rinfo;
  r.INFOdll(&one, &M, &Ttrp, &Tnbp, &Tc, &Pc, &rhoc, &Zc, &omega, &mu, &Rinfo);

  // Reduced quantities.
  const double rhocp = 0.001 * rhoc;  // mol/cm3
  // y is the density over six times the critical density, so D equal to rhoc gives y = 1/6 for any
  // fluid. c6 is dy/drho', the chain-rule factor in the density derivatives below.
  const double c6 = 1.0 / (6.0 * rhocp);
  const double y = 0.001 * D * c6;
  // Reduced temperature and its slope k = dTs/dT; at T = Tc, Ts is 1.2593.
  const double Ts = 1.2593 * T / Tc, k = 1.2593 / Tc;
  const double G1 = (1.0 - 0.5 * y) / std::pow(1.0 - y, 3);
  // dG1/drho', not dG1/dy: the factor c6 is already included.
  const double G1p = 0.5 * c6 * (5.0 - 2.0 * y) / std::pow(1.0 - y, 4);
  // Reduced dipole moment. It is 0 when mu is 0, and the third column of the coefficient tables
  // then drops out.
  const double mur = 131.3 * mu * std::sqrt(rhocp / Tc);
  const double mur4 = std::pow(mur, 4);
  using common::chung_a;
  using common::chung_b;
  double A[10], B[7];
  // Each coefficient is linear in the acentric factor and in mur^4. Set A serves viscosity and set
  // B conductivity; neither depends on T, so G2 has no temperature derivative.
  for (int i = 0; i < 10; ++i) A[i] = chung_a[i][0] + chung_a[i][1] * omega + chung_a[i][2] * mur4;
  for (int i = 0; i < 7; ++i) B[i] = chung_b[i][0] + chung_b[i][1] * omega + chung_b[i][2] * mur4;

  // Collision integral and d ln(eta0)/dT.
  constexpr double F1 = 1.16145, F2 = 0.14874, F3 = 0.52487, F4 = 0.7732, F5 = 2.16178, F6 = 2.43787;
  const double t1 = F1 * std::pow(Ts, -F2), t2 = F3 * std::exp(-F4 * Ts), t3 = F5 * std::exp(-F6 * Ts);
  const double Omega = t1 + t2 + t3;
  // eta0 varies as sqrt(T)/Omega: the root gives 0.5/T, and the falling Omega gives the positive
  // second term, with k converting from Ts to T.
  const double L = 0.5 / T + k / Omega * (F2 * t1 / Ts + F4 * t2 + F6 * t3);

  // Dilute gas (poise).
  const double rhoc23 = std::pow(rhocp, 2.0 / 3.0);
  const double Fc = 1.0 - 0.2756 * omega + 0.059035 * mur4;
  const double eta0 = 4.0785e-5 * std::sqrt(M * T) * Fc * rhoc23 / Omega;

  // G2 of a coefficient set and its derivative in rho' = 0.001 D.
  auto g2 = [&](const double* C, double& G2, double& G2p) {
    const double den = C[0] * C[3] + C[1] + C[2];
    const double ea = std::exp(-C[3] * y), eb = std::exp(C[4] * y);
    G2 = (C[0] * (1.0 - ea) / y + (C[1] * eb + C[2]) * G1) / den;
    G2p = (C[0] * c6 * (ea * (C[3] * y + 1.0) - 1.0) / (y * y) + C[1] * eb * (C[4] * c6 * G1 + G1p) + C[2] * G1p) /
          den;
  };

  double G2, G2p;
  g2(A, G2, G2p);
  // eta_k is the dilute-gas value corrected for density, and eta_p the dense-fluid part, which
  // grows as y^2. They are kept apart because their temperature derivatives differ.
  const double eta_k = eta0 * (1.0 / G2 + A[5] * y);
  const double eta_p = 3.6344e-5 * A[6] * y * y * std::sqrt(M * Tc) * rhoc23 * G2 *
                       std::exp(A[7] + A[8] / Ts + A[9] / (Ts * Ts));
  // eta_p is proportional to y^2 G2, so its logarithmic derivative in rho' is 2 c6/y + G2p/G2.
  const double deta_drhop = eta0 * (A[5] * c6 - G2p / (G2 * G2)) + eta_p * (2.0 * c6 / y + G2p / G2);
  // eta_k depends on T only through eta0, hence the factor L; eta_p depends on it only through the
  // exponential in 1/Ts.
  const double deta_dT = eta_k * L - k * eta_p * (A[8] + 2.0 * A[9] / Ts) / (Ts * Ts);

  // Polyatomic correction, with the ideal-gas cv of the fluid at T.
  constexpr double C1 = 0.215, C2 = 0.28288, C3 = -1.061, C4 = 0.26665, C5 = 0.6366, C6 = 1.061;
  double z1[ncmax] = {1.0};
  // Must precede gas_constant(), which otherwise returns the value left by an earlier composition.
  RMIX(z1);
  const double R = refprop_binding::gas_constant();
  // Zero density is passed on purpose, to get the ideal-gas limit of cv at T whatever the caller's
  // density.
  const double cv0 = -R * (phi0(2, 0, T, 0.0, z1) + phir(2, 0, T, 0.0, z1));
  const double dcv0 = dcvdt_of(T, 0.0, z1);
  const double beta = (1.316 * omega - 0.7109) * omega + 0.7862;
  const double Zr = 2.0 + 10.5 * (T / Tc) * (T / Tc);
  // The part of cv/R above the 3/2 of translation. With cv = 1.5 R it is about 0, so Psi is 1 and
  // the correction vanishes.
  const double alpha = cv0 / 8.314472 - 1.5;
  const double N = C1 + C2 * alpha + C3 * beta + C4 * Zr;
  const double Dn = C5 + beta * Zr + C6 * alpha * beta;
  const double Psi = 1.0 + alpha * N / Dn;
  const double alphap = dcv0 / 8.314472;
  // T enters Psi twice: the first line follows alpha through cv, the second follows Zr, whose
  // slope is 21 T/Tc^2.
  const double dPsi = alphap * (C2 * alpha / Dn + N / Dn * (1.0 - C6 * alpha * beta / Dn)) +
                      alpha * (21.0 * T / (Tc * Tc)) * (C4 - beta * N / Dn) / Dn;

  // Conductivity (cal/(cm s K)).
  const double lambda0 = 7.452 * eta0 * Psi / M;
  double G2B, G2Bp;
  g2(B, G2B, G2Bp);
  const double lambda_k = lambda0 * (1.0 / G2B + B[5] * y);
  const double lambda_p = 3.039e-4 * B[6] * std::sqrt(Tc / M) * y * y * std::sqrt(T / Tc) * rhoc23 * G2B;
  const double dlambda_drhop = lambda0 * (B[5] * c6 - G2Bp / (G2B * G2B)) + lambda_p * (2.0 * c6 / y + G2Bp / G2B);
  // lambda0 is proportional to eta0 Psi, so their logarithmic derivatives add; lambda_p varies
  // only as sqrt(T), which gives 0.5/T.
  const double dlambda_dT = lambda_k * (L + dPsi / Psi) + 0.5 * lambda_p / T;

  // One poise is 1e5 uPa s but 0.1 Pa s, hence the different factors of eta and its derivatives.
  // The density derivatives are also divided by 1000 M, since 1 mol/cm3 is 1000 M kg/m3.
  return {1e5 * (eta_k + eta_p),       0.1 * deta_dT,     1e-4 * deta_drhop / M,
          418.55 * (lambda_k + lambda_p), 418.55 * dlambda_dT, 0.41855 * dlambda_drhop / M};
}

void store(const Chung& c, double* eta, double* deta_dT, double* deta_drho, double* lambda, double* dlambda_dT,
           double* dlambda_drho) {
  *eta = c.eta;
  *deta_dT = c.deta_dT;
  *deta_drho = c.deta_drho;
  *lambda = c.lambda;
  *dlambda_dT = c.dlambda_dT;
  *dlambda_drho = c.dlambda_drho;
}

}  // namespace
}  // namespace refprop

// The exported procedures, at global scope as the list declares them, over the
// module's helpers above.
using namespace refprop;

ENTHALPIX_EXPORT void refprop_sub() {
  // Flushed at once so that the line is not held in the C buffer while the caller prints by other
  // means.
  std::fputs(" ****** Hello from the RefProp     ******\n", stdout);
  std::fflush(stdout);
}

// Writes four fixed integers without binding the library; the caller's array must hold at least
// four.
ENTHALPIX_EXPORT void rp_getversion(int* version) {
  version[0] = 10;
  version[1] = 0;
  version[2] = 1;
  version[3] = 28;
}

ENTHALPIX_EXPORT void sec_thermoprop(double* T, double* D, double* z, double* Cv, double* dPdT, double* dPdv,
                                     double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dCvdT, double* dCvdD,
                                     int* ierr, char* herr, std::size_t herr_len) {
  *ierr = 0;
  // An empty C string stands for no message; the length test avoids writing into a zero-length
  // field.
  if (herr_len > 0) herr[0] = '\0';
  if (refprop_binding::bind() == nullptr) {
    *Cv = *dPdT = *dPdv = *d2PdT2 = *d2Pdv2 = *d2PdTdv = *dCvdT = *dCvdD = NA;
    return unavailable(ierr, herr, herr_len);
  }
  double P, e, h, s, cp, w, Z, hjt, A, G, xkappa, beta, dPdD, d2PdD2, dDdT, dDdP, d2PdTD, spare1, spare2;
  // Cv, dPdT and d2PdT2 go straight into the caller's outputs; the rest are locals, of which only
  // dPdD, d2PdD2 and d2PdTD are used afterwards.
  THERM2(T, D, z, &P, &e, &h, &s, Cv, &cp, &w, &Z, &hjt, &A, &G, &xkappa, &beta, &dPdD, &d2PdD2, dPdT, &dDdT,
         &dDdP, d2PdT2, &d2PdTD, &spare1, &spare2);
  *dCvdT = dcvdt_of(*T, *D, z);
  *dCvdD = dcvdrho_of(*T, *D, z);
  // Changes the variable from D to v = 1/D, where dD/dv = -D^2. With D = 2 and dPdD = 3, dPdv is
  // -12; differentiating again gives D^4 d2PdD2 + 2 D^3 dPdD.
  const double d = *D;
  *dPdv = -d * d * dPdD;
  *d2Pdv2 = d * d * d * d * d2PdD2 + 2.0 * d * d * d * dPdD;
  *d2PdTdv = -d * d * d2PdTD;
}

ENTHALPIX_EXPORT void dcvdt(double* T, double* D, double* z, double* dCvdT) {
  *dCvdT = refprop_binding::bind() != nullptr ? dcvdt_of(*T, *D, z) : NA;
}

ENTHALPIX_EXPORT void dcvdrho(double* T, double* D, double* z, double* dCvdD) {
  *dCvdD = refprop_binding::bind() != nullptr ? dcvdrho_of(*T, *D, z) : NA;
}

ENTHALPIX_EXPORT void sec_transprop(double* T, double* D, double* eta, double* deta_dT, double* deta_drho,
                                    double* lambda, double* dlambda_dT, double* dlambda_drho, int* ierr, char* herr,
                                    std::size_t herr_len) {
  const refprop_binding::Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *eta = *deta_dT = *deta_drho = *lambda = *dlambda_dT = *dlambda_drho = NA;
    return unavailable(ierr, herr, herr_len);
  }
  const Models m = models(*r);
  // Both models must be Chung forms here, while tp_chung accepts either. The null pointers leave
  // the derivative outputs untouched in this case.
  if (!m.vs5 || !m.tc5)
    return fail(ierr, herr, herr_len, "Error, this model is not available yet", nullptr, nullptr, nullptr, nullptr);
  if (refprop_binding::component_count() > 1)
    return fail(ierr, herr, herr_len, "Error, the input fluid is a mixture", deta_dT, deta_drho, dlambda_dT,
                dlambda_drho);
  if (!(*D > 0))
    return fail(ierr, herr, herr_len, "Error, the density must be positive", deta_dT, deta_drho, dlambda_dT,
                dlambda_drho);
  store(chung(*r, *T, *D), eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho);
}

// D comes before T and the density derivatives before the temperature ones, the reverse of
// sec_transprop; the calls below put them back in order by name.
ENTHALPIX_EXPORT void tp_chung(double* D, double* T, double* eta, double* deta_drho, double* deta_dT, double* lambda,
                               double* dlambda_drho, double* dlambda_dT, int* ierr, char* herr, std::size_t herr_len) {
  const refprop_binding::Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *eta = *deta_dT = *deta_drho = *lambda = *dlambda_dT = *dlambda_drho = NA;
    return unavailable(ierr, herr, herr_len);
  }
  if (refprop_binding::component_count() > 1)
    return fail(ierr, herr, herr_len, "Error, the input fluid is a mixture", deta_dT, deta_drho, dlambda_dT,
                dlambda_drho);
  const Models m = models(*r);
  // Fails only when neither model is a Chung form, so a fluid with "VS5" alone still gets both
  // properties from the correlation.
  if (!m.vs5 && !m.tc5)
    return fail(ierr, herr, herr_len, "Error, the input model is not Chung", deta_dT, deta_drho, dlambda_dT,
                dlambda_drho);
  if (!(*D > 0))
    return fail(ierr, herr, herr_len, "Error, the density must be positive", deta_dT, deta_drho, dlambda_dT,
                dlambda_drho);
  store(chung(*r, *T, *D), eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho);
}

// Does nothing, so the binding, component count and gas constant stay as they were.
ENTHALPIX_EXPORT void uninit_refprop() {}
