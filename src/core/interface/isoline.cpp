// Isolines with the saturation points inserted at their exact run values.
#include "core/interface/isoline.hpp"

#include <string>
#include <string_view>

#include "common/data_file.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/adapters/frame.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/solver.hpp"

namespace enthalpix_isoline {

namespace {

using common::NA;
constexpr std::size_t kMsgLen = 80;

// Module texts, rewritten by each call.
struct IsoTexts {
  char inputspec[2] = {' ', ' '};
  char satinpspec[2] = {' ', ' '};
  std::string partialerrmsg;
  char saterrmsg[kMsgLen] = {};
};
IsoTexts texts;

// The quantities a line is drawn in: the iso and the run property are one each, named
// by its symbol or by the long name of its single function, in any case ("P", "p",
// "Pressure"). The pairs they form are spelled with the symbols.
struct LineQuantity {
  char symbol;
  std::string_view long_name;
};
constexpr LineQuantity kLineQuantities[] = {
    {'P', "pressure"}, {'T', "temperature"}, {'v', "specvolume"}, {'d', "density"},
    {'h', "enthalpy"}, {'s', "entropy"},     {'u', "intenergy"},  {'q', "vaporqual"},
};

// The symbol that a name stands for, or 0 when it names none of the line quantities.
char line_symbol(std::string_view name) {
  const std::string lower = common::to_lower(name);
  for (const LineQuantity& q : kLineQuantities) {
    const char s = q.symbol;
    const char lower_symbol = s >= 'A' && s <= 'Z' ? static_cast<char>(s - 'A' + 'a') : s;
    if (lower == q.long_name || (lower.size() == 1 && lower[0] == lower_symbol)) return s;
  }
  return 0;
}

std::string unknown_property(std::string_view role, std::string_view name) {
  return "Error in Enthalpix: " + std::string(role) + " property \"" + common::printable(name, 40) +
         "\" unknown (one of P, T, v, d, h, s, u, q or its long name)";
}

void set_pair(char first, char second) {
  texts.inputspec[0] = first;
  texts.inputspec[1] = second;
  texts.partialerrmsg = "as function of ";
  texts.partialerrmsg.append(texts.inputspec, 2);
  texts.partialerrmsg += " not available";
}

// One line as the caller asked for it (internal units), with what the stages learn
// about it on the way: the order of the pair and the first point that failed.
struct Line {
  std::string_view iso_name, run_name;  // the iso and run properties as given, trailing blanks dropped
  const char* calcspec;
  std::size_t calcspec_len;
  double iso_value, runmin, runmax;
  int npnt;
  double* runvalues;
  double* calcvalues;
  char* errormsg;
  std::size_t errormsg_len;
  char iso = 0, run = 0;  // the symbols of the iso and the run property
  // A property that the core's single requests answer (heatcapv, soundspeed,
  // viscosity, ...) comes from the same routine, so that each point is what that
  // request gives at its coordinates (a model's own cv of a two-phase state is not
  // the two-phase cv); any other name is the model's own quantity: null.
  zfunctions::PropertyFunction* single = nullptr;
  bool run_first = false;     // the pair takes the run value first
  std::string first_failure;  // the message of the first point that failed
};

// Every entry of both arrays not available: the line has no point.
void no_line(const Line& l) {
  for (int i = 0; i < l.npnt; ++i) l.runvalues[i] = l.calcvalues[i] = NA;
}

void refuse(const Line& l, std::string_view message) {
  common::fassign(l.errormsg, l.errormsg_len, message);
  no_line(l);
}

// The computed property at one run value, in the order of the pair.
double value_at(const Line& l, double runv) {
  const double a = l.run_first ? runv : l.iso_value;
  const double b = l.run_first ? l.iso_value : runv;
  if (l.single != nullptr) return l.single(texts.inputspec, &a, &b, l.errormsg, 2, l.errormsg_len);
  return enthalpix_base::calculate(texts.inputspec, &a, &b, l.calcspec, l.errormsg, 2, l.calcspec_len,
                                   l.errormsg_len);
}

// A point of the line. One that fails keeps the model's value (-8888.8); the line then
// reports the first failure, never "No errors".
double point(Line& l, double runv) {
  const double v = value_at(l, runv);
  if (l.first_failure.empty() && !adapter_frame::is_no_errors(l.errormsg, l.errormsg_len))
    l.first_failure = common::ftrim(l.errormsg, l.errormsg_len);
  return v;
}

bool pair_not_available(const Line& l) {
  return is_substring(texts.partialerrmsg.data(), l.errormsg, texts.partialerrmsg.size(), l.errormsg_len) != 0;
}

// The iso and the run property: one line quantity each, and not the same. False, with
// the line refused by a message that names what was given, otherwise.
bool read_properties(Line& l) {
  l.iso = line_symbol(l.iso_name);
  l.run = line_symbol(l.run_name);
  if (l.iso == 0) {
    refuse(l, unknown_property("iso", l.iso_name));
    return false;
  }
  if (l.run == 0) {
    refuse(l, unknown_property("run", l.run_name));
    return false;
  }
  if (l.iso == l.run) {
    refuse(l, "Error in Enthalpix: iso property \"" + common::printable(l.iso_name, 40) + "\" and run property \"" +
                  common::printable(l.run_name, 40) + "\" are the same property");
    return false;
  }
  return true;
}

// The order of the pair: the iso value first, unless the model knows the pair only
// the other way round. False, with the line refused, when there is none.
bool choose_order(Line& l) {
  set_pair(l.iso, l.run);
  value_at(l, l.runmin);
  if (!pair_not_available(l)) return true;
  // The message of the caller's own order: when the other order fails as well, it is
  // the one that names what the caller gave (an output the model does not have read
  // "... as function of TP not available" for the line of P along T).
  const std::string own_order(common::ftrim(l.errormsg, l.errormsg_len));
  l.run_first = true;
  set_pair(l.run, l.iso);
  value_at(l, l.runmin);
  if (!pair_not_available(l)) return true;
  refuse(l, own_order);
  return false;
}

// The run values of the saturated liquid (k = 0) and vapour (k = 1) on the iso line,
// where the model finds them; their failures never reach the line's message.
struct Saturation {
  double x[2] = {NA, NA};
  bool found[2] = {false, false};
  int count() const { return (found[0] ? 1 : 0) + (found[1] ? 1 : 0); }
};

Saturation saturation_points(const Line& l) {
  texts.satinpspec[0] = l.iso;
  texts.satinpspec[1] = 'q';
  Saturation sat;
  for (int k = 0; k < 2; ++k) {
    const double qk = k;
    sat.x[k] = enthalpix_base::calculate(texts.satinpspec, &l.iso_value, &qk, &l.run, texts.saterrmsg, 2, 1,
                                         kMsgLen);
    sat.found[k] = adapter_frame::is_no_errors(texts.saterrmsg, kMsgLen) && common::is_valid(sat.x[k]);
  }
  return sat;
}

// n equally spaced points from RunMin to RunMax.
void sample_grid(Line& l, int n) {
  const double step = (l.runmax - l.runmin) / (n - 1);
  for (int i = 0; i < n; ++i) {
    l.runvalues[i] = l.runmin + i * step;
    l.calcvalues[i] = point(l, l.runvalues[i]);
  }
}

// The value at an inserted saturation point. A run in P or T puts the point 1e-6 beside
// the saturation line, which is within some models' own saturation tolerance (IF97
// above about 110 bar, Kova's alkanes): the state there can still be the other phase.
// Its value is then that of the saturated liquid (k = 0) or vapour (k = 1) on the iso
// line; a model that gives no value for the saturated state itself (IF97's cv) gives it
// at the offset. Any other run property has the point on the line, where the state is
// the saturated phase already.
double saturated_value(Line& l, int k, double runv) {
  if (l.run != 'P' && l.run != 'T') return point(l, runv);
  const double qk = k;
  char satmsg[kMsgLen];
  const double v = l.single != nullptr
                       ? l.single(texts.satinpspec, &l.iso_value, &qk, satmsg, 2, kMsgLen)
                       : enthalpix_base::calculate(texts.satinpspec, &l.iso_value, &qk, l.calcspec, satmsg, 2,
                                                   l.calcspec_len, kMsgLen);
  if (adapter_frame::is_no_errors(satmsg, kMsgLen) && common::is_valid(v)) {
    common::fassign(l.errormsg, l.errormsg_len, adapter_frame::no_errors);
    return v;
  }
  return point(l, runv);
}

// Puts the saturation points found between the grid's neighbours that enclose them;
// returns the number of filled entries. The liquid point lies above the saturation
// pressure and below the saturation temperature, the vapour point the other way round.
int insert_saturation_points(Line& l, const Saturation& sat, int filled) {
  const double off_P[2] = {+1e-6, -1e-6};
  const double off_T[2] = {-1e-6, +1e-6};
  for (int k = 0; k < 2; ++k) {
    if (!sat.found[k]) continue;
    double r = sat.x[k];
    if (l.run == 'P') r += off_P[k];
    else if (l.run == 'T') r += off_T[k];
    // The place is that of the run value with its offset: a saturation value on a
    // grid point (a line that starts or ends at the saturation temperature) puts
    // the point beside it on its own side, or outside the run range.
    for (int i = 0; i + 1 < filled; ++i) {
      if ((r - l.runvalues[i]) * (r - l.runvalues[i + 1]) > 0.0) continue;
      for (int j = filled; j > i + 1; --j) {
        l.runvalues[j] = l.runvalues[j - 1];
        l.calcvalues[j] = l.calcvalues[j - 1];
      }
      l.runvalues[i + 1] = r;
      l.calcvalues[i + 1] = saturated_value(l, k, r);
      ++filled;
      break;
    }
  }
  return filled;
}

// Room kept for a saturation point outside the run range stays unfilled; a failed
// point's message is the line's.
void finish(const Line& l, int filled) {
  for (int i = filled; i < l.npnt; ++i) l.runvalues[i] = l.calcvalues[i] = NA;
  if (!l.first_failure.empty()) common::fassign(l.errormsg, l.errormsg_len, l.first_failure);
}

}  // namespace

int is_substring(const char* sub, const char* str, std::size_t sub_len, std::size_t str_len) {
  const std::string_view s = common::ftrim(sub, sub_len);
  if (s.empty()) return 1;
  return common::ftrim(str, str_len).find(s) != std::string_view::npos ? 1 : 0;
}

void ex_isoline(const char* isospec, const double* isovalue, const char* runspec, const char* calcspec,
                const double* runmin, const double* runmax, const int* npnt, double* runvalues, double* calcvalues,
                char* errormsg, std::size_t isospec_len, std::size_t runspec_len, std::size_t calcspec_len,
                std::size_t errormsg_len) {
  Line l{.iso_name = common::ftrim(isospec, isospec_len),
         .run_name = common::ftrim(runspec, runspec_len),
         .calcspec = calcspec,
         .calcspec_len = calcspec_len,
         .iso_value = *isovalue,
         .runmin = *runmin,
         .runmax = *runmax,
         .npnt = *npnt,
         .runvalues = runvalues,
         .calcvalues = calcvalues,
         .errormsg = errormsg,
         .errormsg_len = errormsg_len,
         .iso = 0,
         .run = 0,
         .single = nullptr,
         .run_first = false,
         .first_failure = {}};
  if (!enthalpix_base::detail::request_allowed({l.iso_value, l.runmin, l.runmax}, errormsg, errormsg_len)) {
    no_line(l);
    return;
  }
  if (!read_properties(l)) return;
  l.single = enthalpix_solver::property_function(calcspec, calcspec_len);
  if (!choose_order(l)) return;
  const Saturation sat = saturation_points(l);
  const int n = l.npnt - sat.count();
  if (n < 2) {
    refuse(l, "Error in Enthalpix: too few isoline points for the saturation points.");
    return;
  }
  sample_grid(l, n);
  finish(l, insert_saturation_points(l, sat, n));
}

}  // namespace enthalpix_isoline
