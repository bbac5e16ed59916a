#pragma once
// Mesh tools: a mesh file reader, a Tecplot export of the zone meshes with
// their node states, and the scaling of the node states of all zones to [0, 1].
#include <array>
#include <string>

#include "tabulon/table_file.hpp"

namespace ctable {

// Reads the mesh file named by tabulon_fluid::st.meshname into nzones and msh
// (replaced only when the whole file was read). 0 on success, 1 otherwise.
int read_table(int unit);
// Writes the zone meshes with positions 1, 2, 5, 3, 6, 4, 9, 10 of the node
// states as a finite-element point file. 0 on success, 1 otherwise.
int save_table_tec(int unit, const std::string& filename, const zone_states& states);
// Scales the node states of zones 1..n in place and returns the bounds, column
// by column (minimum, maximum) in the order v, s, P, T, u, h, cv, kp, th, cp, c,
// P and v as decimal logarithms (the layout of a table's ranges). A quantity
// whose minimum equals its maximum maps to 0.
void mappingtable(int n, zone_states& states, std::array<double, 22>& bounds);

}  // namespace ctable
