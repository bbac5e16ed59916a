// The flat C interface of libScriptBind.so, called as a foreign-function loader
// calls it: fixed-length fields, lengths by address. Checks "before any selection"
// run in a new process of their own, so that they mean what they say.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/fresh_process.hpp"
#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

std::array<int, 4> version_of(const In& name, Field& msg) {
  std::array<int, 4> v{0, 0, 0, 0};
  version(name.data(), v.data(), msg.data(), name.len(), msg.len());
  return v;
}

}  // namespace

// ---- version --------------------------------------------------------------------------

TEST(FlatVersion, ProductNameGivesTheProductRecordWithThePlatformId) {
  for (const In& name : {In("Enthalpix"), In("Enthalpix    ")}) {
    Field msg(40);
    EXPECT_EQ(version_of(name, msg), (std::array<int, 4>{3, 2, 4, 354})) << name.text;
    EXPECT_EQ(msg.text(), "No errors");
    EXPECT_TRUE(msg.guard_intact());
  }
}

TEST(FlatVersion, AnyOtherNameBeforeASelectionGivesMinusEight) {
  // Lower case, the product name cut by its length, a model's name, an empty or
  // negative-length name: none is the product, and no model has been selected.
  EXPECT_IN_FRESH_PROCESS({
    for (const In& name : {In("enthalpix"), In("Enthalpix", 5), In("IF97"), In("", 0), In("Enthalpix", -3)}) {
      Field msg(40);
      EXPECT_EQ(version_of(name, msg), (std::array<int, 4>{-8, -8, -8, -8})) << name.text << "/" << name.n;
      EXPECT_EQ(msg.text(), "No errors");
    }
  });
}

TEST(FlatVersion, AnyOtherNameAnswersForTheModelSelectedLast) {
  Field msg(80);
  select_if97(msg);
  ASSERT_EQ(msg.text(), "No errors");
  // The name asked for plays no part: the water and steam library's record comes back.
  for (const In& name : {In("IF97"), In("Kova"), In("enthalpix")}) {
    EXPECT_EQ(version_of(name, msg), (std::array<int, 4>{2, 1, 1, 15})) << name.text;
    EXPECT_EQ(msg.text(), "No errors");
  }
}

TEST(FlatVersion, CritixAndSorbixaSelectionsGiveMinusNine) {
  for (const char* model : {"Critix", "Sorbixa"}) {
    Field msg(80);
    In m(model);
    createobject(m.data(), msg.data(), m.len(), msg.len());
    ASSERT_EQ(msg.text(), "No errors") << model;
    EXPECT_EQ(version_of(In("Enthalpix", 4), msg), (std::array<int, 4>{-9, -9, -9, -9})) << model;
  }
}

// ---- setfluid ----------------------------------------------------------------------------

TEST(FlatSetFluid, CountBelowOneIsRefusedWithoutReadingNamesOrFractions) {
  // In a process that has selected nothing before.
  EXPECT_IN_FRESH_PROCESS({
    for (int n : {0, -3}) {
      Field msg(80);
      In m("IF97");
      const int field = 256;
      const int given = n;
      // No name and no fraction exist: the null addresses would fault if read.
      setfluid(m.data(), &n, nullptr, nullptr, msg.data(), m.len(), &field, msg.len());
      EXPECT_EQ(n, given);
      EXPECT_EQ(msg.text(),
                "Error in Enthalpix: too few components (" + std::to_string(given) + "); at least 1 is needed");
      EXPECT_TRUE(msg.guard_intact());
    }
    // Nothing was selected.
    Field msg(20);
    EXPECT_EQ(version_of(In("x"), msg), (std::array<int, 4>{-8, -8, -8, -8}));
  });
}

