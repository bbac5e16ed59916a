#pragma once
// The loaded look-up table: header, zone meshes, nodal values and element
// coefficients, saturation records and pair ranges, one table per process.
// Each module of the model keeps its own state object here; the readers fill
// them all at once, and only when a whole file has been read.
#include <array>
#include <string>
#include <vector>

#include "tabulon/kdtree.hpp"

namespace kinds {
// Diagnostic lines on standard output; false at start, nothing sets it.
inline bool debug = false;
}  // namespace kinds

// Input pairs, index 1..11 in this order; the same order numbers the node planes,
// the per-pair trees and the ranges of a table.
namespace tabulon_pairs {
inline constexpr std::array<const char*, 11> names = {"vs", "ps", "ts", "hs", "vh", "vu",
                                                      "pv", "tv", "ph", "pu", "pt"};
// 1..11, or 0 for a text that is not one of the pairs (exact, lower case).
int index_of(const char* p, std::size_t n);
}  // namespace tabulon_pairs

namespace ctable {

// One zone's triangle mesh. Index arrays count from 1.
struct zone_mesh {
  int nelems = 0;
  int nnodes = 0;
  int zone = 0;
  std::vector<int> ie2n;            // per element, start of its three nodes in e2n
  std::vector<int> e2n;             // node numbers, three per triangle
  std::vector<int> in2e;            // per node (nnodes + 1), start of its elements in n2e
  std::vector<int> n2e;             // element numbers
  std::vector<double> xy;           // 2 x nnodes mesh coordinates
  std::vector<double> elem_vals;    // 2 x nelems, filled by the mesh-file reader only
  std::array<double, 4> bbox{};     // x scale, x offset, y scale, y offset
};

struct State {
  int nzones = 0;
  std::vector<zone_mesh> msh;
  // Bounds found by mappingtable (P and v as decimal logarithms).
  double minp = 0, maxp = 0, mint = 0, maxt = 0, minv = 0, maxv = 0, mins = 0, maxs = 0, minh = 0, maxh = 0,
         minu = 0, maxu = 0, minc = 0, maxc = 0, mincp = 0, maxcp = 0, mincv = 0, maxcv = 0, minkp = 0,
         maxkp = 0, minth = 0, maxth = 0;
};
inline State st;

}  // namespace ctable

namespace treegen {

// One zone's values. nod: planes x nnodes x 2 with the plane slowest and the
// coordinate fastest, so each plane is a 2 x nnodes point array; the node j's
// coordinate c (1, 2) in plane p is nod[((p-1)*nnodes + j-1)*2 + c-1].
// Coefficient arrays are element-major: row e is cu[(e-1)*ncoef .. e*ncoef-1].
// A uniform grid of element bounding boxes over one pair plane, built when a table
// is loaded, that finds the element holding a point without the kd-tree search
// whenever the answer is provably the search's own (search::qv2el).
struct element_grid {
  bool usable = false;
  int nelems = 0;
  int nnodes = 0;
  int nx = 0;
  int ny = 0;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the grid's domain in the plane
  double sx = 0, sy = 0;                  // cells per unit
  std::vector<int> start;                 // CSR over cells (nx * ny + 1)
  std::vector<int> elems;                 // element numbers
  std::vector<double> tri;                // per element (from 1) its three nodes' coordinates
  std::vector<double> box;                // per element its widened box (x low, x high, y low, y high)
  std::vector<double> reach2;             // per element the squared radius of its reach count
  mutable std::vector<signed char> sure;  // per element: 0 not yet known, 1 within reach, -1 not (set on use)
};

struct zone_table {
  int nplanes = 0;
  std::vector<double> nod;
  std::vector<double> nodprops;  // 24 x nnodes, node-major
  int ncoef = 0;
  std::vector<double> cu;
  std::vector<double> cmu;
  std::vector<double> clam;
  std::vector<kdtree2_module::kd_tree> trees;  // one per plane, built after a read
  std::vector<element_grid> grids;             // one per plane, built at load (may be empty)

  double nodv(int p, int j, int c, int nnodes) const {
    return nod[(static_cast<std::size_t>(p - 1) * nnodes + (j - 1)) * 2 + (c - 1)];
  }
};

struct State {
  std::vector<zone_table> ptc;
};
inline State st;

}  // namespace treegen

namespace checkph {

using sat_record = std::array<double, 44>;

struct State {
  int nps = 0;
  int c1 = 0;
  int c2 = 0;
  std::vector<sat_record> sat;  // nps records, the first c1 + c2 filled
  long generation = 0;          // changes with every load, for cached outlines
  int n() const { return c1 + c2; }
};
inline State st;

}  // namespace checkph

namespace tabulon_fluid {

struct State {
  bool fluid_defined = false;
  bool table_defined = false;
  std::string sublibrary;
  int ncomp = 0;
  std::array<std::string, 20> comp;
  std::array<double, 20> conc{};
  std::string fluid;
  std::string database;
  std::string tabfile;
  std::string table_name;
  std::string table_props;
  std::string table_type;
  std::string intpol_method;
  std::string search_alg;
  std::string meshname;
  double mesh_spacing = 0, x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double mw = 0, tcr = 0, pcr = 0, tlowfluid = 0, thighfluid = 0;
  std::array<bool, 3> is_twophase{};
};
inline State st;

}  // namespace tabulon_fluid

namespace search {

struct State {
  std::array<double, 22> mfac{};
  std::array<double, 2> fac1{};
  std::array<double, 2> fac2{};
  std::string salg;  // first 10 characters of the header's search word
};
inline State st;

}  // namespace search

namespace tabulon_table {

struct State {
  std::vector<kdtree2_module::kd_tree> itree;  // one per zone over the zone's xy
};
inline State st;

}  // namespace tabulon_table

namespace thermo {

struct State {
  std::string tabfile;
  std::string fn;  // "bc", "bq" or "bl"
};
inline State st;

// Version record of the library: 2, 3, the platform id, 10.
std::array<int, 4> tblversion();

// Coefficients per element for an interpolation code.
int ncoef_of(std::string_view code);

}  // namespace thermo
