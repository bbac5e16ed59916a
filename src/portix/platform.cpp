#include "portix/ifwin.hpp"

// Platform id as callers read it in version records.
int getplatformid() { return 4; }
