// Text and binary table files: writer -> reader round trips of the synthetic
// fixtures, the reader's rules, and damaged files that must leave the table
// loaded before untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/fortran_io.hpp"
#include "tabulon/fixtures.hpp"

namespace fx = tabulon_fixture;

namespace {

// Builds the expected version line with the list writer, so that its number spacing need not be
// spelled out in the test.
std::string fio_version_line(const std::array<int, 4>& v) {
  common::fio::ListWriter w;
  for (int x : v) w << x;
  return w.str();
}

// Line ends are dropped here and put back by write_lines, so a test can replace one line by its
// 0-based index and leave the others as they were.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  return l;
}
void write_lines(const std::string& path, const std::vector<std::string>& l) {
  std::ofstream out(path);
  for (const auto& s : l) out << s << '\n';
}
// Binary mode keeps the bytes as they are on disk, which the file comparison and the record
// offsets in the binary test depend on.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Compares the loaded table with the fixture it was written from.
void expect_loaded(const fx::Fixture& f) {
  // A failed ASSERT leaves just this helper, not the calling test. It still protects the zone loop
  // below from indexing meshes that were not loaded.
  ASSERT_EQ(ctable::st.nzones, f.nzones);
  EXPECT_EQ(tabulon_fluid::st.sublibrary, "Synthetic");
  EXPECT_EQ(tabulon_fluid::st.comp[0], "testfluid");
  EXPECT_EQ(tabulon_fluid::st.tcr, f.tcr);
  EXPECT_EQ(tabulon_fluid::st.pcr, f.pcr);
  EXPECT_EQ(tabulon_fluid::st.table_type, f.table_type);
  EXPECT_EQ(tabulon_fluid::st.is_twophase[0], f.twophase[0]);
  // Exactly one of the first two flags is set. If zone 1 is not two-phase, the second flag is
  // expected to be set, even for a table with a single zone.
  EXPECT_EQ(tabulon_fluid::st.is_twophase[1], !f.twophase[0]);
  EXPECT_FALSE(tabulon_fluid::st.is_twophase[2]);
  EXPECT_EQ(search::st.salg, "kdtree");
  EXPECT_EQ(thermo::st.fn, "bc");
  EXPECT_EQ(search::st.mfac, f.mfac);
  ASSERT_EQ(checkph::st.n(), static_cast<int>(f.sat.size()));
  for (std::size_t k = 0; k < f.sat.size(); ++k) EXPECT_EQ(checkph::st.sat[k], f.sat[k]) << "record " << k;
  for (int z = 0; z < f.nzones; ++z) {
    SCOPED_TRACE("zone " + std::to_string(z + 1));
    const auto& m = ctable::st.msh[z];
    const auto& p = treegen::st.ptc[z];
    EXPECT_EQ(m.nelems, f.msh[z].nelems);
    EXPECT_EQ(m.nnodes, f.msh[z].nnodes);
    EXPECT_EQ(m.ie2n, f.msh[z].ie2n);
    EXPECT_EQ(m.e2n, f.msh[z].e2n);
    EXPECT_EQ(m.in2e, f.msh[z].in2e);
    EXPECT_EQ(m.n2e, f.msh[z].n2e);
    EXPECT_EQ(m.xy, f.msh[z].xy);
    EXPECT_EQ(m.bbox, f.msh[z].bbox);
    // A two-phase zone lacks the eleventh plane, "pt", since pressure and temperature do not fix a
    // state there.
    EXPECT_EQ(p.nplanes, f.twophase[z] ? 10 : 11);
    auto close14 = [](const std::vector<double>& a, const std::vector<double>& b) {
      ASSERT_EQ(a.size(), b.size());
      // Fields carry 14 decimals of a mantissa between 0.1 and 1, so rounding is off by at most
      // 0.5e-14, or 5e-14 relative to the value. The limit 1e-13 leaves a factor of two. A zero
      // has no tolerance and must come back exactly.
      for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-13 * std::abs(b[i])) << "at " << i;
    };
    // The table type decides which array the file fills: consistent tables store the mapped plane
    // coordinates, others store node properties from which the planes are then computed.
    if (f.table_type == "consistent") {
      close14(p.nod, f.ptc[z].nod);
    } else {
      close14(p.nodprops, f.ptc[z].nodprops);
    }
    close14(p.cu, f.ptc[z].cu);
    close14(p.cmu, f.ptc[z].cmu);
    close14(p.clam, f.ptc[z].clam);
    // The trees are not part of the fixture comparison; loading builds one for each plane, and the
    // point search needs them.
    EXPECT_EQ(static_cast<int>(p.trees.size()), p.nplanes);
  }
}

