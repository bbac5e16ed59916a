// Temporary bodies, replaced as the procedures land.
#include "common/textfield.hpp"
#include "core/interface/base.hpp"
#include "core/interface/thermo.hpp"
#include "core/interface/units.hpp"

namespace {
// Gives bodies to the base, units, thermo and transport interfaces. Calls that would need a model
// or a table write one shared text to the message field, and those returning a number add the
// not-available value. Text lowering, the not-available test and the unit symbol lookup do their
// work here, and the single-property functions forward to calculate. The unit state is defined
// here too, but no function in these bodies changes it.
constexpr const char* kTodo = "Error in Enthalpix: not available in this build";
}

namespace enthalpix_base {
// Only the message is written. The Selection object keeps its contents, so the caller has to read
// the message to learn that no fluid was set.
void setfluid(const char*, const int*, const char*, const double*, char* e, std::size_t, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void createobject(const char*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void releaseobjects() {}
// The caller's array must hold at least four integers; each of them is set to -8.
void exgetversion(const char*, int* v, std::size_t) { for (int i = 0; i < 4; ++i) v[i] = -8; }
// There is no message argument, so the -1 is the only sign that no index was found.
void exgetindex(const char*, int* i, const int*, std::size_t) { *i = -1; }
// The output arguments keep what the caller put in them, so they need values before the call.
void getfluid(char*, int*, char*, double*, std::size_t, std::size_t) {}
// Cuts to 32 characters before lowering; a shorter text is taken whole. The cut can leave trailing
// blanks, which is why property_function trims the result again. The longest name in its table,
// "temperature", has 11 characters and fits easily.
std::string tolower(std::string_view t) { return common::to_lower(t.substr(0, 32)); }
// Field form of the overload above, so at most 32 characters of text reach the result however long
// the field rn is.
void tolower(char* r, std::size_t rn, const char* t, std::size_t tn) { common::fassign(r, rn, tolower(common::ftrim(t, tn))); }
void ex_to_libname(const int*, const char*, char*, char* e, std::size_t, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
// The zero count keeps a caller that loops over the names from reading the name field, which is
// not filled.
void getfluidnames(const char*, const char*, int* k, char*, char* e, std::size_t, std::size_t, std::size_t, std::size_t n) { *k = 0; common::fassign(e, n, kTodo); }
void getcompset(const char*, int* k, char*, char* e, std::size_t, std::size_t, std::size_t n) { *k = 0; common::fassign(e, n, kTodo); }
void readfluidstable(char* e, std::size_t n) { common::fassign(e, n, kTodo); }
double getinfo(const char*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_mmol(char* e, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_tcrit(char* e, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_pcrit(char* e, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_tmin(char* e, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_tmax(char* e, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_mmol_cnc(const double*, char* e, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
void ex_mmolcomp(double*, char* e, std::size_t n) { common::fassign(e, n, kTodo); }
void ex_saturationline(int*, const adapter_frame::RealView&, const adapter_frame::RealView&, const adapter_frame::RealView&, const adapter_frame::RealView&, char* e, std::size_t n) { common::fassign(e, n, kTodo); }
// True for values less than 0.1 from -8888.8, the not-available number. The margin admits a value
// that went through single precision: -8888.75 is 0.05 away and passes, -8888.0 is 0.8 away and
// does not. NaN fails both comparisons and gives false.
bool isinit(const double* v) { return *v + 8888.8 < 0.1 && *v + 8888.8 > -0.1; }
// The exact opposite of isinit, so NaN gives true here, as does any ordinary value.
bool isnotinit(const double* v) { return !isinit(v); }
// The result argument is not written; only the message tells the caller that it holds no pressure.
void psat_k1(const double*, const double*, double*, char* e, std::size_t n) { common::fassign(e, n, kTodo); }
void xy_a_alfa(const double*, const double*, const double*, const double*, const double*, double*, double*, char* e, std::size_t n) { common::fassign(e, n, kTodo); }
void xy_kij(const double*, const double*, const double*, double*, double*, char* e, std::size_t n) { common::fassign(e, n, kTodo); }
void hsxy_mp(const double*, const double*, const double*, double*, double*, double*, double*, char* e, std::size_t n) { common::fassign(e, n, kTodo); }
void settable(const char*, const char*, const char*, const char*, const char*, char* e, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void settable_new(const char*, const char*, const double*, const double*, const double*, const double*, const double*, const char*, const char*, const char*, char* e, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void usetable(const char*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void alltableinfo(char*, char*, char*, char*, char*, char*, double*, double*, double*, double*, double*, int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {}
}  // namespace enthalpix_base

namespace enthalpix_units {
// The one object behind the extern declaration. Its default members make each conversion pair the
// identity, factor 1 and offset 0.
UnitState units;
// The position returned indexes convfact and must agree with the Symbol enumeration, so symbolset
// and that enumeration have to change together. For example "d  " is trimmed to "d" and gives 3,
// which is sym_d. An empty text matches no symbol.
int symbol_index(std::string_view symbol) {
  symbol = common::rtrim(symbol);
  for (int i = 0; i < nsymbols; ++i) if (symbolset[i] == symbol) return i;
  return -1;
}
// The pairs and the four stored texts stay as they were, so conversions go on with the units in
// force before the call.
void setunits(const char*, const char*, const char*, const char*, char* e, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void setunits_mmol(const char*, const char*, const char*, const char*, const double*, char* e, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void setunits_phase(const double*, char* e, std::size_t n) { common::fassign(e, n, kTodo); }
void updateunits(char* e, std::size_t n) { common::fassign(e, n, kTodo); }
void getunits(char*, char*, char*, char*, std::size_t, std::size_t, std::size_t, std::size_t) {}
// Both outputs are set: the unit field gets "?" so that it never shows an old unit beside the
// message.
void getunit(char* r, std::size_t rn, const char*, char* e, std::size_t, std::size_t n) { common::fassign(r, rn, "?"); common::fassign(e, n, kTodo); }
// c must hold two values, factor first and offset second. An unknown symbol gives 1 and 0 without
// any message, so a caller's 25 stays 25 * 1 + 0 = 25.
void getunitconvfact(const char* s, double* c, std::size_t sn) { Conv k = conv_of(common::ftrim(s, sn)); c[0] = k.factor; c[1] = k.offset; }
}  // namespace enthalpix_units

namespace enthalpix_thermo {
// Builds a function that asks calculate for one fixed property. The name must be a string literal,
// because sizeof counts its characters plus the closing zero: "dP_dT" has size 6 and passes length
// 5. The three lengths follow the order of the texts: spec, name, message.
#define ENTHALPIX_SINGLE(fn, name) \
  double fn(const char* spec, const double* in1, const double* in2, char* msg, std::size_t sl, std::size_t ml) { \
    return enthalpix_base::calculate(spec, in1, in2, name, msg, sl, sizeof(name) - 1, ml); }
// The functions from here to ex_vaporqual are the ones the solver's table points to, so their
// signature must stay that of PropertyFunction.
ENTHALPIX_SINGLE(ex_pressure, "P")
ENTHALPIX_SINGLE(ex_temperature, "T")
ENTHALPIX_SINGLE(ex_specvolume, "v")
ENTHALPIX_SINGLE(ex_density, "d")
ENTHALPIX_SINGLE(ex_enthalpy, "h")
ENTHALPIX_SINGLE(ex_entropy, "s")
ENTHALPIX_SINGLE(ex_intenergy, "u")
ENTHALPIX_SINGLE(ex_vaporqual, "q")
ENTHALPIX_SINGLE(dp_dt, "dP_dT")
ENTHALPIX_SINGLE(dp_dv, "dP_dv")
ENTHALPIX_SINGLE(d2p_dt2, "d2P_dT2")
ENTHALPIX_SINGLE(d2p_dv2, "d2P_dv2")
ENTHALPIX_SINGLE(d2p_dtdv, "d2P_dTdv")
ENTHALPIX_SINGLE(dcv_dt, "dCv_dT")
#undef ENTHALPIX_SINGLE
void ex_liquidcmp(const char*, const double*, const double*, double*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
void ex_vaporcmp(const char*, const double*, const double*, double*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
// The coefficient array is left untouched, so its contents mean nothing once the message is set.
void ex_fugacoef(const char*, const double*, const double*, double*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
}  // namespace enthalpix_thermo

namespace enthalpix_transport {
void ex_alltransprops(const char*, const double*, const double*, double*, double*, double*, double*, double*, double*, double*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); }
// Shares the single-property signature, which lets the solver list it under "viscosity" and "eta".
double ex_viscosity(const char*, const double*, const double*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_thermcond(const char*, const double*, const double*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
double ex_surftens(const char*, const double*, const double*, char* e, std::size_t, std::size_t n) { common::fassign(e, n, kTodo); return adapter_frame::NA; }
}  // namespace enthalpix_transport
