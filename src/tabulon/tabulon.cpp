/*
 * Exports the C-callable interface of the table look-up: selecting a fluid or table file,
 * reporting the loaded table's header, and evaluating properties at a state given by an input
 * pair. Text arguments arrive as pointers whose lengths follow at the end of the argument list,
 * and texts go back through common::fassign. Selections are written into the process-wide state
 * objects of tables.hpp; a load then runs through thermo::inittable, and later queries go through
 * tabulon_props::calc_props. Fluid and table definitions may come in either order, and two flags
 * remember which half is waiting for the other. Values that cannot be given come back as
 * common::NA.
 */
#include "tabulon/tabulon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "tabulon/search.hpp"
#include "tabulon/tables.hpp"
#include "tabulon/tabulon_props.hpp"

namespace tabulon_table {
// Sets nothing up and only writes its message, so a fluid definition that meets a table definition
// ends with this text. In setfluid the text also marks the selection as failed, and the same
// selection is then processed again.
void tablesetup(std::string& errmsg) { errmsg = "TableSetup not available in Python and Excel..."; }
}  // namespace tabulon_table

namespace tabulon {

// The result is 32 characters long whatever the input: longer text is cut and shorter text is
// padded with blanks, so "PH" gives "ph" and 30 blanks. Comparisons must allow for the padding.
// Only A to Z are changed; other bytes pass through.
std::string tolower(std::string_view s) {
  s = common::rtrim(s);
  std::string r(32, ' ');
  for (std::size_t i = 0; i < std::min<std::size_t>(s.size(), 32); ++i) {
    const char c = s[i];
    r[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return r;
}

namespace {

// A text field as the model stores it: cut to n characters, trailing blanks off.
std::string stored(const char* p, std::size_t len, std::size_t n) {
  std::string_view v = common::ftrim(p, len);
  // The cut can leave blanks at the new end, hence the second trim: "ab  cd" cut to 4 characters
  // is "ab  " and is stored as "ab".
  if (v.size() > n) v = common::rtrim(v.substr(0, n));
  return std::string(v);
}

// The path goes into two state objects, and the readers take the one in thermo::st. The message is
// preset before inittable runs, and setfluid compares against this exact text to tell success from
// failure, so the two literals must stay the same.
void load(std::string name, std::string& msg) {
  auto& f = tabulon_fluid::st;
  f.tabfile = name;
  thermo::st.tabfile = std::move(name);
  msg = "No errors";
  thermo::inittable(2, msg);
}

// Shared body of both fluid selections. A changed selection is stored and, unless old is set, the
// model "Tabulon" loads its table at once with the first component as the file path. The flags are
// then updated, so that a table definition given earlier is paired with this fluid.
void setfluid(bool old, const char* sublibrary, const int* ncomp, const char* comp, const double* conc, char* errmsg,
              std::size_t sublibrary_len, std::size_t comp_len, std::size_t errmsg_len) {
  auto& f = tabulon_fluid::st;
  // The change test compares with the last selection as given: a table read
  // replaces the header's model and component names with the file's own, which
  // would make every repeated selection of a table look new.
  // A selection whose set-up failed is no selection to keep: the same one again is
  // set up again (answering it unchanged reported success with no table loaded).
  static std::string last_sub;
  static std::array<std::string, 20> last_comp;
  static bool last_failed = false;
  const std::string sub = stored(sublibrary, sublibrary_len, 32);
  // A null count is taken as 0, and counts outside 0..20 are pulled into that range because the
  // component and concentration arrays hold 20 entries.
  const int n = std::clamp(ncomp ? *ncomp : 0, 0, 20);
  bool changed = last_failed || sub != last_sub || n != f.ncomp;
  // Component names lie in one block of fields comp_len wide, so name k starts at k * comp_len.
  // The loop runs only when the counts agree and stops at the first difference. A NaN
  // concentration never equals itself and so counts as a change.
  for (int k = 0; k < n && !changed; ++k)
    changed = stored(comp + k * comp_len, comp_len, 256) != last_comp[k] || conc[k] != f.conc[k];
  if (changed) {
    f.sublibrary = sub;
    last_sub = sub;
    f.ncomp = n;
    for (int k = 0; k < n; ++k) {
      f.comp[k] = stored(comp + k * comp_len, comp_len, 256);
      last_comp[k] = f.comp[k];
      f.conc[k] = conc[k];
    }
    // Starting from the caller's own text means that a branch which runs no set-up hands that text
    // back.
    std::string msg(common::ftrim(errmsg, errmsg_len));
    if (!old && sub == "Tabulon") {
      // The table file is the caller's own path, kept as given (NUL included,
      // which the reader refuses).
      load(n > 0 ? std::string(common::ftrim(comp, comp_len)) : std::string(), msg);
    } else {
      f.fluid = n > 0 ? f.comp[0].substr(0, 32) : std::string();
      f.database = sub;
      if (f.table_defined) tabulon_table::tablesetup(msg);
    }
    common::fassign(errmsg, errmsg_len, msg);
    // Any message other than the preset success text counts as a failure, which forces the set-up
    // to run again even if the next selection is identical.
    last_failed = msg != "No errors";
  } else if (!old) {
    // An unchanged selection leaves errmsg and both flags as they were; with old set, the flags
    // below are still updated.
    return;
  }
  // A waiting table definition is used up by this fluid, so both flags are cleared; otherwise the
  // fluid waits for definition_given to find it.
  if (f.table_defined) {
    f.table_defined = false;
    f.fluid_defined = false;
  } else {
    f.fluid_defined = true;
  }
}

// Counterpart of the flag step in setfluid, called once the table's fields are stored. If a fluid
// is waiting, the set-up runs and both flags are cleared; if not, the table waits and errmsg is
// not written.
void definition_given(char* errmsg, std::size_t errmsg_len) {
  auto& f = tabulon_fluid::st;
  if (f.fluid_defined) {
    std::string msg;
    tabulon_table::tablesetup(msg);
    common::fassign(errmsg, errmsg_len, msg);
    f.fluid_defined = false;
    f.table_defined = false;
  } else {
    f.table_defined = true;
  }
}

// A derived value from evaluated outputs: -8888.8 when any of them is.
bool usable(std::initializer_list<double> xs) {
  for (double x : xs)
    if (!common::is_valid(x)) return false;
  return true;
}

// (dP/dv)_T from the speed of sound: (dP/dv)_s is -(c/v)^2, and the factor cv/cp turns it into the
// isothermal slope. With c = 300, v = 0.1, cv = 0.7 and cp = 1 it is -9e6 * 0.7 = -6.3e6.
double dpdv_of(const tabulon_props::Outputs& o) {
  if (!usable({o.c, o.v, o.cv, o.cp})) return common::NA;
  return -(o.c / o.v) * (o.c / o.v) * o.cv / o.cp;
}

// (dP/dT)_v = sqrt(-(c/v)^2 (cv/cp)(cv - cp)/T), with the sign of beta = (dP/du)_rho,
// which (dP/dT)_v shares since cv > 0 (negative in water below 4 degrees C).
double dpdt_of(const tabulon_props::Outputs& o) {
  // A valid dpdv already implies valid cv and cp, so the test below does not repeat them. Both
  // dpdv and cv - cp are normally negative, which makes the radicand positive: dpdv = -6, cv = 1,
  // cp = 3, T = 3 gives sqrt(4) = 2, or -2 when beta is negative.
  const double dpdv = dpdv_of(o);
  if (!usable({dpdv, o.T, o.beta})) return common::NA;
  const double r = std::sqrt(dpdv * (o.cv - o.cp) / o.T);
  // A negative radicand gives NaN and a zero T gives infinity or NaN; both become common::NA here.
  return std::isfinite(r) ? std::copysign(r, o.beta) : common::NA;
}

// Third derivative of u by v at constant s. Since (du/dv)_s = -P, it equals -(d2P/dv2)_s, and the
// formula takes gamma as v^3 / (2 c^2) times (d2P/dv2)_s. For c = 2, v = 1 and gamma = 1.5 the
// result is -12.
double d3udv3_of(const tabulon_props::Outputs& o) {
  if (!usable({o.c, o.gamma, o.v})) return common::NA;
  return -2 * o.c * o.c * o.gamma / (o.v * o.v * o.v);
}

}  // namespace
}  // namespace tabulon

// The caller's array must have room for four integers.
ENTHALPIX_EXPORT void tbl_getversion(int* version) {
  const auto v = thermo::tblversion();
  for (int i = 0; i < 4; ++i) version[i] = v[i];
}

ENTHALPIX_EXPORT void tabulon_sub() { std::printf(" ****** Hello from the Tabulon     ******\n"); }

ENTHALPIX_EXPORT void tbl_setfluid(const char* sublibrary, const int* ncomp, const char* comp, const double* conc,
                                   char* errmsg, std::size_t sublibrary_len, std::size_t comp_len,
                                   std::size_t errmsg_len) {
  tabulon::setfluid(false, sublibrary, ncomp, comp, conc, errmsg, sublibrary_len, comp_len, errmsg_len);
}

// Differs from tbl_setfluid in two ways: it loads no table, even for the model "Tabulon", and a
// repeated selection still updates the flags.
ENTHALPIX_EXPORT void tbl_setfluid_old(const char* sublibrary, const int* ncomp, const char* comp, const double* conc,
                                       char* errmsg, std::size_t sublibrary_len, std::size_t comp_len,
                                       std::size_t errmsg_len) {
  tabulon::setfluid(true, sublibrary, ncomp, comp, conc, errmsg, sublibrary_len, comp_len, errmsg_len);
}

// Stores the definition without reading the file. The fields must be filled before
// definition_given, which may start the set-up.
ENTHALPIX_EXPORT void tbl_settable(const char* tabfile, const char* table_type, const char* intpol_method,
                                   const char* meshname, const char* search_alg, char* errmsg, std::size_t tabfile_len,
                                   std::size_t table_type_len, std::size_t intpol_method_len, std::size_t meshname_len,
                                   std::size_t search_alg_len, std::size_t errmsg_len) {
  auto& f = tabulon_fluid::st;
  f.tabfile = tabulon::stored(tabfile, tabfile_len, 256);
  thermo::st.tabfile = f.tabfile;
  f.table_type = tabulon::stored(table_type, table_type_len, 32);
  f.intpol_method = tabulon::stored(intpol_method, intpol_method_len, 32);
  f.meshname = tabulon::stored(meshname, meshname_len, 32);
  f.search_alg = tabulon::stored(search_alg, search_alg_len, 32);
  tabulon::definition_given(errmsg, errmsg_len);
}

ENTHALPIX_EXPORT void tbl_settable_new(const char* table_name, const char* table_props, const double* x_min,
                                       const double* x_max, const double* y_min, const double* y_max,
                                       const double* mesh_spacing, const char* table_type, const char* intpol_method,
                                       const char* search_alg, char* errmsg, std::size_t table_name_len,
                                       std::size_t table_props_len, std::size_t table_type_len,
                                       std::size_t intpol_method_len, std::size_t search_alg_len,
                                       std::size_t errmsg_len) {
  auto& f = tabulon_fluid::st;
  f.table_name = tabulon::stored(table_name, table_name_len, 256);
  f.table_props = tabulon::stored(table_props, table_props_len, 32);
  f.table_type = tabulon::stored(table_type, table_type_len, 32);
  f.intpol_method = tabulon::stored(intpol_method, intpol_method_len, 32);
  f.search_alg = tabulon::stored(search_alg, search_alg_len, 32);
  // There is no mesh argument here, so the name is fixed; the table name likewise serves as the
  // file path below.
  f.meshname = "tblmesh.tbl";
  f.mesh_spacing = *mesh_spacing;
  f.x_min = *x_min;
  f.x_max = *x_max;
  f.y_min = *y_min;
  f.y_max = *y_max;
  f.tabfile = f.table_name;
  thermo::st.tabfile = f.table_name;
  tabulon::definition_given(errmsg, errmsg_len);
}

// Loads at once, with no fluid selection needed first, and passes the path at full length where
// tbl_settable cuts it to 256 characters.
ENTHALPIX_EXPORT void tbl_usetable(const char* tabfile, char* errmsg, std::size_t tabfile_len, std::size_t errmsg_len) {
  std::string msg;
  tabulon::load(std::string(common::ftrim(tabfile, tabfile_len)), msg);
  common::fassign(errmsg, errmsg_len, msg);
}

ENTHALPIX_EXPORT void tbl_tableinfo(char* sublibrary, char* fluid, char* table_type, char* intpol_method,
                                    char* search_alg, char* table_props, double* x_min, double* x_max, double* y_min,
                                    double* y_max, double* mesh_spacing, int* nzones, std::size_t sublibrary_len,
                                    std::size_t fluid_len, std::size_t table_type_len, std::size_t intpol_method_len,
                                    std::size_t search_alg_len, std::size_t table_props_len) {
  const auto& f = tabulon_fluid::st;
  common::fassign(sublibrary, sublibrary_len, f.sublibrary);
  // The name comes from comp[0] because setfluid fills f.fluid only on the path that loads no
  // table.
  common::fassign(fluid, fluid_len, f.comp[0]);
  common::fassign(table_type, table_type_len, f.table_type);
  common::fassign(intpol_method, intpol_method_len, f.intpol_method);
  common::fassign(search_alg, search_alg_len, f.search_alg);
  common::fassign(table_props, table_props_len, f.table_props);
  *x_min = f.x_min;
  *x_max = f.x_max;
  *y_min = f.y_min;
  *y_max = f.y_max;
  *mesh_spacing = f.mesh_spacing;
  *nzones = ctable::st.nzones;
}

// Selecting a fluid or defining a table does not itself fill these values; they are 0 at process
// start.
ENTHALPIX_EXPORT void tbl_fluidinfo(double* mw, double* tcr, double* pcr, double* tlowfluid, double* thighfluid) {
  const auto& f = tabulon_fluid::st;
  *mw = f.mw;
  *tcr = f.tcr;
  *pcr = f.pcr;
  *tlowfluid = f.tlowfluid;
  *thighfluid = f.thighfluid;
}

// Evaluates one named output in three steps: the name selects the mask entries, calc_props fills
// the outputs, and the name then picks or derives the result. A new name needs both a table entry
// and a branch in the chain below.
ENTHALPIX_EXPORT void tbl_prop(const char* inputspec, const char* outputspec, const double* x, const double* y,
                               double* result, char* errmsg, std::size_t inputspec_len, std::size_t outputspec_len,
                               std::size_t errmsg_len) {
  // The array is static and keeps its contents between calls, so it must be cleared or the
  // requests of an earlier call would still be set.
  static std::array<int, 25> mask;
  mask.fill(0);
  const std::string_view name = common::ftrim(outputspec, outputspec_len);
  struct Entry {
    const char* name;
    std::initializer_list<int> slots;
  };
  // Slot numbers count from 1. A derived name lists every output its formula reads: dpdv needs v,
  // cv, cp and c, hence 3, 7, 8 and 9. Names with an empty list are recognised but request
  // nothing, so they return common::NA without the "not supported" message. Matching is
  // case-sensitive.
  static const Entry table[] = {
      {"t", {2}}, {"T", {2}}, {"p", {1}}, {"P", {1}}, {"v", {3}}, {"d", {3}}, {"u", {6}}, {"h", {4}}, {"s", {5}},
      {"cv", {7}}, {"cp", {8}}, {"c", {9}}, {"q", {10}}, {"alpha", {13}}, {"beta", {14}}, {"chi", {15}},
      {"phi", {16}}, {"ksi", {17}}, {"psi", {18}}, {"zeta", {19}}, {"theta", {20}}, {"kappa", {21}},
      {"gamma", {22}}, {"eta", {23}}, {"lambda", {24}}, {"sigma", {25}}, {"dpdt", {2, 3, 7, 8, 9, 14}},
      {"dp_dt", {2, 3, 7, 8, 9, 14}}, {"dpdv", {3, 7, 8, 9}}, {"dp_dv", {3, 7, 8, 9}}, {"d2pdt2", {}},
      {"d2p_dt2", {}}, {"d2pdv2", {}}, {"d2p_dv2", {}}, {"d2pdtdv", {}}, {"d2p_dtdv", {}}, {"dcvdt", {}},
      {"dcv_dt", {}}, {"d3udv3", {3, 9, 22}}, {"d3u_dv3", {3, 9, 22}}, {"d3udv3_s", {3, 9, 22}},
      {"d3u_dv3_s", {3, 9, 22}},
  };
  bool known = false;
  for (const Entry& e : table) {
    if (name == e.name) {
      known = true;
      for (int k : e.slots) mask[k - 1] = 1;
      break;
    }
  }
  tabulon_props::Outputs o;
  // Presetting every output lets the validity tests recognise those that calc_props did not fill.
  o.fill(common::NA);
  std::string msg;
  // Viscosity and conductivity are evaluated only when asked for.
  const bool transport = name == "eta" || name == "lambda";
  tabulon_props::calc_props(common::ftrim(inputspec, inputspec_len), mask.data(), *x, *y, o, msg, transport);
  // Outputs of a failed evaluation are -8888.8; derived names never mix them in.
  double r = common::NA;
  if (name == "t" || name == "T") r = o.T;
  else if (name == "p" || name == "P") r = o.P;
  else if (name == "v") r = o.v;
  else if (name == "d") r = common::is_valid(o.v) ? 1 / o.v : common::NA;
  else if (name == "u") r = o.u;
  else if (name == "h") r = o.h;
  else if (name == "s") r = o.s;
  else if (name == "cv") r = o.cv;
  else if (name == "cp") r = o.cp;
  else if (name == "c") r = o.c;
  else if (name == "q") r = o.q;
  else if (name == "alpha") r = o.alpha;
  else if (name == "beta") r = o.beta;
  else if (name == "chi") r = o.chi;
  else if (name == "phi") r = o.phi;
  else if (name == "ksi") r = o.ksi;
  else if (name == "psi") r = o.psi;
  else if (name == "zeta") r = o.zeta;
  else if (name == "theta") r = o.theta;
  else if (name == "kappa") r = o.kappa;
  else if (name == "gamma") r = o.gamma;
  else if (name == "eta") r = o.eta;
  else if (name == "lambda") r = o.lambda;
  else if (name == "sigma") r = o.sigma;
  else if (name == "dpdt" || name == "dp_dt") r = tabulon::dpdt_of(o);
  else if (name == "dpdv" || name == "dp_dv") r = tabulon::dpdv_of(o);
  else if (name == "d3udv3" || name == "d3u_dv3" || name == "d3udv3_s" || name == "d3u_dv3_s") r = tabulon::d3udv3_of(o);
  // Replaces whatever message calc_props left, since the evaluation runs for an unknown name too;
  // the result is then common::NA.
  if (!known) msg = " Tabulon: Output specification \"" + std::string(name) + "\" not supported....";
  *result = r;
  common::fassign(errmsg, errmsg_len, msg);
}

// The property arguments are both input and output: the pair in the first two characters of
// inputspec says which two are read as the state, and all are then overwritten. c2 receives the
// square of the speed of sound.
ENTHALPIX_EXPORT void tbl_allprops(const char* inputspec, int* mask, double* T, double* P, double* v, double* u,
                                   double* h, double* s, double* q, double* cv, double* dpdt, double* dpdv,
                                   double* alpha, double* beta, double* c2, double* d3udv3, double* xliq, double* xvap,
                                   double* lnphi, double* eta, double* lambda, double* extra, char* errmsg,
                                   std::size_t inputspec_len, std::size_t errmsg_len) {
  const std::string_view spec = common::ftrim(inputspec, inputspec_len);
  const std::string_view pair = spec.substr(0, std::min<std::size_t>(2, spec.size()));
  // Rows follow the order of tabulon_pairs::names and must change together with it: "ph" has index
  // 9, so row 8 supplies P and h.
  double* slots[11][2] = {{v, s}, {P, s}, {T, s}, {h, s}, {v, h}, {v, u}, {P, v}, {T, v}, {P, h}, {P, u}, {P, T}};
  // The length test keeps index_of from reading past a shorter text.
  const int ipair = pair.size() == 2 ? tabulon_pairs::index_of(pair.data(), 2) : 0;
  // A quality with P or T, which tbl_prop answers, is answered here alike: the given
  // P or T and q come in their slots.
  const bool quality = pair == "pq" || pair == "tq";
  // On this return only errmsg is written, and the property arguments keep the caller's values.
  // Padding keeps the quoted pair two characters wide.
  if (ipair == 0 && !quality) {
    std::string p(pair);
    p.resize(2, ' ');
    common::fassign(errmsg, errmsg_len, "Tabulon: xy2all error, input pair = \"" + p + "\" not supported...");
    return;
  }
  // For a quality pair ipair is 0, so the row lookup must not be reached; the conditional sees to
  // that.
  const double x = quality ? (pair[0] == 'p' ? *P : *T) : *slots[ipair - 1][0];
  const double y = quality ? *q : *slots[ipair - 1][1];
  tabulon_props::Outputs o;
  o.fill(common::NA);
  // The caller's values are carried in, so whatever calc_props leaves alone goes back as it came.
  // c, cp, beta and gamma are not carried in and stay common::NA unless calc_props fills them, and
  // the derivatives that need them do too.
  o.T = *T, o.P = *P, o.v = *v, o.u = *u, o.h = *h, o.s = *s, o.q = *q, o.cv = *cv, o.eta = *eta;
  o.lambda = *lambda;
  o.sigma = *extra;
  std::string msg;
  tabulon_props::calc_props(spec, mask, x, y, o, msg);
  *T = o.T, *P = o.P, *v = o.v, *u = o.u, *h = o.h, *s = o.s, *q = o.q, *cv = o.cv;
  *eta = o.eta;
  *lambda = o.lambda;
  *dpdv = tabulon::dpdv_of(o);
  *dpdt = tabulon::dpdt_of(o);
  *alpha = o.alpha;
  *beta = o.beta;
  *c2 = common::is_valid(o.c) ? o.c * o.c : common::NA;
  *d3udv3 = tabulon::d3udv3_of(o);
  // The three arrays must each hold 20 values, whatever the number of components.
  for (int i = 0; i < 20; ++i) xliq[i] = xvap[i] = lnphi[i] = common::NA;
  *extra = common::NA;
  common::fassign(errmsg, errmsg_len, msg);
}

// Frees nothing: the state lives in namespace-level objects that last until the process ends, so a
// loaded table stays loaded after this call.
ENTHALPIX_EXPORT void uninit_tabulon() {}
