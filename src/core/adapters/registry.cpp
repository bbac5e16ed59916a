// The adapters this build carries, one per model of core/models.def (its adapter
// column): adding an adapter means adding its header here; every request of the core
// finds it through adapter_ops().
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
#define ENTHALPIX_MODEL(id, name, library, adapter, index, release_hook, fluids_column, traits, offered) \
  t[static_cast<int>(Model::id)] = adapter;
#include "core/models.def"
#undef ENTHALPIX_MODEL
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
