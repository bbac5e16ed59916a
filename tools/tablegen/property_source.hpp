#pragma once
// What the table generator needs of a fluid model: single-phase states on the
// liquid and on the vapour branch at (P, T), evaluated with that branch's
// equation even a little beyond saturation (so that fits across the saturation
// line stay smooth), the saturation pressure, and the header constants. Every
// value in SI units: Pa, K, m3/kg, J/kg, J/(kg K), m/s, Pa s, W/(m K).
#include <string>

namespace tablegen {

struct State {
  double P, T, v, s, h, u, cv, cp, c, eta, lambda;
};

enum class Branch { liquid, vapour };

class PropertySource {
 public:
  virtual ~PropertySource() = default;
  virtual std::string model() const = 0;  // the table's sublibrary word
  virtual std::string fluid() const = 0;  // the component name
  virtual double mw() const = 0;          // kg/mol
  virtual double tcr() const = 0;         // K
  virtual double pcr() const = 0;         // Pa
  virtual double psat(double T) const = 0;
  // The highest temperature at which the branch states hold near saturation.
  virtual double tmax() const { return tcr(); }
  virtual State state(Branch b, double P, double T) const = 0;
};

}  // namespace tablegen
