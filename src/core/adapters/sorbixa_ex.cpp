#include "core/adapters/sorbixa_ex.hpp"

namespace sorbixa_ex {

void sorbixa_ex_sub() {}

void sorbixa_getversion(int* /*version*/) {}

const adapter_frame::AdapterOps ops = {
    .model = "Sorbixa",
    .banner = sorbixa_ex_sub,
    .getversion = sorbixa_getversion,
};

}  // namespace sorbixa_ex
