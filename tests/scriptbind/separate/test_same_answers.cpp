// The separate shared libraries give what ScriptBind gives. The program links no
// library of the suite: it opens libScriptBind.so privately (RTLD_LOCAL, first,
// so its flat functions bind to itself) and then libEnthalpix.so and the model
// libraries into the global scope, where the core's resolver finds the model
// procedures by name. The same requests go to both and must come back the same,
// bit for bit up to rounding, with the same messages.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "scriptbind/separate/loaded.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace separate;


// Every output of the complete property set.
struct Props {
  // Here and in rest the order is that of the output parameters, and the tests use the positions
  // as numbers: state[4] is h and rest[1] is cp.
  std::array<double, 8> state{};  // P, T, v, d, h, s, u, q
  // Both roads pass only the start of these arrays and no size, so the twenty slots must match
  // what the libraries expect to fill.
  std::array<double, 20> x{}, y{};
  std::array<double, 15> rest{};  // cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda
  std::string msg;
};

struct Info {
  std::array<double, 5> v{};  // Mmol, Tcrit, Pcrit, Tmin, Tmax
  std::string msg;
};

// Each message field is created with this many blanks, and the same number goes to the library as
// its length. The two must stay equal, or a library could write past the string.
constexpr int kMsg = 256;
// Width of one component name inside the joined text. Both the padding in components() and the
// length told to setfluid use it.
constexpr int kName = 256;

// ---- the flat interface of ScriptBind: lengths by address ----------------------------
namespace flat {
using SetfluidFn = void(const char*, const int*, const char*, const double*, char*, const int*, const int*,
                        const int*);
using SetunitsFn = void(const char*, const char*, const char*, const char*, char*, const int*, const int*,
                        const int*, const int*, const int*);
using AllpropsFn = void(const char*, const double*, const double*, double*, double*, double*, double*, double*,
                        double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                        double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                        char*, const int*, const int*);
using AllinfoFn = void(double*, double*, double*, double*, double*, char*, const int*);
using CalcpropFn = double(const char*, const char*, const double*, const double*, char*, const int*, const int*,
                          const int*);
}  // namespace flat

// ---- the core's C API of libEnthalpix: lengths by value ------------------------------
namespace capi {
using SetfluidFn = void(const char*, const int*, const char*, const double*, char*, std::size_t, std::size_t,
                        std::size_t);
using SetunitsFn = void(const char*, const char*, const char*, const char*, char*, std::size_t, std::size_t,
                        std::size_t, std::size_t, std::size_t);
using AllpropsFn = void(const char*, const double*, const double*, double*, double*, double*, double*, double*,
                        double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                        double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                        char*, std::size_t, std::size_t);
using AllinfoFn = void(double*, double*, double*, double*, double*, char*, std::size_t);
using CalcpropFn = double(const char*, const char*, const double*, const double*, char*, std::size_t,
                          std::size_t, std::size_t);
using VersionFn = void(const char*, int*, std::size_t);
}  // namespace capi

// One interface, either road, with the same C++ face.
class Road {
 public:
  virtual ~Road() = default;
  // Only the number of names is passed on, not the number of fractions, so fractions needs at
  // least as many entries as the model reads for that many names. The returned text is the trimmed
  // message, "No errors" on success.
  virtual std::string setfluid(const std::string& model, const std::vector<std::string>& names,
                               const std::vector<double>& fractions) = 0;
  // The unit set stays in the library, since the later property calls carry no units. It therefore
  // has to be chosen before in1 and in2 have a meaning.
  virtual std::string setunits(const std::string& set) = 0;
  // Answers for the fluid last given to setfluid on the same road, with both inputs in the units
  // last given to setunits.
  virtual Props allprops(const std::string& spec, double in1, double in2) = 0;
  virtual Info allinfo() = 0;
  virtual double calcprop(const std::string& out, const std::string& spec, double in1, double in2,
                          std::string& msg) = 0;
};

