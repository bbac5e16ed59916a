// Fluid selection: the "Same fluid" rules, model names, table requests, dropping
// negligible components and mapping results back, failures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/interface/base.hpp"
#include "kova/exports.hpp"
#include "core/interface/state.hpp"
#include "core/interface/thermo.hpp"
#include "core/interface/units.hpp"
#include "support.hpp"

namespace {

using adapter_frame::Model;
using enthalpix_base::selection;
using support::recorder;
using support::trimmed;

// Runs one selection the way a caller does and returns the trimmed answer. One count serves both
// lists, so cnc needs at least as many entries as cmp.
std::string select(const std::string& model, const std::vector<std::string>& cmp, const std::vector<double>& cnc,
                   const std::string& msg_in = "No errors", std::size_t msg_len = 80) {
  const std::string names = support::names(cmp, 40);
  // The message field is input as well as output: setfluid reads what it holds before it writes
  // the answer there, and the "Same fluid" rule depends on that.
  std::string msg = support::field(msg_in, msg_len);
  const int n = static_cast<int>(cmp.size());
  enthalpix_base::setfluid(model.data(), &n, names.data(), cnc.data(), msg.data(), model.size(), 40, msg.size());
  return trimmed(msg.data(), msg.size());
}

using Selection = support::FakeModels;

// Neither a first selection nor an incoming text other than "No errors" changes the answer for
// IF97. The canonical name is stored even when the caller writes "if97".
TEST_F(Selection, IF97AnswersSameFluidAlways) {
  EXPECT_EQ(select("IF97", {"water"}, {1.0}, "anything"), "Same fluid");
  EXPECT_EQ(select("if97", {"water"}, {1.0}), "Same fluid");
  EXPECT_EQ(selection.modelname, "IF97");
  EXPECT_EQ(selection.modelalias, "IF97");
  EXPECT_EQ(selection.alias_model, Model::IF97);
}

TEST_F(Selection, UnchangedSelectionIsNotSetUpAgain) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}), "No errors");
  EXPECT_EQ(recorder().setups, 1);
  EXPECT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}), "Same fluid");
  // The count stands still, which shows that "Same fluid" is answered without calling the adapter.
  EXPECT_EQ(recorder().setups, 1);
  // Only when the caller's message reads "No errors".
  EXPECT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}, "Same fluid"), "No errors");
  EXPECT_EQ(recorder().setups, 2);
  // Any change: names, fractions (exactly), count, model name as passed.
  EXPECT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7 + 1e-15}), "No errors");
  // The fraction also returns to 0.7 here, so this call differs from the one before in two things.
  // The next differs only in the case of the model name. Names are compared as passed, although
  // the table look-up ignores case.
  EXPECT_EQ(select("PCP-SAFT", {"Methane", "ethane"}, {0.3, 0.7}), "No errors");
  EXPECT_EQ(select("pcp-saft", {"Methane", "ethane"}, {0.3, 0.7}), "No errors");
  // Two setups so far and three changed requests make five.
  EXPECT_EQ(recorder().setups, 5);
}

TEST_F(Selection, ModelNamesInAnyCase) {
  for (const char* name : {"pcp-saft", "PCP-saft", "Pcp-Saft"}) {
    ASSERT_EQ(select(name, {"methane"}, {1.0}), "No errors") << name;
    EXPECT_EQ(selection.modelname, "PCP-SAFT");
    EXPECT_EQ(selection.sublibrary, "PCP-SAFT");
  }
  // The adapter receives the name from the model's own column, not the caller's "methane".
  EXPECT_EQ(recorder().names, std::vector<std::string>{"methane-saf"});
  // createobject alone takes only the canonical spelling.
  char msg[80];
  enthalpix_base::createobject("if97", msg, 4, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: library if97 not available.");
  // A refused name leaves the model in force as it was.
  EXPECT_EQ(selection.modelname, "PCP-SAFT");
  enthalpix_base::createobject("Sorbixa", msg, 7, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  EXPECT_EQ(selection.modelname, "Sorbixa");
  // The alias is set by setfluid, so after a direct createobject the name and the alias can belong
  // to different models.
  EXPECT_EQ(selection.modelalias, "PCP-SAFT");  // createobject changes the name only
}

// The former model stays in place, but its components are replaced by placeholders. The next
// request for the old mixture therefore cannot match and is set up again instead of being answered
// "Same fluid".
TEST_F(Selection, InvalidModelNameDropsTheComponents) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}), "No errors");
  EXPECT_EQ(select("SuperEOS", {"methane", "ethane", "propane"}, {0.2, 0.3, 0.5}),
            "Error in Enthalpix: invalid model name SuperEOS");
  EXPECT_EQ(selection.modelname, "PCP-SAFT");
  EXPECT_EQ(selection.sublibrary, "PCP-SAFT");
  EXPECT_EQ(selection.usr_ncmp, 1);
  // The two counts part here: ncmps keeps the size of the refused request, while usr_ncmp falls
  // back to 1.
  EXPECT_EQ(selection.ncmps, 3);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(selection.usr_cmp[i], "xxx");
    EXPECT_EQ(selection.usr_cnc[i], 1.0);
  }
}

