// The one list of the adapters this build carries. Adding an adapter means adding
// its header here and one case below; every request of the core finds it through
// this table.
#include "core/adapters/frame.hpp"
#include "core/adapters/if97_ex.hpp"
#include "core/adapters/sorbixa_ex.hpp"

namespace adapter_frame {

const AdapterOps* adapter_ops(Model m) {
  switch (m) {
    case Model::IF97: return &if97_ex::ops;
    case Model::Sorbixa: return &sorbixa_ex::ops;
    default: return nullptr;
  }
}

}  // namespace adapter_frame
