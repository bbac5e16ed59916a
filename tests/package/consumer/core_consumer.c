/* A program on the core's C interface, built against an installed prefix:
 * saturated steam at 1 bar by IF97 in the internal units (bar, degrees Celsius, kJ/kg). */
#include <stdio.h>
#include <string.h>
#include <enthalpix/enthalpix.h>

int main(void) {
  char msg[80];
  char model[8] = "IF97    ";
  char cmp[20][16];
  double cnc[20] = {1.0};
  int n = 1;
  memset(cmp, ' ', sizeof cmp);
  memcpy(cmp[0], "water", 5);
  memset(msg, ' ', sizeof msg);
  setfluid(model, &n, &cmp[0][0], cnc, msg, sizeof model, sizeof cmp[0], sizeof msg);
  double p = 1.0, q = 1.0;
  double h = calcprop("h", "Pq", &p, &q, msg, 1, 2, sizeof msg);
  printf("core: h(1 bar, q 1) = %.4f kJ/kg [%.20s]\n", h, msg);
  return (h > 2674.0 && h < 2676.0) ? 0 : 1;
}
