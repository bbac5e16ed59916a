#pragma once
// Set-up records as the adapter hands them to cx3_setfluid: 16 values per component
// (degC, bar, cp coefficients scaled by 1e3, 1e6, 1e9) and 5 per pair, column-major,
// from the transcribed component and pair tables; tmin = 0.45 Tc, tmax = 1000 K.
#include <string_view>
#include <utility>
#include <vector>

#include "cubix/entry.hpp"
#include "cubix/fixture.hpp"

namespace cubix_test {

struct Records {
  int code = 4;
  int n = 0;
  std::vector<double> par = std::vector<double>(16 * 20, 0.0);
  std::vector<double> bin = std::vector<double>(5 * 20 * 20, 0.0);

  double& p(int row, int i) { return par[row + 16 * i]; }
  double& b(int p, int i, int j) { return bin[p + 5 * (i + 20 * j)]; }

  Records& add(std::string_view name, double x) {
    const auto& c = component(name);
    const int i = n++;
    p(0, i) = i + 1;
    p(1, i) = x;
    p(2, i) = c.tc_k - 273.15;
    p(3, i) = c.pc_mpa * 10;
    p(4, i) = c.omega;
    p(5, i) = c.kappa1;
    p(6, i) = c.mw;
    p(7, i) = 0.45 * c.tc_k - 273.15;
    p(8, i) = 1000 - 273.15;
    p(9, i) = c.cp_a;
    p(10, i) = c.cp_b * 1e3;
    p(11, i) = c.cp_c * 1e6;
    p(12, i) = c.cp_d * 1e9;
    return *this;
  }
  // NRTL pair (i, j): energies in cal/mol, k, alpha, T (K), P (bar), both orderings.
  Records& nrtl(int i, int j, double aij, double aji, double k, double alpha, double t, double p_bar) {
    b(0, i, j) = aij;
    b(0, j, i) = aji;
    for (auto [r, s] : {std::pair{i, j}, std::pair{j, i}}) {
      b(1, r, s) = k;
      b(2, r, s) = alpha;
      b(3, r, s) = t;
      b(4, r, s) = p_bar;
    }
    return *this;
  }
  // A published pair with k left for the set-up to compute (0) unless given.
  Records& published(std::string_view a, std::string_view b2, double k = 0) {
    const auto& pr = pair(a, b2);
    return nrtl(0, 1, pr.a12, pr.a21, k, pr.alpha12, pr.t12_k, pr.p12_bar);
  }
  int setup() {
    int err = -1;
    cx3_setfluid(&code, par.data(), bin.data(), &n, &err);
    return err;
  }
};

inline Records pure(std::string_view name, int code = 4) {
  Records r;
  r.code = code;
  r.add(name, 1.0);
  return r;
}

}  // namespace cubix_test