// The adapter's own text reaches the caller unchanged, and the components are dropped just as for
// an invalid model name.
TEST_F(Selection, AdapterRefusalDropsTheComponents) {
  recorder().answer = "Error in PCP-SAFT: file methane-saf.saf not found";
  EXPECT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}),
            "Error in PCP-SAFT: file methane-saf.saf not found");
  EXPECT_EQ(selection.usr_ncmp, 1);
  EXPECT_EQ(selection.usr_cmp[0], "xxx");
}

TEST_F(Selection, UnknownComponentsAreListed) {
  EXPECT_EQ(select("PCP-SAFT", {"abc", "methane", "def"}, {0.2, 0.3, 0.5}),
            "Component(s), abc, def not found...");
  // One unknown name stops the whole selection before the adapter is called, even though methane
  // was found.
  EXPECT_EQ(recorder().setups, 0);
  EXPECT_EQ(selection.usr_ncmp, 1);

  // A long list reaches a long field whole: it is cut only at the caller's length.
  std::vector<std::string> names;
  std::string want = "Component(s)";
  for (int i = 0; i < 10; ++i) {
    // Each name has 32 characters. The whole message is 12 + 10 * (2 + 32) + 13 = 365 characters
    // long, so it fits the field of 600 and is cut in the field of 100.
    names.push_back("no-such-component-of-any-model-" + std::to_string(i));
    want += ", " + names.back();
  }
  want += " not found...";
  ASSERT_GT(want.size(), 256u);
  EXPECT_EQ(select("PCP-SAFT", names, std::vector<double>(10, 0.1), "No errors", 600), want);
  EXPECT_EQ(select("PCP-SAFT", names, std::vector<double>(10, 0.1), "No errors", 100), want.substr(0, 100));
}

TEST_F(Selection, TableRequests) {
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(select("tbl_cubix", {"methane"}, {1.0}), "No errors");
    EXPECT_EQ(recorder().setups, round);  // the name never equals "TbL_Cubix": no "Same fluid"
  }
  // The request is stored in three parts: the alias says that a table is used, the name keeps the
  // prefix in its stored spelling, and the sublibrary is the model behind the table.
  EXPECT_EQ(selection.modelalias, "Tabulon");
  EXPECT_EQ(selection.modelname, "TbL_Cubix");
  EXPECT_EQ(selection.sublibrary, "Cubix");
  EXPECT_EQ(recorder().sublibrary, "Cubix");
  EXPECT_EQ(recorder().names, std::vector<std::string>{"methane"});  // table names are not translated
  // Spelt exactly as stored, the request is the same fluid.
  EXPECT_EQ(select("TbL_Cubix", {"methane"}, {1.0}), "Same fluid");
}

// Only the adapter sees the shorter list. Both counts in the selection stay at 3, because results
// must later go back to the caller's positions.
TEST_F(Selection, NegligibleFractionsAreDroppedForMixtureModels) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "ethane", "propane"}, {0.5, 1e-12, 0.5}), "No errors");
  EXPECT_EQ(recorder().names, (std::vector<std::string>{"methane-saf", "propane-saf"}));
  EXPECT_EQ(recorder().fractions, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(selection.usr_ncmp, 3);
  EXPECT_EQ(selection.ncmps, 3);

  // Cubix keeps every component (the mixture data fix them), also in a table request.
  ASSERT_EQ(select("Cubix", {"methane", "ethane", "propane"}, {0.5, 1e-12, 0.5}), "No errors");
  EXPECT_EQ(recorder().names.size(), 3u);
  EXPECT_EQ(recorder().names[0], "methane");
  // The fraction is exactly zero here and the component still stays, so the rule for Cubix also
  // holds behind the table prefix.
  ASSERT_EQ(select("tbl_Cubix", {"methane", "ethane", "propane"}, {0.5, 0.0, 0.5}), "No errors");
  EXPECT_EQ(recorder().names.size(), 3u);

  // One component is never dropped (here a table built for PCP-SAFT, which takes
  // any fraction; PCP-SAFT itself refuses a pure fluid's fraction other than 1).
  ASSERT_EQ(select("tbl_PCP-SAFT", {"methane"}, {0.0}), "No errors");
  EXPECT_EQ(recorder().names.size(), 1u);
  EXPECT_EQ(select("PCP-SAFT", {"methane"}, {0.0}), "Error in PCP-SAFT. Sum of mole fractions does not equal 1");
}

