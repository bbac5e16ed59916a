// Mesh tools: scaling node states, the finite-element export, the mesh reader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tabulon/fixtures.hpp"

namespace fx = tabulon_fixture;

// The bounds array holds 11 quantities as min/max pairs: b[2c] is the minimum and b[2c+1] the
// maximum. A call with no zones leaves the starting values 1e12 and -1e12, so later node values
// can narrow them from either side.
TEST(MeshTools, MappingTable) {
  ctable::zone_states none;
  std::array<double, 22> b{};
  ctable::mappingtable(0, none, b);
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(b[2 * c], 1e12);
    EXPECT_EQ(b[2 * c + 1], -1e12);
  }
  // Two zones, the second empty; one quantity constant.
  ctable::zone_states st(2);
  // P runs through 1, 10, ..., 10000, so its logarithm is evenly spaced from 0 to 4. This makes
  // the scaled values below easy to predict.
  for (int i = 0; i < 5; ++i) {
    ctable::node_state s{};
    s[0] = std::pow(10.0, i);  // P
    s[1] = 300 + i;            // T
    s[2] = 0.5 * (i + 1);      // v
    s[3] = 7.0;                // s constant
    s[5] = -i;                 // h
    s[8] = i * i;              // u
    s[9] = s[10] = s[11] = 1 + i;
    s[60] = 42;                // th: bounded, not mapped
    s[61] = -3 + i;            // kp
    st[0].push_back(s);
  }
  // The call fills the bounds and also rescales the states in place, which is why the same st is
  // read again below. The empty second zone must not disturb the bounds.
  ctable::mappingtable(2, st, b);
  EXPECT_EQ(b[4], 0.0);   // log10 P
  EXPECT_EQ(b[5], 4.0);
  EXPECT_EQ(b[2], 7.0);   // s
  EXPECT_EQ(b[3], 7.0);
  EXPECT_EQ(b[14], -3);   // kp
  EXPECT_EQ(b[16], 42);   // th
  // The highest temperature is kept unscaled: 300 + 4 = 304.
  EXPECT_EQ(ctable::st.maxt, 304);
  for (const auto& s : st[0]) {
    // These positions count from 1, hence the pos - 1 in the index.
    for (int pos : {1, 2, 3, 6, 9, 10, 11, 12}) {
      EXPECT_GE(s[pos - 1], 0.0);
      EXPECT_LE(s[pos - 1], 1.0);
    }
    EXPECT_EQ(s[3], 0.0);   // constant maps to 0
    EXPECT_EQ(s[60], 42);   // not mapped
  }
  EXPECT_EQ(st[0][0][0], 0.0);
  EXPECT_EQ(st[0][4][0], 1.0);
  // Node 2 has P = 100, so log10 P = 2 and (2 - 0) / (4 - 0) = 0.5. Scaling P without the
  // logarithm would give about 0.01.
  EXPECT_DOUBLE_EQ(st[0][2][0], 0.5);
}

