#pragma once
// libKova: per-substance equations of state behind one generic set of state solvers.
//
// A substance is its routine set: seven routines of fixed shapes (constants, P-v-T,
// ideal gas, saturation pressure, saturated-liquid volume, saturated-vapour volume,
// derivatives). The solvers never name a substance: they receive its routines as
// arguments and read its constants from the shared blocks, which the constants routine
// fills at the start of every property call. Everything is SI per kilogram (K, Pa,
// m3/kg, J/kg, J/(kg K)), except the cv output of a derivative routine (kJ/(kg K)).
//
// Nothing here is re-entrant: the shared blocks are process-wide and written without
// locks, so callers serialise their calls.

namespace kova {

// ---- The routine set of one substance ------------------------------------------------

// Constants: R, Tc, pc, vc, Tmin, Tmax, vmin.
using WRout = void (*)(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax,
                       double& vmin);
// The equation of state at (T, v): P, u, h = u + P v, s.
using PRout = void (*)(double T, double& P, double v, double& u, double& h, double& s);
// Ideal-gas part: cv0, u0, s0 at T.
using GRout = void (*)(double T, double& cv0, double& u0, double& s0);
// Saturation pressure and its slope at T.
using SRout = void (*)(double T, double& psat, double& dpsdt);
// Saturated-liquid and saturated-vapour volume correlations.
using LRout = void (*)(double T, double& vl);
using VRout = void (*)(double T, double& vv);
// Derivatives at (T, v): cv (kJ/(kg K)), ln phi, dP/dT, dP/dv, d2P/dT2, d2P/dv2, d2P/dTdv,
// dcv/dT (J/(kg K2)); err 28 and zeros for a two-phase state (0 < x < 1).
using CRout = void (*)(double T, double P, double v, double x, double& cv, double& lnphi,
                       double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2,
                       double& d2PdTdv, double& dcvdT, int& err);

// The pressure alone at (T, v): what the P-v-T routine gives as P, without the caloric values.
using PPRout = double (*)(double T, double v);

struct RoutineSet {
  WRout w;
  PRout p;
  GRout g;
  SRout s;
  LRout l;
  VRout v;
  CRout c;
  PPRout pressure;  // the pressure alone, for the volume searches
};

// The routine set of a substance code, or null for a code the library does not serve.
const RoutineSet* substance(int code);

// ---- Shared blocks ---------------------------------------------------------------------

struct Critzz {
  double R, Tc, pc, vc;
};
struct Limszz {
  double Tmin, Tmax, vmin;
};
// The library's one module state: the constants of the substance of the current call and
// the vapour fraction the driver gives compressed-liquid results (never written, 0).
// The volume searches evaluate the pressure alone where the current substance has such a
// routine (`pressure` belongs to `full`, the P-v-T routine of the set), and the caloric values
// once at the root.
struct PressureOnly {
  PRout full = nullptr;
  PPRout pressure = nullptr;
};
struct Blocks {
  Critzz critzz{};
  Limszz limszz{};
  const double unstzz = 0.0;
  PressureOnly fast{};
  // The current substance has a P-v-T equation of the vapour alone (the Martin-Hou
  // refrigerants and the metals' virial series, codes 30 to 45): at liquid density it gives
  // no meaningful pressure, so no liquid state is answered from it and the saturated
  // liquid carries no derivatives. Set by the property driver with every call.
  bool vapour_only = false;
};
extern Blocks blocks;

// ---- Search primitives -------------------------------------------------------------------

// Isotherm volume search: the volume at which the P-v-T routine gives P at T.
// kind 0 free, 1 vapour root (v stays above vb), 2 liquid root (v stays below vb).
void tp1zz(double T, double P, double& v, double& u, double& h, double& s, PRout prout, int kind,
           double vb, int& err);
// mode 1: psat and its slope at T. Other modes: the saturation temperature of P from the
// start value in T.
void satzz(double& T, double& P, double& dpdt, int mode, SRout srout, int& err);
int ickvzz(double v);
int icktzz(double T);
void tseszz(double& T);

// The saturated pair at T (Tmin <= T < Tc): vapour from the equation of state, liquid
// volume from its correlation (searched again only where the correlation fails), liquid
// caloric values by Clapeyron from the vapour's.
struct SatPair {
  double psat, dpsdt;
  double vl, ul, hl, sl;
  double vg, ug, hg, sg;
};
int satpair(double T, SatPair& sp, PRout prout, SRout srout, LRout lrout, VRout vrout);

// ---- State solvers ---------------------------------------------------------------------------

void tpzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err);
void tvzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err);
void tszz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err);
void vpzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err);

void txzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err);
void pxzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err);
void vqzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
          PRout prout, SRout srout, LRout lrout, VRout vrout, int& err);
void pqzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
          PRout prout, SRout srout, LRout lrout, VRout vrout, int& err);
void vxzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err);
void hszz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err);

void tpezz(double& T, double& P, double& v, double& u, double& h, double& s, PRout prout,
           SRout srout, LRout lrout, VRout vrout, int& err);
