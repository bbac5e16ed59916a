#pragma once
// Module `polygas`: the entry of libPolygas, which the core's Polygas adapter reaches by
// name. A request names the gas, an input pair with two values and one output; the gas is
// loaded (database record "<gas>.pgd" first, else the file of that name in the fluid
// folder) when it is not the one loaded last, and the state is solved again only when the
// gas, the pair or an input changed. Values are SI per unit mass: K, Pa, m3/kg, kg/m3,
// J/kg, J/(kg K), Pa s, W/(m K). Every failure answers -8888.8 with its text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/api_list.hpp"

namespace polygas {

// Largest number of gas names a listing gives.
inline constexpr int max_fluids = 500;

struct State {
  std::string pg_fluid;  // the gas whose data are loaded, whole name (empty: none)
  int pg_inputspec = -1; // input pair of the kept state (-1: no kept state)
  double pg_input1 = -8888.8, pg_input2 = -8888.8;
  double t = 0.0, v = 0.0;  // the kept state, reduced
  double psat = 0.0;        // its saturation pressure (reduced) when a quality pair gave it
};

extern State state;

// The first eight characters with A-Z lowered, blank-padded to eight.
std::string tolower_pg(std::string_view text);

// Loads and sets up the named gas; failures leave their text in the library's status.
void read_init_fluiddata(std::string_view fluid);
// The two halves of the loading on their own: the database record `filename` of folder,
// and the gas file at path.
void read_init_fluiddatadb(std::string_view folder, std::string_view filename);
void read_init_fluiddatafile(const std::string& path);

// The reduced state (t, v) of an input pair; false with the text in the library's status.
bool get_tv(std::string_view inputspec, double in1, double in2, double& t, double& v);

// The gas names: database names first, then the gas files of the fluid folder, each cut
// before its first "."; a name is listed once; at most max_fluids.
std::vector<std::string> fluid_names();

}  // namespace polygas

// The C procedures, from the library's list.
#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "polygas/api.def"
#undef ENTHALPIX_API
