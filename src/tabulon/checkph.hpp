#pragma once
// Saturation data of the loaded table and the phase check: is a state inside
// the saturation dome, on its outline or outside, in the plane of its input pair;
// is it on the vapour side; which records bracket a pressure or temperature.
//
// The outline of pair (x, y) is the closed polygon of 2n points: the liquid
// states of records 1..n, then the vapour states of records n..1. checkphase
// builds each pair's outline once per load and keeps, for every vertical slab
// between neighbouring outline abscissae, the edges that span it: only they can
// change the crossing test, so the answer equals the full test's.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tabulon/tables.hpp"

namespace checkph {

// 1 inside (two-phase), 0 on the outline, -1 outside. Quality pairs ("pq",
// "tq", ...) answer from the quality alone; unknown pairs answer -1.
void checkphase(std::string_view inputspec, const double* xy, int& phase);
bool is_vaporphase(std::string_view inputspec, const double* xy);

double sat_p(double t, std::string& errmsg);
double sat_t(double p, std::string& errmsg);

// The record k (2 <= k <= n) with key(k-1) < xy[0] <= key(k); 2 at or below the
// first record, n above the last; 0 when the table has fewer than 2 records.
int index_psat(const double* xy);
int index_tsat(const double* xy);
// Saturated entropies at T; -8888.8 without records, record 1's with one.
void calc_ssat_t(double t, double& s_liq, double& s_vap);

int idxsatpoint(std::string_view kind, double value, std::string& errmsg);
double satdata(std::string_view inspec, std::string_view outspec, std::string_view satstate, double value,
               std::string& errmsg);
void selectsatline(std::string_view inputspec, std::vector<double>& x, std::vector<double>& y);
// The three-valued crossing test over n points.
void pnpoly(double px, double py, const double* xx, const double* yy, int n, int& inout);
bool inpolygon(const double* x, const double* y, int n, double px, double py);
void satline();
void satline_new();

}  // namespace checkph