// Joins the names into one text of equal slots without separators. With two names and a width of
// 256, the second name begins at offset 256, which is where a library told that width looks for
// it.
std::string components(const std::vector<std::string>& names) {
  std::string cmp;
  for (const auto& n : names) cmp += padded(n, kName);
  return cmp;
}

class FlatRoad : public Road {
 public:
  // The lookup is by name only and dlsym knows no types. Both libraries export these five names
  // with different length conventions, so a handle to the core given here would still resolve and
  // then read addresses as lengths.
  explicit FlatRoad(void* h)
      : setfluid_(symbol<flat::SetfluidFn>(h, "setfluid")),
        setunits_(symbol<flat::SetunitsFn>(h, "setunits")),
        allprops_(symbol<flat::AllpropsFn>(h, "allprops")),
        allinfo_(symbol<flat::AllinfoFn>(h, "allinfo")),
        calcprop_(symbol<flat::CalcpropFn>(h, "calcprop")) {}
  // A name that was not found shows here as a null pointer. The calls below use the pointers
  // without testing them.
  bool complete() const { return setfluid_ && setunits_ && allprops_ && allinfo_ && calcprop_; }

  std::string setfluid(const std::string& model, const std::vector<std::string>& names,
                       const std::vector<double>& fractions) override {
    std::string msg(kMsg, ' ');
    const std::string cmp = components(names);
    // The lengths are named variables because the flat interface takes their addresses. They are
    // int, not size_t, and must live until the call returns.
    const int n = static_cast<int>(names.size()), lm = static_cast<int>(model.size()), lc = kName, lmsg = kMsg;
    // The lengths follow all other arguments, in the order of the texts they belong to: model, one
    // component slot, message.
    setfluid_(model.c_str(), &n, cmp.data(), fractions.data(), msg.data(), &lm, &lc, &lmsg);
    return trimmed(msg);
  }
  std::string setunits(const std::string& set) override {
    std::string msg(kMsg, ' ');
    const std::string basis = "PerMass";
    // A single zero serves two of the five texts, as its address may be passed twice.
    const int ls = static_cast<int>(set.size()), lb = static_cast<int>(basis.size()), l0 = 0, lmsg = kMsg;
    setunits_(set.c_str(), basis.c_str(), "", "", msg.data(), &ls, &lb, &l0, &l0, &lmsg);
    return trimmed(msg);
  }
  Props allprops(const std::string& spec, double in1, double in2) override {
    Props p;
    std::string msg(kMsg, ' ');
    const int ls = static_cast<int>(spec.size()), lmsg = kMsg;
    auto& s = p.state;
    auto& r = p.rest;
    // Nearly all of these parameters are plain double pointers, so two of them exchanged would
    // still compile and only show as wrong values. The order is the eight state values, x, y, then
    // the fifteen of rest.
    allprops_(spec.c_str(), &in1, &in2, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], p.x.data(),
              p.y.data(), &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], &r[10], &r[11],
              &r[12], &r[13], &r[14], msg.data(), &ls, &lmsg);
    p.msg = trimmed(msg);
    return p;
  }
  Info allinfo() override {
    Info i;
    std::string msg(kMsg, ' ');
    const int lmsg = kMsg;
    allinfo_(&i.v[0], &i.v[1], &i.v[2], &i.v[3], &i.v[4], msg.data(), &lmsg);
    i.msg = trimmed(msg);
    return i;
  }
  double calcprop(const std::string& out, const std::string& spec, double in1, double in2,
                  std::string& msg) override {
    // A local field of fixed length takes the raw text, so the caller's string may be empty or of
    // any length. It is replaced by the trimmed message.
    std::string m(kMsg, ' ');
    const int lo = static_cast<int>(out.size()), ls = static_cast<int>(spec.size()), lmsg = kMsg;
    const double r = calcprop_(out.c_str(), spec.c_str(), &in1, &in2, m.data(), &lo, &ls, &lmsg);
    msg = trimmed(m);
    return r;
  }

 private:
  flat::SetfluidFn* setfluid_;
  flat::SetunitsFn* setunits_;
  flat::AllpropsFn* allprops_;
  flat::AllinfoFn* allinfo_;
  flat::CalcpropFn* calcprop_;
};

