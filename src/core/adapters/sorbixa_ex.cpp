#include "core/adapters/sorbixa_ex.hpp"

namespace sorbixa_ex {

void sorbixa_ex_sub() {}

void sorbixa_getversion(int* /*version*/) {}

const adapter_frame::AdapterOps ops = {
    .model = "Sorbixa",
    .banner = sorbixa_ex_sub,
    .getversion = sorbixa_getversion,
    .flags =
        {
            // Every request answers the model's refusal, the surface tension as well.
            .own_surface_tension = true,
        },
};

}  // namespace sorbixa_ex
