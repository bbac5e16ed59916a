#pragma once
// Exported procedures of libChainPolar.
#include "common/export.hpp"

// Release hook called by the core's release procedure; nothing to release.
ENTHALPIX_EXPORT void uninit_pcp_saft();