// After a valid selection, a count below 1 is refused like every other selection: the
// previous fluid is no longer in force (it answered on as if nothing had been asked),
// for every model, IF97 included.
TEST(FlatSetFluid, CountBelowOneDropsThePreviousSelection) {
  struct Sel {
    const char* model;
    const char* name;
  };
  for (const Sel s : {Sel{"IF97", "water"}, Sel{"Kova", "water"}, Sel{"PCP-SAFT", "propane"}, Sel{"Cubix", "propane"},
                      Sel{"Aerogen", "nitrogen"}}) {
    for (int n : {0, -3}) {
      Field msg(80);
      select(s.model, {s.name}, {1.0}, msg);
      ASSERT_EQ(msg.text(), "No errors") << s.model;
      In m(s.model);
      const int field = 256;
      setfluid(m.data(), &n, nullptr, nullptr, msg.data(), m.len(), &field, msg.len());
      const std::string refusal = "Error in Enthalpix: too few components (" + std::to_string(n) + "); at least 1 is needed";
      EXPECT_EQ(msg.text(), refusal) << s.model;
      In pt("PT");
      const double p = 1.0, t = 20.0;
      EXPECT_EQ(enthalpy(pt.data(), &p, &t, msg.data(), pt.len(), msg.len()), NA) << s.model;
      EXPECT_EQ(msg.text(), refusal) << s.model;
      EXPECT_EQ(mmol(msg.data(), msg.len()), NA) << s.model;
    }
  }
}

// A name in a field longer than 256 characters that does not fit in 256 is refused,
// not cut to another name; one that fits (blanks after it) stands.
TEST(FlatSetFluid, NamesLongerThan256CharactersAreRefused) {
  const int field = 300;
  for (const auto& [name, fits] : std::vector<std::pair<std::string, bool>>{
           {"water", true}, {std::string("water") + std::string(250, ' ') + "x", true},
           {std::string("water") + std::string(251, ' ') + "x", false}, {std::string(280, 'w'), false}}) {
    std::string cmp = name;
    cmp.resize(field, ' ');
    Field msg(120);
    In m("Kova");
    const int n = 1;
    const double f = 1.0;
    setfluid(m.data(), &n, cmp.data(), &f, msg.data(), m.len(), &field, msg.len());
    if (fits) {
      EXPECT_NE(msg.text(), "Error in Enthalpix: component name 1 is longer than 256 characters") << name.size();
    } else {
      EXPECT_EQ(msg.text(), "Error in Enthalpix: component name 1 is longer than 256 characters") << name.size();
    }
  }
}

// Sorbixa and NH3-H2O are names the core knows with no model behind them: the selection
// itself is refused with one text, and every request after it answers that text and
// -8888.8 (the selection answered "No errors", then enthalpy "invalid model name" and
// calcprop, allprops, allinfo "model name unknown").
TEST(FlatSetFluid, ModelsWithoutALibraryAreRefusedWithOneText) {
  struct Case {
    const char* model;
    const char* refusal;
  } cases[] = {{"Sorbixa", "Error in Enthalpix: library Sorbixa not available."},
               {"sorbixa", "Error in Enthalpix: library Sorbixa not available."},
               {"NH3-H2O", "Error in Enthalpix: library NH3-H2O not available."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Field msg(120);
    select_if97(msg);
    ASSERT_EQ(msg.text(), "No errors");
    select(c.model, {"water"}, {1.0}, msg);
    EXPECT_EQ(msg.text(), c.refusal);
    In pt("PT");
    const double p = 1.0, t = 20.0;
    EXPECT_EQ(enthalpy(pt.data(), &p, &t, msg.data(), pt.len(), msg.len()), NA);
    EXPECT_EQ(msg.text(), c.refusal);
    EXPECT_EQ(prop("h", "PT", p, t, msg), NA);
    EXPECT_EQ(msg.text(), c.refusal);
    std::vector<double> v(26, 5.0), x(20, 5.0), y(20, 5.0);
    allprops(pt.data(), &p, &t, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], x.data(), y.data(), &v[8],
             &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20], &v[21],
             &v[22], msg.data(), pt.len(), msg.len());
    EXPECT_EQ(msg.text(), c.refusal);
    for (int i = 0; i <= 22; ++i) EXPECT_EQ(v[i], NA) << "output " << i;
    double info[5] = {5, 5, 5, 5, 5};
    allinfo(&info[0], &info[1], &info[2], &info[3], &info[4], msg.data(), msg.len());
    EXPECT_EQ(msg.text(), c.refusal);
    for (double i : info) EXPECT_EQ(i, NA);
    EXPECT_EQ(mmol(msg.data(), msg.len()), NA);
    EXPECT_EQ(msg.text(), c.refusal);
  }
}