TEST(MeshTools, FiniteElementExportOfTwoElements) {
  ctable::zone_mesh m;
  m.nnodes = 4;
  m.nelems = 2;
  // Starts count from 1, and the extra last entry marks the end: element 2 owns e2n entries 4 to
  // 6, because the next start is 7. in2e indexes n2e the same way, so node 1 owns entries 1 and 2,
  // which are elements 1 and 2.
  m.ie2n = {1, 4, 7};
  m.e2n = {1, 2, 3, 1, 3, 4};
  m.in2e = {1, 3, 4, 6, 7};
  m.n2e = {1, 2, 1, 1, 2, 2};
  m.xy = {0, 0, 1, 0, 1, 1, 0, 1};
  ctable::st.nzones = 1;
  ctable::st.msh = {m};
  ctable::zone_states st(1);
  for (int k = 0; k < 4; ++k) {
    ctable::node_state s{};
    s[0] = 1e5 + k;
    s[1] = 300.5;
    s[4] = 1.25;
    s[2] = 0.8;
    s[5] = 2.5e5;
    s[3] = 1000.125;
    // Five decimals are printed, so -12.000004 must appear as -12.00000.
    s[8] = -12.000004;
    s[9] = 340;
    st[0].push_back(s);
  }
  const std::string file = (fx::scratch() / "mesh.dat").string();
  // The mesh is not an argument; it comes from ctable::st, so nzones and msh have to be set before
  // this call.
  ASSERT_EQ(ctable::save_table_tec(2, file, st), 0);
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string golden =
      " VARIABLES = \"X\",  \"Y\",  \"P\",  \"T\",  \"D\",  \"V\", \"H\",  \"S\", \"U\", \"C\"\n"
      " ZONE N=           4 , E=           2 , F=FEPOINT, ET=TRIANGLE\n"
      "          0.00000          0.00000     100000.00000        300.50000          1.25000          0.80000"
      "     250000.00000       1000.12500        -12.00000        340.00000\n"
      "          1.00000          0.00000     100001.00000        300.50000          1.25000          0.80000"
      "     250000.00000       1000.12500        -12.00000        340.00000\n"
      "          1.00000          1.00000     100002.00000        300.50000          1.25000          0.80000"
      "     250000.00000       1000.12500        -12.00000        340.00000\n"
      "          0.00000          1.00000     100003.00000        300.50000          1.25000          0.80000"
      "     250000.00000       1000.12500        -12.00000        340.00000\n"
      "\n"
      "         1         2         3\n"
      "         1         3         4\n";
  EXPECT_EQ(ss.str(), golden);
  // A file that cannot be created reports it.
  EXPECT_NE(ctable::save_table_tec(2, (fx::scratch() / "no" / "such" / "x.dat").string(), st), 0);
}

TEST(MeshTools, ReadsAMeshFile) {
  const std::string file = (fx::scratch() / "tblmesh.tbl").string();
  // Rows of e2n, n2e, xy and elem begin with their own row number, which is not stored: "2 1 3 4"
  // adds 1, 3, 4. Rows of n2e vary in length, as in2e dictates.
  std::ofstream(file) << "mesh of one zone\n"
                         "nzones 1\n"
                         "zone 1\nnelems 2\nnnodes 4\n"
                         "ie2n\n1\n4\n7\n"
                         "e2n\n1 1 2 3\n2 1 3 4\n"
                         "in2e\n1\n3\n4\n6\n7\n"
                         "n2e\n1 1 2\n2 1\n3 1 2\n4 2\n"
                         "xy\n1 0.0 0.0\n2 1.0 0.0\n3 1.0 1.0\n4 0.0 1.0\n"
                         "elem\n1 0.5 0.25\n2 0.75 0.125\n"
                         "scale\n2.0 1.0\n3.0 -1.0\n";
  tabulon_fluid::st.meshname = file;
  ASSERT_EQ(ctable::read_table(2), 0);
  ASSERT_EQ(ctable::st.nzones, 1);
  const auto& m = ctable::st.msh[0];
  EXPECT_EQ(m.e2n, (std::vector<int>{1, 2, 3, 1, 3, 4}));
  EXPECT_EQ(m.n2e, (std::vector<int>{1, 2, 1, 1, 2, 2}));
  EXPECT_EQ(m.xy, (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(m.elem_vals, (std::vector<double>{0.5, 0.25, 0.75, 0.125}));
  EXPECT_EQ(m.bbox, (std::array<double, 4>{2.0, 1.0, 3.0, -1.0}));
  // A truncated file or an index past the lists: refused, the meshes stay.
  std::ofstream(file) << "mesh\nnzones 1\nzone 1\nnelems 2\nnnodes 4\nie2n\n1\n4\n9\ne2n\n1 1 2 3\n2 1 3 4\n";
  // The last start, 9, calls for eight e2n entries where the file has six, and the file also ends
  // before in2e.
  EXPECT_NE(ctable::read_table(2), 0);
  EXPECT_EQ(ctable::st.msh[0].e2n.size(), 6u);
  tabulon_fluid::st.meshname = (fx::scratch() / "absent").string();
  EXPECT_NE(ctable::read_table(2), 0);
}
