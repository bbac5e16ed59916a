// The one fluid held by libCubix, with its caches and scratch blocks.
#include "cubix/cubix_eos.hpp"

namespace cubix {
State cx;
}  // namespace cubix

namespace cx_fluid_module {
// The working set-up is the library's fluid set-up; this one does nothing.
void setfluid() {}
}  // namespace cx_fluid_module