TEST_F(Selection, SimplifiedVariantMarksTheFirstFraction) {
  ASSERT_EQ(select("sPCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}), "No errors");
  ASSERT_EQ(recorder().fractions.size(), 2u);
  // The first fraction reaches the adapter as 111.3, which is 0.3 raised by 111, while the second
  // is passed as it is. The selection itself keeps the caller's 0.3, so comparisons with a later
  // request are not affected by the mark.
  EXPECT_DOUBLE_EQ(recorder().fractions[0], 111.3);
  EXPECT_EQ(recorder().fractions[1], 0.7);
  EXPECT_EQ(selection.usr_cnc[0], 0.3);
}

TEST_F(Selection, ResultsAreMappedBackToTheCallersComponents) {
  // Ethane is dropped, so the adapter works with methane and propane as its components 0 and 1.
  // Its results for them belong at the caller's positions 0 and 2.
  ASSERT_EQ(select("PCP-SAFT", {"methane", "ethane", "propane"}, {0.4, 0.0, 0.6}), "No errors");
  std::array<double, 20> x, y, z;
  x.fill(-1);
  y.fill(-1);
  // The value 3 is there to be overwritten: the call must set extra to NA.
  double P, T, v, d, h, s, u, q, cv, D[6], eta, lambda, extra = 3;
  char msg[80];
  const double in1 = 10, in2 = 25;
  enthalpix_base::allthermophys("PT", &in1, &in2, &P, &T, &v, &d, &h, &s, &u, &q, x.data(), y.data(), &cv, &D[0],
                                &D[1], &D[2], &D[3], &D[4], &D[5], &eta, &lambda, &extra, msg, 2, sizeof msg);
  EXPECT_DOUBLE_EQ(x[0], 0.1);
  // The dropped component gets zero rather than keeping the -1 filled in above.
  EXPECT_EQ(x[1], 0.0);
  EXPECT_DOUBLE_EQ(x[2], 0.2);
  EXPECT_DOUBLE_EQ(y[0], 0.2);
  EXPECT_EQ(y[1], 0.0);
  EXPECT_DOUBLE_EQ(y[2], 0.4);
  EXPECT_EQ(x[3], -1.0);  // beyond the caller's components: untouched
  EXPECT_EQ(extra, adapter_frame::NA);

  // The single-vector requests map their results in the same way as the full property set.
  z.fill(-1);
  enthalpix_thermo::ex_liquidcmp("PT", &in1, &in2, z.data(), msg, 2, sizeof msg);
  EXPECT_DOUBLE_EQ(z[0], 0.1);
  EXPECT_EQ(z[1], 0.0);
  EXPECT_DOUBLE_EQ(z[2], 0.2);
  EXPECT_EQ(z[3], -1.0);

  // Cubix: nothing was dropped; the adapter's count decides what is copied.
  ASSERT_EQ(select("Cubix", {"methane", "ethane", "propane"}, {0.4, 0.0, 0.6}), "No errors");
  enthalpix_base::allthermophys("PT", &in1, &in2, &P, &T, &v, &d, &h, &s, &u, &q, x.data(), y.data(), &cv, &D[0],
                                &D[1], &D[2], &D[3], &D[4], &D[5], &eta, &lambda, &extra, msg, 2, sizeof msg);
  // All three components reached the adapter, so its second value stays at position 1. In the case
  // above that value moved to position 2, with a zero in between.
  EXPECT_DOUBLE_EQ(x[1], 0.2);
  EXPECT_DOUBLE_EQ(x[2], 0.3);
  z.fill(-1);
  enthalpix_thermo::ex_fugacoef("PT", &in1, &in2, z.data(), msg, 2, sizeof msg);
  EXPECT_DOUBLE_EQ(z[2], 0.3);
  // Three values are copied and the rest of the caller's array is left alone.
  EXPECT_EQ(z[3], -1.0);
}

// Volume and energy are the inputs and the remaining arguments are outputs. The recorded pair "vu"
// and the values that come back as P and T show that v is passed first and u second.
TEST_F(Selection, VapourQuantityPairForVolumeAndEnergy) {
  ASSERT_EQ(select("PCP-SAFT", {"methane"}, {1.0}), "No errors");
  double P = 0, T = 0, h, s, cv, D[6];
  const double v = 0.5, u = 300;
  char msg[80];
  enthalpix_base::zflow_tmd_vu(&P, &T, &v, &h, &s, &u, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], msg,
                               sizeof msg);
  EXPECT_EQ(recorder().last_spec, "vu");
  EXPECT_EQ(P, 0.5);
  EXPECT_EQ(T, 300.0);
  EXPECT_EQ(D[5], 7.0);
}

// The count is checked before the adapter is called, so setups stays at the one from the first
// selection. That selection is not kept: its components are dropped too.
TEST_F(Selection, MoreThanTwentyComponentsAreRefused) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}), "No errors");
  std::vector<std::string> many(21, "methane");
  // The fractions add up to 1 within rounding, so the number of components is the only reason for
  // the refusal.
  std::vector<double> f(21, 1.0 / 21);
  EXPECT_EQ(select("PCP-SAFT", many, f), "Error in Enthalpix: too many components (21); at most 20 are allowed");
  EXPECT_EQ(recorder().setups, 1);
  EXPECT_EQ(selection.usr_ncmp, 1);
  EXPECT_EQ(selection.usr_cmp[0], "xxx");
}

