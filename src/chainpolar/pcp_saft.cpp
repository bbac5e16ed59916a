// Exported procedures of libChainPolar.
#include "chainpolar/pcp_saft.hpp"

void uninit_pcp_saft() {}
