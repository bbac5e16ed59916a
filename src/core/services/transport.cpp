#include "core/services/transport.hpp"

#include <cmath>
#include <fstream>
#include <vector>

#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/fluiddb/fluiddb.hpp"
#include "core/folders/folders.hpp"

namespace transportprop_module {

namespace {

using common::NA;

constexpr auto& ac = chung_a;
constexpr auto& bc = chung_b;

// Surface-tension classes of Sastri and Rao: ordinary fluid, alcohol, acid.
constexpr double sk[3] = {0.158, 2.28, 0.125};
constexpr double sx[3] = {0.5, 0.25, 0.5};
constexpr double sy[3] = {-1.5, 0.175, -1.5};
constexpr double sz[3] = {1.85, 0.0, 1.85};
constexpr double sm[3] = {1.222, 0.8, 1.222};

constexpr int record_lines = 23;  // shortest accepted ".ext" record
constexpr std::size_t line_length = 255;
constexpr std::size_t max_lines = 255;

constexpr std::string_view no_errors = "No errors";

// Chung's density functions G2 (viscosity) and H2 (conductivity) divide the dilute-gas terms.
// They are 1 in the dilute gas and stay above 0.29 for every record of the database over its
// whole range, but water's dipole and association constants take G2 down to zero at 484.95
// kg/m3 (R22's at 1700 kg/m3, beyond its liquid): approaching that pole the viscosity runs
// away while the state is still a gas (water at 700 K: 33 times IF97's at 480 kg/m3, 0.5 Pa s
// at 484.94). Below this value (the dilute term more than tenfold) the function is no
// correction of the gas any more and the state lies outside the model.
constexpr double min_density_function = 0.1;
constexpr std::string_view outside_range = outside_range_message;
constexpr std::string_view not_set_up = "Error in Enthalpix: no fluid set up for the transport properties";

// Set-up results that the property evaluation uses on every call.
struct Derived {
  double eta0_c = 0;   // eta0 = eta0_c sqrt(T) / Omega
  double etak_c = 0;   // eta_k = etak_c Y^2 G2 exp(A8 + A9/T* + A10/T*^2)
  double lam2_c = 0;   // second conductivity term: lam2_c Y^2 sqrt(T) H2
  double g2_den = 0;   // A1 A4 + A2 + A3
  double h2_den = 0;   // B1 B4 + B2 + B3
  double y_per_rho = 0;  // Y per kg/m3 of mass density
  double cp[4] = {0, 0, 0, 0};  // mixture ideal-gas cp coefficients (sum of z_i times each)
  int nsig = 0;
  double sig_pref[max_components] = {};  // z_i K (10 pc)^x tb^y tc^z / (1 - tb/tc)^m / 1000
  double sig_tc[max_components] = {};
  double sig_m[max_components] = {};
};

ModuleState make_state() {
  ModuleState s;
  s.setup_msg = std::string(not_set_up);
  return s;
}

ModuleState st = make_state();
Derived dv;

std::string_view t(std::string_view s) { return common::rtrim(s); }

// Values of a record: the first item of a line, read in free form.
template <class Number>
bool value_at(std::string_view line, Number& v) {
  common::fio::ListReader r(line);
  r.begin();
  return r.read(v) == common::fio::Got::Value;
}

// The record lines that carry the fifteen values, counted from 1.
constexpr int value_lines[15] = {3, 5, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20, 21};

// Reads value k (0..14, in record order: the surface-tension class, then the
// constants) from the line into the component; untouched when unreadable.
bool read_value(std::string_view line, Component& c, int k) {
  if (k == 0) return value_at(line, c.fluidtype);
  double* slots[15] = {nullptr,    &c.mw_i,    &c.tc_i,   &c.pc_i,   &c.vc_i,   &c.tb_i,  &c.omega_i, &c.mu_i,
                       &c.kappa_i, &c.beta_i,  &c.cp0_a,  &c.cp0_b,  &c.cp0_c,  &c.cp0_d, &c.cp0_e};
  double v = 0;
  if (!value_at(line, v)) return false;
  *slots[k] = v;
  return true;
}

std::string unreadable(std::string_view record, int line) {
  return "Error in Enthalpix: unreadable value in line " + std::to_string(line) + " of fluid " +
         std::string(record);
}

// Checks what the formulas divide by or take roots of: true when usable, else
// false with the reason in `message`.
bool check_component(const Component& c, std::string_view record, std::string& message) {
  if (c.fluidtype < 1 || c.fluidtype > 3) {
    message = "Error in Enthalpix: surface-tension class of fluid " + std::string(record) + " is not 1, 2 or 3";
    return false;
  }
  const bool ok = c.mw_i > 0 && c.tc_i > 0 && c.pc_i > 0 && c.vc_i > 0 && c.tb_i > 0 && c.tb_i < c.tc_i &&
                  std::isfinite(c.mw_i) && std::isfinite(c.tc_i) && std::isfinite(c.pc_i) &&
                  std::isfinite(c.vc_i) && std::isfinite(c.omega_i) && std::isfinite(c.mu_i) &&
                  std::isfinite(c.kappa_i) && std::isfinite(c.beta_i) && std::isfinite(c.cp0_a) &&
                  std::isfinite(c.cp0_b) && std::isfinite(c.cp0_c) && std::isfinite(c.cp0_d);
  if (!ok) message = "Error in Enthalpix: invalid constants in fluid " + std::string(record);
  return ok;
}

// Database route: the record's lines through the fluid database reader.
bool read_from_db(std::string_view folder, std::string_view name, Component& c, std::string& message) {
  static std::vector<char> buf(max_lines * line_length);
  const std::string record = std::string(t(name)) + ".ext";
  sqlite::TextArray lines(buf.data(), max_lines, line_length);
  const int count = sqlite::getfluid(folder, record, lines);
  if (count < record_lines) {
    message = "Error in Enthalpix: error opening fluid " + record;
    return false;
  }
  c.compname = std::string(t(lines.view(0).substr(0, 32)));
  for (int k = 0; k < 15; ++k) {
    if (!read_value(lines.view(value_lines[k] - 1), c, k)) {
      message = unreadable(record, value_lines[k]);
      return false;
    }
  }
  return check_component(c, record, message);
}

// File route: the ".ext" file itself, value after value, blank lines passed over.
bool read_from_file(std::string_view folder, std::string_view name, Component& c, std::string& message) {
  const std::string record = std::string(t(name)) + ".ext";
  common::DataFile in(sqlite::is_plain_name(t(name)) ? std::string(t(folder)) + record : std::string());
  if (!in.is_open()) {
    message = "Error opening transport properties file of " + std::string(t(name));
    return false;
  }
  std::string line;
  int lineno = 0;
  if (std::getline(in, line)) ++lineno;
  c.compname = std::string(t(std::string_view(line).substr(0, 32)));
  for (int k = 0; k < 15; ++k) {
    bool got = false;
    while (!got && std::getline(in, line)) {
      ++lineno;
      if (common::trim(line).empty()) continue;
      got = read_value(line, c, k);
      if (!got) {
        message = unreadable(record, lineno);
        return false;
      }
    }
    if (!got) {
      message = "Error in Enthalpix: fluid " + record + " ends early";
      return false;
    }
  }
  return check_component(c, record, message);
}

void clear_components(int n) {
  for (int i = 0; i < n; ++i) st.comp[i] = Component{};
}

template <class Reader>
void load(std::string_view folder, std::span<const std::string_view> names, std::string& message, Reader read) {
  message = std::string(no_errors);
  for (int i = 0; i < st.n && i < static_cast<int>(names.size()); ++i)
    if (!read(folder, names[i], st.comp[i], message)) return;
}

void rescale_cp() {
  for (int i = 0; i < st.n; ++i) {
    st.comp[i].cp0_b /= 1e3;
    st.comp[i].cp0_c /= 1e6;
    st.comp[i].cp0_d /= 1e9;
  }
}

std::string fluid_folder() { return std::string(t(folders::fluidpath("Enthalpix.Dll"))); }

// Mixing rules (pseudo-pure fluid) and the coefficient sets.
void mix_constants() {
  Mixture& m = st.mix;
  const int n = st.n;
  double mu_m;
  if (n == 1) {
    const Component& c = st.comp[0];
    m.vc = 1000.0 * c.vc_i;
    m.mw = c.mw_i;
    m.tc = c.tc_i;
    m.omega = c.omega_i;
    m.kappa = c.kappa_i;
    mu_m = c.mu_i;
    m.beta = c.beta_i != 0.0 ? c.beta_i : 0.7862 - 0.7109 * m.omega + 1.3168 * m.omega * m.omega;
    m.sigm = 0.809 * std::cbrt(m.vc);
    m.epsil = m.tc / 1.2593;
    m.pc = c.pc_i;
    m.tb = c.tb_i;
  } else {
    double sigma[max_components], eps[max_components];
    for (int i = 0; i < n; ++i) {
      sigma[i] = 0.809 * std::cbrt(1000.0 * st.comp[i].vc_i);
      eps[i] = st.comp[i].tc_i / 1.2593;
    }
    double s3 = 0, se = 0, so = 0, sm_ = 0, smu = 0, sk_ = 0;
    for (int i = 0; i < n; ++i) {
      const Component& ci = st.comp[i];
      for (int j = 0; j < n; ++j) {
        const Component& cj = st.comp[j];
        const double xx = st.z[i] * st.z[j];
        const double sij = st.ksi_ij[i][j] * std::sqrt(sigma[i] * sigma[j]);
        const double eij = st.zeta_ij[i][j] * std::sqrt(eps[i] * eps[j]);
        const double wij = 0.5 * (ci.omega_i + cj.omega_i);
        const double mij = 2.0 * ci.mw_i * cj.mw_i / (ci.mw_i + cj.mw_i);
        const double kij = std::sqrt(ci.kappa_i * cj.kappa_i);
        const double sij3 = sij * sij * sij;
        s3 += xx * sij3;
        se += xx * eij * sij3;
        so += xx * wij * sij3;
        sm_ += xx * eij * sij * sij * std::sqrt(mij);
        smu += xx * ci.mu_i * ci.mu_i * cj.mu_i * cj.mu_i / (eij * sij3);
        sk_ += xx * kij;
      }
    }
    const double eps_m = se / s3;
    m.omega = so / s3;
    const double mm = sm_ / (eps_m * std::pow(s3, 2.0 / 3.0));
    m.mw = mm * mm;
    mu_m = std::pow(s3 * eps_m * smu, 0.25);
    m.kappa = sk_;
    m.vc = s3 / 0.5294751290000002;
    m.tc = 1.2593 * eps_m;
    m.beta = 0.7862 - 0.7109 * m.omega + 1.3168 * m.omega * m.omega;
    m.sigm = std::cbrt(s3);
    m.epsil = eps_m;
    m.pc = 0;
    m.tb = 0;
  }
  m.mur = 131.3 * mu_m / std::sqrt(m.vc * m.tc);
  const double mur4 = m.mur * m.mur * m.mur * m.mur;
  m.fc = 1.0 - 0.2756 * m.omega + 0.059035 * mur4 + m.kappa;
  for (int i = 0; i < 10; ++i) m.a[i] = ac[i][0] + ac[i][1] * m.omega + ac[i][2] * mur4 + ac[i][3] * m.kappa;
  for (int i = 0; i < 7; ++i) m.b[i] = bc[i][0] + bc[i][1] * m.omega + bc[i][2] * mur4 + bc[i][3] * m.kappa;
}

void derive() {
  const Mixture& m = st.mix;
  const auto& A = m.a;
  const auto& B = m.b;
  const double vc23 = std::pow(m.vc, 2.0 / 3.0);
  dv.eta0_c = 4.0785e-5 * m.fc * std::sqrt(m.mw) / vc23;
  dv.etak_c = 3.6344e-5 * std::sqrt(m.mw * m.tc) / vc23 * A[6];
  dv.lam2_c = 3.039e-4 * B[6] / std::sqrt(m.mw) / vc23;
  dv.g2_den = A[0] * A[3] + A[1] + A[2];
  dv.h2_den = B[0] * B[3] + B[1] + B[2];
  dv.y_per_rho = 0.001 / m.mw * m.vc / 6.0;
  for (double& c : dv.cp) c = 0;
  dv.nsig = st.n;
  for (int i = 0; i < st.n; ++i) {
    const Component& c = st.comp[i];
    dv.cp[0] += st.z[i] * c.cp0_a;
    dv.cp[1] += st.z[i] * c.cp0_b;
    dv.cp[2] += st.z[i] * c.cp0_c;
    dv.cp[3] += st.z[i] * c.cp0_d;
    const int k = c.fluidtype - 1;
    dv.sig_pref[i] = st.z[i] * sk[k] * std::pow(10.0 * c.pc_i, sx[k]) * std::pow(c.tb_i, sy[k]) *
                     std::pow(c.tc_i, sz[k]) / std::pow(1.0 - c.tb_i / c.tc_i, sm[k]) / 1000.0;
    dv.sig_tc[i] = c.tc_i;
    dv.sig_m[i] = sm[k];
  }
}

// The mixture's ideal-gas cp, J/(mol K), and its temperature derivative.
double ideal_cp(double T) { return dv.cp[0] + T * (dv.cp[1] + T * (dv.cp[2] + T * dv.cp[3])); }
double ideal_dcp_dT(double T) { return dv.cp[1] + T * (2.0 * dv.cp[2] + 3.0 * T * dv.cp[3]); }

// (1 - exp(-a Y)) / Y and its derivative in Y, accurate also for small a Y.
void dilute_term(double a, double Y, double& f, double& df) {
  const double x = a * Y;
  if (std::fabs(x) < 1e-2) {
    // Series of (1 - e^-x)/x and of its derivative in x.
    f = a * (1.0 - x / 2.0 + x * x / 6.0 - x * x * x / 24.0 + x * x * x * x / 120.0);
    df = a * a * (-0.5 + x / 3.0 - x * x / 8.0 + x * x * x / 30.0 - x * x * x * x / 144.0);
  } else {
    const double em1 = std::expm1(-x);  // e^-x - 1
    f = -em1 / Y;
    df = (x * (em1 + 1.0) + em1) / (Y * Y);
  }
}

bool fail(char* msg, std::size_t msg_len, std::string_view text) {
  common::fassign(msg, msg_len, text);
  return false;
}

bool usable(double T, char* msg, std::size_t msg_len) {
  if (!st.ready) return fail(msg, msg_len, st.setup_msg);
  if (!(T > 0.0) || !std::isfinite(T))
    return fail(msg, msg_len, "Error in Enthalpix: transport properties need a temperature above 0 K");
  return true;
}

}  // namespace

const ModuleState& state() { return st; }

void readbips() {
  for (int i = 0; i < st.n; ++i)
    for (int j = 0; j < st.n; ++j) st.ksi_ij[i][j] = st.zeta_ij[i][j] = 1.0;
}

void loadfluidsfromfile(std::span<const std::string_view> names, std::string& message) {
  load(fluid_folder(), names, message, read_from_file);
}

void loadfluidsfromdb(std::span<const std::string_view> names, std::string& message) {
  load(fluid_folder(), names, message, read_from_db);
}

void loadfluids(std::span<const std::string_view> names, std::string& message) {
  loadfluidsfromdb(names, message);
  if (message == no_errors) rescale_cp();
}

void transport_setfluid_in(std::string_view folder, std::span<const std::string_view> names,
                           std::span<const double> fractions, char* msg, std::size_t msg_len) {
  std::string message(no_errors);
  st.ready = false;
  Mixture& m = st.mix;
  m.mw = m.tc = m.vc = m.omega = m.kappa = 0.0;
  const int n = static_cast<int>(names.size());
  if (n < 1 || n > max_components || fractions.size() < names.size()) {
    st.n = 0;
    message = "Error in Enthalpix: the transport model takes 1 to 20 components";
  } else {
    st.n = n;
    st.z = {};
    bool finite = true;
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
      st.z[i] = fractions[i];
      finite = finite && std::isfinite(fractions[i]);
      total += fractions[i];
    }
    clear_components(n);
    // All-zero fractions would give a mixture without constants (NaN everywhere).
    if (!finite || !(total > 0.0)) {
      message = "Error in Enthalpix: invalid mole fraction for the transport model";
    } else {
      load(folder, names, message, read_from_db);
    }
    if (message == no_errors) {
      rescale_cp();
      readbips();
      mix_constants();
      derive();
      st.ready = true;
    }
  }
  st.setup_msg = message;
  common::fassign(msg, msg_len, message);
}