TEST_F(Selection, MissingAdapterOrLibraryIsReported) {
  EXPECT_EQ(select("Polygas", {"water"}, {1.0}), "Error in Enthalpix: library libPolygas not available.");
  EXPECT_EQ(selection.usr_ncmp, 1);
  // The message is cut to the caller's field.
  EXPECT_EQ(select("Polygas", {"water"}, {1.0}, "No errors", 12), "Error in Ent");
}

// Names the core knows with no model behind them: the selection is refused, before
// any name is looked up, and every request after it answers the refusal.
TEST_F(Selection, ModelsWithoutLibrary) {
  struct Case {
    const char* model;
    const char* name;
    const char* refusal;
  } cases[] = {{"NH3-H2O", "ammonia/water", "Error in Enthalpix: library NH3-H2O not available."},
               {"Sorbixa", "water", "Error in Enthalpix: library Sorbixa not available."},
               {"SORBIXA", "water", "Error in Enthalpix: library Sorbixa not available."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // The refusal quotes the canonical name: "SORBIXA" is reported as Sorbixa.
    EXPECT_EQ(select(c.model, {c.name}, {1.0}), c.refusal);
    // The flag outlives the call. Later requests see it and answer with the stored refusal instead
    // of calculating.
    EXPECT_TRUE(selection.refused);
    EXPECT_EQ(selection.usr_cmp[0], "xxx");
    char msg[80];
    const double a = 1, b = 2;
    EXPECT_EQ(enthalpix_base::calculate("PT", &a, &b, "h", msg, 2, 1, sizeof msg), adapter_frame::NA);
    EXPECT_EQ(trimmed(msg, sizeof msg), c.refusal);
    double t[7] = {5, 5, 5, 5, 5, 5, 5};
    enthalpix_base::alltransprops_ex(&a, &b, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], msg, sizeof msg);
    EXPECT_EQ(trimmed(msg, sizeof msg), c.refusal);
    EXPECT_EQ(enthalpix_base::getinfo("M_mol", msg, 5, sizeof msg), adapter_frame::NA);
    EXPECT_EQ(trimmed(msg, sizeof msg), c.refusal);
  }
  // No adapter was reached in any of the cases, neither by the selections nor by the requests
  // after them.
  EXPECT_EQ(recorder().setups, 0);
}

