#pragma once
// Builds a consistent three-zone look-up table from a property source and writes
// it as a text table file.
//
// Zones: 1 two-phase (records x quality steps), 2 liquid (Psat(T) up to the top
// pressure), 3 vapour (the bottom pressure up to Psat(T)), all over the same
// temperature range. The saturation records are the states of the two-phase
// zone's x = 0 and x = 1 nodes, which are also the liquid and vapour zones'
// saturation-side nodes, so the meshes and the phase-check outline meet.
//
// Per element, u(v, s) is a least-squares bicubic fitted in scaled local
// coordinates to sampled values of u, P = -du/dv and T = du/ds in and around the
// element, then expanded exactly into the raw monomials v^i s^j that the
// evaluation takes. Viscosity and conductivity are fitted likewise in (v, u).
#include <string>

#include "property_source.hpp"

namespace tablegen {

struct Options {
  std::string output;            // table file
  std::string tecplot;           // optional Tecplot export of the meshes
  double tmin = 373.15;          // K
  double tmax = 623.15;          // K
  double pmin_vapour = 0.05e6;   // Pa, bottom of the vapour zone
  double pmax_liquid = 20e6;     // Pa, top of the liquid zone
  double sat_dlnp = 0.02;        // largest step of ln Psat between records
  double vapour_dlnp = 0.03;     // largest step of ln P along a vapour isotherm
  double vapour_dt = 10.0;       // K, largest step between vapour isotherms
  double liquid_dp = 1e6;        // Pa, largest step of P along a liquid isotherm
  double liquid_dt = 10.0;       // K, largest step between liquid isotherms
  int quality_steps = 20;        // two-phase elements across the dome (equal steps in ln v)
};

struct Summary {
  int records = 0;
  int nodes[3] = {0, 0, 0};
  int elements[3] = {0, 0, 0};
  double mesh_pmax_liquid = 0;  // Pa, the liquid mesh's top row (at or a little above pmax_liquid)
  double mesh_pmin_vapour = 0;  // Pa, the vapour mesh's bottom row (at or a little below pmin_vapour)
};

// Returns 0 and fills the summary when the table was written; otherwise 1 with
// the reason in msg.
int generate(const PropertySource& src, const Options& o, Summary& sum, std::string& msg);

}  // namespace tablegen
