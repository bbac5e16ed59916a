// The one list of the adapters this build carries. Adding an adapter means adding
// its header here and one line to the table below; every request of the core finds
// it through adapter_ops().
#include <array>

#include "core/adapters/aerogen_ex.hpp"
#include "core/adapters/critix_ex.hpp"
#include "core/adapters/cubix_ex.hpp"
#include "core/adapters/frame.hpp"
#include "core/adapters/freecubix_ex.hpp"
#include "core/adapters/if97_ex.hpp"
#include "core/adapters/kova_ex.hpp"
#include "core/adapters/pcp_saft_ex.hpp"
#include "core/adapters/polygas_ex.hpp"
#include "core/adapters/refprop_ex.hpp"
#include "core/adapters/sorbixa_ex.hpp"
#include "core/adapters/tabulon_ex.hpp"

namespace adapter_frame {

namespace {

std::array<const AdapterOps*, model_count> make_table() {
  std::array<const AdapterOps*, model_count> t{};
  t[static_cast<int>(Model::IF97)] = &if97_ex::ops;
  t[static_cast<int>(Model::Aerogen)] = &aerogen_ex::ops;
  t[static_cast<int>(Model::Sorbixa)] = &sorbixa_ex::ops;
  t[static_cast<int>(Model::Critix)] = &critix_ex::ops;
  t[static_cast<int>(Model::Kova)] = &kova_ex::ops;
  t[static_cast<int>(Model::Polygas)] = &polygas_ex::ops;
  t[static_cast<int>(Model::RefProp)] = &refprop_ex::ops;
  t[static_cast<int>(Model::Cubix)] = &cubix_ex::ops;
  t[static_cast<int>(Model::Tabulon)] = &tabulon_ex::ops;
  t[static_cast<int>(Model::freeCubix)] = &freecubix_ex::ops;
  t[static_cast<int>(Model::PCP_SAFT)] = &pcp_saft_ex::ops;
  return t;
}

std::array<const AdapterOps*, model_count>& table() {
  static std::array<const AdapterOps*, model_count> t = make_table();
  return t;
}

}  // namespace

const AdapterOps* adapter_ops(Model m) {
  // The simplified PCP-SAFT variant is served by the PCP-SAFT adapter.
  if (m == Model::sPCP_SAFT) m = Model::PCP_SAFT;
  return table()[static_cast<int>(m)];
}

const AdapterOps* replace_adapter(Model m, const AdapterOps* ops) {
  const AdapterOps* old = table()[static_cast<int>(m)];
  table()[static_cast<int>(m)] = ops;
  return old;
}

}  // namespace adapter_frame