// The same requests as the flat road, but every length goes by value as size_t behind the
// arguments. The two classes stay separate because a call through the wrong function type would
// not be noticed by compiler or linker.
class CoreRoad : public Road {
 public:
  explicit CoreRoad(void* h)
      : setfluid_(symbol<capi::SetfluidFn>(h, "setfluid")),
        setunits_(symbol<capi::SetunitsFn>(h, "setunits")),
        allprops_(symbol<capi::AllpropsFn>(h, "allprops")),
        allinfo_(symbol<capi::AllinfoFn>(h, "allinfo")),
        calcprop_(symbol<capi::CalcpropFn>(h, "calcprop")) {}
  bool complete() const { return setfluid_ && setunits_ && allprops_ && allinfo_ && calcprop_; }

  std::string setfluid(const std::string& model, const std::vector<std::string>& names,
                       const std::vector<double>& fractions) override {
    std::string msg(kMsg, ' ');
    const std::string cmp = components(names);
    const int n = static_cast<int>(names.size());
    // kName and kMsg are int constants. The prototype in capi converts them to size_t, which makes
    // the declared function type part of what keeps this call correct.
    setfluid_(model.c_str(), &n, cmp.data(), fractions.data(), msg.data(), model.size(), kName, kMsg);
    // The core answers "Same fluid" where nothing is set up again (IF97 always);
    // the flat interface shows "No errors" in its place.
    const std::string m = trimmed(msg);
    // Only this one text is translated. All others pass unchanged, so a real difference between
    // the roads still reaches the comparison.
    return m == "Same fluid" ? "No errors" : m;
  }
  std::string setunits(const std::string& set) override {
    std::string msg(kMsg, ' ');
    const std::string basis = "PerMass";
    setunits_(set.c_str(), basis.c_str(), "", "", msg.data(), set.size(), basis.size(), 0, 0, kMsg);
    return trimmed(msg);
  }
  Props allprops(const std::string& spec, double in1, double in2) override {
    Props p;
    std::string msg(kMsg, ' ');
    auto& s = p.state;
    auto& r = p.rest;
    allprops_(spec.c_str(), &in1, &in2, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], p.x.data(),
              p.y.data(), &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], &r[10], &r[11],
              &r[12], &r[13], &r[14], msg.data(), spec.size(), kMsg);
    p.msg = trimmed(msg);
    return p;
  }
  Info allinfo() override {
    Info i;
    std::string msg(kMsg, ' ');
    allinfo_(&i.v[0], &i.v[1], &i.v[2], &i.v[3], &i.v[4], msg.data(), kMsg);
    i.msg = trimmed(msg);
    return i;
  }
  double calcprop(const std::string& out, const std::string& spec, double in1, double in2,
                  std::string& msg) override {
    std::string m(kMsg, ' ');
    const double r = calcprop_(out.c_str(), spec.c_str(), &in1, &in2, m.data(), out.size(), spec.size(), kMsg);
    msg = trimmed(m);
    return r;
  }

 private:
  capi::SetfluidFn* setfluid_;
  capi::SetunitsFn* setunits_;
  capi::AllpropsFn* allprops_;
  capi::AllinfoFn* allinfo_;
  capi::CalcpropFn* calcprop_;
};

// The model libraries of the separate build, each with every procedure of its list
// (<library>/api.def): those the core's adapter looks up in it, its banner and its
// release hook among them.
struct Library {
  const char* file;
  // Filled from the library's own list, so a procedure added there is looked up by the export test
  // without a change here.
  std::vector<const char*> procedures;
};