// A caller's name reaches a message as printable text: a newline, NUL or other control
// byte of a component or model name is shown as "?", in the selection's answer and in
// every request that repeats it (the answer once held the caller's newline).
TEST(FlatSetFluid, NamesInMessagesArePrintable) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    const char* refusal;
  } cases[] = {
      {"Aerogen", {"N2O", "water\n"}, "Component(s), water? not found..."},
      {"Aerogen", {"N2O", std::string("wa\0ter", 6)}, "Component(s), wa?ter not found..."},
      {"PCP-SAFT", {"propane", "wa\x01ter"}, "Component(s), wa?ter not found..."},
      {"Kova\n", {"water"}, "Error in Enthalpix: invalid model name Kova?"},
      {"Tabulon", {"/no/such\tfile.tbl"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Field msg(200);
    std::vector<double> f(c.names.size(), 1.0 / static_cast<double>(c.names.size()));
    select(c.model, c.names, f, msg);
    const std::string answer = msg.text();
    if (c.refusal != nullptr) {
      EXPECT_EQ(answer, c.refusal);
    }
    EXPECT_NE(answer, "No errors");
    for (char ch : answer) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << answer;
    In pt("PT");
    const double p = 1.0, t = 20.0;
    EXPECT_EQ(enthalpy(pt.data(), &p, &t, msg.data(), pt.len(), msg.len()), NA);
    EXPECT_EQ(msg.text(), answer);
  }
}

TEST(FlatSetFluid, SameFluidIsAnsweredAsNoErrors) {
  Field msg(80);
  // IF97 answers "Same fluid" to every selection, the first one included.
  select_if97(msg);
  EXPECT_EQ(msg.text(), "No errors");
  select_if97(msg);
  EXPECT_EQ(msg.text(), "No errors");
}

// A field shorter than "Same fluid" gets "No errors" cut to its length, never a cut
// "Same fluid": a field of 9 characters reads "No errors" after every successful
// selection (IF97 answers "Same fluid" to each; Cubix to a repeated one).
TEST(FlatSetFluid, SameFluidInAShortFieldIsNoErrorsCut) {
  struct Case {
    const char* model;
    const char* name;
  };
  for (const Case c : {Case{"IF97", "water"}, Case{"Cubix", "propane"}, Case{"Kova", "water"}}) {
    for (int n : {1, 5, 9}) {
      for (int call = 1; call <= 2; ++call) {
        Field msg(n);
        msg.set(std::string("No errors").substr(0, static_cast<std::size_t>(n)));
        select(c.model, {c.name}, {1.0}, msg);
        EXPECT_EQ(msg.raw(), std::string("No errors").substr(0, static_cast<std::size_t>(n)))
            << c.model << ", field of " << n << ", call " << call;
        EXPECT_TRUE(msg.guard_intact()) << c.model << ", field of " << n;
      }
    }
  }
}

// ---- lengths and messages ------------------------------------------------------------------

TEST(FlatLengths, NegativeLengthIsTheEmptyText) {
  // The model name: a negative length reads as the empty name, as a length of 0.
  std::string answers[2];
  int i = 0;
  for (int n : {0, -7}) {
    Field msg(80);
    In m("IF97", n);
    createobject(m.data(), msg.data(), m.len(), msg.len());
    answers[i++] = msg.text();
  }
  EXPECT_EQ(answers[0], "Error in Enthalpix: library  not available.");
  EXPECT_EQ(answers[1], answers[0]);

  // The message field: a negative length means a field of no characters.
  Field none(-4);
  In m("NoSuchModel");
  createobject(m.data(), none.data(), m.len(), none.len());
  EXPECT_TRUE(none.guard_intact());
}

TEST(FlatMessages, LongerMessagesAreCutAtTheFieldLength) {
  Field msg(12);
  In m("NoSuchModel");
  createobject(m.data(), msg.data(), m.len(), msg.len());
  EXPECT_EQ(msg.raw(), "Error in Ent");
  EXPECT_TRUE(msg.guard_intact());
}

// ---- fitting stubs -------------------------------------------------------------------------

// The fitting evaluations this build does not offer answered -8888.8 with "No errors",
// a failure reported as success: they say that they are not available.
TEST(FlatFittingStubs, AnswerNotAvailableWithAMessageWhateverTheInputs) {
  struct Case {
    const char* name;
    int nout;
    std::function<void(const double*, double*, char*, const int*)> call;
  };
  const std::vector<Case> cases = {
      {"prho_mset", 2, [](const double* a, double* o, char* m, const int* l) {
         prho_mset(&a[0], &a[1], &a[2], &a[3], &o[0], &o[1], m, l);
       }},
      {"prho_mseekt", 2, [](const double* a, double* o, char* m, const int* l) {
         prho_mseekt(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &o[0], &o[1], m, l);
       }},
      {"prho_msemut", 2, [](const double* a, double* o, char* m, const int* l) {
         prho_msemut(&a[0], &a[1], &a[2], &a[3], &a[4], &o[0], &o[1], m, l);
       }},
      {"p_kij", 1, [](const double* a, double* o, char* m, const int* l) { p_kij(&a[0], &a[1], &a[2], &o[0], m, l); }},
      {"t_kij", 1, [](const double* a, double* o, char* m, const int* l) { t_kij(&a[0], &a[1], &a[2], &o[0], m, l); }},
  };
  for (const auto& c : cases) {
    const std::array<double, 6> inputs = {1.5, -2.0, 1e300, 0.0, 42.0, -1.0};
    std::array<double, 6> in = inputs;
    std::array<double, 3> out = {7.0, 7.0, 7.0};  // the third one is never an output
    Field msg(80);
    msg.set("No errors");
    c.call(in.data(), out.data(), msg.data(), msg.len());
    for (int k = 0; k < c.nout; ++k) EXPECT_EQ(out[k], NA) << c.name << " output " << k;
    EXPECT_EQ(out[2], 7.0) << c.name;
    if (c.nout == 1) {
      EXPECT_EQ(out[1], 7.0) << c.name;
    }
    EXPECT_EQ(in, inputs) << c.name;
    EXPECT_EQ(msg.text(), std::string("Error in Enthalpix: ") + c.name + " not available in this build");
    EXPECT_TRUE(msg.guard_intact()) << c.name;
    Field short_msg(12);  // cut to the caller's field
    c.call(in.data(), out.data(), short_msg.data(), short_msg.len());
    EXPECT_EQ(short_msg.raw(), "Error in Ent") << c.name;
    EXPECT_TRUE(short_msg.guard_intact()) << c.name;
  }
}

// ---- getfluidnames ---------------------------------------------------------------------------

namespace {

struct NameList {
  int n = -1;
  std::string msg;
  std::vector<std::string> names;  // the whole fields written, trimmed
  bool guard = false;
  std::string raw;
};

NameList fluid_names(const std::string& type, const std::string& model, int field_len) {
  NameList r;
  Field names(field_len, '#');
  Field msg(80);
  In t(type), m(model);
  getfluidnames(t.data(), m.data(), &r.n, names.data(), msg.data(), t.len(), m.len(), names.len(), msg.len());
  r.msg = msg.text();
  r.guard = names.guard_intact('#');
  r.raw = names.raw();
  for (int i = 0; i < r.n; ++i) {
    std::string s = r.raw.substr(static_cast<std::size_t>(i) * 256, 256);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    r.names.push_back(s);
  }
  return r;
}

}  // namespace

TEST(FlatGetFluidNames, WritesNoMoreThanTheCallersFieldHolds) {
  const NameList all = fluid_names("long", "all", 256000);
  ASSERT_EQ(all.msg, "No errors");
  ASSERT_GE(all.n, 3);
  EXPECT_TRUE(all.guard);
  EXPECT_EQ(all.raw.find('#'), std::string::npos);  // every field of the 1000 written (blanked)

  // Three whole fields: the first three names, nothing beyond, and a message that
  // says the list was cut (it answered "No errors" beside a list of three).
  const NameList three = fluid_names("long", "all", 3 * 256);
  EXPECT_EQ(three.msg, "Error in Enthalpix: room for 3 of " + std::to_string(all.n) +
                           " fluid names (256 characters each)");
  EXPECT_EQ(three.n, 3);
  EXPECT_TRUE(three.guard);
  EXPECT_EQ(three.names, std::vector<std::string>(all.names.begin(), all.names.begin() + 3));

  // A field that ends inside the second name: one whole name counted, the second cut.
  const NameList cut = fluid_names("long", "all", 300);
  EXPECT_EQ(cut.n, 1);
  EXPECT_NE(cut.msg, "No errors");
  EXPECT_TRUE(cut.guard);
  EXPECT_EQ(cut.raw.substr(256), all.raw.substr(256, 44));

  // No room at all.
  for (int n : {0, -256}) {
    const NameList none = fluid_names("long", "all", n);
    EXPECT_EQ(none.n, 0);
    EXPECT_NE(none.msg, "No errors");
    EXPECT_TRUE(none.guard);
  }
}

TEST(FlatGetFluidNames, IF97OffersWaterUnderEachNameType) {
  for (const auto& [type, name] : std::vector<std::pair<std::string, std::string>>{
           {"long", "water"}, {"S", "H2O"}, {"cas", "7732-18-5"}}) {
    const NameList r = fluid_names(type, "IF97", 256000);
    EXPECT_EQ(r.msg, "No errors") << type;
    EXPECT_EQ(r.names, std::vector<std::string>{name}) << type;
  }
  // One name in a field of exactly one name's length: the whole list, "No errors".
  const NameList one = fluid_names("long", "IF97", 256);
  EXPECT_EQ(one.msg, "No errors");
  EXPECT_EQ(one.names, std::vector<std::string>{"water"});
  const NameList bad = fluid_names("x", "IF97", 256000);
  EXPECT_EQ(bad.msg, "Error in Enthalpix: type of name ('long', 'short', 'CAS') not recognized...");
  EXPECT_EQ(bad.n, 0);
}

// ---- values beside failures ------------------------------------------------------------------

TEST(FlatValues, AFailureNeverComesWithANumber) {
  // No model selected (a process that has selected none): the core leaves 0 beside
  // its message (273.15 K once converted to SI); an inverse solution whose range
  // holds no root leaves a converted 0 too.
  EXPECT_IN_FRESH_PROCESS({
    Field msg(80);
    In pt("PT");
    double p = 1.0, t = 20.0;
    EXPECT_EQ(temperature(pt.data(), &p, &t, msg.data(), pt.len(), msg.len()), NA);
    EXPECT_NE(msg.text(), "No errors");
    EXPECT_EQ(mmol(msg.data(), msg.len()), NA);
    EXPECT_NE(msg.text(), "No errors");
  });
  Field msg(80);
  In pt("PT");

  select_if97(msg);
  use_units("SI", msg);
  In h("enthalpy");
  int target = 2;
  double p_pa = 1e5, h_j = 1e9, lo = 300.0, hi = 400.0;  // no state has this enthalpy
  const double r = solve(h.data(), &h_j, pt.data(), &target, &p_pa, &lo, &hi, msg.data(), h.len(), pt.len(),
                         msg.len());
  EXPECT_NE(msg.text(), "No errors");
  EXPECT_EQ(r, NA);

  // The same with a message field too short to tell: the outcome is still seen.
  Field tiny(3);
  EXPECT_EQ(solve(h.data(), &h_j, pt.data(), &target, &p_pa, &lo, &hi, tiny.data(), h.len(), pt.len(), tiny.len()),
            NA);
  EXPECT_TRUE(tiny.guard_intact());
  Field tiny_ok(3);
  double t_k = 300.0;
  EXPECT_NE(enthalpy(pt.data(), &p_pa, &t_k, tiny_ok.data(), pt.len(), tiny_ok.len()), NA);
  EXPECT_EQ(tiny_ok.raw(), "No ");
}

// ---- message fields shorter than "No errors" -----------------------------------------------

// A field too short to hold "No errors" gets the message cut to its length, and the
// request is computed all the same: the property sets, compositions, envelope and
// isolines answered -8888.8 (or left the envelope in internal units) for every
// state when the field held fewer than 9 characters.
TEST(FlatMessages, ShortFieldsDoNotRefuseComputedRequests) {
  using Request = std::function<std::vector<double>(Field&)>;
  const In pt("PT"), tq("Tq");
  auto allprops_of = [](const In& spec, double a, double b) {
    return Request([=, &spec](Field& msg) {
      std::vector<double> o(23 + 40, -1.0);
      double* v = o.data();
      double* x = v + 23;
      allprops(spec.data(), &a, &b, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], x, x + 20, &v[8], &v[9],
               &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20], &v[21],
               &v[22], msg.data(), spec.len(), msg.len());
      return o;
    });
  };
  struct Case {
    const char* what;
    const char* model;
    std::vector<std::string> names;
    std::vector<double> z;
    Request request;
  };
  const std::vector<Case> cases = {
      {"allprops", "IF97", {"water"}, {1.0}, allprops_of(pt, 1e5, 300.0)},
      {"allprops, mixture", "PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, allprops_of(pt, 2e6, 273.15)},
      {"allpropssat", "IF97", {"water"}, {1.0},
       [&](Field& msg) {
         std::vector<double> o(33 + 40, -1.0);
         double* v = o.data();
         double* x = v + 33;
         const double a = 1e5, b = 300.0;
         allpropssat(pt.data(), &a, &b, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], x, x + 20, &v[8],
                     &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20],
                     &v[21], &v[22], &v[23], &v[24], &v[25], &v[26], &v[27], &v[28], &v[29], &v[30], &v[31], &v[32],
                     msg.data(), pt.len(), msg.len());
         return o;
       }},
      {"alltransprops", "IF97", {"water"}, {1.0},
       [&](Field& msg) {
         std::vector<double> o(7, -1.0);
         const double a = 1e5, b = 300.0;
         alltransprops(pt.data(), &a, &b, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], msg.data(), pt.len(),
                       msg.len());
         return o;
       }},
      {"vaporcmp", "PCP-SAFT", {"methane", "propane"}, {0.5, 0.5},
       [&](Field& msg) {
         std::vector<double> o(20, -1.0);
         const double a = 2e6, b = 273.15;
         vaporcmp(pt.data(), &a, &b, o.data(), msg.data(), pt.len(), msg.len());
         return o;
       }},
      {"zflow_vu", "IF97", {"water"}, {1.0},
       [&](Field& msg) {
         std::vector<double> o(12, -1.0);
         o[2] = 0.001, o[5] = 100000.0;  // v (m3/kg) and u (J/kg)
         zflow_vu(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], msg.data(),
                  msg.len());
         return o;
       }},
      {"isoline", "IF97", {"water"}, {1.0},
       [&](Field& msg) {
         std::vector<double> o(8, -1.0);
         const In iso("P"), run("T"), calc("h");
         const double p = 1e5, lo = 300.0, hi = 400.0;
         const int n = 4;
         isoline(iso.data(), &p, run.data(), calc.data(), &lo, &hi, &n, o.data(), o.data() + 4, msg.data(),
                 iso.len(), run.len(), calc.len(), msg.len());
         return o;
       }},
      {"saturationline", "PCP-SAFT", {"methane", "propane"}, {0.5, 0.5},
       [&](Field& msg) {
         std::vector<double> o(1 + 3 * 2 + 3 * 2 * 2, -1.0);
         int n = 0;
         double* t = o.data() + 1;
         double* p = t + 3;
         double* x = p + 3;
         double* y = x + 6;
         const scriptbind_descriptor dt{reinterpret_cast<long long>(t), 8, 0, 1, 1, 0, 3, 8, 1, 0, 0, 0},
             dp{reinterpret_cast<long long>(p), 8, 0, 1, 1, 0, 3, 8, 1, 0, 0, 0},
             dx{reinterpret_cast<long long>(x), 8, 0, 1, 2, 0, 2, 8, 1, 3, 16, 1},
             dy{reinterpret_cast<long long>(y), 8, 0, 1, 2, 0, 2, 8, 1, 3, 16, 1};
         saturationline(&n, &dt, &dp, &dx, &dy, msg.data(), msg.len());
         o[0] = n;
         return o;
       }},
  };
  for (const Case& c : cases) {
    Field msg(80);
    select(c.model, c.names, c.z, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.what;
    use_units("SI", msg);
    const std::vector<double> full = c.request(msg);
    ASSERT_EQ(msg.text(), "No errors") << c.what;
    for (int n : {9, 5, 1, 0}) {
      Field short_field(n);
      const std::vector<double> got = c.request(short_field);
      EXPECT_EQ(got, full) << c.what << ", field of " << n;
      EXPECT_EQ(short_field.raw(), std::string("No errors").substr(0, static_cast<std::size_t>(n))) << c.what;
      EXPECT_TRUE(short_field.guard_intact()) << c.what;
    }
  }
}

