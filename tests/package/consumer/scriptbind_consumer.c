/* A program on the flat interface of libScriptBind, built against an installed prefix. */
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
  printf("scriptbind: h(1 bar, q 1) = %.4f kJ/kg [%.20s]\n", h, msg);
  return (h > 2674.0 && h < 2676.0) ? 0 : 1;
}
