/* A program on the core's C interface, built against an installed prefix and run
 * without any setting, in the internal units (bar, degrees Celsius, kJ/kg):
 * saturated steam at 1 bar by IF97, and the two models whose data lie in the
 * data folder, Critix ("water.cr") and a PCP-SAFT mixture ("BIPs.mix"). */
#include <stdio.h>
#include <string.h>
#include <enthalpix/enthalpix.h>

static int select_fluid(const char* name, int n, const char* const* names, const double* fractions) {
  char msg[80], model[16], cmp[20][16];
  double cnc[20] = {0.0};
  memset(model, ' ', sizeof model);
  memcpy(model, name, strlen(name));
  memset(cmp, ' ', sizeof cmp);
  for (int i = 0; i < n; ++i) {
    memcpy(cmp[i], names[i], strlen(names[i]));
    cnc[i] = fractions[i];
  }
  setfluid(model, &n, &cmp[0][0], cnc, msg, sizeof model, sizeof cmp[0], sizeof msg);
  printf("core: %s selected [%.40s]\n", name, msg);
  /* A selection equal to the one in place (IF97 water at load) answers "Same fluid". */
  return strncmp(msg, "No errors ", 10) == 0 || strncmp(msg, "Same fluid ", 11) == 0;
}

static double prop(const char* name, const char* pair, double in1, double in2) {
  char msg[80];
  double h = calcprop(name, pair, &in1, &in2, msg, strlen(name), 2, sizeof msg);
  printf("core: %s(%s %g, %g) = %.4f [%.40s]\n", name, pair, in1, in2, h, msg);
  return strncmp(msg, "No errors ", 10) == 0 ? h : ENTHALPIX_NA;
}

int main(void) {
  const char* water[] = {"water"};
  const char* gas[] = {"methane", "propane"};
  const double one[] = {1.0}, half[] = {0.5, 0.5};
  int ok = select_fluid("IF97", 1, water, one);
  double h = prop("h", "Pq", 1.0, 1.0);
  ok = ok && h > 2674.0 && h < 2676.0;
  ok = select_fluid("Critix", 1, water, one) && ok;
  double d = prop("d", "PT", 250.0, 390.0);
  ok = ok && d > 200.0 && d < 420.0;
  ok = select_fluid("PCP-SAFT", 2, gas, half) && ok;
  double q = prop("q", "PT", 30.0, 0.0);
  ok = ok && q > 0.0 && q < 1.0;
  return ok ? 0 : 1;
}