// Every caller text that a message quotes (names, paths, unit and property texts) is
// printable: a control byte is shown as "?", never written into the caller's field.
TEST_F(Selection, CallerTextsInMessagesArePrintable) {
  EXPECT_EQ(select("PCP-SAFT", {"methane", "water\n"}, {0.5, 0.5}), "Component(s), water? not found...");
  // The length is given because a string built from the bare literal would end at the zero byte
  // and lose "?ter".
  EXPECT_EQ(select("PCP-SAFT", {std::string("wa\0ter", 6)}, {1.0}), "Component(s), wa?ter not found...");
  EXPECT_EQ(select("Kova\x01", {"water"}, {1.0}), "Error in Enthalpix: invalid model name Kova?");
  // The stored refusal must be printable as well, since later requests repeat it to the caller.
  EXPECT_EQ(selection.refusal, "Error in Enthalpix: invalid model name Kova?");
  char msg[120];
  enthalpix_base::createobject("Ko\nva", msg, 5, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: library Ko?va not available.");
  char unit[20];
  enthalpix_units::getunit(unit, sizeof unit, "P\t", msg, 2, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: property symbol \"P?\" unknown.");
  EXPECT_EQ(adapter_frame::fluid_not_available("Kova", "wa\rter"), "Error in Kova: fluid wa?ter not available in Kova");
  EXPECT_EQ(adapter_frame::no_info_available("Kova", "T_min\n"),
            "Error in Enthalpix: for Kova no info available for T_min?.");
}

// Names must be spelt canonically here: "kova" gets -8 although setfluid takes any case, and so
// does sPCP-SAFT. Sorbixa, and Kova while no library is loaded, get -9. Blanks after the name do
// not matter.
TEST(SelectionQueries, VersionRecords) {
  int v[4];
  enthalpix_base::exgetversion("Sorbixa", v, 7);
  EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{-9, -9, -9, -9}));
  enthalpix_base::exgetversion("kova", v, 4);
  EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{-8, -8, -8, -8}));
  enthalpix_base::exgetversion("sPCP-SAFT", v, 9);
  EXPECT_EQ(v[0], -8);
  enthalpix_base::exgetversion("IF97    ", v, 8);
  EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{2, 1, 1, 15}));
  enthalpix_base::exgetversion("Kova", v, 4);  // no library loaded: nothing to ask
  EXPECT_EQ(v[0], -9);
}

TEST(SelectionQueries, LibraryIndex) {
  struct Case {
    const char* name;
    int length;
    int index;
  };
  // Only the first length characters count, so "IF97xyz" is found with length 4 but not with 7.
  // Trailing blanks are ignored. A negative length, a length beyond the text passed ("Kova" with
  // 5) or another case gives -1.
  const Case cases[] = {{"Enthalpix", 9, 0}, {"Polygas", 7, 11}, {"IF97xyz", 4, 3}, {"IF97xyz", 7, -1},
                        {"if97", 4, -1},     {"Kova", -2, -1},   {"Kova  ", 6, 10}, {"Kova", 5, -1}};
  for (const Case& c : cases) {
    // Starting at 99 shows that the call writes the index for unknown names too.
    int index = 99;
    enthalpix_base::exgetindex(c.name, &index, &c.length, std::strlen(c.name));
    EXPECT_EQ(index, c.index) << c.name << " " << c.length;
  }
}

TEST(SelectionQueries, FluidOfTheIF97Adapter) {
  char msg[80];
  const int one = 1;
  const std::string water = support::field("water", 10);
  std::string m = support::field("No errors", 80);
  // The temporary array of fractions lives until the end of this statement, which covers the whole
  // call.
  enthalpix_base::setfluid("IF97", &one, water.data(), std::array<double, 1>{1.0}.data(), m.data(), 4, 10, 80);
  char model[20], names[20 * 8];
  double cnc[20];
  int n = 0;
  enthalpix_base::getfluid(model, &n, names, cnc, sizeof model, 8);
  EXPECT_EQ(trimmed(model, 20), "IF97");
  EXPECT_EQ(n, 1);
  // The name comes from the adapter, not from the caller, who passed "water".
  EXPECT_EQ(trimmed(names, 8), "H2O");
  for (int i = 1; i < 20; ++i) {
    // All 20 fields are written: those after the last component hold "?" and a fraction of zero.
    EXPECT_EQ(trimmed(names + 8 * i, 8), "?");
    EXPECT_EQ(cnc[i], 0.0);
  }
  EXPECT_EQ(cnc[0], 1.0);
  EXPECT_DOUBLE_EQ(enthalpix_base::ex_mmol(msg, sizeof msg), 0.018015257);
  // An unknown key returns 0.0 and not NA, so a caller has to read the message to notice the
  // failure.
  EXPECT_EQ(enthalpix_base::getinfo("Mmol", msg, 4, sizeof msg), 0.0);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: for IF97 no info available for Mmol.");
  EXPECT_EQ(enthalpix_base::getinfo("T_min   ", msg, 8, sizeof msg), 0.01000001);
}