// Base for the tests that write files. Names passed to path() land in the scratch folder, so
// nothing is written to the working directory.
class TableFile : public testing::Test {
 protected:
  std::string path(const std::string& name) { return (dir_ / name).string(); }
  std::filesystem::path dir_ = fx::scratch();
};

}  // namespace

TEST_F(TableFile, FixturesRoundTripThroughTheTextFile) {
  struct Case {
    const char* name;
    fx::Fixture f;
  };
  const std::vector<Case> cases = {{"consistent", fx::consistent()},
                                   {"three zones", fx::three_zones()},
                                   {"non-consistent", fx::non_consistent()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path(std::string(c.name) + ".tbl");
    ASSERT_EQ(fx::write(c.f, file), 0);
    // Forget the installed state, then read.
    ctable::st = {};
    treegen::st = {};
    // Saturation records and header fields live in their own state objects. Without clearing them
    // too, values left from writing could pass for values that were read.
    checkph::st.sat.clear();
    tabulon_fluid::st = {};
    std::string msg;
    ASSERT_EQ(fx::load(file, msg), 0) << msg;
    EXPECT_EQ(msg, "No errors");
    expect_loaded(c.f);
    // Written back from the loaded state, the file is the same.
    const std::string again = path(std::string(c.name) + "_again.tbl");
    // The loaded numbers may differ from the fixture in the last bits, yet the text must match
    // byte for byte: a double preserves 15 significant decimal digits, so 14 printed digits
    // survive reading and printing again.
    ASSERT_EQ(treegen::saveformattedtable(2, again, "bc", treegen::st.ptc, ctable::st.msh, search::st.mfac), 0);
    EXPECT_EQ(slurp(file), slurp(again));
  }
}

// Pins the text layout by line index and width. The reader tests below find the lines they replace
// from the same arithmetic, so a layout change here means changing their offsets as well.
TEST_F(TableFile, WriterLayout) {
  const fx::Fixture f = fx::three_zones();
  const std::string file = path("layout.tbl");
  ASSERT_EQ(fx::write(f, file, "bq"), 0);
  const auto l = lines_of(file);
  const auto v = thermo::tblversion();
  EXPECT_EQ(l[0], fio_version_line(v));
  EXPECT_EQ(l[1], " Synthetic");
  EXPECT_EQ(l[4], " consistent");
  // Saturation records: 44 values each over 11 lines, then zone 1's counts.
  const std::size_t after_sat = 14 + 11 * f.sat.size();
  // The 14 header lines have indexes 0 to 13, and 44 values over 11 lines makes four per line.
  // With no records, the zone counts are therefore at index 14.
  EXPECT_EQ(l[after_sat], common::fio::ListWriter().operator<<(f.msh[0].nelems).operator<<(f.msh[0].nnodes).str());
  // Zone 1 is two-phase: each node's plane values on a line of six and one of four.
  const std::size_t first_nod = after_sat + 5;
  // Fields are 22 characters wide, so six make 132 characters and four make 88. Four such lines
  // per node hold its 20 values, two coordinates on each of ten planes.
  EXPECT_EQ(l[first_nod].size(), 6u * 22);
  EXPECT_EQ(l[first_nod + 1].size(), 4u * 22);
  // With code "bq" each element line holds 9 fields.
  const std::size_t first_cu = first_nod + 4 * f.msh[0].nnodes;
  EXPECT_EQ(l[first_cu].size(), 9u * 22);
  // Exponents: E22.14, three-digit exponents without the letter.
  EXPECT_EQ(common::fio::fmt_e(1.5e-120, 22, 14), "  0.15000000000000-119");
}

TEST_F(TableFile, BinaryFileRoundTripAndTransposedCoefficients) {
  const fx::Fixture f = fx::three_zones();
  const std::string text = path("bin.tbl");
  ASSERT_EQ(fx::write(f, text), 0);
  std::string msg;
  ASSERT_EQ(fx::load(text, msg), 0) << msg;
  const std::string base = path("bin_table");
  ASSERT_EQ(treegen::savetable(2, base, "bc", treegen::st.ptc, ctable::st.msh, search::st.mfac), 0);
  // The writer appends "_unfmt" to the base name while the reader looks for ".TbL", so the file
  // must be renamed before it can be read back.
  std::filesystem::rename(base + "_unfmt", base + ".TbL");
  const auto before_ptc = treegen::st.ptc;
  const auto before_msh = ctable::st.msh;
  // checkph::st is deliberately not reset with these two: the binary file does not bring the
  // saturation records, and the check further down expects those of the text read.
  ctable::st = {};
  treegen::st = {};
  thermo::st.tabfile = base;
  ASSERT_EQ(thermo::readtable(2, treegen::st.ptc, ctable::st.msh, msg), 0) << msg;
  ASSERT_EQ(ctable::st.nzones, 3);
  for (int z = 0; z < 3; ++z) {
    // Doubles are stored here as raw bytes, so exact equality is required, unlike the text round
    // trip with its rounding.
    EXPECT_EQ(treegen::st.ptc[z].nod, before_ptc[z].nod);
    EXPECT_EQ(treegen::st.ptc[z].cu, before_ptc[z].cu);
    EXPECT_EQ(treegen::st.ptc[z].clam, before_ptc[z].clam);
    EXPECT_EQ(ctable::st.msh[z].e2n, before_msh[z].e2n);
    EXPECT_EQ(ctable::st.msh[z].n2e, before_msh[z].n2e);
    EXPECT_TRUE(ctable::st.msh[z].xy.empty());
  }
  EXPECT_EQ(search::st.mfac, f.mfac);
  EXPECT_EQ(checkph::st.n(), static_cast<int>(f.sat.size()));  // kept from the text read
  // Raw layout: header record of 40 bytes; the two-phase zone's planes hold
  // 20 values per node; coefficient 2 of element 1 is value nelems + 1.
  const std::string raw = slurp(base + ".TbL");
  // Joins four bytes, lowest first, into a record length. The cast to unsigned char matters: where
  // char is signed, a byte of 0x80 or more would otherwise spread its sign over the upper bits.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at + 3])) << 24;
  };
  std::size_t at = 0;
  std::vector<std::uint32_t> sizes;
  std::vector<std::size_t> starts;
  while (at < raw.size()) {
    const std::uint32_t n = u32(at);
    starts.push_back(at + 4);
    sizes.push_back(n);
    // Each record is framed by a 4-byte length before and after its data. The 40-byte header thus
    // takes 48 bytes, and the next record starts at offset 48.
    at += 8 + n;
  }
  EXPECT_EQ(sizes[0], 40u);
  EXPECT_EQ(sizes[2], 2u);  // the interpolation code
  // Zone 1 starts at record 7: counts, 4 lengths, planes, cu.
  const int nn = f.msh[0].nnodes, ne = f.msh[0].nelems;
  // Zone 1 begins at index 6 with the counts, followed by four lengths, which puts the planes at
  // index 11 and cu at 12.
  EXPECT_EQ(sizes[11], 20u * nn * 8);
  // A zone takes 13 records, so the same record of zone 2 is 13 further on. It has 11 planes,
  // hence 22 values per node instead of 20.
  EXPECT_EQ(sizes[11 + 13], 22u * f.msh[1].nnodes * 8);  // zone 2's planes
  double c2e1 = 0;
  // The file lists coefficient 1 of all elements before coefficient 2, while memory keeps the
  // coefficients of one element together. So value ne + 1 in the file must equal cu[1]. memcpy
  // avoids reading a double from a possibly unaligned address.
  std::memcpy(&c2e1, raw.data() + starts[12] + 8 * ne, 8);
  EXPECT_EQ(c2e1, before_ptc[0].cu[1]);
}

