// The message field and the fluid selection that the benchmarks of the flat C interface
// of libScriptBind.so share: select a model, its components (fluids-table names, a record
// or a table path) and fractions in the EX unit set.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/scriptbind.h"

namespace flat_bench {

constexpr int kMsgLen = 80;
inline char msg[kMsgLen];
inline const int msg_len = kMsgLen;

inline bool starts_with(const char* text) { return std::strncmp(msg, text, std::strlen(text)) == 0; }
inline bool ok() { return starts_with("No errors "); }

// Selects the fluid in the EX unit set; false (and the text in msg) when the selection fails.
inline bool select(const char* model, const std::vector<std::string>& names, const std::vector<double>& fractions) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  constexpr int kField = 256;
  std::string cmp;
  for (const std::string& n : names) {
    std::string f = n;
    f.resize(kField, ' ');
    cmp += f;
  }
  const int ncmp = static_cast<int>(names.size());
  const int model_len = static_cast<int>(std::strlen(model)), cmp_len = kField;
  const int basis_len = 7, empty = 0, set_len = 2;
  setfluid(model, &ncmp, cmp.data(), fractions.data(), msg, &model_len, &cmp_len, &msg_len);
  if (!ok() && !starts_with("Same fluid")) return false;
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  return ok();
}

}  // namespace flat_bench
