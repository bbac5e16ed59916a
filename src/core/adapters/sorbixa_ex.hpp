#pragma once
// Adapter of the model "Sorbixa" (lithium bromide/water). The model library holds no
// model in this build, so the adapter's two routines do nothing: the banner is
// never printed and the core answers the version record itself.
#include "core/adapters/frame.hpp"

namespace sorbixa_ex {

void sorbixa_ex_sub();
void sorbixa_getversion(int* version);

extern const adapter_frame::AdapterOps ops;

}  // namespace sorbixa_ex