// A field of no characters may come without an address (a null pointer with length
// 0): nothing is read from or written to it. The sanitizer build sees a copy of no
// bytes to a null address, which version, the fitting stubs and getfluidnames made.
TEST(FlatLengths, FieldsOfNoCharactersMayHaveNoAddress) {
  const int zero = 0, eighty = 80;
  const double a = 1.0;
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"version", [&] {
         int v[4];
         version(nullptr, v, nullptr, &zero, &zero);
       }},
      {"getfluidnames", [&] {
         int n = -1;
         std::vector<char> msg(80);
         getfluidnames(nullptr, nullptr, &n, nullptr, msg.data(), &zero, &zero, &zero, &eighty);
         EXPECT_EQ(n, 0);
       }},
      {"p_kij", [&] {
         double p = 0.0;
         p_kij(&a, &a, &a, &p, nullptr, &zero);
         EXPECT_EQ(p, NA);
       }},
      {"prho_mset", [&] {
         double p = 0.0, rho = 0.0;
         prho_mset(&a, &a, &a, &a, &p, &rho, nullptr, &zero);
         EXPECT_EQ(rho, NA);
       }},
      {"createobject", [&] { createobject(nullptr, nullptr, &zero, &zero); }},
      {"allprops", [&] {
         double o[23], x[20], y[20];
         allprops(nullptr, &a, &a, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x, y, &o[8], &o[9],
                  &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21],
                  &o[22], nullptr, &zero, &zero);
         EXPECT_EQ(o[0], NA);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
  }
}