// Turns each entry of an api.def into its name as a string with a comma behind it, and drops the
// return type and the parameters. The comma after the last entry is allowed in an initializer
// list.
#define ENTHALPIX_API(name, ret, params) #name,
// The order of this list is also the order of Suite::models. The export test uses one index for
// both.
const std::vector<Library>& libraries() {
  static const std::vector<Library> libs = {
      {"libWaterSteam.so", {
#include "watersteam/api.def"
                           }},
      {"libKova.so", {
#include "kova/api.def"
                     }},
      {"libCubix.so", {
#include "cubix/api.def"
                      }},
      {"libChainPolar.so", {
#include "chainpolar/api.def"
                           }},
      {"libPolygas.so", {
#include "polygas/api.def"
                        }},
      {"libCritix.so", {
#include "critix/api.def"
                       }},
      {"libSorbixa.so", {
#include "sorbixa/api.def"
                        }},
  };
  return libs;
}
#undef ENTHALPIX_API

// Both roads, opened in the order that keeps them apart.
struct Suite {
  void* scriptbind = nullptr;
  void* core = nullptr;
  std::vector<void*> models;
  // Global symbols are searched before a library's own. If the core were opened first, calls
  // inside ScriptBind to names such as allprops could bind to the core's version with its other
  // length convention, and the comparison would no longer set two implementations side by side.
  // RTLD_NOW makes an unresolved function fail at the opening and not in the middle of a test.
  Suite() {
    scriptbind = open_lib("libScriptBind.so", RTLD_NOW | RTLD_LOCAL);
    core = open_lib("libEnthalpix.so", RTLD_NOW | RTLD_GLOBAL);
    // A handle is stored even when the opening failed, so the positions still match libraries()
    // and the test can name the file that is missing.
    for (const Library& l : libraries()) models.push_back(open_lib(l.file, RTLD_NOW | RTLD_GLOBAL));
  }
};

// The libraries are opened on the first call and then shared by all tests of the program. Units
// and fluid set by one test are still in force in the next, so each test sets what it relies on.
Suite& suite() {
  static Suite s;
  return s;
}

// The tolerance is relative to the larger magnitude: for values near 1000 it is 1e-10. There is no
// absolute part, so 0 against 1e-20 fails.
void expect_same(double a, double b, const std::string& what) {
  // Equality is tested first because two equal infinities have no usable difference and would fail
  // the check below. Two NaN count as the same, while NaN against a number goes on and fails.
  if (a == b || (std::isnan(a) && std::isnan(b))) return;
  EXPECT_NEAR(a, b, 1e-13 * std::max(std::fabs(a), std::fabs(b))) << what;
}

// The position in the failure text is the index in the array, so "state 4" is h and "output 1" is
// cp.
void expect_same(const Props& a, const Props& b, const std::string& what) {
  EXPECT_EQ(a.msg, b.msg) << what;
  for (std::size_t i = 0; i < a.state.size(); ++i) expect_same(a.state[i], b.state[i], what + " state " + std::to_string(i));
  // One loop serves both compositions because x and y have the same size.
  for (std::size_t i = 0; i < a.x.size(); ++i) {
    expect_same(a.x[i], b.x[i], what + " x " + std::to_string(i));
    expect_same(a.y[i], b.y[i], what + " y " + std::to_string(i));
  }
  for (std::size_t i = 0; i < a.rest.size(); ++i) expect_same(a.rest[i], b.rest[i], what + " output " + std::to_string(i));
}

struct Request {
  // Two letters: the first names the quantity in in1, the second the one in in2. The conversion to
  // SI reads exactly these two positions.
  const char* spec;
  double in1, in2;
};

struct ModelCase {
  const char* model;
  std::vector<std::string> names;
  // Not always a share of a mixture. "methanol/water" is a single name with the single value 1.0,
  // and moist air carries its humidity ratio here.
  std::vector<double> fractions;
  std::vector<Request> requests;  // in the internal units: bar, degrees Celsius, kJ/kg
};

