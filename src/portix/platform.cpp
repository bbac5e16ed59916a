#include "common/export.hpp"

// Platform id as callers read it in version records.
ENTHALPIX_EXPORT int getplatformid() { return 4; }