TEST_F(TableFile, ReaderRules) {
  const fx::Fixture f = fx::consistent();
  const std::string file = path("rules.tbl");
  ASSERT_EQ(fx::write(f, file), 0);
  const auto base = lines_of(file);
  std::string msg;
  struct Case {
    const char* name;
    int line;                 // 0-based line to replace
    std::string text;
    std::function<void()> check;
  };
  // 14 header lines, no saturation records and five lines of zone counts and lengths: 14 + 0 + 5 =
  // 19.
  const std::size_t first_nod = 19;
  const std::vector<Case> cases = {
      {"two unquoted words keep the first", 1, " Two words", [] { EXPECT_EQ(tabulon_fluid::st.sublibrary, "Two"); }},
      {"quoted words are kept whole", 1, " 'Two words'", [] { EXPECT_EQ(tabulon_fluid::st.sublibrary, "Two words"); }},
      {"bicubic1 is the bicubic code", 5, " bicubic1", [] { EXPECT_EQ(thermo::st.fn, "bc"); }},
      {"any version is accepted", 0, " 9 9 9 9", [] { EXPECT_EQ(ctable::st.nzones, 1); }},
      {"extra values on a line are skipped", 8, " 0.8 1.2 77 78", [] { EXPECT_EQ(tabulon_fluid::st.x_max, 1.2); }},
      {"digits without a point have 14 decimals", static_cast<int>(first_nod),
       std::string(20, ' ') + "12" + base[first_nod].substr(22),
       [] { EXPECT_EQ(treegen::st.ptc[0].nod[0], 1.2e-13); }},
  };
  // Every case starts from a fresh copy of the good lines, so replacements do not add up. The
  // number case fills one 22-character field with "12" at its right end, which reads as 12 * 1e-14
  // = 1.2e-13.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = base;
    l[c.line] = c.text;
    write_lines(file, l);
    ASSERT_EQ(fx::load(file, msg), 0) << msg;
    c.check();
  }
  // A file without saturation records in a one-zone table reads.
  write_lines(file, base);
  ASSERT_EQ(fx::load(file, msg), 0);
  EXPECT_EQ(checkph::st.n(), 0);
  // Reading the same file twice gives the same state.
  const auto ptc1 = treegen::st.ptc[0].nod;
  // Guards against a load that appends to the installed arrays instead of replacing them.
  ASSERT_EQ(fx::load(file, msg), 0);
  EXPECT_EQ(treegen::st.ptc[0].nod, ptc1);
}

