// libSorbixa: the lithium bromide/water model library. It holds no model in this
// build; its one procedure is the banner.
#include "sorbixa/sorbixa.hpp"

#include <cstdio>

// Writes the banner line: a blank and the 40-character text.
ENTHALPIX_EXPORT void sorbixa_sub() {
  std::fputs(" ****** Hello from the Sorbixa     ******\n", stdout);
  std::fflush(stdout);
}