TEST_F(Selection, FluidOfPcpSaftComesFromTheCore) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "ethane"}, {0.3, 0.7}), "No errors");
  char model[20], names[20 * 12];
  double cnc[20];
  int n = 0;
  enthalpix_base::getfluid(model, &n, names, cnc, sizeof model, 12);
  EXPECT_EQ(n, 2);
  // These are the names the caller passed, not the translated "methane-saf" that the adapter was
  // given.
  EXPECT_EQ(trimmed(names, 12), "methane");
  EXPECT_EQ(trimmed(names + 12, 12), "ethane");
  EXPECT_EQ(cnc[1], 0.7);
}

// Where no adapter holds a fluid the outputs were left as the caller passed them: a
// count of 4711 (and the caller's bytes as names) before any selection or under
// Sorbixa and NH3-H2O. Nothing selected is no component; Sorbixa and NH3-H2O are
// refused at selection. After a refused selection no fluid is in force (every request
// answers the refusal): no component either, not the fluid an adapter still holds
// (IF97's H2O).
TEST_F(Selection, FluidWithoutAnAdapterFluidIsNeverTheCallersNumbers) {
  struct Case {
    const char* model;  // nullptr: nothing selected
    int n;
    const char* first;
    bool refused_after;  // a refused selection follows the model's
  } cases[] = {{nullptr, 0, "", false},
               {"Sorbixa", 0, "", false},
               {"NH3-H2O", 0, "", false},
               {"IF97", 0, "", true}};
  for (const Case& c : cases) {
    // Each case starts from an empty selection, otherwise the one before would still be in force
    // and the first case would not test "nothing selected".
    enthalpix_base::selection = enthalpix_base::Selection{};
    if (c.model != nullptr) {
      const std::string m = select(c.model, {"water"}, {1.0});
      // The answer is checked only where a fluid must really have been selected first. Sorbixa and
      // NH3-H2O are refused here, as intended.
      if (c.n > 0 || c.refused_after) {
        ASSERT_TRUE(m == "No errors" || m == "Same fluid") << c.model << ": " << m;
      }
    }
    if (c.refused_after) {
      ASSERT_NE(select("NoSuchModel", {"water"}, {1.0}), "No errors");
    }
    char model[20], names[20 * 12];
    double cnc[20];
    // The outputs are filled with recognisable values, so anything getfluid leaves unwritten shows
    // up in the checks below.
    std::memset(names, '#', sizeof names);
    std::fill_n(cnc, 20, 7.0);
    int n = 4711;
    enthalpix_base::getfluid(model, &n, names, cnc, sizeof model, 12);
    const std::string what = std::string(c.model != nullptr ? c.model : "no selection") +
                             (c.refused_after ? ", then a refused selection" : "");
    EXPECT_EQ(n, c.n) << what;
    EXPECT_EQ(trimmed(names, 12), c.first) << what;
    EXPECT_EQ(cnc[0], c.n == 0 ? 0.0 : 1.0) << what;
    // All 240 bytes of the name fields must have been overwritten, not just the first field.
    EXPECT_EQ(std::string(names, sizeof names).find('#'), std::string::npos) << what;
  }
}

// The counter is declared ahead of the hook that raises it. The unnamed namespace closes before
// the hook, because a function inside it would have internal linkage and could not be found by
// name.
int released = 0;

}  // namespace

// A release hook that the resolver finds in this executable.
ENTHALPIX_EXPORT void uninit_kova() { ++released; }

namespace {

TEST(SelectionQueries, ReleaseCallsTheHooksThatExist) {
  // The count starts afresh, since a release earlier in the same process would have raised it.
  released = 0;
  enthalpix_base::releaseobjects();
  enthalpix_base::releaseobjects();
  // Two releases call the hook twice: a release does not remember that it has already run.
  EXPECT_EQ(released, 2);
}

TEST(SelectionQueries, NotAvailableMarker) {
  // The marker is recognised within a tolerance: 0.05 to either side of -8888.8 still counts, 0.2
  // does not. NaN is an ordinary value here, not the marker.
  for (double v : {-8888.8, -8888.75, -8888.85}) EXPECT_TRUE(enthalpix_base::isinit(&v)) << v;
  for (double v : {-8888.6, 0.0, std::nan("")}) EXPECT_FALSE(enthalpix_base::isinit(&v)) << v;
  const double nan = std::nan("");
  // NaN is checked against the opposite function as well, because it compares false with
  // everything and the two could otherwise disagree on it.
  EXPECT_TRUE(enthalpix_base::isnotinit(&nan));
}

}  // namespace
