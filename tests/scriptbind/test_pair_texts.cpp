// Pair texts across the models: a text that is no pair (a third letter, a suffix that is
// none, a pair in lower case) is refused by the core with a message that names it, before
// any model reads it; a pair with its suffix and trailing blanks (a fixed-width field)
// is answered as the pair itself.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Fluid {
  std::string model;
  std::vector<std::string> names;
  std::vector<double> fractions;
  double P, T;  // a state of one phase, internal units (bar, degrees Celsius)
};

const std::vector<Fluid>& fluids() {
  static const std::vector<Fluid> f = {
      {"IF97", {"water"}, {1.0}, 10.0, 100.0},
      {"Kova", {"water"}, {1.0}, 10.0, 100.0},
      {"Kova", {"air"}, {1.0}, 1.0, 20.0},
      {"Cubix", {"propane"}, {1.0}, 20.0, 20.0},
      {"freeCubix", {"benzene/toluene"}, {1.0}, 1.0, 50.0},
      {"PCP-SAFT", {"propane"}, {1.0}, 20.0, 20.0},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 1.0, 50.0},
      {"Polygas", {"nitrogen"}, {1.0}, 1.0, 25.0},
      {"Aerogen", {"N2", "O2"}, {0.79, 0.21}, 1.0, 500.0},
      {"Critix", {"water"}, {1.0}, 250.0, 385.0},
      {"Tabulon", {ENTHALPIX_BUILD_DIR "/fluids/water_if97.tbl"}, {1.0}, 10.0, 300.0},
  };
  return f;
}

std::string unknown(const std::string& text) { return "Error in Enthalpix: input pair \"" + text + "\" unknown"; }

struct Answer {
  double value;
  std::string msg;
};

Answer density_of(const std::string& spec, double a, double b) {
  Field msg(120);
  In s(spec);
  const double d = density(s.data(), &a, &b, msg.data(), s.len(), msg.len());
  return {d, msg.text()};
}

Answer allprops_h(const std::string& spec, double a, double b) {
  std::array<double, 23> o{};
  std::array<double, 20> x{}, y{};
  Field msg(120);
  In s(spec);
  allprops(s.data(), &a, &b, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x.data(), y.data(), &o[8],
           &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21],
           &o[22], msg.data(), s.len(), msg.len());
  return {o[4], msg.text()};
}

Answer liquid_x1(const std::string& spec, double a, double b) {
  std::array<double, 20> x{};
  Field msg(120);
  In s(spec);
  liquidcmp(s.data(), &a, &b, x.data(), msg.data(), s.len(), msg.len());
  return {x[0], msg.text()};
}

// The temperature at which h is 400 kJ/kg at the given pressure.
Answer solve_T(const std::string& spec, double P, double /*T*/) {
  Field msg(120);
  In f("h"), s(spec);
  const double h = 400.0, lo = 0.0, hi = 300.0;
  const int target = 2;
  const double T = solve(f.data(), &h, s.data(), &target, &P, &lo, &hi, msg.data(), f.len(), s.len(), msg.len());
  return {T, msg.text()};
}