void pqezz(double& T, double& P, double& v, double& u, double& h, double& s, int kind, PRout prout,
           SRout srout, LRout lrout, VRout vrout, int& err);
void fgtzz(double& T, double& P, double& vl, double& ul, double& hl, double& sl, double& vg,
           double& ug, double& hg, double& sg, PRout prout, SRout srout, LRout lrout, VRout vrout,
           int& err);
void fgpzz(double& T, double& P, double& vl, double& ul, double& hl, double& sl, double& vg,
           double& ug, double& hg, double& sg, PRout prout, SRout srout, LRout lrout, VRout vrout,
           int& err);
void pqmfzz(double& T, double& P, double& v, double& u, double& h, double& s, PRout prout,
            SRout srout, VRout vrout, LRout lrout, int& err);

// ---- Entry -------------------------------------------------------------------------------------

// The property driver: fills the shared blocks from wrout, solves the input pair and runs
// the derivative routine after success (err 0 or 28).
void proxzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, double& cv,
            double& lnphi, double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2,
            double& d2PdTdv, double& dcvdT, int pair, PRout prout, SRout srout, LRout lrout,
            VRout vrout, WRout wrout, CRout crout, int& err);
void propzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, double& cv,
            double& lnphi, double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2,
            double& d2PdTdv, double& dcvdT, int pair, int code, int& err);
void kova_info(int code, double w, double& M, double& Tc, double& Pc, double& Tmin, double& Tmax,
               int& err);
void getversion(int* version);
void kova_sub();

// ---- Numerical derivatives ---------------------------------------------------------------------

using Func1 = double (*)(double);
// Ridders' extrapolated central difference of func at x from the initial step h; err is the
// error estimate. A zero step prints "h must be nonzero in dfridr" and gives 0 with err 1e30.
double dfridr(Func1 func, double x, double h, double& err);
double dfridr2(Func1 func, double x, double h, double& err);

// The derivative set by Ridders' method from a substance's P-v-T and energy functions of (T, v):
// the form the closed-form derivative routines are held against. inner_dv is the relative volume
// step of the inner difference of d2P/dv2.
struct RiddersSet {
  double (*pressure)(double T, double v);
  double (*energy)(double T, double v);
  double inner_dv;
};
void ridders_derivatives(const RiddersSet& set, double T, double v, double x, double& cv,
                         double& lnphi, double& dPdT, double& dPdv, double& d2PdT2,
                         double& d2Pdv2, double& d2PdTdv, double& dcvdT, int& err);

// Derivatives of the Q function of a Helmholtz form psi = psi0(T) + R T [ln rho + rho Q(rho, tau)],
// tau = c / T: subscripts r for rho, t for tau.
struct QJet {
  double q, r, rr, rrr, t, rt, rrt, tt, rtt, ttt;
};
// cv and the pressure derivatives of such a form at (T, rho) in closed form.
void derivatives_from_q(double T, double rho, double tau, double R, double cv0, double dcv0dT,
                        const QJet& q, double& cv, double& dPdT, double& dPdv, double& d2PdT2,
                        double& d2Pdv2, double& d2PdTdv, double& dcvdT);

// ---- Water -------------------------------------------------------------------------------------

void wh2oyy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax, double& vmin);
void ph2oyy(double T, double& P, double v, double& u, double& h, double& s);
void gh2oyy(double T, double& cv0, double& u0, double& s0);
void sh2oyy(double T, double& ps, double& dpsdt);
void lh2oyy(double T, double& vl);
void vh2oyy(double T, double& vv);
void ch2oyy(double T, double P, double v, double x, double& cv, double& lnphi, double& dPdT,
            double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT, int& ierr);
void ch2oyy_ridders(double T, double P, double v, double x, double& cv, double& lnphi, double& dPdT,
                    double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT,
                    int& ierr);
void qh2oyy(double T, double rho, double& tau, double& Q, double& dQdtau, double& dQdrho);
double ph2o_pressure(double T, double v);
// Older names of the same evaluations, kept for callers that use them.
inline constexpr auto& ph2oyy_old = ph2oyy;
inline constexpr auto& qh2oyy_old = qh2oyy;
// Q and its derivatives up to the third order at (T, rho), with or without the guards that
// zero the tiny differences rho - rho_a and tau - tau_a.
QJet qh2o_jet(double T, double rho, bool guards);

// Closed-form derivatives of water's Q with respect to rho and T (not tau), without the guards.
namespace qh2o_module {
void calc_q(double T, double rho, double& r);
void calc_dqdrho(double T, double rho, double& r);
void calc_d2qdrho2(double T, double rho, double& r);
void calc_d3qdrho3(double T, double rho, double& r);
void calc_dqdt(double T, double rho, double& r);
void calc_d2qdt2(double T, double rho, double& r);
void calc_d3qdt3(double T, double rho, double& r);
void calc_d2qdrhodt(double T, double rho, double& r);
void calc_d3qdrhodt2(double T, double rho, double& r);
void calc_d3qdrho2dt(double T, double rho, double& r);
}  // namespace qh2o_module

// ---- Ammonia -----------------------------------------------------------------------------------

