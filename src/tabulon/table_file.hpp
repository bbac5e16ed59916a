#pragma once
// Table files: the text table file (reader and writer), the shorter binary form,
// and the list builders that fill a zone's values from a generator's node and
// element lists.
//
// A read takes the whole file into temporaries and replaces the loaded table
// only when every record was read and the counts fit together; a failed read
// leaves the table loaded before untouched, header included.
#include <array>
#include <string>
#include <vector>

#include "tabulon/tables.hpp"

namespace ctable {
// A node state of a table generator: 69 values (1 P, 2 T, 3 v, 4 s, 5 d, 6 h,
// 7 q, 9 u, 10 c, 11 cp, 12 cv, 13 beta, 54..65 derived and transport values).
using node_state = std::array<double, 69>;
// The node states of each zone.
using zone_states = std::vector<std::vector<node_state>>;
}  // namespace ctable

namespace treegen {
// An element record of a generator: value 1 unused, values 2..17 the coefficients.
using elem_record = std::array<double, 17>;
using zone_elems = std::vector<std::vector<elem_record>>;
}  // namespace treegen

namespace thermo {

// Reads the text table file named by thermo::st.tabfile into ptc and msh and the
// module state. 0 on success (msg untouched); otherwise msg holds the message.
int readformattedtable(int unit, std::vector<treegen::zone_table>& ptc, std::vector<ctable::zone_mesh>& msh,
                       std::string& msg);
// Reads the binary table file named by thermo::st.tabfile followed by ".TbL".
int readtable(int unit, std::vector<treegen::zone_table>& ptc, std::vector<ctable::zone_mesh>& msh,
              std::string& msg);

}  // namespace thermo

namespace treegen {

// Writes the text table file `name` from the module header, the saturation
// records, ptc, msh and ranges (22 values). 0 on success, 1 when the file cannot
// be written.
int saveformattedtable(int unit, const std::string& name, const std::string& code,
                       const std::vector<zone_table>& ptc, const std::vector<ctable::zone_mesh>& msh,
                       const std::array<double, 22>& ranges);
// Writes the binary table file `name` followed by "_unfmt".
int savetable(int unit, const std::string& name, const std::string& code, const std::vector<zone_table>& ptc,
              const std::vector<ctable::zone_mesh>& msh, const std::array<double, 22>& ranges);

// Fills zone `zone`'s planes and coefficient arrays (16 columns) from the node
// and element lists; the zone's counts come from ctable::st.msh. 0 on success,
// 1 when the zone or the lists do not fit the mesh.
int buildtablelistumb(const std::array<bool, 3>& is_twophase, int zone, int unused,
                      const ctable::zone_states& nodes, const zone_elems& el_u, const zone_elems& el_mu,
                      const zone_elems& el_lam, zone_table& out);
// Fills zone `zone`'s nodprops from the node list.
int buildtablelist2umb(int zone, int unused, const ctable::zone_states& nodes, zone_table& out);

}  // namespace treegen
