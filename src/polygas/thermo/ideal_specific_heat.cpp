/*
 * Evaluates the ideal-gas heat capacity and its integrals for energy and entropy, in one of five
 * forms chosen by the gas data. The reader fills the shared state, init_ideal_specific_heat then
 * brings the coefficients to SI and copies the reference values from the gas record, and after
 * that phi__t, psi__t and their kin can be called. These take a temperature reduced by t_ref, hand
 * kelvin to evaluate and scale its answer back to reduced units. The state also carries the
 * library's error text, which the data reader writes.
 */
#include "polygas/thermo/ideal_specific_heat.hpp"

#include <cmath>

#include "common/fortran_io.hpp"
#include "polygas/thermo/gas_properties.hpp"

namespace ideal_specific_heat {

State state;

namespace {

// Upper end of the last interval of form 4, so that interval has no limit in practice.
constexpr double sentinel = 1.7976931348623157e308;

// T^n; whole exponents of moderate size by multiplication, which is exact where pow rounds.
inline double power(double T, double n) {
  if (n == static_cast<double>(static_cast<int>(n)) && std::fabs(n) <= 16.0) {
    int k = static_cast<int>(n);
    const bool inv = k < 0;
    if (inv) k = -k;
    double r = 1.0, b = T;
    // Repeated squaring over the bits of k. For k = 5 (binary 101): r = T, then b becomes T^2 and
    // T^4, and r = T * T^4. A negative exponent is inverted at the end.
    while (k) {
      if (k & 1) r *= b;
      b *= b;
      k >>= 1;
    }
    return inv ? 1.0 / r : r;
  }
  return std::pow(T, n);
}

// The values of cv0 and its integrals at T in kelvin.
struct Eval {
  double F = 0.0;    // energy antiderivative, J/kg
  double G = 0.0;    // entropy antiderivative, J/(kg K)
  double cv = 0.0;   // J/(kg K)
  double dcv = 0.0;  // J/(kg K^2)
};

// Bit flags, so that evaluate skips the logarithms and powers a caller has no use for. cv is
// computed whatever the flags say.
enum Need { needF = 1, needG = 2, needCv = 4, needDcv = 8 };

// Interval of form 4 holding T, counted from 0; -1 below the first breakpoint.
int interval(double T) {
  const int K = static_cast<int>(state.cv_0_k.size());
  // The intervals are closed below and open above, so a T equal to a breakpoint belongs to the
  // upper one.
  for (int k = 0; k < K; ++k)
    if (state.t_k[k] <= T && T < state.t_k[k + 1]) return k;
  return -1;
}

// Form-4 antiderivatives of interval k without their integration constants.
double form4_F(int k, double T) {
  const State& s = state;
  double F = s.cv_0_k[k] * T;
  for (int i = 0; i < s.n_k[k]; ++i) {
    // The terms lie in one flat array with m_rows places per interval: with m_rows = 3, term 1 of
    // interval 2 is element 7. The division rules out an exponent of -1 here, and one of 0 in
    // form4_G.
    const std::size_t j = static_cast<std::size_t>(k) * s.m_rows + i;
    F += s.a_ik[j] * power(T, s.n_ik[j] + 1.0) / (s.n_ik[j] + 1.0);
  }
  return F;
}
// Integral of cv/T: the constant gives the logarithm, and a T^n gives a T^n/n.
double form4_G(int k, double T) {
  const State& s = state;
  double G = s.cv_0_k[k] * std::log(T);
  for (int i = 0; i < s.n_k[k]; ++i) {
    const std::size_t j = static_cast<std::size_t>(k) * s.m_rows + i;
    G += s.a_ik[j] * power(T, s.n_ik[j]) / s.n_ik[j];
  }
  return G;
}

// T is in kelvin. What was not asked for, or does not arise, stays 0: the slope of a constant cv,
// and every field when function_type is 0.
Eval evaluate(double T, int need) {
  const State& s = state;
  Eval r;
  switch (s.function_type) {
    case 1:
      if (need & needF) r.F = s.cv_0 * T;
      if (need & needG) r.G = s.cv_0 * std::log(T);
      r.cv = s.cv_0;
      break;
    case 2: {
      const double x = T / s.tc;
      // cv = cv_oo_tc (T/tc)^np, so cv_oo_tc is the value at the critical temperature. The factor
      // tc in F comes from integrating over T instead of x.
      const double xn = std::pow(x, s.np);
      if (need & needF) r.F = s.cv_oo_tc * s.tc / (s.np + 1.0) * std::pow(x, s.np + 1.0);
      if (need & needG) r.G = (s.cv_oo_tc / s.np) * xn;
      r.cv = s.cv_oo_tc * xn;
      if (need & needDcv) r.dcv = s.cv_oo_tc * s.np / s.tc * std::pow(x, s.np - 1.0);
      break;
    }
    case 3: {
      if (need & needF) r.F = s.cv_0 * T;
      if (need & needG) r.G = s.cv_0 * std::log(T);
      r.cv = s.cv_0;
      for (std::size_t i = 0; i < s.a_i.size(); ++i) {
        const double a = s.a_i[i], n = s.n_i[i];
        const double tn = power(T, n);
        if (need & needF) r.F += a * tn * T / (n + 1.0);
        if (need & needG) r.G += a * tn / n;
        r.cv += a * tn;
        if (need & needDcv) r.dcv += a * n * tn / T;
      }
      break;
    }
    case 4: {
      const int k = interval(T);
      // Below the first breakpoint all fields stay 0, cv included.
      if (k < 0) break;
      // The constants make F and G continuous across the breakpoints; without them both would jump
      // where the interval changes.
      if (need & needF) r.F = form4_F(k, T) + s.phi0_k[k];
      if (need & needG) r.G = form4_G(k, T) + s.psi0_k[k];
      r.cv = s.cv_0_k[k];
      for (int i = 0; i < s.n_k[k]; ++i) {
        const std::size_t j = static_cast<std::size_t>(k) * s.m_rows + i;
        const double tn = power(T, s.n_ik[j]);
        r.cv += s.a_ik[j] * tn;
        if (need & needDcv) r.dcv += s.a_ik[j] * s.n_ik[j] * tn / T;
      }
      break;
    }
    case 5: {
      const double R = s.rgas;
      if (need & needF) r.F = s.cv_0 * T;
      if (need & needG) r.G = s.cv_0 * std::log(T);
      r.cv = s.cv_0;
      // Each characteristic temperature adds one harmonic oscillator: F, G and cv are its energy,
      // entropy and heat capacity. At T = tv, x = 1 and cv grows by 0.92 R; far above tv the share
      // tends to R.
      for (double tv : s.tv) {
        const double x = tv / T;
        const double ex = std::exp(x);
        const double em1 = ex - 1.0;
        if (need & needF) r.F += R * tv / em1;
        if (need & needG) r.G += R * (x / em1 - std::log(1.0 - std::exp(-x)));
        const double term = x * x * ex / (em1 * em1);
        r.cv += R * term;
        if (need & needDcv)
          r.dcv += R * (tv * tv / (T * T * T)) * ex / (em1 * em1) * (2.0 * x * ex / em1 - 2.0 - x);
      }
      break;
    }
    default:
      break;
  }
  return r;
}

}  // namespace

// Takes kelvin and answers in J/(kg K), unlike the routines below, which work with the reduced
// temperature.
double cv_oo__tdim(double T) { return evaluate(T, needCv).cv; }

double phi__t(double t) { return evaluate(t * state.t_ref, needF).F / (state.p_ref * state.v_ref); }

// The derivative is with respect to the reduced t, so the chain rule brings in one factor t_ref,
// and phipp__t needs two.
double phip__t(double t) { return evaluate(t * state.t_ref, needCv).cv * state.t_ref / (state.p_ref * state.v_ref); }

double phipp__t(double t) {
  return evaluate(t * state.t_ref, needDcv).dcv * state.t_ref * state.t_ref / (state.p_ref * state.v_ref);
}

// Entropy is reduced by the gas constant, not by p_ref v_ref.
double psi__t(double t) { return evaluate(t * state.t_ref, needG).G / state.rgas; }

bool read_param_ideal_specific_heat(gas_data::DataReader& r) {
  State& s = state;
  r.value(s.coeff_adim, "the heat-capacity flag");
  int form = 0;
  r.value(form, "the heat-capacity form");
  if (!r.ok()) return false;
  if (form < 1 || form > 5) {
    r.fail("heat-capacity form " + std::to_string(form) + " outside 1 to 5 in the gas data.");
    return false;
  }
  s.function_type = form;
  switch (form) {
    case 1:
      r.value(s.cv_0, "cv_0");
      break;
    case 2: {
      double v[2] = {0.0, 0.0};
      r.values(v, "cv_oo_tc and np");
      s.cv_oo_tc = v[0];
      s.np = v[1];
      break;
    }
    case 3: {
      int n = 0;
      // The count has to come first because it sizes the vectors that the following statements
      // fill.
      r.count(n, "the number of heat-capacity terms");
      if (!r.ok()) break;
      s.a_i.assign(n, 0.0);
      s.n_i.assign(n, 0.0);
      r.value(s.cv_0, "cv_0");
      r.values(s.a_i, "the coefficients a_i");
      r.values(s.n_i, "the exponents n_i");
      break;
    }
    case 4: {
      int K = 0;
      r.count(K, "the number of temperature intervals");
      if (!r.ok()) break;
      // K intervals need K + 1 bounds. The data give the K lower ones and the last is set to the
      // sentinel, so interval can look at t_k[k + 1] for each k.
      s.t_k.assign(K + 1, 0.0);
      s.cv_0_k.assign(K, 0.0);
      s.n_k.assign(K, 0);
      r.values(std::span<double>(s.t_k.data(), K), "the interval breakpoints");
      s.t_k[K] = sentinel;
      r.values(s.cv_0_k, "the interval constants cv_0_k");
      r.values(s.n_k, "the numbers of terms n_k");
      if (!r.ok()) break;
      // The largest number of terms fixes the row count of the tables. For n_k = 2, 0, 3 it is 3,
      // the tables get 9 elements and the intervals start at 0, 3 and 6; places beyond n_k stay 0
      // and are not used.
      int m = 0;
      for (int k = 0; k < K; ++k) {
        if (s.n_k[k] < 0 || s.n_k[k] > gas_data::max_count) {
          r.fail("number of terms " + std::to_string(s.n_k[k]) + " outside 0 to " +
                 std::to_string(gas_data::max_count) + " in the gas data.");
          break;
        }
        if (s.n_k[k] > m) m = s.n_k[k];
      }
      if (!r.ok()) break;
      s.m_rows = m;
      s.a_ik.assign(static_cast<std::size_t>(m) * K, 0.0);
      s.n_ik.assign(static_cast<std::size_t>(m) * K, 0.0);
      s.phi0_k.assign(K, 0.0);
      s.psi0_k.assign(K, 0.0);
      // An interval without terms still takes its two statements, since values begins one even for
      // an empty span. The writer puts out two lines for it as well.
      for (int k = 0; k < K && r.ok(); ++k) {
        const std::size_t c = static_cast<std::size_t>(k) * m;
        r.values(std::span<double>(s.a_ik.data() + c, s.n_k[k]), "the coefficients a_ik");
        r.values(std::span<double>(s.n_ik.data() + c, s.n_k[k]), "the exponents n_ik");
      }
      break;
    }
    case 5: {
      r.value(s.cv_0, "cv_0");
      int n = 0;
      r.count(n, "the number of characteristic temperatures");
      if (!r.ok()) break;
      s.tv.assign(n, 0.0);
      r.values(s.tv, "the characteristic temperatures");
      break;
    }
  }
  if (!r.ok()) s.function_type = 0;  // a half-read form is never evaluated
  return r.ok();
}

bool read_param_ideal_specific_heatdb(std::span<const std::string> lines, int& iline) {
  gas_data::DataReader r(lines, iline);
  return read_param_ideal_specific_heat(r);
}

void write_param_ideal_specific_heat(std::ostream& out) {
  using common::fio::ListWriter;
  const State& s = state;
  auto line = [&out](const auto&... xs) {
    ListWriter w;
    (w << ... << xs);
    out << w.str() << "\n";
  };
  auto list = [&out](std::span<const double> xs) {
    ListWriter w;
    for (double x : xs) w << x;
    out << w.str() << "\n";
  };
  // The flag says that the coefficients are dimensional, which holds once init_ideal_specific_heat
  // has run. Reading the output back then scales nothing a second time.
  out << " .FALSE.\n";
  line(s.function_type);
  switch (s.function_type) {
    case 1:
      line(s.cv_0);
      break;
    case 2:
      line(s.cv_oo_tc, s.np);
      break;
    case 3:
      line(static_cast<int>(s.a_i.size()));
      line(s.cv_0);
      list(s.a_i);
      list(s.n_i);
      break;
    case 4: {
      const int K = static_cast<int>(s.cv_0_k.size());
      line(K);
      // The sentinel is left out; the reader puts it back.
      list(std::span<const double>(s.t_k.data(), K));
      list(s.cv_0_k);
      ListWriter w;
      for (int n : s.n_k) w << n;
      out << w.str() << "\n";
      for (int k = 0; k < K; ++k) {
        const std::size_t c = static_cast<std::size_t>(k) * s.m_rows;
        list(std::span<const double>(s.a_ik.data() + c, s.n_k[k]));
        list(std::span<const double>(s.n_ik.data() + c, s.n_k[k]));
      }
      break;
    }
    case 5:
      line(s.cv_0);
      line(static_cast<int>(s.tv.size()));
      list(s.tv);
      break;
    default:
      break;
  }
}

// Run once after each reading, and after the gas record has its reference values: with coeff_adim
// set the coefficients are multiplied in place, so a second run would scale them again.
void init_ideal_specific_heat() {
  State& s = state;
  const gas_properties::Gas& g = gas_properties::gas;
  s.t_ref = g.t_ref;
  s.p_ref = g.p_ref;
  s.v_ref = g.v_ref;
  s.rgas = g.rgas;
  const double R = s.rgas;
  switch (s.function_type) {
    case 1:
      if (s.coeff_adim) s.cv_0 *= R;
      break;
    case 2:
      // This form is scaled by the critical temperature, which the record holds only when critical
      // data were given.
      if (!g.is_vapor) {
        s.errmsg = gas_properties::not_a_vapor() + "Dense gas power law is not applicable. " +
                   "In init_ideal_specific_heat.";
        return;
      }
      s.tc = g.tc;
      if (s.coeff_adim) s.cv_oo_tc *= R;
      break;
    case 3:
      if (s.coeff_adim) {
        s.cv_0 *= R;
        for (double& a : s.a_i) a *= R;
      }
      break;
    case 4: {
      const int K = static_cast<int>(s.cv_0_k.size());
      if (s.coeff_adim) {
        for (double& c : s.cv_0_k) c *= R;
        for (double& a : s.a_ik) a *= R;
        // The loop stops before t_k[K], because scaling the sentinel could overflow it.
        for (int k = 0; k < K; ++k) s.t_k[k] *= s.t_ref;
      }
      if (K > 0) {
        s.phi0_k[0] = 0.0;
        s.psi0_k[0] = 0.0;
      }
      for (int k = 1; k < K; ++k) {
        const double tb = s.t_k[k];
        // Chosen so that both neighbours agree at the breakpoint, which needs coefficients and
        // breakpoints already in SI. With cv 700 below 300 K, 1000 above and no further terms: 0 +
        // 210000 - 300000 = -90000, and both sides then give 210000 at 300 K.
        s.phi0_k[k] = s.phi0_k[k - 1] + form4_F(k - 1, tb) - form4_F(k, tb);
        s.psi0_k[k] = s.psi0_k[k - 1] + form4_G(k - 1, tb) - form4_G(k, tb);
      }
      break;
    }
    case 5:
      if (s.coeff_adim) {
        s.cv_0 *= R;
        // Characteristic temperatures given as multiples of t_ref become kelvin, as evaluate
        // divides them by T in kelvin.
        for (double& t : s.tv) t *= s.t_ref;
      }
      break;
    default:
      break;
  }
}

}  // namespace ideal_specific_heat
