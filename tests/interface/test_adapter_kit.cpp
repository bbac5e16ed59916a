// The adapters' shared kit: the one reading of an input pair, the value helpers that
// let -8888.8 through, the information keys and the message texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/adapters/frame.hpp"

namespace {

using adapter_frame::NA;
using adapter_frame::Pair;
using adapter_frame::Quantity;

// One specifier and the reading expected of it. For a row with index -1 only index, alone,
// one_phase, phase and the field text are compared, so the Q::P in its quantity columns is a
// filler and not an expected value.
struct PairCase {
  const char* spec;
  int index;  // -1: none of the twenty
  Quantity in1, in2;
  bool density1, density2, alone, one_phase;
  char phase;
};

TEST(AdapterKit, ReadsEverySpecifierTheSameWay) {
  using Q = Quantity;
  // A density letter reads as the quantity v with its density flag set: "Pd" gives P and v with
  // density2, "dq" gives v and q with density1. The flag alone tells a later step to invert the
  // number. The order of the letters counts too, so "TP" is no pair although "PT" is. The column
  // alone is true when two characters are followed by nothing but blanks, whether or not they form
  // a known pair, hence true for "Th" and false for "P".
  const PairCase cases[] = {
      {"PT", static_cast<int>(Pair::PT), Q::P, Q::T, false, false, true, false, 0},
      {"PT  ", static_cast<int>(Pair::PT), Q::P, Q::T, false, false, true, false, 0},
      {"Pd", static_cast<int>(Pair::Pd), Q::P, Q::v, false, true, true, false, 0},
      {"dq", static_cast<int>(Pair::dq), Q::v, Q::q, true, false, true, false, 0},
      {"du", static_cast<int>(Pair::du), Q::v, Q::u, true, false, true, false, 0},
      {"hs", static_cast<int>(Pair::hs), Q::h, Q::s, false, false, true, false, 0},
      {"Tq", static_cast<int>(Pair::Tq), Q::T, Q::q, false, false, true, false, 0},
      {"PT_liq", static_cast<int>(Pair::PT), Q::P, Q::T, false, false, false, false, 'l'},
      {"PT vap ", static_cast<int>(Pair::PT), Q::P, Q::T, false, false, false, false, 'v'},
      // The phase stands in characters 4 to 6.
      {"PTvap", static_cast<int>(Pair::PT), Q::P, Q::T, false, false, false, false, 0},
      {"dh_1ph", static_cast<int>(Pair::dh), Q::v, Q::h, true, false, false, true, 0},
      {"PT_1p", static_cast<int>(Pair::PT), Q::P, Q::T, false, false, false, false, 0},
      // Case counts, and pairs outside the twenty are no pair.
      {"pT", -1, Q::P, Q::P, false, false, true, false, 0},
      {"Th", -1, Q::P, Q::P, false, false, true, false, 0},
      {"TP", -1, Q::P, Q::P, false, false, true, false, 0},
      {"P", -1, Q::P, Q::P, false, false, false, false, 0},
      {"", -1, Q::P, Q::P, false, false, false, false, 0},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.spec + "\"");
    const adapter_frame::InputPair p = adapter_frame::parse_pair(c.spec, std::strlen(c.spec));
    EXPECT_EQ(p.index, c.index);
    EXPECT_EQ(p.known(), c.index >= 0);
    // The field keeps the text as passed, trailing blanks included: "PT  " stays four characters
    // long here although it reads as the pair PT.
    EXPECT_EQ(p.field, std::string_view(c.spec));
    if (c.index >= 0) {
      EXPECT_EQ(p.in1, c.in1);
      EXPECT_EQ(p.in2, c.in2);
      EXPECT_EQ(p.density1, c.density1);
      EXPECT_EQ(p.density2, c.density2);
    }
    EXPECT_EQ(p.alone, c.alone);
    EXPECT_EQ(p.one_phase, c.one_phase);
    EXPECT_EQ(p.phase, c.phase);
  }
  // Characters beyond the field are blanks; a null field is empty.
  const adapter_frame::InputPair cut = adapter_frame::parse_pair("PT_liq", 1);
  // The length decides, not the terminator: with length 1 only the P is read, the T behind it in
  // the buffer is ignored and a blank takes its place.
  EXPECT_EQ(cut.two(), "P ");
  EXPECT_FALSE(cut.known());
  const adapter_frame::InputPair none = adapter_frame::parse_pair(nullptr, 0);
  EXPECT_EQ(none.two(), "  ");
  EXPECT_FALSE(none.known());
}