TEST(PairTexts, TextsThatAreNoPairAreRefusedByNameInEveryModel) {
  // Each was taken for a pair before: "PTq" as "PT", "Phs" as "Ph", "PT_liquid" as "PT_liq",
  // "pt" as "PT" by IF97 and Tabulon and as a pair "not available for water" by Kova.
  const std::vector<std::string> texts = {"PTq", "Phs", "PT_liquid", "pt", "Pt", "pT", "PTliq", "PT_",
                                          "PT_xyz", "PT_liq_vap", " PT", "P T", "PP", "XY", "P", ""};
  for (const Fluid& f : fluids()) {
    Field msg(120);
    select(f.model, f.names, f.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors") << f.model << " " << f.names[0];
    for (const std::string& t : texts) {
      SCOPED_TRACE(f.model + " " + f.names[0] + " \"" + t + "\"");
      for (auto ask : {density_of, allprops_h, liquid_x1, solve_T}) {
        const Answer r = ask(t, f.P, f.T);
        EXPECT_EQ(r.msg, unknown(t));
        EXPECT_EQ(r.value, NA);
      }
    }
  }
}

TEST(PairTexts, APairWithItsSuffixAndTrailingBlanksIsThePair) {
  for (const Fluid& f : fluids()) {
    Field msg(120);
    select(f.model, f.names, f.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors") << f.model << " " << f.names[0];
    SCOPED_TRACE(f.model + " " + f.names[0]);
    const Answer plain = density_of("PT", f.P, f.T);
    ASSERT_EQ(plain.msg, "No errors");
    // A fixed-width field: the pair, then blanks.
    for (const std::string& t : {std::string("PT    "), std::string("PT") + std::string(30, ' ')}) {
      const Answer r = density_of(t, f.P, f.T);
      EXPECT_EQ(r.msg, "No errors") << "\"" << t << "\"";
      EXPECT_EQ(r.value, plain.value) << "\"" << t << "\"";
    }
    // Every suffix is read as one: a model that has none of it says the pair is not
    // available to it, never that the pair is unknown.
    for (const std::string& t : {"PT_liq", "PT_vap  ", "PT_1ph", "PT_Lph", "PT_new", "Tv_old", "PT_all"}) {
      const Answer r = density_of(t, f.P, f.T);
      EXPECT_EQ(r.msg.find("unknown"), std::string::npos) << "\"" << t << "\": " << r.msg;
    }
  }
}


// What "_liq" and "_vap" answer, model by model, at a two-phase state given by (T, q): the
// models whose adapters have no phase for the pair answer the state of the pair itself (the
// two-phase mixture); PCP-SAFT answers the coexisting phase; freeCubix takes no suffix.
TEST(PairTexts, PhaseSuffixOfATwoPhaseStatePerModel) {
  enum class Answers { Mixture, Phase, Refused };
  struct Case {
    std::string model;
    std::vector<std::string> names;
    double T, q;  // degrees Celsius
    Answers answers;
  };
  const Case cases[] = {
      {"IF97", {"water"}, 100.0, 0.5, Answers::Mixture},
      {"Kova", {"water"}, 100.0, 0.5, Answers::Mixture},
      {"Kova", {"propane"}, 20.0, 0.5, Answers::Mixture},
      {"Polygas", {"nitrogen"}, -180.0, 0.5, Answers::Mixture},
      {"Critix", {"water"}, 370.0, 0.5, Answers::Mixture},
      {"Cubix", {"propane"}, 20.0, 0.5, Answers::Mixture},
      {"Tabulon", {ENTHALPIX_BUILD_DIR "/fluids/water_if97.tbl"}, 150.0, 0.5, Answers::Mixture},
      {"PCP-SAFT", {"propane"}, 20.0, 0.5, Answers::Phase},
      {"sPCP-SAFT", {"propane"}, 20.0, 0.5, Answers::Phase},
      {"freeCubix", {"benzene/toluene"}, 100.0, 0.5, Answers::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " " + c.names[0]);
    Field msg(120);
    select(c.model, c.names, std::vector<double>(c.names.size(), 1.0), msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Answer liq = density_of("Tq_liq", c.T, c.q), vap = density_of("Tq_vap", c.T, c.q);
    if (c.answers == Answers::Refused) {
      EXPECT_EQ(liq.msg, "Error in freeCubix: calculation of properties as function of Tq_liq not available.");
      EXPECT_EQ(vap.value, NA);
      continue;
    }
    ASSERT_EQ(liq.msg, "No errors");
    ASSERT_EQ(vap.msg, "No errors");
    const Answer mixture = density_of("Tq", c.T, c.q);
    const Answer liquid = density_of("Tq", c.T, 0.0), vapour = density_of("Tq", c.T, 1.0);
    ASSERT_EQ(mixture.msg, "No errors");
    if (c.answers == Answers::Mixture) {
      EXPECT_EQ(liq.value, mixture.value);
      EXPECT_EQ(vap.value, mixture.value);
    } else {
      EXPECT_DOUBLE_EQ(liq.value, liquid.value);
      EXPECT_DOUBLE_EQ(vap.value, vapour.value);
    }
  }
  // The guide's example: IF97 water at 100 C, q 0.5, "Tq_liq" is the mixture's density.
  Field msg(120);
  select("IF97", {"water"}, {1.0}, msg);
  EXPECT_NEAR(density_of("Tq_liq", 100.0, 0.5).value, 1.1955, 5e-5);
}

// The suffix refusals the guide quotes.
TEST(PairTexts, SuffixesAModelDoesNotTake) {
  struct Case {
    std::string model, name, spec;
    double in1, in2;
    std::string msg;
  };
  const Case cases[] = {
      {"Kova", "air", "PT_liq", 1.0, 20.0, "Error in Kova: calculation of properties as function of PT_liq not available for Air."},
      {"freeCubix", "benzene/toluene", "PT_liq", 1.0, 50.0,
       "Error in freeCubix: calculation of properties as function of PT_liq not available."},
      {"Cubix", "propane", "Tq_1ph", 20.0, 0.5, "Error in Cubix: calculation of properties as function of Tq_1ph not available."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " " + c.spec);
    Field msg(120);
    select(c.model, {c.name}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Answer r = density_of(c.spec, c.in1, c.in2);
    EXPECT_EQ(r.msg, c.msg);
    EXPECT_EQ(r.value, NA);
  }
}

}  // namespace