// A few representative requests per model with a separate library: liquid, gas
// and two-phase states where the model has them, a mixture where it takes one,
// and a pair the model refuses (same message, same -8888.8).
const std::vector<ModelCase>& cases() {
  // The Critix requests lie close around the critical point of water, near 374 degrees C, 220.6
  // bar and 322 kg/m3. Its volumes are written as reciprocals of densities on either side of it,
  // 300 and 350.
  static const std::vector<ModelCase> c = {
      {"IF97", {"water"}, {1.0}, {{"PT", 10.0, 100.0}, {"PT", 1.0, 300.0}, {"Ph", 10.0, 2000.0}, {"Tq", 150.0, 0.3}, {"hs", 3000.0, 7.0}}},
      {"Kova", {"ammonia"}, {1.0}, {{"PT", 20.0, 0.0}, {"PT", 1.0, 50.0}, {"Tq", -10.0, 0.5}, {"Ph", 5.0, 800.0}}},
      {"Kova", {"air"}, {1.0}, {{"PT", 1.0, 25.0}, {"Ph", 1.0, 400.0}}},
      {"Kova", {"moist air"}, {0.01}, {{"PT", 1.0, 25.0}, {"PT", 1.0, 60.0}}},  // humidity ratio 0.01
      {"Cubix", {"methanol/water"}, {1.0}, {{"PT", 1.0, 40.0}, {"PT", 1.0, 85.0}, {"PT", 1.0, 150.0}, {"Pq", 1.0, 0.5}}},
      {"PCP-SAFT", {"methane", "propane"}, {0.4, 0.6}, {{"PT", 20.0, 20.0}, {"PT", 60.0, -40.0}, {"PT", 1.0, 50.0}}},
      {"PCP-SAFT", {"propane"}, {1.0}, {{"PT", 20.0, 20.0}, {"Tq", 0.0, 0.5}, {"Ph", 5.0, 300.0}}},
      {"Polygas", {"nitrogen"}, {1.0}, {{"PT", 10.0, 25.0}, {"Ph", 10.0, 300.0}, {"Tq", -180.0, 1.0}}},
      {"Critix", {"water"}, {1.0}, {{"PT", 221.0, 375.0}, {"PT", 230.0, 380.0}, {"Tv", 374.0, 1.0 / 300.0}, {"Pv", 220.0, 1.0 / 350.0}}},
  };
  return c;
}

}  // namespace

TEST(SeparateLibraries, EveryLibraryExportsWhatTheCoreLooksUpInIt) {
  Suite& s = suite();
  ASSERT_NE(s.core, nullptr);
  for (std::size_t k = 0; k < libraries().size(); ++k) {
    const Library& l = libraries()[k];
    // This has to end the test. With glibc a null handle means the default search scope, so dlsym
    // could find the name in another library and the check would pass for a library that was never
    // opened.
    ASSERT_NE(s.models[k], nullptr) << l.file;
    // A missing name does not stop the loop, so one run reports all the names a library lacks.
    for (const char* name : l.procedures) EXPECT_NE(dlsym(s.models[k], name), nullptr) << l.file << ": " << name;
  }
}

TEST(SeparateLibraries, EachLibraryAnswersItsOwnVersionRecord) {
  struct Case {
    const char* file;
    const char* procedure;
    std::array<int, 4> record;
  };
  const Case cases[] = {
      {"libWaterSteam.so", "libwatersteam_getversion", {2, 1, 1, 15}},
      {"libKova.so", "libkova_getversion", {3, 0, 1, 20}},
      {"libCubix.so", "cx3_getversion", {3, 0, 1, 9}},
      {"libChainPolar.so", "pcps_getversion", {2, 5, 1, 20}},
      {"libPolygas.so", "libpolygas_getversion", {1, 0, 1, 14}},
      {"libCritix.so", "cr_getversion", {2, 0, 1, 0}},
  };
  // Called for its effect: RTLD_NOLOAD below returns a handle only for a library that is already
  // in the process. Without this line the test would fail when run alone.
  suite();
  for (const Case& c : cases) {
    void* h = dlopen((lib_dir + c.file).c_str(), RTLD_NOW | RTLD_NOLOAD);
    auto* fn = symbol<void(int*)>(h, c.procedure);
    ASSERT_NE(fn, nullptr) << c.file;
    // No expected record begins with 0, so a procedure that writes nothing is noticed.
    std::array<int, 4> v{0, 0, 0, 0};
    fn(v.data());
    EXPECT_EQ(v, c.record) << c.file;
  }
}