// Spot checks that tie the code table to the enumeration: the code is looked up through the pair's
// index, so reordering one without the other would shift these numbers. A pair that is not known,
// such as "Tx", has index -1 and must give code 0 instead of reaching into the table.
TEST(AdapterKit, PairTablesAreIndexedInTheOrderOfPair) {
  constexpr const adapter_frame::PairCodes& codes = adapter_frame::solver_codes;
  EXPECT_EQ(adapter_frame::parse_pair("PT", 2).code(codes), 1);
  EXPECT_EQ(adapter_frame::parse_pair("Pq", 2).code(codes), 11);
  EXPECT_EQ(adapter_frame::parse_pair("vq", 2).code(codes), 15);
  EXPECT_EQ(adapter_frame::parse_pair("hs", 2).code(codes), 13);
  EXPECT_EQ(adapter_frame::parse_pair("Tx", 2).code(codes), 0);
  EXPECT_EQ(adapter_frame::pair_index('d', 's'), static_cast<int>(Pair::ds));
}

// All calls share one set of places, and the values of the last three calls are checked only after
// the third. This holds because a call writes just the two places its pair names: "hs" leaves T
// and q alone, and "vu" leaves h and s as they were.
TEST(AdapterKit, InputsGoToTheirPlacesADensityAsVolume) {
  using adapter_frame::place_inputs;
  double P = 0, T = 0, v = 0, h = 0, s = 0, u = 0, q = 0;
  const adapter_frame::StatePlaces at{&P, &T, &v, &h, &s, &u, &q};
  // The second input is a density of 4, stored as the volume 1/4 = 0.25.
  place_inputs(adapter_frame::parse_pair("Pd", 2), 3.0, 4.0, at);
  EXPECT_EQ(P, 3.0);
  EXPECT_EQ(v, 0.25);
  // The last argument replaces the way a density is inverted. With this one a density of 0 gives
  // the not-available value instead of infinity, and the quality beside it is still placed.
  place_inputs(adapter_frame::parse_pair("dq", 2), 0.0, 0.5, at, adapter_frame::reciprocal_nonzero);
  EXPECT_EQ(v, NA);
  EXPECT_EQ(q, 0.5);
  place_inputs(adapter_frame::parse_pair("hs", 2), 7.0, 8.0, at);
  place_inputs(adapter_frame::parse_pair("Tq", 2), 9.0, 1.0, at);
  place_inputs(adapter_frame::parse_pair("vu", 2), 10.0, 11.0, at);
  EXPECT_EQ(h, 7.0);
  EXPECT_EQ(s, 8.0);
  EXPECT_EQ(T, 9.0);
  EXPECT_EQ(q, 1.0);
  EXPECT_EQ(v, 10.0);
  EXPECT_EQ(u, 11.0);
  EXPECT_EQ(adapter_frame::state_output_index("P"), 0);
  EXPECT_EQ(adapter_frame::state_output_index("dCv_dT"), 14);
  EXPECT_EQ(adapter_frame::state_output_index("cp"), -1);
}

