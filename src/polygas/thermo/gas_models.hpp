#pragma once
// The eight gas models, one namespace each, in reduced units (T / t_ref, v / v_ref,
// p / p_ref, e per p_ref v_ref, s and cv per gas constant). Every model is an instance of
//   a_res(T, v) = -rgas T ln(v - b) - sum_k q_k(T) f_k(v)
// on top of the ideal-gas integrals of ideal_specific_heat; e and s include the gas
// record's offsets e_0 and s_0. The routines check nothing: callers keep T >= tmin and
// v >= vmin. Each set-up routine derives the model constants from the gas record and
// moves the record's reducing values to the model's own critical point.
#include <array>
#include <ostream>
#include <span>
#include <string>

#include "polygas/algebra/lin_algebra.hpp"
#include "polygas/thermo/gas_data.hpp"

namespace polygas_models {
using Vec2 = std::array<double, 2>;  // (d/dT, d/dv)
using lin_algebra::Mat2;             // (1,1) d2/dT2, (2,1) d2/dvdT, (1,2) d2/dTdv, (2,2) d2/dv2
}  // namespace polygas_models

#define POLYGAS_MODEL_FAMILY(sfx)                                  \
  using polygas_models::Vec2;                                      \
  using polygas_models::Mat2;                                      \
  double p__t_v__##sfx(double T, double v);                        \
  /* p, with dp/dv from the same evaluation */                     \
  double p_dpdv__t_v__##sfx(double T, double v, double& dpdv);     \
  Vec2 dp__dt_dv__##sfx(double T, double v);                       \
  Mat2 d2p__dt2_dv2__##sfx(double T, double v);                    \
  double e__t_v__##sfx(double T, double v);                        \
  Vec2 de__dt_dv__##sfx(double T, double v);                       \
  Mat2 d2e__dt2_dv2__##sfx(double T, double v);                    \
  double s__t_v__##sfx(double T, double v);                        \
  double cv__t_v__##sfx(double T, double v);                       \
  Vec2 dcv__dt_dv__##sfx(double T, double v);                      \
  double minimum_specific_volume__##sfx();                         \
  void init_##sfx();                                               \
  bool read_param_##sfx(gas_data::DataReader& r);                  \
  void write_param_##sfx(std::ostream& out);

namespace ideal_gas {
struct State {
  double rgas = 0.0;
};
extern State state;
POLYGAS_MODEL_FAMILY(ig)
}  // namespace ideal_gas

namespace ideal_z_gas {
struct State {
  double rgas = 0.0;
  double z_const = 0.0;
};
extern State state;
POLYGAS_MODEL_FAMILY(izg)
// z_const from the next line of a database record (k: lines consumed).
bool read_param_izg_db(std::span<const std::string> lines, int& k);
}  // namespace ideal_z_gas

namespace van_der_waals_gas {
struct State {
  double rgas = 0.0, a = 0.0, b = 0.0;
};
extern State state;
POLYGAS_MODEL_FAMILY(vdwg)
}  // namespace van_der_waals_gas

namespace clausius_ii_gas {
struct State {
  double rgas = 0.0, a = 0.0, b = 0.0, c = 0.0;
};
extern State state;
POLYGAS_MODEL_FAMILY(ciig)
}  // namespace clausius_ii_gas

namespace redlich_kwong_gas {
struct State {
  double rgas = 0.0, a = 0.0, b = 0.0;
};
extern State state;
POLYGAS_MODEL_FAMILY(rkg)
}  // namespace redlich_kwong_gas

namespace soave_redlich_kwong_gas {
struct State {
  double rgas = 0.0, c_a = 0.0, fw = 0.0, zc = 0.0, b = 0.0;
};
extern State state;
POLYGAS_MODEL_FAMILY(srkg)
}  // namespace soave_redlich_kwong_gas

namespace peng_robinson_gas {
struct State {
  double rgas = 0.0, c_a = 0.0, fw = 0.0, zc = 0.0, b = 0.0;
};
extern State state;
POLYGAS_MODEL_FAMILY(prg)
}  // namespace peng_robinson_gas

namespace martin_hou_gas {
struct State {
  double rgas = 0.0, b = 0.0, kk = 0.0, beta = 0.0;
  std::array<double, 4> aa{}, bb{}, cc{};  // terms n = 2..5
};
extern State state;
POLYGAS_MODEL_FAMILY(mhg)
}  // namespace martin_hou_gas

#undef POLYGAS_MODEL_FAMILY
