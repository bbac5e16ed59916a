#pragma once
// The library's one way to the selected gas model (gas_type 1 to 8), in reduced units:
// properties at (T, v), inverse state functions, the saturation curve, the reading and
// set-up of a gas's thermodynamic data, and properties in other state variables.
// Failures leave their text in ideal_specific_heat::state.errmsg (see its ok()).
#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "polygas/algebra/lin_algebra.hpp"
#include "polygas/thermo/gas_data.hpp"
#include "polygas/thermo/gas_models.hpp"

namespace thermodynamics {

using polygas_models::Mat2;
using polygas_models::Vec2;

struct State {
  int gas_type = 0;
  double tmin = 0.0;
  double pmin = 0.0;
  double vmin = 0.0;
  // Saturation tables, allocated together (empty: not built for the loaded gas).
  std::vector<double> tts, pps, vvgs, vvls;
  // Critical point of the model itself, where its two volume roots meet (set with the tables).
  double tcs = 0.0, pcs = 0.0, vcs = 0.0;
};

extern State state;

inline constexpr std::array<const char*, 8> gas_names = {
    "IDEAL GAS MODEL              ", "VAN DER WAALS GAS MODEL      ", "MARTIN-HOU GAS MODEL         ",
    "SOAVE-REDLICH-KWONG GAS MODEL", "PENG-ROBINSON GAS MODEL      ", "REDLICH-KWONG GAS MODEL      ",
    "CLAUSIUS II GAS MODEL        ", "IDEAL Z GAS MODEL            "};
inline constexpr std::array<const char*, 8> gas_short_names = {"IG ", "VDW", "MH ", "SRK",
                                                               "PR ", "RK ", "CII", "IZG"};

// ------------------------------------------------------------ properties at (T, v)
// With no model selected the scalars are 0 and the pairs and matrices all zero.
double p__t_v(double T, double v);
double e__t_v(double T, double v);
double s__t_v(double T, double v);
double cv__t_v(double T, double v);
double minimum_specific_volume();
Vec2 dp__dt_dv(double T, double v);
Mat2 d2p__dt2_dv2(double T, double v);
Vec2 de__dt_dv(double T, double v);
Mat2 d2e__dt2_dv2(double T, double v);
Vec2 dcv__dt_dv(double T, double v);
double h__t_v(double T, double v);
// p with dp/dv from one model evaluation (the volume solver's inner step).
double p_dpdv__t_v(double T, double v, double& dpdv);
double cp__t_v(double T, double v);
Vec2 ds__dt_dv(double T, double v);

// ------------------------------------------------------------ inverse state functions
// Newton iterations, at most 50 steps, absolute tolerance 1e-9; start values optional.
double t__e_v(double e, double v, std::optional<double> t_start = std::nullopt);
double t__h_v(double h, double v, std::optional<double> t_start = std::nullopt);
double t__s_v(double s, double v, std::optional<double> t_start = std::nullopt);
double t__p_v(double p, double v, std::optional<double> t_start = std::nullopt);
double t__c_v(double c, double v, std::optional<double> t_start = std::nullopt);
double v__p_t(double p, double T, std::optional<double> v_start = std::nullopt);
double v__s_t(double s, double T, std::optional<double> v_start = std::nullopt);
double v__h_p(double h, double p, std::optional<double> t_start = std::nullopt,
              std::optional<double> v_start = std::nullopt);
double v__s_p(double s, double p, std::optional<double> t_start = std::nullopt,
              std::optional<double> v_start = std::nullopt);
double v__h_s(double h, double s, std::optional<double> t_start = std::nullopt,
              std::optional<double> v_start = std::nullopt);

// ------------------------------------------------------------ saturation
void init_saturation_curves();
void saturation_curves_t(std::span<double> tt, std::span<double> vvg, std::span<double> vvl, std::span<double> pp,
                         double t_low, bool* converged = nullptr);
void saturation_curves_p(std::span<double> pp, std::span<double> vvg, std::span<double> vvl, std::span<double> tt,
                         double p_low, bool* converged = nullptr);
void saturation__t(double T, double& P, double& vg, double& vl, bool* converged = nullptr);
void saturation__p(double P, double& T, double& vg, double& vl, bool* converged = nullptr);
// Bracketing indices (counted from 1) of x in xx and the interpolation weight.
void seek_in_vector(double x, std::span<const double> xx, int& i1, int& i2, double& w);
Vec2 dt__dp_dv(double P, double v, std::optional<double> t0 = std::nullopt);
Vec2 dmu__dt_dv(double T, double v);
Vec2 dmu__dp_dv(double P, double v, std::optional<double> t0 = std::nullopt);

// ------------------------------------------------------------ gas data and set-up
bool read_param_thermodynamics(gas_data::DataReader& r);
bool read_param_thermodynamicsdb(std::span<const std::string> lines, int& iline);
void write_param_thermodynamics(std::ostream& out);
void init_thermodynamics();

// ------------------------------------------------------------ other state variables
struct eos_record {
  double T = 0.0, v = 0.0, e = 0.0, P = 0.0;
};
struct eos_ext_record {
  double T = 0.0, v = 0.0, e = 0.0, P = 0.0, c = 0.0;
  double dp_dre = 0.0;  // dP/d(rho e) at constant rho
  double dp_dr = 0.0;   // dP/d(rho) at constant rho e
};

eos_record eos__t_v(double T, double v);
// The record forms write `out` only when the inner solve succeeds.
void eos__e_v(double e, double v, eos_record& out, std::optional<double> t0 = std::nullopt);
eos_ext_record eos_ext__eos(const eos_record& r);
eos_ext_record eos_ext__t_v(double T, double v);
void eos_ext__e_v(double e, double v, eos_ext_record& out, std::optional<double> t0 = std::nullopt);
double p__e_v(double e, double v, std::optional<double> t0 = std::nullopt);
double p__h_v(double h, double v, std::optional<double> t0 = std::nullopt);
double p__c_v(double c, double v, std::optional<double> t0 = std::nullopt);
double p__s_t(double s, double T, std::optional<double> v_start = std::nullopt);
double e__p_v(double P, double v, std::optional<double> t0 = std::nullopt);
double s__p_v(double P, double v, std::optional<double> t0 = std::nullopt);
double mu__p_v(double P, double v, std::optional<double> t0 = std::nullopt);
double c__p_v(double P, double v, std::optional<double> t0 = std::nullopt);
double g__p_v(double P, double v, std::optional<double> t0 = std::nullopt);
Vec2 de__dp_dv(double P, double v, std::optional<double> t0 = std::nullopt);
Vec2 ds__dp_dv(double P, double v, std::optional<double> t0 = std::nullopt);
Vec2 de__dp_dv__t_v(double T, double v);
Vec2 ds__dp_dv__t_v(double T, double v);
Vec2 dt__dp_dv__t_v(double T, double v);
Vec2 dh__dt_dv(double T, double v);
double c2__t_v(double T, double v);
double c__t_v(double T, double v);
double g__t_v(double T, double v);
double mu__t_v(double T, double v);
Vec2 dp__ds_dv(double s, double v, std::optional<double> t0 = std::nullopt);
Vec2 dp__ds_dt(double s, double T, std::optional<double> v_start = std::nullopt);
Vec2 dv__ds_dt(double s, double T, std::optional<double> v_start = std::nullopt);
Vec2 dp__de_dr__t_v(double T, double v);
Vec2 dp__de_dr(double e, double rho, std::optional<double> t0 = std::nullopt);
Vec2 dp__dre_dr__t_v(double T, double v);
Vec2 dp__dre_dr(double re, double rho, std::optional<double> t0 = std::nullopt);
Mat2 d2p__dre2_dr2__t_v(double T, double v);
Mat2 d2p__dre2_dr2(double re, double rho, std::optional<double> t0 = std::nullopt);
Mat2 d2p__dre_dr__dt_dv(double T, double v);

}  // namespace thermodynamics
