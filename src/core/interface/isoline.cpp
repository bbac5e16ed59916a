// Isolines with the saturation points inserted at their exact run values.
#include "core/interface/isoline.hpp"

#include <string>
#include <string_view>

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

// The iso and run quantities are property names, taken in either case ("p", "T"): the
// pair they form is spelled with the symbols' letters.
char symbol_letter(char c) {
  switch (c) {
    case 'p': return 'P';
    case 't': return 'T';
    case 'V': return 'v';
    case 'D': return 'd';
    case 'H': return 'h';
    case 'S': return 's';
    case 'U': return 'u';
    case 'Q': return 'q';
    default: return c;
  }
}

void first_two(char out[2], std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  out[0] = s.size() > 0 ? symbol_letter(s[0]) : ' ';
  out[1] = s.size() > 1 ? symbol_letter(s[1]) : ' ';
}

void set_pair(std::string_view first, std::string_view second) {
  first_two(texts.inputspec, first, second);
  texts.partialerrmsg = "as function of ";
  texts.partialerrmsg.append(texts.inputspec, 2);
  texts.partialerrmsg += " not available";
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
  const std::string_view iso = common::ftrim(isospec, isospec_len);
  const std::string_view run = common::ftrim(runspec, runspec_len);
  const double iso_v = *isovalue;
  const int n_total = *npnt;
  if (!enthalpix_base::detail::request_allowed({iso_v, *runmin, *runmax}, errormsg, errormsg_len)) {
    for (int i = 0; i < n_total; ++i) runvalues[i] = calcvalues[i] = NA;
    return;
  }

  // Input order: the iso value first, unless the model knows the pair only the
  // other way round.
  bool run_first = false;
  set_pair(iso, run);
  // Quantities that form no pair give no line in either order.
  if (const adapter_frame::InputPair pair = adapter_frame::parse_pair(texts.inputspec, 2); !pair.well_formed) {
    common::fassign(errormsg, errormsg_len, adapter_frame::pair_unknown(pair));
    for (int i = 0; i < n_total; ++i) runvalues[i] = calcvalues[i] = NA;
    return;
  }
  // A property that the core's single requests answer (heatcapv, soundspeed,
  // viscosity, ...) comes from the same routine, so that each point is what that
  // request gives at its coordinates (a model's own cv of a two-phase state is not
  // the two-phase cv); any other name is the model's own quantity.
  zfunctions::PropertyFunction* const single = enthalpix_solver::property_function(calcspec, calcspec_len);
  auto value_at = [&](double runv) {
    const double a = run_first ? runv : iso_v;
    const double b = run_first ? iso_v : runv;
    if (single != nullptr) return single(texts.inputspec, &a, &b, errormsg, 2, errormsg_len);
    return enthalpix_base::calculate(texts.inputspec, &a, &b, calcspec, errormsg, 2, calcspec_len, errormsg_len);
  };
  // A point that fails keeps the model's value (-8888.8); the line then reports the
  // first failure, never "No errors".
  std::string first_failure;
  auto calc = [&](double runv) {
    const double v = value_at(runv);
    if (first_failure.empty() && !adapter_frame::is_no_errors(errormsg, errormsg_len))
      first_failure = common::ftrim(errormsg, errormsg_len);
    return v;
  };
  value_at(*runmin);
  if (is_substring(texts.partialerrmsg.data(), errormsg, texts.partialerrmsg.size(), errormsg_len)) {
    // The message of the caller's own order: when the other order fails as well, it
    // is the one that names what the caller gave (an output the model does not have
    // read "... as function of TP not available" for the line of P along T).
    const std::string own_order(common::ftrim(errormsg, errormsg_len));
    run_first = true;
    set_pair(run, iso);
    value_at(*runmin);
    if (is_substring(texts.partialerrmsg.data(), errormsg, texts.partialerrmsg.size(), errormsg_len)) {
      common::fassign(errormsg, errormsg_len, own_order);
      for (int i = 0; i < n_total; ++i) runvalues[i] = calcvalues[i] = NA;
      return;
    }
  }

  // Saturation points on the iso line, as run values.
  first_two(texts.satinpspec, iso, "q");
  double xsat[2] = {NA, NA};
  bool found[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    const double qk = k;
    xsat[k] = enthalpix_base::calculate(texts.satinpspec, &iso_v, &qk, runspec, texts.saterrmsg, 2, runspec_len,
                                        kMsgLen);
    found[k] = adapter_frame::is_no_errors(texts.saterrmsg, kMsgLen) && common::is_valid(xsat[k]);
  }
  const int nsat = (found[0] ? 1 : 0) + (found[1] ? 1 : 0);

  const int n = n_total - nsat;
  if (n < 2) {
    common::fassign(errormsg, errormsg_len,
                    "Error in Enthalpix: too few isoline points for the saturation points.");
    for (int i = 0; i < n_total; ++i) runvalues[i] = calcvalues[i] = NA;
    return;
  }

  const double step = (*runmax - *runmin) / (n - 1);
  for (int i = 0; i < n; ++i) {
    runvalues[i] = *runmin + i * step;
    calcvalues[i] = calc(runvalues[i]);
  }
  int filled = n;

  // A run in P or T puts an inserted point 1e-6 beside the saturation line, which is
  // within some models' own saturation tolerance (IF97 above about 110 bar, Kova's
  // alkanes): the state there can still be the other phase. Its value is then that
  // of the saturated liquid (k = 0) or vapour (k = 1) on the iso line; a model that
  // gives no value for the saturated state itself (IF97's cv) gives it at the
  // offset. Any other run property has the point on the line, where the state is
  // the saturated phase already.
  auto saturated = [&](int k, double runv) {
    if (run != "P" && run != "T") return calc(runv);
    const double qk = k;
    char satmsg[kMsgLen];
    const double v = single != nullptr
                         ? single(texts.satinpspec, &iso_v, &qk, satmsg, 2, kMsgLen)
                         : enthalpix_base::calculate(texts.satinpspec, &iso_v, &qk, calcspec, satmsg, 2, calcspec_len,
                                                     kMsgLen);
    if (adapter_frame::is_no_errors(satmsg, kMsgLen) && common::is_valid(v)) {
      common::fassign(errormsg, errormsg_len, adapter_frame::no_errors);
      return v;
    }
    return calc(runv);
  };
  // The liquid point lies above the saturation pressure and below the saturation
  // temperature, the vapour point the other way round.
  const double off_P[2] = {+1e-6, -1e-6};
  const double off_T[2] = {-1e-6, +1e-6};
  for (int k = 0; k < 2; ++k) {
    if (!found[k]) continue;
    double r = xsat[k];
    if (run == "P") r += off_P[k];
    else if (run == "T") r += off_T[k];
    // The place is that of the run value with its offset: a saturation value on a
    // grid point (a line that starts or ends at the saturation temperature) puts
    // the point beside it on its own side, or outside the run range.
    for (int i = 0; i + 1 < filled; ++i) {
      if ((r - runvalues[i]) * (r - runvalues[i + 1]) <= 0.0) {
        for (int j = filled; j > i + 1; --j) {
          runvalues[j] = runvalues[j - 1];
          calcvalues[j] = calcvalues[j - 1];
        }
        runvalues[i + 1] = r;
        calcvalues[i + 1] = saturated(k, r);
        ++filled;
        break;
      }
    }
  }
  // Room kept for a saturation point outside the run range stays unfilled.
  for (int i = filled; i < n_total; ++i) runvalues[i] = calcvalues[i] = NA;
  if (!first_failure.empty()) common::fassign(errormsg, errormsg_len, first_failure);
}

}  // namespace enthalpix_isoline