// A failed request has no phase compositions or fugacity coefficients: every
// component the caller reads is -8888.8, not what the model left beside its message
// (freeCubix's stored fractions, 1 for a pure liquid, a flash's last trial, the
// Aerogen mixture) and not the caller's own numbers (a record's second component).
TEST(FlatValues, AFailedRequestLeavesNoComposition) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> z;
    int n;  // components the caller reads
    const char* spec;
    double in1, in2;
  };
  const std::string table = std::string(ENTHALPIX_BUILD_DIR) + "/fluids/water_if97.tbl";
  const std::vector<Case> cases = {
      {"freeCubix", {"benzene/toluene"}, {1.0}, 2, "Zz", 1.0, 20.0},
      {"freeCubix", {"benzene/toluene"}, {1.0}, 2, "PT", 1e9, 1e5},
      {"Cubix", {"methanol/water"}, {1.0}, 2, "PT", -5.0, 20.0},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 2, "PT", 1e9, 1e5},
      {"Aerogen", {"N2", "H2O(IF)"}, {0.9, 0.1}, 2, "Zz", 1.0, 20.0},
      {"Kova", {"water"}, {1.0}, 1, "PT", -5.0, 20.0},
      {"IF97", {"water"}, {1.0}, 1, "Zz", 1.0, 20.0},
      {"Tabulon", {table}, {1.0}, 1, "PT", 1.0, 20.0},
  };
  using Vector = void(const char*, const double*, const double*, double*, char*, const int*, const int*);
  const std::pair<const char*, Vector*> vectors[] = {
      {"liquidcmp", liquidcmp}, {"vaporcmp", vaporcmp}, {"fugacoef", fugacoef}};
  for (const Case& c : cases) {
    Field msg(120);
    select(c.model, c.names, c.z, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.model;
    use_units("EX", msg);
    const In spec(c.spec);
    const std::string what = std::string(c.model) + " " + c.spec;
    double o[23], x[20], y[20];
    std::fill_n(x, 20, 3.0);
    std::fill_n(y, 20, 3.0);
    allprops(spec.data(), &c.in1, &c.in2, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x, y, &o[8], &o[9],
             &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21], &o[22],
             msg.data(), spec.len(), msg.len());
    ASSERT_NE(msg.text(), "No errors") << what;
    for (int i = 0; i < c.n; ++i) {
      EXPECT_EQ(x[i], NA) << what << ", allprops x" << i;
      EXPECT_EQ(y[i], NA) << what << ", allprops y" << i;
    }
    for (const auto& [name, fn] : vectors) {
      double v[20];
      std::fill_n(v, 20, 3.0);
      fn(spec.data(), &c.in1, &c.in2, v, msg.data(), spec.len(), msg.len());
      ASSERT_NE(msg.text(), "No errors") << what << ", " << name;
      for (int i = 0; i < c.n; ++i) EXPECT_EQ(v[i], NA) << what << ", " << name << " " << i;
    }
  }
}

