// The run-time binding of a user's REFPROP library and the forwarders over it,
// with our own stand-in library; and the not-available answers without one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/fresh_process.hpp"
#include "refprop/binding.hpp"
#include "refprop/refprop.hpp"
#include "support.hpp"

namespace {

// Compared exactly with EXPECT_EQ below, so it has to be the very double that the forwarders
// store.
constexpr double NA = -8888.8;
using rptest::FakeFolder;

// Packs the paths into one blank-padded text of 255 characters each, as SETUP takes them, and
// returns its code, with the trimmed message in msg. An empty list gives a count of 0 and an empty
// text. A path over 255 characters would be cut by fields().
int setup(const std::vector<std::string>& paths, const std::string& hmx, std::string& msg) {
  int nc = static_cast<int>(paths.size());
  const std::string files = rptest::fields(paths, 255);
  std::string hmx_f = rptest::fields({hmx}, 256);
  // No test expects -99, so a SETUP that left the code unwritten would show.
  int ierr = -99;
  char herr[256];
  // The numbers at the end are the lengths of the character arguments, in the order of those
  // arguments: paths, mixture file, "DEF", message.
  SETUP(&nc, files.c_str(), hmx_f.c_str(), "DEF", &ierr, herr, 255, 256, 3, sizeof herr);
  msg = rptest::trimmed(herr, sizeof herr);
  return ierr;
}

// One setting of ENTHALPIX_REFPROP and the text its refusal must contain.
struct Unavailable {
  const char* setting;  // nullptr: unset
  std::string reason;   // text expected after "REFPROP library not available: "
};

// Goes through the settings one after another in a single process, so a failed bind must not
// stick: otherwise the second case would answer with the reason of the first. For each setting it
// then calls the forwarders and looks for NA in their outputs.
void not_available_everywhere() {
  const std::string portix = std::string(ENTHALPIX_BUILD_DIR) + "/lib/libPortix.so";
  const std::string text_file = std::string(ENTHALPIX_SOURCE_DIR) + "/CMakeLists.txt";
  // The cases go from no setting at all to a file that exists but cannot be loaded; libPortix.so
  // loads and fails only at the look-up of a routine.
  const Unavailable cases[] = {
      {nullptr, "the setting ENTHALPIX_REFPROP is not set"},
      {"librefprop.so", "the setting ENTHALPIX_REFPROP is not an absolute path: librefprop.so"},
      {"/nonexistent/librefprop.so", "no file /nonexistent/librefprop.so"},
      {portix.c_str(), "the routine SETUPdll is missing from " + portix},
      {text_file.c_str(), text_file},  // the loader's own text names the file
  };
  for (const Unavailable& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    const std::string reason = c.reason;
    if (c.setting)
      setenv("ENTHALPIX_REFPROP", c.setting, 1);
    else
      unsetenv("ENTHALPIX_REFPROP");
    std::string msg;
    EXPECT_EQ(setup({"/tmp/FAKEA.FLD"}, "/tmp/HMX.BNC", msg), 1);
    EXPECT_EQ(msg.rfind("REFPROP library not available: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(reason), std::string::npos) << msg;
    EXPECT_EQ(refprop_binding::bind(), nullptr);

    // x and y start at zero, so finding NA in all 20 entries shows that the whole arrays are
    // written, not just the entry of the one component in z.
    std::array<double, 20> z{1.0}, x{}, y{};
    double T = 300, P = 100, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
    int ierr = 0;
    // Longer than the 256 characters in setup() and not initialised. It equals msg after trimming
    // only if the forwarder fills the rest of the buffer with blanks or nulls.
    char herr[300];
    TPFLSH(&T, &P, z.data(), &D, &Dl, &Dv, x.data(), y.data(), &q, &e, &h, &s, &cv, &cp, &w, &ierr, herr,
           sizeof herr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(rptest::trimmed(herr, sizeof herr), msg);
    for (double v : {D, Dl, Dv, q, e, h, s, cv, cp, w}) EXPECT_EQ(v, NA);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(x[i] == NA && y[i] == NA);
    EXPECT_EQ(T, 300.0);  // inputs untouched
    EXPECT_EQ(P, 100.0);

    // P was an input of TPFLSH and still holds 100. Here it is an output, so its change to NA
    // comes from this call.
    int kq = 1;
    double Tq = 0;
    TQFLSH(&T, &q, z.data(), &kq, &P, &D, &Dl, &Dv, x.data(), y.data(), &e, &h, &s, &cv, &cp, &w, &ierr, herr,
           sizeof herr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(P, NA);
    (void)Tq;
    double ab = 1, ab2 = 2;
    int kph = 2, kg = 0;
    double dmin = 0, dmax = 0;
    // Back to 0 so that the 1 expected below comes from ABFL1. T still holds 300, so its NA is new
    // as well.
    ierr = 0;
    ABFL1("PH", &ab, &ab2, z.data(), &kph, &kg, &dmin, &dmax, &T, &P, &D, &ierr, herr, 2, sizeof herr);
    EXPECT_EQ(ierr, 1);
    EXPECT_TRUE(T == NA && P == NA && D == NA);

    EXPECT_EQ(WMOL(z.data()), NA);
    // ABFL1 has left NA in T and D, so both get ordinary values again before they serve as inputs.
    T = 300;
    D = 1;
    double o[22];
    THERM2(&T, &D, z.data(), &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11],
           &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21]);
    for (double v : o) EXPECT_EQ(v, NA);
    // q only lends its storage here, to the last output of THERM, called hjt in the tests below.
    THERM(&T, &D, z.data(), &P, &e, &h, &s, &cv, &cp, &w, &q);
    EXPECT_TRUE(P == NA && cv == NA && q == NA);
    double eta = 0, tcx = 0, sigma = 0, tc = 0, pc = 0, dc = 0;
    TRNPRP(&T, &D, z.data(), &eta, &tcx, &ierr, herr, sizeof herr);
    EXPECT_TRUE(eta == NA && tcx == NA && ierr == 1);
    SURFT(&T, &D, z.data(), &sigma, &ierr, herr, sizeof herr);
    EXPECT_EQ(sigma, NA);
    CRITP(z.data(), &tc, &pc, &dc, &ierr, herr, sizeof herr);
    EXPECT_TRUE(tc == NA && pc == NA && dc == NA && ierr == 1);
    double tmin = 0, tmax = 0, dmx = 0, pmx = 0;
    LIMITS("EOS", z.data(), &tmin, &tmax, &dmx, &pmx, 3);
    EXPECT_TRUE(tmin == NA && tmax == NA && dmx == NA && pmx == NA);
    std::array<double, 20> f{};
    FGCTY(&T, &D, z.data(), f.data());
    for (double v : f) EXPECT_EQ(v, NA);
    int i = 2, j = 0, one = 1;
    double tau = 1, delta = 1, tred = 0, dred = 0;
    EXPECT_EQ(PHI0(&i, &j, &T, &D, z.data()), NA);
    EXPECT_EQ(PHIK(&one, &i, &j, &tau, &delta), NA);
    EXPECT_EQ(PHIX(&i, &j, &tau, &delta, z.data()), NA);
    REDX(z.data(), &tred, &dred);
    EXPECT_TRUE(tred == NA && dred == NA);
  }
}

// In a process that has not bound the library: once bound, it stays bound.
TEST(RefpropBinding, NotAvailableAnswersTheReasonAndTheNotAvailableValueEverywhere) {
  EXPECT_IN_FRESH_PROCESS(not_available_everywhere());
}

// The steps depend on each other. The count goes to 1, then 2, stays 2 after the failure, drops to
// 1 after the warning and stays 1 after the empty list, so reordering them would change the
// expected counts.
TEST(RefpropBinding, SetupJoinsThePathsAndKeepsTheComponentCountOfTheLastSuccess) {
  FakeFolder folder;
  rptest::use_fake();
  std::string msg;
  ASSERT_EQ(setup({folder.path("FAKEA.FLD")}, folder.path("HMX.BNC"), msg), 0) << msg;
  EXPECT_EQ(refprop_binding::component_count(), 1);
  // Looked up only after the first set-up, because hook() finds the library only when the binding
  // has already opened it.
  auto last_text = rptest::hook<fake_last_text_t>("fake_last_text");
  ASSERT_NE(last_text, nullptr);
  EXPECT_EQ(std::string(last_text("SETUP")), folder.path("FAKEA.FLD"));

  ASSERT_EQ(setup({folder.path("FAKEA.FLD"), folder.path("FAKEB.FLD")}, folder.path("HMX.BNC"), msg), 0) << msg;
  // The two 255-character fields arrive as one text, with the padding gone and '|' between the
  // paths.
  EXPECT_EQ(std::string(last_text("SETUP")), folder.path("FAKEA.FLD") + "|" + folder.path("FAKEB.FLD"));
  EXPECT_EQ(refprop_binding::component_count(), 2);

  // A failed set-up keeps the count of the last good one and passes the library's text.
  EXPECT_EQ(setup({folder.path("FAKEA.FLD"), folder.path("NOPE.FLD"), folder.path("FAKEB.FLD")},
                  folder.path("HMX.BNC"), msg),
            101);
  EXPECT_EQ(msg, "[SETUP error 101] error in opening file " + folder.path("NOPE.FLD"));
  EXPECT_EQ(refprop_binding::component_count(), 2);

  // A warning (negative code) is a success.
  rptest::hook<fake_next_answer_t>("fake_next_answer")("SETUP", -117, "[SETUP warning -117] a warning", NAN,
                                                       nullptr, nullptr);
  // One component on purpose: the count must move from 2 to 1, while a warning taken as a failure
  // would leave it at 2.
  EXPECT_EQ(setup({folder.path("FAKEB.FLD")}, folder.path("HMX.BNC"), msg), -117);
  EXPECT_EQ(refprop_binding::component_count(), 1);

  // A count outside 1 to 20 never reaches the library (nor reads past the caller's list).
  const int before = rptest::calls("SETUP");
  // The count passed is 0. The 1 is the forwarder's own answer, since the number of SETUP calls
  // does not change.
  EXPECT_EQ(setup({}, folder.path("HMX.BNC"), msg), 1);
  EXPECT_EQ(rptest::calls("SETUP"), before);
  EXPECT_EQ(refprop_binding::component_count(), 1);
}

// Every flash and ABFL1 through the forwarders, back from one state of the stand-in.
TEST(RefpropBinding, EveryFlashAndAbfl1RecoversTheStateItWasGiven) {
  FakeFolder folder;
  rptest::use_fake();
  std::string msg;
  ASSERT_EQ(setup({folder.path("FAKEA.FLD"), folder.path("FAKEB.FLD")}, folder.path("HMX.BNC"), msg), 0) << msg;
  std::array<double, 20> z{0.4, 0.6};
  // 520 K lies above the mixture's critical temperature of 340 K (checked at the end), so the
  // state is one-phase and both Dl and Dv must equal D.
  double T = 520.0, D = 3.1;
  double P, e, h, s, cv, cp, w, hjt;
  THERM(&T, &D, z.data(), &P, &e, &h, &s, &cv, &cp, &w, &hjt);
  ASSERT_GT(P, 0.0);

  struct Case {
    const char* name;
    char a, b;
  };
  const Case flashes[] = {{"TP", 'T', 'P'}, {"PD", 'P', 'D'}, {"PH", 'P', 'H'}, {"PS", 'P', 'S'},
                          {"PE", 'P', 'E'}, {"TD", 'T', 'D'}, {"DH", 'D', 'H'}, {"DS", 'D', 'S'},
                          {"DE", 'D', 'E'}, {"HS", 'H', 'S'}, {"TH", 'T', 'H'}, {"TS", 'T', 'S'},
                          {"TE", 'T', 'E'}};
  // Gives the reference value for a letter; the default branch serves 'E'.
  auto val = [&](char c) {
    switch (c) {
      case 'T': return T;
      case 'P': return P;
      case 'D': return D;
      case 'H': return h;
      case 'S': return s;
      default: return e;
    }
  };
  for (const Case& c : flashes) {
    SCOPED_TRACE(c.name);
    double a = val(c.a), b = val(c.b);
    std::array<double, 12> o{};
    std::array<double, 20> x{}, y{};
    const std::string pair{c.a, c.b};
    int xpos = 0;
    // Finds where x sits among the 12 outputs: after those of T, P and D that are not given, then
    // Dl and Dv. For "TP" only D is missing, so x is at 1 + 2 = 3; for "HS" all three are missing
    // and x is at 3 + 2 = 5.
    for (char k : {'T', 'P', 'D'}) xpos += pair.find(k) == std::string::npos;
    xpos += 2;
    std::array<double*, 12> p;
    // o keeps unused slots where x and y stand, so an index into o equals the position in the
    // argument list.
    for (int i = 0; i < 12; ++i) p[i] = (i == xpos) ? x.data() : (i == xpos + 1) ? y.data() : &o[i];
    int ierr = -1, kr = 1;
    char herr[255];
    const std::string n = pair;
// The output list is the same length for each pair, because a flash omits exactly the two values
// it is given. The calls can thus share one list; TH, TS and TE only add the root flag kr before
// it.
#define ARGS p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], &ierr, herr, sizeof herr
    if (n == "TP") TPFLSH(&a, &b, z.data(), ARGS);
    if (n == "PD") PDFLSH(&a, &b, z.data(), ARGS);
    if (n == "PH") PHFLSH(&a, &b, z.data(), ARGS);
    if (n == "PS") PSFLSH(&a, &b, z.data(), ARGS);
    if (n == "PE") PEFLSH(&a, &b, z.data(), ARGS);
    if (n == "TD") TDFLSH(&a, &b, z.data(), ARGS);
    if (n == "DH") DHFLSH(&a, &b, z.data(), ARGS);
    if (n == "DS") DSFLSH(&a, &b, z.data(), ARGS);
    if (n == "DE") DEFLSH(&a, &b, z.data(), ARGS);
    if (n == "HS") HSFLSH(&a, &b, z.data(), ARGS);
    if (n == "TH") THFLSH(&a, &b, z.data(), &kr, ARGS);
    if (n == "TS") TSFLSH(&a, &b, z.data(), &kr, ARGS);
    if (n == "TE") TEFLSH(&a, &b, z.data(), &kr, ARGS);
#undef ARGS
    ASSERT_EQ(ierr, 0) << rptest::trimmed(herr, sizeof herr);
    // The outputs in order: T, P, D not given, Dl, Dv, x, y, q, e, h, s not given, Cv, Cp, w.
    int i = 0;
    for (char k : {'T', 'P', 'D'})
      if (pair.find(k) == std::string::npos) {
        // i moves only for outputs the flash has. For "PH" this reads T from o[0] and D from o[1].
        EXPECT_NEAR(o[i++], val(k), 1e-8 * std::fabs(val(k))) << k;
      }
    EXPECT_NEAR(o[i++], D, 1e-8 * D);
    EXPECT_NEAR(o[i++], D, 1e-8 * D);
    // Steps over the slots of x and y, which went to their own arrays.
    i += 2;
    EXPECT_DOUBLE_EQ(x[1], 0.6);
    EXPECT_DOUBLE_EQ(y[0], 0.4);
    EXPECT_EQ(o[i++], 2.0);
    for (char k : {'E', 'H', 'S'})
      if (pair.find(k) == std::string::npos) {
        // The added 1e-9 keeps the tolerance from vanishing when the reference value is near zero.
        EXPECT_NEAR(o[i++], val(k), 1e-7 * std::fabs(val(k)) + 1e-9) << k;
      }
    EXPECT_NEAR(o[i++], cv, 1e-7 * cv);
    EXPECT_NEAR(o[i++], cp, 1e-7 * cp);
    EXPECT_NEAR(o[i++], w, 1e-7 * w);
  }

  // ABFL1 with each of its codes; "SH" takes s first.
  const char* codes[] = {"PD", "PH", "PS", "PE", "TH", "TS", "TE", "DH", "DS", "DE", "SH"};
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    double a = val(code[0] == 'S' ? 'S' : code[0]), b = val(code[1]);
    // The starting values differ from the expected state, so t, p and d must all be written,
    // including one that was itself an input, such as t for "TH".
    double t = 1000, p = 0, d = 1, dmin = 0.0001, dmax = 2000;
    int kph = 2, kg = 0, ierr = -1;
    char herr[255];
    ABFL1(code, &a, &b, z.data(), &kph, &kg, &dmin, &dmax, &t, &p, &d, &ierr, herr, 2, sizeof herr);
    ASSERT_EQ(ierr, 0) << rptest::trimmed(herr, sizeof herr);
    EXPECT_NEAR(t, T, 1e-8 * T);
    EXPECT_NEAR(p, P, 1e-8 * P);
    EXPECT_NEAR(d, D, 1e-8 * D);
  }

  // Passed-through values of the other routines.
  EXPECT_DOUBLE_EQ(WMOL(z.data()), 0.4 * 50 + 0.6 * 30);
  double tc, pc, dc;
  int ierr = -1;
  char herr[255];
  CRITP(z.data(), &tc, &pc, &dc, &ierr, herr, sizeof herr);
  EXPECT_EQ(ierr, 0);
  // In numbers: Tc = 160 + 180 = 340 K, Dc = 1 / (0.08 + 0.075) = 6.452 mol/L, and Pc = 3/8 Dc R
  // Tc, about 6839 kPa.
  EXPECT_DOUBLE_EQ(tc, 0.4 * 400 + 0.6 * 300);
  EXPECT_DOUBLE_EQ(dc, 1.0 / (0.4 / 5 + 0.6 / 8));
  EXPECT_DOUBLE_EQ(pc, 3.0 / 8.0 * dc * 8.314462618 * tc);
  RMIX(z.data());
  EXPECT_EQ(refprop_binding::gas_constant(), 8.314462618);
}

}  // namespace
