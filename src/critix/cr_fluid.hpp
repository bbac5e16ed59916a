#pragma once
// The parameter store of the Critix library: the one fluid it describes, read from
// the fluid's parameter file "<name>.cr" in the data folder. Every evaluation of the
// library reads it; only loadfluid writes it.
#include <cstddef>
#include <string>
#include <string_view>

namespace cr_fluid {

// The coefficients of the scaled model, as the parameter file lists them. All are
// dimensionless except mmol (g/mol), tc (K), pc (Pa) and rhoc (kg/m3).
struct Parameters {
  std::string compname = std::string(32, ' ');  // the file's first record, 32 characters
  double beta = 0, delta = 0, delta1 = 0, bsquare = 0;
  double p00 = 0, p20 = 0, p40 = 0, p01 = 0, p21 = 0, p41 = 0;
  double s00 = 0, s20 = 0, s01 = 0, s21 = 0;
  double mmol = 0, tc = 0, pc = 0, rhoc = 0;
  double a = 0, k0 = 0, k1 = 0, c = 0;
  double p1 = 0, p2 = 0, p3 = 0, p11 = 0;
  double muc = 0, mu1 = 0, mu2 = 0, mu3 = 0, mu4 = 0;
};

// Quantities that follow from the parameters alone, formed once per load so that
// the evaluations do not repeat them.
struct Derived {
  double bd = 0;    // beta delta
  double e2 = 0;    // beta (delta + 1)
  double e1 = 0;    // e2 - 1
  double e0 = 0;    // e2 - 2
  double rmax = 0;  // upper bound of r (vapour density on theta = -1 still positive)
};

struct Store {
  Parameters p;
  Derived d;
};

// The fluid in force: all zero until the first successful load.
extern Store store;

// Reads the fluid's parameter file into the store. message: "No errors", or the
// reason the file was not loaded (the store then keeps the previous fluid).
void loadfluid(std::string_view fluid, std::string& message);

// Reads a parameter file given by its path into `out`. False when the file cannot
// be opened or ends early, or a value record holds no finite number.
bool read_parameter_file(const std::string& path, Parameters& out);

// The exponents of a parameter set (rmax is left at 0: it needs the model).
Derived derive(const Parameters& p);

}  // namespace cr_fluid
