#pragma once
// Table initialisation and point location. Every input pair lives in its own
// normalised plane: the pair's two values, pressure and specific volume as
// decimal logarithms, scaled to [0, 1] with the table's ranges (mfac). One
// kd-tree per zone and pair indexes the zone's nodes in that plane.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tabulon/tables.hpp"

namespace thermo {
// Reads the table named by st.tabfile and builds every tree. 0 on success;
// otherwise errmsg holds the reader's message and the previous table, trees
// included, is untouched.
int inittable(int unit, std::string& errmsg);
}  // namespace thermo

namespace search {

using kdtree2_module::kd_result;

// Replaces the zone's pair trees, one per plane, over its nod planes.
int buildtabletree(treegen::zone_table& ptc_zone, int nnodes);
// Builds the zone's element grids, one per plane that has a tree (see
// treegen::element_grid); a plane whose nodes or elements admit no safe grid
// gets an unusable one and is searched with its kd-tree alone.
void buildelementgrids(treegen::zone_table& ptc_zone, const ctable::zone_mesh& m);
// Fills the planes of a table without nod (non-consistent) from nodprops
// (columns P, T, v, h, s, u), mapped as input values are.
void planes_from_nodprops(treegen::zone_table& ptc_zone, int nnodes);

void setmap(int ipair);
int setpair(std::string_view pair);
void pair2map(int ipair, double* q);
void map2pair(int ipair, double* q);

// nn nodes nearest to qv (physical in, mapped on return) in the pair's plane.
// Returns the number of nodes found (0: pair unknown or not in the zone, or a
// search word other than "kdtree").
int qv2nd(int nn, std::string_view pair, double* qv, const std::vector<kdtree2_module::kd_tree>& trees,
          std::span<kd_result> results);

// The element of the zone that contains the state x (physical values of the
// pair) and, for pairs other than "vs", the start value (v, s) of its centroid.
// iel = 0 and errmsg "Tabulon: input outside the range of the table..." when none.
void qv2el(std::string_view pair, const double* x, const ctable::zone_mesh& m, const treegen::zone_table& p,
           int& iel, double* x0, std::string& errmsg);

// The first element around node inod containing q, with node coordinates pxy
// (nnodes x 2, column-major); 0 when none.
void nod2nodel_nodel2el(int inod, const ctable::zone_mesh& m, const double* q, std::span<const double> pxy,
                        int& iel);
// Same-side test over a polygon of n vertices (true for n < 1).
bool inpolygon(const double* xv, const double* yv, int n, double x, double y);
// Unmaps the nine rows of every column of list (9 x m, column-major) in place.
void maplist2list(std::span<double> list);
// The node's "vs"-plane coordinates.
void xy2nwi(int inod, const ctable::zone_mesh& m, const treegen::zone_table& p, double* q);

// The triangle test of the point location.
bool in_triangle(double x, double y, double x1, double y1, double x2, double y2, double x3, double y3);

}  // namespace search