void wnh3yy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax, double& vmin);
void pnh3yy(double T, double& P, double v, double& u, double& h, double& s);
void gnh3yy(double T, double& cv0, double& u0, double& s0);
void qnh3yy(double T, double rho, double& tau, double& Q, double& dQdtau, double& dQdrho);
double pnh3_pressure(double T, double v);
void snh3yy(double T, double& ps, double& dpsdt);
void lnh3yy(double T, double& vl);
void vnh3yy(double T, double& vv);
void cnh3yy(double T, double P, double v, double x, double& cv, double& lnphi, double& dPdT,
            double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT, int& ierr);
void cnh3yy_ridders(double T, double P, double v, double x, double& cv, double& lnphi, double& dPdT,
                    double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT,
                    int& ierr);
QJet qnh3_jet(double T, double rho);

// ---- Hydrocarbons, refrigerants, liquid metals --------------------------------------------------

// The seven routines of one substance, and its pressure alone for the volume searches.
#define KOVA_DECLARE_ROUTINES(tag)                                                            \
  void w##tag##yy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax,  \
                  double& vmin);                                                              \
  void p##tag##yy(double T, double& P, double v, double& u, double& h, double& s);            \
  void g##tag##yy(double T, double& cv0, double& u0, double& s0);                             \
  void s##tag##yy(double T, double& ps, double& dpsdt);                                       \
  void l##tag##yy(double T, double& vl);                                                      \
  void v##tag##yy(double T, double& vv);                                                      \
  void c##tag##yy(double T, double P, double v, double x, double& cv, double& lnphi,          \
                  double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2,                 \
                  double& d2PdTdv, double& dcvdT, int& err);                                  \
  double p##tag##_pressure(double T, double v);

// Methane (32-term modified Benedict-Webb-Rubin) and the eleven-constant Benedict-Webb-Rubin
// hydrocarbons, codes 20 to 29.
KOVA_DECLARE_ROUTINES(ch4)
KOVA_DECLARE_ROUTINES(eth)
KOVA_DECLARE_ROUTINES(pro)
KOVA_DECLARE_ROUTINES(but)
KOVA_DECLARE_ROUTINES(ibu)
KOVA_DECLARE_ROUTINES(pen)
KOVA_DECLARE_ROUTINES(isp)
KOVA_DECLARE_ROUTINES(hex)
KOVA_DECLARE_ROUTINES(hep)
KOVA_DECLARE_ROUTINES(oct)
// Martin-Hou refrigerants, codes 30 to 35.
KOVA_DECLARE_ROUTINES(r11)
KOVA_DECLARE_ROUTINES(r12)
KOVA_DECLARE_ROUTINES(r13)
KOVA_DECLARE_ROUTINES(r14)
KOVA_DECLARE_ROUTINES(r22)
KOVA_DECLARE_ROUTINES(r23)
// Liquid metals (virial vapour forms), codes 40 to 45.
KOVA_DECLARE_ROUTINES(sod)
KOVA_DECLARE_ROUTINES(pot)
KOVA_DECLARE_ROUTINES(rub)
KOVA_DECLARE_ROUTINES(ces)
KOVA_DECLARE_ROUTINES(mer)
KOVA_DECLARE_ROUTINES(lit)

// ---- Air and moist air -------------------------------------------------------------------------

void wairyy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax, double& vmin);
void gairyy(double T, double& cv, double& u, double& s);
void gxn2yy(double T, double& cv, double& u, double& s);
void gxo2yy(double T, double& cv, double& u, double& s);
void gxaryy(double T, double& cv, double& u, double& s);
void cairyy(double T, double P, double v, double x, double& cv, double& lnphi, double& dPdT,
            double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT, int& err);
// Ideal-gas states of the gas whose ideal-gas routine is grout, R and the limits from the blocks.
void tpigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout, int& err);
void tvigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout, int& err);
void tsigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout, int& err);
void pvigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout, int& err);
// kind1: 1 v given, 2 P given; kind2: 1 u, 2 h, 3 s given.
void qqigzz(double& T, double& P, double& v, double& u, double& h, double& s, int kind1, int kind2,
            GRout grout, int& err);
void wmayy(double w, double& R, double& Tc, double& pc, double& Tmin, double& Tmax);
// Moist air per kilogram of dry air, modes 1 to 5: (T, P, w), (T, P, phi), (T, s, w), (P, h, w),
// (P, s, w).
void mtpwzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err);
void mtpyzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err);
void mtswzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err);
void mphwzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err);
void mpswzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err);
// Liquid water at (T, P), and at P with s (kind 2) or h (other kinds).
void pwtpzz(double T, double P, double& v, double& u, double& h, double& s);
void pilwzz(double& T, double P, double& v, double& u, double& h, double& s, int kind, int& err);
// The ideal-gas air entry (code 5) and the moist-air entry.
void progzz(double& T, double& P, double& v, double& u, double& h, double& s, double& cv, int pair,
            int code, int& err);
void maprzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w, double& wl,
            double& phi, int mode, int& err);

}  // namespace kova