// The transport set of a state the generic transport model refuses answers -8888.8 in
// all seven places, as the single viscosity and thermcond do: it kept the conductivity
// of liquid water at 20 C (0.866 W/(m K), the correlation far outside its range; the
// water's is 0.598) beside its message.
TEST(FlatValues, ARefusedTransportSetHasNoValues) {
  Field msg(120);
  select("Kova", {"water"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  const In pt("PT");
  struct Case {
    double P, T;
    bool refused;
  } cases[] = {{1.0, 20.0, true}, {100.0, 20.0, true}, {1.0, 200.0, false}};
  for (const Case& c : cases) {
    double t[7];
    std::fill_n(t, 7, 3.0);
    alltransprops(pt.data(), &c.P, &c.T, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], msg.data(), pt.len(),
                  msg.len());
    const std::string set_msg = msg.text();
    const double lambda = thermcond(pt.data(), &c.P, &c.T, msg.data(), pt.len(), msg.len());
    EXPECT_EQ(set_msg, msg.text()) << c.P << " " << c.T;
    EXPECT_EQ(set_msg != "No errors", c.refused) << c.P << " " << c.T;
    EXPECT_EQ(t[3], lambda) << c.P << " " << c.T;
    for (double v : t) EXPECT_EQ(v == NA, c.refused) << c.P << " " << c.T;
  }
}

// A model without a critical pressure (Aerogen, Kova's air) has no saturation
// values: allpropssat answers the state with "No errors" and -8888.8 in the ten
// places, as above the critical pressure. It refused every state with the message of
// its critical-pressure query ("... no info available for P_crit.", "Unknown error.").
TEST(FlatValues, SaturationSetOfAModelWithoutACriticalPoint) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> z;
  } cases[] = {{"Aerogen", {"N2", "H2O(IF)"}, {0.9, 0.1}}, {"Aerogen", {"N2"}, {1.0}}, {"Kova", {"air"}, {1.0}}};
  for (const Case& c : cases) {
    Field msg(120);
    select(c.model, c.names, c.z, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.model;
    use_units("EX", msg);
    const In pt("PT");
    const double P = 1.0, T = 20.0;
    double o[33], x[20], y[20];
    std::fill_n(o, 33, 3.0);
    allpropssat(pt.data(), &P, &T, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x, y, &o[8], &o[9],
                &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21],
                &o[22], &o[23], &o[24], &o[25], &o[26], &o[27], &o[28], &o[29], &o[30], &o[31], &o[32], msg.data(),
                pt.len(), msg.len());
    EXPECT_EQ(msg.text(), "No errors") << c.model << " " << c.names[0];
    const double h = prop("h", "PT", P, T, msg);
    EXPECT_EQ(o[4], h) << c.model << " " << c.names[0];
    for (int i = 23; i < 33; ++i) EXPECT_EQ(o[i], NA) << c.model << " " << c.names[0] << ", value " << i;
  }
}