TEST(SeparateLibraries, TheCoreAnswersEveryModelsVersionByName) {
  // The core's version entry by name. Critix answers its adapter's constant,
  // Sorbixa keeps -9; the four models that exist only in ScriptBind have no
  // library here and keep -9 too; a name that is no model gives -8.
  struct Case {
    const char* name;
    std::array<int, 4> record;
  };
  // The Critix record differs on purpose from the 2, 0, 1, 0 its library gives in the test above,
  // because this one comes from the adapter. The row "kova" holds that names are matched with
  // their case.
  const Case cases[] = {
      {"Enthalpix", {3, 2, 4, 354}},   {"IF97", {2, 1, 1, 15}},     {"Kova", {3, 0, 1, 20}},
      {"Cubix", {3, 0, 1, 9}},         {"PCP-SAFT", {2, 5, 1, 20}}, {"Polygas", {1, 0, 1, 14}},
      {"Critix", {2, 0, 0, 0}},        {"Sorbixa", {-9, -9, -9, -9}}, {"freeCubix", {-9, -9, -9, -9}},
      {"Aerogen", {-9, -9, -9, -9}},   {"Tabulon", {-9, -9, -9, -9}}, {"RefProp", {-9, -9, -9, -9}},
      {"sPCP-SAFT", {-8, -8, -8, -8}}, {"NH3-H2O", {-8, -8, -8, -8}}, {"kova", {-8, -8, -8, -8}},
  };
  auto* ex_getversion = symbol<capi::VersionFn>(suite().core, "ex_getversion");
  ASSERT_NE(ex_getversion, nullptr);
  for (const Case& c : cases) {
    std::array<int, 4> v{0, 0, 0, 0};
    const std::string name = c.name;
    // The name goes with its exact length and without padding, unlike the component names of
    // setfluid.
    ex_getversion(name.c_str(), v.data(), name.size());
    EXPECT_EQ(v, c.record) << c.name;
  }
}

