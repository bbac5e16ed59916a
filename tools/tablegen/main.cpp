// enthalpix-tablegen: writes a consistent look-up table of water from IAPWS-IF97.
//
//   enthalpix-tablegen --output FILE [--tecplot FILE] [--tmin K] [--tmax K]
//       [--pmin-vapour PA] [--pmax-liquid PA] [--sat-dlnp X] [--vapour-dlnp X]
//       [--vapour-dt K] [--liquid-dp PA] [--liquid-dt K] [--quality-steps N]
//
// The defaults give the shipped table (373.15 to 623.15 K, liquid up to 20 MPa,
// vapour down to 0.05 MPa).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "generator.hpp"
#include "if97_source.hpp"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: enthalpix-tablegen --output FILE [--tecplot FILE] [--tmin K] [--tmax K]\n"
               "       [--pmin-vapour PA] [--pmax-liquid PA] [--sat-dlnp X] [--vapour-dlnp X]\n"
               "       [--vapour-dt K] [--liquid-dp PA] [--liquid-dt K] [--quality-steps N]\n");
  return 2;
}

bool number(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end != s && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  tablegen::Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const char* val = argv[++i];
    double x = 0;
    if (a == "--output") {
      o.output = val;
    } else if (a == "--tecplot") {
      o.tecplot = val;
    } else if (!number(val, x)) {
      return usage();
    } else if (a == "--tmin") {
      o.tmin = x;
    } else if (a == "--tmax") {
      o.tmax = x;
    } else if (a == "--pmin-vapour") {
      o.pmin_vapour = x;
    } else if (a == "--pmax-liquid") {
      o.pmax_liquid = x;
    } else if (a == "--sat-dlnp") {
      o.sat_dlnp = x;
    } else if (a == "--vapour-dlnp") {
      o.vapour_dlnp = x;
    } else if (a == "--vapour-dt") {
      o.vapour_dt = x;
    } else if (a == "--liquid-dp") {
      o.liquid_dp = x;
    } else if (a == "--liquid-dt") {
      o.liquid_dt = x;
    } else if (a == "--quality-steps") {
      if (!(x >= 1 && x <= 1000)) return usage();
      o.quality_steps = static_cast<int>(x);
    } else {
      return usage();
    }
  }
  if (o.output.empty()) return usage();
  tablegen::Summary sum;
  std::string msg;
  if (tablegen::generate(tablegen::If97Source(), o, sum, msg) != 0) {
    std::fprintf(stderr, "enthalpix-tablegen: %s\n", msg.c_str());
    return 1;
  }
  std::printf("%s: %d saturation records; nodes %d, %d, %d; elements %d, %d, %d (two-phase, liquid, vapour)\n",
              o.output.c_str(), sum.records, sum.nodes[0], sum.nodes[1], sum.nodes[2], sum.elements[0],
              sum.elements[1], sum.elements[2]);
  std::printf("  meshes reach %.6g Pa (liquid) and %.6g Pa (vapour), so that their edges hold the range\n",
              sum.mesh_pmax_liquid, sum.mesh_pmin_vapour);
  return 0;
}