// A given pressure at or below 0 is refused for every model with one message, as a
// volume at or below 0 is: the models' own answers did not say what was wrong
// (PCP-SAFT "Michelsen's Flash calculation: unexpected error, NaN's calculated...",
// Aerogen "the model gives no finite value at this state", Kova's (P, q) "No
// convergence.", Critix "no convergence...").
TEST(FlatMessages, APressureAtOrBelowZeroIsRefusedAsSuch) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> z;
    const char* spec;
    double in2;
  } cases[] = {{"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, "PT", 20.0},
               {"Aerogen", {"N2"}, {1.0}, "PT", 20.0},
               {"Kova", {"water"}, {1.0}, "Pq", 0.5},
               {"Critix", {"water"}, {1.0}, "PT", 375.0},
               {"IF97", {"water"}, {1.0}, "Ph", 100.0},
               {"Cubix", {"propane"}, {1.0}, "Ps", 1.0}};
  for (const Case& c : cases) {
    Field msg(120);
    select(c.model, c.names, c.z, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.model;
    use_units("EX", msg);
    for (double P : {-1.0, 0.0, -0.0}) {
      EXPECT_EQ(prop("h", c.spec, P, c.in2, msg), NA) << c.model << " " << P;
      EXPECT_EQ(msg.text(), "Error in Enthalpix: pressure at or below 0") << c.model << " " << P;
      const In spec(c.spec);
      EXPECT_EQ(enthalpy(spec.data(), &P, &c.in2, msg.data(), spec.len(), msg.len()), NA) << c.model;
      EXPECT_EQ(msg.text(), "Error in Enthalpix: pressure at or below 0") << c.model << " " << P;
    }
  }
}
