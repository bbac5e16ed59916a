/* A program on the flat interface of libScriptBind, built against an installed prefix,
 * that also calls the C library's gamma: through the package that name is the math
 * library's, not the flat interface's. */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <enthalpix/scriptbind.h>

int main(void) {
  char msg[80];
  char cmp[20][16];
  double cnc[20] = {1.0};
  int n = 1, lmodel = 4, lcmp = 16, lmsg = 80, lspec = 2;
  memset(cmp, ' ', sizeof cmp);
  memcpy(cmp[0], "water", 5);
  setfluid("IF97", &n, &cmp[0][0], cnc, msg, &lmodel, &lcmp, &lmsg);
  double p = 1.0, q = 1.0;
  double h = enthalpy("Pq", &p, &q, msg, &lspec, &lmsg);
  volatile double five = 5.0;
  double log_gamma_5 = gamma(five);
  printf("scriptbind: h(1 bar, q 1) = %.4f kJ/kg [%.20s], C library gamma(5) = %.4f\n", h, msg, log_gamma_5);
  return (h > 2674.0 && h < 2676.0 && fabs(log_gamma_5 - log(24.0)) < 1e-12) ? 0 : 1;
}