// Arguments are the phase wanted (true for liquid), the quality, the number of components, that
// phase's own composition and the overall composition z.
TEST(AdapterKit, PhaseCompositionsByTheQuality) {
  const double x[] = {0.9, 0.1}, y[] = {0.2, 0.8}, z[] = {0.6, 0.4};
  const double nan = std::nan("");
  struct Case {
    double q;
    double liquid1, vapour1;  // one component
    double liquid[2], vapour[2];
  };
  // Below 0 the mixture is all liquid, so the liquid takes z and the vapour zeros; above 1 it is
  // the reverse. From 0 to 1, both ends included, a mixture answers x and y. One component differs
  // at the ends: at quality 0 the vapour is 0 and at 1 the liquid is 0, while 0.3 gives 1 for
  // both.
  const Case cases[] = {
      {-0.5, 1, 0, {0.6, 0.4}, {0, 0}},       {0.0, 1, 0, {0.9, 0.1}, {0.2, 0.8}},
      {0.3, 1, 1, {0.9, 0.1}, {0.2, 0.8}},    {1.0, 0, 1, {0.9, 0.1}, {0.2, 0.8}},
      {1.5, 0, 1, {0, 0}, {0.6, 0.4}},
      // A quality that is no number tells no phase: not available, for one component as
      // for a mixture (the core's own one-component answer is this one).
      {nan, NA, NA, {NA, NA}, {NA, NA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q);
    double one = 7, two[2] = {7, 7};
    adapter_frame::phase_composition(true, c.q, 1, x, z, &one);
    EXPECT_EQ(one, c.liquid1);
    adapter_frame::phase_composition(false, c.q, 1, y, z, &one);
    EXPECT_EQ(one, c.vapour1);
    adapter_frame::phase_composition(true, c.q, 2, x, z, two);
    EXPECT_EQ(two[0], c.liquid[0]);
    EXPECT_EQ(two[1], c.liquid[1]);
    // Back to a value no case expects, so that the liquid's numbers cannot pass for the vapour's.
    two[0] = two[1] = 7;
    adapter_frame::phase_composition(false, c.q, 2, y, z, two);
    EXPECT_EQ(two[0], c.vapour[0]);
    EXPECT_EQ(two[1], c.vapour[1]);
  }
}

TEST(AdapterKit, EnvelopeCopiedWithinTheCallersExtents) {
  // Three points of two components in a library's layout of four columns per point.
  const double t[] = {1, 2, 3}, p[] = {10, 20, 30};
  double x[12], y[12];
  // Each value carries its own position: component j of point i, both from 0, lies at 4 i + j.
  for (int k = 0; k < 12; ++k) x[k] = 100 + k, y[k] = 200 + k;
  // The caller has room for two points and one component.
  double T[2] = {}, P[2] = {}, X[2] = {}, Y[2] = {};
  // Column-major view: the second index steps over n0 elements, so a 1 by 2 view holds one
  // component for two points next to each other.
  auto view = [](double* data, std::ptrdiff_t n0, std::ptrdiff_t n1) {
    adapter_frame::RealView r;
    r.data = data;
    r.extent[0] = n0;
    r.extent[1] = n1;
    r.stride[1] = n0;
    return r;
  };
  // The count returned is the number of points copied, here min(3, 2) = 2. The arrays hold just
  // two elements, so a copy that ignored the extents would write past their end.
  const int n = adapter_frame::copy_envelope(3, t, p, x, y, 4, 2, view(T, 2, 1), view(P, 2, 1), view(X, 1, 2),
                                             view(Y, 1, 2));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(T[1], 2.0);
  EXPECT_EQ(P[1], 20.0);
  EXPECT_EQ(X[0], 100.0);
  EXPECT_EQ(X[1], 104.0);  // point 2, component 1
  EXPECT_EQ(Y[1], 204.0);
}

TEST(AdapterKit, NotAvailablePassesEveryHelperUnchanged) {
  using namespace adapter_frame;
  const std::function<double(double)> helpers[] = {
      [](double x) { return scaled(x, 1e5); },      [](double x) { return divided(x, 1e5); },
      [](double x) { return shifted(x, 273.15); },  [](double x) { return reciprocal(x); },
      [](double x) { return reciprocal_nonzero(x); }, [](double x) { return to_si('P', x); },
      [](double x) { return to_si('T', x); },       [](double x) { return to_si('h', x); },
      [](double x) { return from_si("P", x); },     [](double x) { return from_si("T", x); },
      [](double x) { return from_si("cv", x); },    [](double x) { return info_from_si(0, {x, x, x, x, x}); },
      [](double x) { return info_from_si(1, {x, x, x, x, x}); },
      [](double x) { return info_from_si(2, {x, x, x, x, x}); },
  };
  // Compared exactly, since callers test for this very value: plain arithmetic would turn -8888.8
  // into -8615.65 when shifted by 273.15.
  for (std::size_t i = 0; i < std::size(helpers); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(helpers[i](NA), NA);
  }
  {
    double T = NA, P = NA, v = NA, u = NA, h = NA, s = NA, cv = NA, D[6] = {NA, NA, NA, NA, NA, NA};
    to_molar_si(T, P, v, u, h, s, 0.018);
    from_molar_si(T, P, v, u, h, s, cv, D, 0.018);
    for (double x : {T, P, v, u, h, s, cv, D[0], D[1], D[2], D[3], D[4], D[5]}) EXPECT_EQ(x, NA);
  }
  // The values themselves.
  EXPECT_EQ(to_si('P', 2.0), 200000.0);
  EXPECT_EQ(to_si('T', 0.0), 273.15);
  EXPECT_EQ(to_si('s', 1.5), 1500.0);
  EXPECT_EQ(to_si('v', 0.5), 0.5);
  EXPECT_EQ(from_si("P", 200000.0), 2.0);
  EXPECT_EQ(from_si("T", 273.15), 0.0);
  EXPECT_EQ(from_si("u", 1500.0), 1.5);
  EXPECT_EQ(from_si("d", 7.0), 7.0);
  // The two inversions differ only in their answer to zero: not available here, infinity below.
  EXPECT_EQ(reciprocal_nonzero(0.0), NA);
  EXPECT_TRUE(std::isinf(reciprocal(0.0)));
  EXPECT_EQ(reciprocal(4.0), 0.25);
  // The molar state: water at 25 degrees C, 1 bar, 0.001 m3/kg, 100 kJ/kg, 0.5 kJ/(kg K).
  double T = 25.0, P = 1.0, v = 0.001, u = 100.0, h = 100.1, s = 0.5, cv = 75.0;
  // Converts in place with a molar mass of 0.018 kg/mol: u = 100 kJ/kg becomes 100 * 1000 * 0.018
  // = 1800 J/mol, and v = 0.001 becomes 0.001 * 0.018 = 1.8e-5 m3/mol.
  to_molar_si(T, P, v, u, h, s, 0.018);
  EXPECT_DOUBLE_EQ(T, 298.15);
  EXPECT_DOUBLE_EQ(P, 1e5);
  EXPECT_DOUBLE_EQ(v, 1.8e-5);
  EXPECT_DOUBLE_EQ(u, 1800.0);
  EXPECT_DOUBLE_EQ(h, 1801.8);
  EXPECT_DOUBLE_EQ(s, 9.0);
  // Back, with cv in J/(mol K) and dP/dv in Pa mol/m3, d2P/dv2 in Pa (mol/m3)^2, dcv/dT per mol.
  double D[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  // Works on the variables the call above left in molar SI units. A derivative by volume gains one
  // factor of the molar mass for each order, so D[3] gets 0.018 squared, while D[5] is divided by
  // it.
  from_molar_si(T, P, v, u, h, s, cv, D, 0.018);
  EXPECT_DOUBLE_EQ(T, 25.0);
  EXPECT_DOUBLE_EQ(P, 1.0);
  EXPECT_DOUBLE_EQ(v, 0.001);
  EXPECT_DOUBLE_EQ(h, 100.1);
  EXPECT_DOUBLE_EQ(cv, 75.0 / 18.0);
  EXPECT_EQ(D[0], 1.0);
  EXPECT_DOUBLE_EQ(D[1], 2.0 * 0.018);
  EXPECT_EQ(D[2], 3.0);
  EXPECT_DOUBLE_EQ(D[3], 4.0 * 0.018 * 0.018);
  EXPECT_DOUBLE_EQ(D[4], 5.0 * 0.018);
  EXPECT_DOUBLE_EQ(D[5], 6.0 / 0.018);
  // Temperatures come back in degrees C and the pressure in bar: 647.096 - 273.15 = 373.946 and
  // 22.064e6 / 1e5 = 220.64. The molar mass is passed through.
  const InfoSI si = {0.018, 647.096, 22.064e6, 273.16, 1273.15};
  EXPECT_EQ(info_from_si(static_cast<int>(InfoKey::M_mol), si), 0.018);
  EXPECT_DOUBLE_EQ(info_from_si(static_cast<int>(InfoKey::T_crit), si), 373.946);
  EXPECT_DOUBLE_EQ(info_from_si(static_cast<int>(InfoKey::P_crit), si), 220.64);
  EXPECT_DOUBLE_EQ(info_from_si(static_cast<int>(InfoKey::T_max), si), 1000.0);
}

TEST(AdapterKit, InformationKeysAndMessages) {
  using namespace adapter_frame;
  // Trailing blanks are dropped from a key, but case counts, and an unknown key gives -1.
  EXPECT_EQ(info_index("M_mol"), 0);
  EXPECT_EQ(info_index("T_max  "), 4);
  EXPECT_EQ(info_index("t_max"), -1);
  EXPECT_EQ(info_index("P_max"), -1);
  // The texts are compared whole, as callers see them. Where a last argument names a fluid, " for"
  // and that name are added before the full stop.
  EXPECT_EQ(pair_not_available("Cubix", "Th_1ph"),
            "Error in Cubix: calculation of properties as function of Th_1ph not available.");
  EXPECT_EQ(pair_not_available("Kova", "Pq", "Air"),
            "Error in Kova: calculation of properties as function of Pq not available for Air.");
  EXPECT_EQ(output_not_available("Critix", "w", "PT"), "Error in Critix: calculation of w as function of PT not available.");
  EXPECT_EQ(output_not_available("Kova", "cp", "PT", "Water"),
            "Error in Kova: calculation of cp as function of PT not available for Water.");
  EXPECT_EQ(fluid_not_available("Polygas", "Xenon"), "Error in Polygas: fluid Xenon not available in Polygas");
  EXPECT_EQ(library_error("freeCubix", "NewtonRoot: no convergence"),
            "Error in freeCubix. NewtonRoot: no convergence");
  // The key arrives with a trailing blank, which must not show up before the full stop.
  EXPECT_EQ(no_info_available("IF97", "w "), "Error in Enthalpix: for IF97 no info available for w.");
}

}  // namespace
