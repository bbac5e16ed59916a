#pragma once
// Ideal-gas isochoric heat capacity cv0(T) of the loaded gas in one of five forms, with
// the reduced energy and entropy integrals every gas model builds on. Also holds the
// library's status text.
//   1: cv_0
//   2: cv_oo_tc (T/tc)^np                       (gas with critical data only)
//   3: cv_0 + sum a_i T^n_i
//   4: per interval t_k(k) <= T < t_k(k+1): cv_0_k + sum a_ik T^n_ik; 0 below t_k(1)
//   5: cv_0 + R sum x^2 e^x / (e^x - 1)^2, x = tv/T
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "polygas/thermo/gas_data.hpp"

namespace ideal_specific_heat {

struct State {
  std::string errmsg = "No errors";  // status of the whole library
  int function_type = 0;
  bool coeff_adim = false;  // coefficients given per gas constant, temperatures per t_ref
  double cv_0 = 0.0;        // J/(kg K)
  double cv_oo_tc = 0.0;    // J/(kg K)
  double np = 0.0;
  double tc = 0.0;
  double t_ref = 0.0, p_ref = 0.0, v_ref = 0.0, rgas = 0.0;
  std::vector<double> a_i, n_i;     // form 3
  std::vector<double> t_k;          // form 4: K breakpoints (K) and the sentinel
  std::vector<double> cv_0_k;       // form 4
  std::vector<int> n_k;             // form 4
  int m_rows = 0;                   // form 4: rows of a_ik and n_ik (the largest n_k)
  std::vector<double> a_ik, n_ik;   // form 4: m_rows x K, column by column
  std::vector<double> phi0_k, psi0_k;
  std::vector<double> tv;           // form 5: characteristic temperatures, K
};

extern State state;

inline bool ok() { return state.errmsg == "No errors"; }

double cv_oo__tdim(double T);  // cv0 in J/(kg K) at T in K
double phi__t(double t);       // reduced energy integral at reduced t
double phip__t(double t);      // its derivative: reduced cv0
double phipp__t(double t);     // its second derivative
double psi__t(double t);       // entropy integral per gas constant

bool read_param_ideal_specific_heat(gas_data::DataReader& r);
bool read_param_ideal_specific_heatdb(std::span<const std::string> lines, int& iline);
void write_param_ideal_specific_heat(std::ostream& out);
void init_ideal_specific_heat();

}  // namespace ideal_specific_heat