TEST(SeparateLibraries, SameAnswersAsScriptBind) {
  Suite& s = suite();
  FlatRoad flat_road(s.scriptbind);
  CoreRoad core_road(s.core);
  ASSERT_TRUE(flat_road.complete());
  ASSERT_TRUE(core_road.complete());
  // Two images, not one reached twice.
  ASSERT_NE(dlsym(s.scriptbind, "allprops"), dlsym(s.core, "allprops"));
  // The unit set is the outer loop, so every fluid is set up again under each set. "EX" takes the
  // inputs of the table as they stand.
  for (const std::string units : {"EX", "SI"}) {
    // A refusal must stop here: with different units on the two roads every later comparison would
    // fail for the wrong reason.
    ASSERT_EQ(flat_road.setunits(units), "No errors");
    ASSERT_EQ(core_road.setunits(units), "No errors");
    for (const ModelCase& m : cases()) {
      const std::string fluid = std::string(m.model) + " " + m.names[0] + " [" + units + "]";
      // Each library holds its own current fluid, so both roads must be set before the first
      // request is sent to either.
      const std::string a = flat_road.setfluid(m.model, m.names, m.fractions);
      const std::string b = core_road.setfluid(m.model, m.names, m.fractions);
      EXPECT_EQ(a, "No errors") << fluid;
      EXPECT_EQ(b, "No errors") << fluid;
      const Info ia = flat_road.allinfo(), ib = core_road.allinfo();
      EXPECT_EQ(ia.msg, ib.msg) << fluid;
      for (std::size_t i = 0; i < ia.v.size(); ++i) expect_same(ia.v[i], ib.v[i], fluid + " info " + std::to_string(i));
      for (const Request& r : m.requests) {
        // Copies, because the table is shared by both passes and must keep its values in the
        // internal units.
        double in1 = r.in1, in2 = r.in2;
        if (units == "SI") {  // the same states in K, Pa and J/kg
          const std::string spec = r.spec;
          // Converts by the letter of the quantity: for "PT" 10 and 100 become 1e6 Pa and 373.15
          // K, for "hs" 3000 and 7 become 3e6 and 7000. Volume and quality are the same in both
          // sets and fall to the default; a request with u would need a case of its own.
          auto to_si = [](char c, double v) {
            switch (c) {
              case 'P': return v * 1e5;
              case 'T': return v + 273.15;
              case 'h': return v * 1e3;
              case 's': return v * 1e3;
              default: return v;
            }
          };
          in1 = to_si(spec[0], in1);
          in2 = to_si(spec[1], in2);
        }
        // Shows the inputs as they stand in the table, also in the SI pass. The unit set is
        // already part of the fluid's label.
        const std::string what = fluid + " " + r.spec + " " + std::to_string(r.in1) + ", " + std::to_string(r.in2);
        const Props pa = flat_road.allprops(r.spec, in1, in2);
        const Props pb = core_road.allprops(r.spec, in1, in2);
        expect_same(pa, pb, what);
        // Two failures alike would pass the comparison: every state here is one
        // the model answers, with values.
        if (std::string(r.spec) != "xy") {
          // Checking one road is enough, since expect_same has just compared the two messages.
          EXPECT_EQ(pb.msg, "No errors") << what;
          // P, T, v, h and s. The remaining three, d, u and q, are compared between the roads but
          // not required to have a value.
          for (int i : {0, 1, 2, 4, 5}) EXPECT_NE(pb.state[i], NA) << what << " state " << i;
        }
        std::string ma, mb;
        // Asks for one property through its own entry point at the same state, so this route is
        // compared as well as the complete set.
        const double ca = flat_road.calcprop("cp", r.spec, in1, in2, ma);
        const double cb = core_road.calcprop("cp", r.spec, in1, in2, mb);
        EXPECT_EQ(ma, mb) << what;
        expect_same(ca, cb, what + " cp");
      }
    }
  }
}

TEST(SeparateLibraries, ARefusedPairGivesTheSameMessageOnBothRoads) {
  Suite& s = suite();
  FlatRoad flat_road(s.scriptbind);
  CoreRoad core_road(s.core);
  ASSERT_EQ(flat_road.setfluid("IF97", {"water"}, {1.0}), "No errors");
  ASSERT_EQ(core_road.setfluid("IF97", {"water"}, {1.0}), "No errors");
  const Props a = flat_road.allprops("xy", 1.0, 1.0);
  const Props b = core_road.allprops("xy", 1.0, 1.0);
  // Equal messages alone would also hold if both roads accepted the pair. This line demands that
  // it was refused.
  EXPECT_NE(a.msg, "No errors");
  EXPECT_EQ(a.msg, b.msg);
  EXPECT_EQ(a.state[0], NA);
  EXPECT_EQ(b.state[0], NA);
  // A fluid no library offers, and the stub model: both answer alike.
  EXPECT_EQ(flat_road.setfluid("Polygas", {"nosuchgas"}, {1.0}), core_road.setfluid("Polygas", {"nosuchgas"}, {1.0}));
  // Only agreement is asked for, not a certain text. The order in which the two calls run is not
  // fixed by the language, which does not matter because each road works on its own library.
  EXPECT_EQ(flat_road.setfluid("Sorbixa", {"water"}, {1.0}), core_road.setfluid("Sorbixa", {"water"}, {1.0}));
}
