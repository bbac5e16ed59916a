#pragma once
// The internal-energy surface of a consistent table: u(v, s) inside one element
// as a polynomial in v and s (bilinear, biquadratic or bicubic, chosen by the
// table's interpolation method), the inversion of every input pair to (v, s) on
// that surface, and the properties derived from it, so that all of them belong
// to one fundamental relation.
#include <span>
#include <string>
#include <string_view>

namespace tplib {

// Coefficient c(i, j) of v^i s^j sits at a[i + n j] (n = 2, 3, 4 for codes 1, 2, 3).
double u_vs_bl(const double* a, double v, double s);
double dudv_vs_bl(const double* a, double s);
double duds_vs_bl(const double* a, double v);
double d2udv2_vs_bl();
double d2uds2_vs_bl();
double d2udvds_vs_bl(const double* a);
double d3udv3_vs_bl();
double u_vs_bq(const double* a, double v, double s);
double dudv_vs_bq(const double* a, double v, double s);
double duds_vs_bq(const double* a, double v, double s);
double d2udv2_vs_bq(const double* a, double s);
double d2uds2_vs_bq(const double* a, double v);
double d2udvds_vs_bq(const double* a, double v, double s);
double d3udv3_vs_bq();
double u_vs_bc(const double* a, double v, double s);
double dudv_vs_bc(const double* a, double v, double s);
double duds_vs_bc(const double* a, double v, double s);
double d2udv2_vs_bc(const double* a, double v, double s);
double d2uds2_vs_bc(const double* a, double v, double s);
double d2udvds_vs_bc(const double* a, double v, double s);
double d3udv3_vs_bc(const double* a, double s);
double legendre(const double* a, double x, double y);
double legendre_pdx(const double* a, double x, double y);
double legendre_pdy(const double* a, double x, double y);

// Dispatch by method code (1 bilinear, 2 biquadratic, 3 bicubic); any other code gives 0.
double u_vs(int code, const double* a, double v, double s);
double dudv_vs(int code, const double* a, double v, double s);
double duds_vs(int code, const double* a, double v, double s);
double d2udv2_vs(int code, const double* a, double v, double s);
double d2uds2_vs(int code, const double* a, double v, double s);
double d2udvds_vs(int code, const double* a, double v, double s);
double d3udv3_vs(int code, const double* a, double s);
void all_vs(int code, const double* a, double v, double s, double& u, double& u_v, double& u_s, double& u_vv,
            double& u_ss, double& u_vsd, double& u_vvv);

// Method code of an interpolation method word: "bilinear" 1, "biquadratic" 2,
// "bicubic2" 3; "bicubic1" (same 16-coefficient layout) is evaluated as 3; 0 otherwise.
int method_code(std::string_view method);

// One-unknown inversions: the unknown's start value in/out (0.95 times it after
// a failed first attempt), x the pair's values, second = x[1], result out.
void ps2vs(int code, const double* coef, double& v_start, const double* x, double s, double& v, std::string& errmsg);
void ts2vs(int code, const double* coef, double& v_start, const double* x, double s, double& v, std::string& errmsg);
void hs2vs(int code, const double* coef, double& v_start, const double* x, double s, double& v, std::string& errmsg);
void vh2vs(int code, const double* coef, double& s_start, const double* x, double h, double& s, std::string& errmsg);
void vu2vs(int code, const double* coef, double& s_start, const double* x, double u, double& s, std::string& errmsg);
void pv2vs(int code, const double* coef, double& s_start, const double* x, double v, double& s, std::string& errmsg);
void tv2vs(int code, const double* coef, double& s_start, const double* x, double v, double& s, std::string& errmsg);
// Two unknowns from x0 (in/out).
void ph2vs(int code, const double* coef, double* x0, const double* x, double h, double& v, double& s,
           std::string& errmsg);
void pu2vs(int code, const double* coef, double* x0, const double* x, double u, double& v, double& s,
           std::string& errmsg);
void pt2vs(int code, const double* coef, double* x0, const double* x, double t, double& v, double& s,
           std::string& errmsg);
// Two-phase (v, s) from P (or T) and quality by the saturation records.
void pq2vs(const double* x, double q, double& v, double& s, std::string& errmsg);
void tq2vs(const double* x, double q, double& v, double& s, std::string& errmsg);

struct SurfaceProps {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, c = 0, cv = 0, cp = 0;
  double xd_e[3] = {0, 0, 0};
  double xe_d[3] = {0, 0, 0};
  double d2e_vs[4] = {0, 0, 0, 0};  // u_ss, u_vv, u_vs, u_vvv
};

// Properties of the state given by pair and x on the element's surface.
void calctmdprops(std::string_view pair, const double* x, double* x0, const double* coef, SurfaceProps& out,
                  std::string& errmsg);
void calctmdprops_new(std::string_view pair, const double* x, double* x0, const double* coef, double& T, double& P,
                      double& v, double& u, double& h, double& s, double& cv, double& cp, double& c, double& u_vv,
                      double& u_ss, double& u_vsd, double& u_vvv, std::string& errmsg);

// Saturated liquid (quality 0) or vapour (1) at P ("pq") or T ("tq"), by the
// records. d[0..9] receive alpha .. gamma.
void calcsatvalues(std::string_view pair, const double* x, double& T, double& P, double& v, double& u, double& h,
                   double& s, double& c, double& cv, double& cp, double* d, double& eta, double& lambda);
void calcvaporqual(int zone, double t, double s, double& q);
// Viscosity and conductivity from the bicubic rows in (v, u); rows shorter than
// 16 coefficients give -8888.8.
void calctransprops(double v, double u, std::span<const double> cmu_row, std::span<const double> clam_row, double& eta,
                    double& lambda, double* d_eta, double* d_lambda);

}  // namespace tplib
