// A C++ program on the flat interface of libScriptBind, built against an installed
// prefix: the header sits beside the standard library (whose <cmath> declares the C
// library's gamma), and the flat gamma is reached through the library's handle.
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <enthalpix/scriptbind.h>

namespace {

using SingleProperty = double(const char*, const double*, const double*, char*, const int*, const int*);

bool selected(const char* model, const char* fluid) {
  char msg[80];
  char cmp[20][16];
  double cnc[20] = {1.0};
  const int n = 1, lmodel = static_cast<int>(std::strlen(model)), lcmp = 16, lmsg = 80;
  std::memset(cmp, ' ', sizeof cmp);
  std::memcpy(cmp[0], fluid, std::strlen(fluid));
  setfluid(model, &n, &cmp[0][0], cnc, msg, &lmodel, &lcmp, &lmsg);
  return std::strncmp(msg, "No errors ", 10) == 0;
}

}  // namespace

int main() {
  char msg[80];
  const int lspec = 2, lmsg = 80;
  if (!selected("Polygas", "nitrogen")) return 1;
  const double p = 1.0, t = 26.85;  // bar, degrees Celsius
  const double cp = heatcapp("PT", &p, &t, msg, &lspec, &lmsg);

  void* library = dlopen("libScriptBind.so", RTLD_LAZY | RTLD_NOLOAD);
  auto* flat_gamma = library ? reinterpret_cast<SingleProperty*>(dlsym(library, "gamma")) : nullptr;
  if (flat_gamma == nullptr) {
    std::printf("scriptbind C++: libScriptBind.so or its gamma not found\n");
    return 1;
  }
  const double g = flat_gamma("PT", &p, &t, msg, &lspec, &lmsg);
  // The standard library's own functions stay what they are.
  std::mt19937 engine(7);
  (void)engine;
  const double log_gamma_5 = std::lgamma(5.0);
  // The C library's gamma by its name (log |Gamma|, as lgamma): the package orders the math
  // library before libScriptBind, so the name does not reach the flat gamma.
  volatile double five = 5.0;
  const double c_library_gamma_5 = ::gamma(five);
  std::printf("scriptbind C++: nitrogen cp = %.4f kJ/(kg K), gamma = %.4f [%.20s], lgamma(5) = %.4f, gamma(5) = %.4f\n",
              cp, g, msg, log_gamma_5, c_library_gamma_5);
  const bool ok = cp > 1.0 && cp < 1.1 && g > 1.15 && g < 1.25 && std::fabs(log_gamma_5 - std::log(24.0)) < 1e-12 &&
                  std::fabs(c_library_gamma_5 - std::log(24.0)) < 1e-12;
  return ok ? 0 : 1;
}
