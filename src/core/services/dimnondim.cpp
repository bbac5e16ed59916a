#include "core/services/dimnondim.hpp"

#include <array>
#include <cmath>
#include <string>

#include "core/services/zenvir.hpp"

// LAPACK: solution of A X = B by LU factorisation with partial pivoting.
extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
                       const int* ldb, int* info);

namespace dimnondim {

namespace {

struct ModuleState {
  std::array<char, nvars> variables{};  // NUL: table not set up yet
  std::array<int, nvars> vars2exps{};   // quantity number 1..10 of each symbol
  // Column k: exponents of quantity k in mass, length, time, temperature
  // (after setup_reference: the powers of the four references).
  std::array<std::array<double, 4>, nexps> exponents{};
  std::array<double, nexps> scaling{};
};

ModuleState st;

constexpr std::array<char, nvars> table_variables{'M', 'L', 't', 'T', 'w', 'e', 'h', 's', 'R', 'P', 'd', 'v'};
constexpr std::array<int, nvars> table_vars2exps{1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 9, 10};
constexpr std::array<std::array<double, 4>, nexps> table_exponents{{
    {1, 0, 0, 0},    // mass
    {0, 1, 0, 0},    // length
    {0, 0, 1, 0},    // time
    {0, 0, 0, 1},    // temperature
    {0, 1, -1, 0},   // velocity
    {0, 2, -2, 0},   // specific energy, enthalpy
    {0, 2, -2, -1},  // specific entropy, gas constant
    {1, -1, -2, 0},  // pressure
    {1, -3, 0, 0},   // density
    {-1, 3, 0, 0},   // specific volume
}};

void record_error(const char* routine, const std::string& message) {
  auto& s = zenvir::state().status;
  s.flag = true;
  s.modname = "adim";
  s.subname = routine;
  s.message = (" " + message).substr(0, zenvir::status_text_length);
}

// Quantity index 0..9 of the symbol's first character, -1 when unknown.
int quantity(std::string_view symbol) {
  if (symbol.empty()) return -1;
  for (int i = 0; i < nvars; ++i)
    if (st.variables[i] != '\0' && st.variables[i] == symbol[0]) return st.vars2exps[i] - 1;
  return -1;
}

std::string first_char(std::string_view s) { return s.empty() ? std::string(" ") : std::string(1, s[0]); }

// The scale of the symbol's quantity; null and an error recorded for `routine`
// when the symbol is unknown.
const double* scale_of(const char* routine, std::string_view symbol) {
  const int q = quantity(symbol);
  if (q < 0) {
    record_error(routine, "Unknown variable " + first_char(symbol));
    return nullptr;
  }
  return &st.scaling[q];
}

}  // namespace

void setup_table() {
  st.variables = table_variables;
  st.vars2exps = table_vars2exps;
  st.exponents = table_exponents;
}

void setup_reference(const std::array<std::string_view, 4>& symbols, const std::array<double, 4>& values) {
  setup_table();
  // Column i of A: the exponents of reference i's quantity (column-major, 4 x 4).
  double A[16];
  for (int i = 0; i < 4; ++i) {
    int q = quantity(symbols[i]);
    if (q < 0) {
      record_error("setup_reference", "Unknown reference var " + first_char(symbols[i]));
      return;
    }
    for (int r = 0; r < 4; ++r) A[i * 4 + r] = st.exponents[q][r];
  }
  double X[4 * nexps];
  for (int k = 0; k < nexps; ++k)
    for (int r = 0; r < 4; ++r) X[k * 4 + r] = st.exponents[k][r];
  const int n = 4, nrhs = nexps, ld = 4;
  int ipiv[4];
  int info = 0;
  dgesv_(&n, &nrhs, A, &ld, ipiv, X, &ld, &info);
  bool finite = true;
  for (double x : X) finite = finite && std::isfinite(x);
  if (info != 0 || !finite) {
    std::string names;
    for (const auto& s : symbols) names += first_char(s);
    record_error("setup_reference", "singular matrix for reference " + names);
    return;
  }
  std::array<double, nexps> scaling{};
  for (int k = 0; k < nexps; ++k) {
    double s = 1.0;
    for (int i = 0; i < 4; ++i) {
      st.exponents[k][i] = X[k * 4 + i];
      s *= std::pow(values[i], X[k * 4 + i]);
    }
    scaling[k] = s;
  }
  st.scaling = scaling;
}

double scaling_value(std::string_view symbol) {
  const double* s = scale_of("scaling_value", symbol);
  return s ? *s : 0.0;
}

double dim_value(std::string_view symbol, double value) {
  const double* s = scale_of("dim_value", symbol);
  return s ? value * *s : 0.0;
}

double nondim_value(std::string_view symbol, double value) {
  const double* s = scale_of("nondim_value", symbol);
  return s ? value / *s : 0.0;
}

}  // namespace dimnondim