void transport_setfluid(std::span<const std::string_view> names, std::span<const double> fractions, char* msg,
                        std::size_t msg_len) {
  transport_setfluid_in(fluid_folder(), names, fractions, msg, msg_len);
}

void transport_setfluid(int n, const char* names, std::size_t names_len, const double* fractions, char* msg,
                        std::size_t msg_len) {
  std::array<std::string_view, max_components> v;
  if (n < 0 || n > max_components || (n > 0 && (names == nullptr || fractions == nullptr))) {
    transport_setfluid(std::span<const std::string_view>{}, std::span<const double>{}, msg, msg_len);
    return;
  }
  for (int i = 0; i < n; ++i) v[i] = common::ftrim(names + i * names_len, names_len);
  transport_setfluid(std::span(v).first(n), std::span(fractions, n), msg, msg_len);
}

void transport_calcprop(double T, double v, double& eta, double& deta_dT, double& deta_drho, double& lambda,
                        double& dlambda_dT, double& dlambda_drho, double& sigma, char* msg, std::size_t msg_len) {
  eta = deta_dT = deta_drho = lambda = dlambda_dT = dlambda_drho = sigma = NA;
  if (!usable(T, msg, msg_len)) return;
  if (!(v > 0.0) || !std::isfinite(v)) {
    fail(msg, msg_len, "Error in Enthalpix: transport properties need a positive specific volume");
    return;
  }
  const Mixture& m = st.mix;
  const auto& A = m.a;
  const auto& B = m.b;

  // Reduced density and temperature.
  const double Y = dv.y_per_rho / v;
  if (!(Y < 1.0)) {
    fail(msg, msg_len, "Error in Enthalpix: density too high for the transport model");
    return;
  }
  const double omy = 1.0 - Y;
  const double omy3 = omy * omy * omy;
  const double G1 = (1.0 - 0.5 * Y) / omy3;
  const double dG1 = (2.5 - Y) / (omy3 * omy);
  const double Ts = 1.2593 * T / m.tc;

  // Collision integral and its T* derivative.
  const double tp = std::pow(Ts, 0.14874);
  const double tq = std::pow(Ts, -0.7683);
  const double u = 18.0323 * tq - 7.27371;
  const double su = std::sin(u), cu = std::cos(u);
  const double e1 = 0.52487 * std::exp(-0.7732 * Ts);
  const double e2 = 2.16178 * std::exp(-2.43787 * Ts);
  const double Om = 1.16145 / tp + e1 + e2 - 6.435e-4 * tp * su;
  const double dOm = -0.14874 * 1.16145 / (tp * Ts) - 0.7732 * e1 - 2.43787 * e2 -
                     6.435e-4 * (0.14874 * tp / Ts * su + tp * cu * 18.0323 * (-0.7683) * tq / Ts);

  // Dilute gas.
  const double sqT = std::sqrt(T);
  const double eta0 = dv.eta0_c * sqT / Om;
  const double deta0 = eta0 * (0.5 / T - dOm / Om * Ts / T);

  // Density functions G2 and H2 with their Y derivatives.
  double fa, dfa, fb, dfb;
  dilute_term(A[3], Y, fa, dfa);
  dilute_term(B[3], Y, fb, dfb);
  const double ea5 = std::exp(A[4] * Y);
  const double G2 = (A[0] * fa + A[1] * G1 * ea5 + A[2] * G1) / dv.g2_den;
  const double dG2 = (A[0] * dfa + A[1] * ea5 * (dG1 + A[4] * G1) + A[2] * dG1) / dv.g2_den;
  const double eb5 = std::exp(B[4] * Y);
  const double H2 = (B[0] * fb + (B[1] * eb5 + B[2]) * G1) / dv.h2_den;
  const double dH2 = (B[0] * dfb + B[1] * B[4] * eb5 * G1 + (B[1] * eb5 + B[2]) * dG1) / dv.h2_den;

  // Viscosity.
  const double ek_exp = std::exp(A[7] + A[8] / Ts + A[9] / (Ts * Ts));
  const double etak_yg = dv.etak_c * ek_exp;  // eta_k / (Y^2 G2)
  const double etak = etak_yg * Y * Y * G2;
  const double detak_dT = etak * (-A[8] / (Ts * Ts) - 2.0 * A[9] / (Ts * Ts * Ts)) * Ts / T;
  const double gy = 1.0 / G2 + A[5] * Y;
  eta = 0.1 * (eta0 * gy + etak);
  deta_dT = 0.1 * (deta0 * gy + detak_dT);
  const double deta_dY = 0.1 * (eta0 * (-dG2 / (G2 * G2) + A[5]) + etak_yg * (2.0 * Y * G2 + Y * Y * dG2));
  deta_drho = deta_dY * dv.y_per_rho;

  // Thermal conductivity.
  const double cp0 = ideal_cp(T);
  const double dcp0 = ideal_dcp_dT(T);
  const double alpha = (cp0 - R) / R - 1.5;
  const double dalpha = dcp0 / R;
  const double Tr = T / m.tc;
  const double Zc = 2.0 + 10.5 * Tr * Tr;
  const double dZc = 21.0 * Tr / m.tc;
  const double beta = m.beta;
  const double N = 0.215 + 0.28288 * alpha - 1.061 * beta + 0.26665 * Zc;
  const double D = 0.6366 + beta * Zc + 1.061 * alpha * beta;
  const double dN = 0.28288 * dalpha + 0.26665 * dZc;
  const double dD = beta * dZc + 1.061 * beta * dalpha;
  const double Psi = 1.0 + alpha * N / D;
  const double dPsi = dalpha * N / D + alpha * (dN * D - N * dD) / (D * D);
  const double hy = 1.0 / H2 + B[5] * Y;
  const double c1 = 418.55 * 7.452 / m.mw;
  const double l2 = 418.55 * dv.lam2_c * Y * Y * sqT;  // times H2
  lambda = c1 * eta0 * Psi * hy + l2 * H2;
  dlambda_dT = c1 * hy * (deta0 * Psi + eta0 * dPsi) + 0.5 * l2 * H2 / T;
  const double dlambda_dY = c1 * eta0 * Psi * (-dH2 / (H2 * H2) + B[5]) +
                            418.55 * dv.lam2_c * sqT * (2.0 * Y * H2 + Y * Y * dH2);
  dlambda_drho = dlambda_dY * dv.y_per_rho;

  // Surface tension: components below their critical temperature.
  sigma = 0.0;
  for (int i = 0; i < dv.nsig; ++i)
    if (T <= dv.sig_tc[i]) sigma += dv.sig_pref[i] * std::pow(1.0 - T / dv.sig_tc[i], dv.sig_m[i]);

  // Far outside the correlation's range (strongly polar dense fluids such as water) the
  // density functions fall towards zero and change sign: the formulas run away and then give
  // negative values, which are no viscosity or conductivity.
  const bool eta_ok = G2 >= min_density_function && eta > 0.0 && std::isfinite(eta) && std::isfinite(deta_dT) &&
                      std::isfinite(deta_drho);
  const bool lambda_ok = H2 >= min_density_function && lambda > 0.0 && std::isfinite(lambda) &&
                         std::isfinite(dlambda_dT) && std::isfinite(dlambda_drho);
  if (!eta_ok) eta = deta_dT = deta_drho = NA;
  if (!lambda_ok) lambda = dlambda_dT = dlambda_drho = NA;
  common::fassign(msg, msg_len, eta_ok && lambda_ok ? no_errors : outside_range);
}

void calccv0(double T, double& cv0, char* msg, std::size_t msg_len) {
  cv0 = NA;
  if (!usable(T, msg, msg_len)) return;
  cv0 = ideal_cp(T) - R;
  common::fassign(msg, msg_len, no_errors);
}

void calccv0_t(double T, double& dcv0, char* msg, std::size_t msg_len) {
  dcv0 = NA;
  if (!usable(T, msg, msg_len)) return;
  dcv0 = ideal_dcp_dT(T);
  common::fassign(msg, msg_len, no_errors);
}

}  // namespace transportprop_module