TEST_F(TableFile, DamagedFilesLeaveTheLoadedTableWhole) {
  // The table in memory: the three-zone fixture.
  const fx::Fixture good = fx::three_zones();
  const std::string good_file = path("good.tbl");
  ASSERT_EQ(fx::write(good, good_file), 0);
  std::string msg;
  ASSERT_EQ(fx::load(good_file, msg), 0) << msg;
  // Locates a fixed state in zone 1 of whatever table is installed. The element number depends on
  // mesh, planes and search data together, so an unchanged answer shows that they still fit each
  // other.
  auto probe = [] {
    int iel = 0;
    double x0[2] = {0, 0};
    std::string m;
    const double x[2] = {1.01, 1000.0};
    search::qv2el("vs", x, ctable::st.msh[0], treegen::st.ptc[0], iel, x0, m);
    return iel;
  };
  const int iel_before = probe();
  ASSERT_GT(iel_before, 0);

  // The damaged files derive from the one-zone fixture.
  const fx::Fixture f = fx::consistent();
  const std::string src = path("src.tbl");
  ASSERT_EQ(fx::write(f, src), 0);
  // Writing the one-zone fixture may leave its state installed, so the three-zone table is loaded
  // again. The two differ in zone count, which makes a partly installed damaged file visible.
  ASSERT_EQ(fx::load(good_file, msg), 0);
  const auto base = lines_of(src);
  const int nn = f.msh[0].nnodes, ne = f.msh[0].nelems;
  const std::size_t first_nod = 19;
  // Offsets follow the writer: four lines per node, then three coefficient lines per element, then
  // ie2n.
  const std::size_t first_cu = first_nod + 4 * nn;
  const std::size_t first_ie2n = first_cu + 3 * ne;
  // Integers are written ten to a line, and adding 9 rounds the division up. The ne + 1 starts
  // take three lines when there are 21 of them: (21 + 9) / 10 = 3.
  const std::size_t first_e2n = first_ie2n + (ne + 1 + 9) / 10;
  const std::string reading = "Tabulon: error reading look-up table file ";
  // A message that begins with a blank is compared whole. Others give the part expected right
  // after the file name, and further text may follow.
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> damage;
    std::string message;  // the expected start after the file name, or the whole message
  };
  // Small header indexes are literal: 11 holds the zone count, 13 the saturation sizes, 14 the
  // zone's element and node counts. In the wrapping case, 1073741824 + 1073741824 is 2147483648,
  // one more than a 32-bit int can hold.
  const std::vector<Case> cases = {
      {"truncated", [](auto& l) { l.resize(l.size() / 2); }, ": unexpected end of file"},
      {"zone count", [](auto& l) { l[11] = " 4"; }, ": zone count 4 outside 1 to 3"},
      {"no zone", [](auto& l) { l[11] = " 0"; }, ": zone count 0 outside 1 to 3"},
      {"outline size", [](auto& l) { l[13] = " 3 0 0"; }, ": saturation outline size"},
      {"negative records", [](auto& l) { l[13] = " 0 1 -1"; }, ": negative saturation record count"},
      {"too few nodes", [](auto& l) { l[14] = " 1 1"; }, ": zone 1: fewer than 2 nodes"},
      {"element index length", [](auto& l) { l[15] = " 3"; }, ": "},
      // Starts and counts near the largest integer must not wrap past the checks.
      {"element start at the largest integer",
       [&](auto& l) { l[first_ie2n] = " 2147483647" + l[first_ie2n].substr(l[first_ie2n].find(' ', 12)); },
       ": zone 1: element 1 has no three nodes"},
      {"record counts whose sum wraps", [](auto& l) { l[13] = " 0 1073741824 1073741824"; },
       ": saturation outline size"},
      {"node number", [&](auto& l) { l[first_e2n] = " " + std::to_string(nn + 5) + l[first_e2n].substr(l[first_e2n].find(' ', 12)); },
       ": zone 1: node number"},
      {"element number", [&](auto& l) {
         // The first n2e line: after ie2n, e2n and in2e.
         const std::size_t first_in2e = first_e2n + (3 * ne + 9) / 10;
         const std::size_t first_n2e = first_in2e + (nn + 1 + 9) / 10;
         // ne + 1 is the smallest number past the last element. Looking for a blank from index 12
         // on skips the first number, so the rest of the line is kept.
         l[first_n2e] = " " + std::to_string(ne + 1) + l[first_n2e].substr(l[first_n2e].find(' ', 12));
       },
       ": zone 1: element number"},
      {"bad number", [&](auto& l) { l[first_nod] = std::string(19, ' ') + "abc" + l[first_nod].substr(22); },
       ": unreadable number"},
      {"bad free-format value", [](auto& l) { l[3] = " 0.02 x 3 4 5"; }, ": unreadable value"},
      // NaN and infinities read as numbers but are no table values.
      {"NaN node value", [&](auto& l) { l[first_nod] = std::string(19, ' ') + "NaN" + l[first_nod].substr(22); },
       ": non-finite number in line 20"},
      {"infinite critical temperature", [](auto& l) { l[3] = " 0.02 Infinity 150288 200 500"; },
       ": non-finite number in line 4"},
      {"infinite coefficient", [&](auto& l) { l[first_cu] = std::string(13, ' ') + "-Infinity" + l[first_cu].substr(22); },
       ": non-finite number in line " + std::to_string(first_cu + 1)},
      {"unknown method", [](auto& l) { l[5] = " Bicubic2"; }, " Tabulon: Interpolation method not supported Bicubic2"},
  };
  const std::string bad = path("bad.tbl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = base;
    c.damage(l);
    write_lines(bad, l);
    // Reset for each case, so a message left by the previous one cannot satisfy the check.
    msg = "No errors";
    thermo::st.tabfile = bad;
    EXPECT_NE(thermo::inittable(2, msg), 0);
    if (c.message[0] == ' ') {
      EXPECT_EQ(msg, c.message);
    } else {
      // rfind with position 0 can match at the start alone, so this tests for a prefix.
      EXPECT_EQ(msg.rfind(reading + bad + c.message, 0), 0u) << msg;
    }
    // The table loaded before still answers, header included.
    EXPECT_EQ(ctable::st.nzones, 3);
    // Many of the faults come after the header lines, so the header has already been parsed when
    // the load fails. These checks show that its values were not installed early.
    EXPECT_EQ(tabulon_fluid::st.sublibrary, "Synthetic");
    EXPECT_EQ(tabulon_fluid::st.intpol_method, "bicubic2");
    EXPECT_EQ(tabulon_fluid::st.tcr, good.tcr);
    EXPECT_EQ(checkph::st.n(), static_cast<int>(good.sat.size()));
    EXPECT_EQ(probe(), iel_before);
  }
  // Missing, empty and NUL-holding names: the not-present message, nothing created.
  for (const std::string& name : {path("missing.tbl"), std::string(), std::string("a\0b", 3)}) {
    msg = "No errors";
    thermo::st.tabfile = name;
    EXPECT_NE(thermo::inittable(2, msg), 0);
    EXPECT_EQ(msg, "Tabulon: look-up table file not present: " + name);
    EXPECT_FALSE(std::filesystem::exists(path("missing.tbl")));
  }
  // A folder: a read error, not a crash.
  msg = "No errors";
  thermo::st.tabfile = dir_.string();
  EXPECT_NE(thermo::inittable(2, msg), 0);
  // The reason after the prefix is left open here, since it can depend on how the platform treats
  // opening a folder as a file.
  EXPECT_EQ(msg.rfind(reading, 0), 0u) << msg;
  EXPECT_EQ(probe(), iel_before);
  // Binary reader: missing file, unknown interpolation code.
  thermo::st.tabfile = path("nothing");
  EXPECT_NE(thermo::readtable(2, treegen::st.ptc, ctable::st.msh, msg), 0);
  EXPECT_EQ(msg, "Tabulon: look-up table binary file not present: " + path("nothing") + ".TbL");
  // The writer stores the code "xx" without objecting; it is the reader that refuses it.
  ASSERT_EQ(treegen::savetable(2, path("code"), "xx", treegen::st.ptc, ctable::st.msh, search::st.mfac), 0);
  std::filesystem::rename(path("code") + "_unfmt", path("code") + ".TbL");
  thermo::st.tabfile = path("code");
  EXPECT_NE(thermo::readtable(2, treegen::st.ptc, ctable::st.msh, msg), 0);
  EXPECT_NE(msg.find("interpolation code \"xx\" not supported"), std::string::npos) << msg;
  // Truncated binary file.
  ASSERT_EQ(treegen::savetable(2, path("cut"), "bc", treegen::st.ptc, ctable::st.msh, search::st.mfac), 0);
  std::string raw = slurp(path("cut") + "_unfmt");
  raw.resize(raw.size() / 2);
  // The temporary stream is closed at the end of this statement, so the shortened file is complete
  // on disk before it is read.
  std::ofstream(path("cut") + ".TbL", std::ios::binary) << raw;
  thermo::st.tabfile = path("cut");
  // The installed planes and meshes are passed in as the output arguments, so the checks that
  // follow show that a failed read does not overwrite them.
  EXPECT_NE(thermo::readtable(2, treegen::st.ptc, ctable::st.msh, msg), 0);
  EXPECT_NE(msg.find("unexpected end of file"), std::string::npos) << msg;
  EXPECT_EQ(ctable::st.nzones, 3);
  EXPECT_EQ(probe(), iel_before);
}
