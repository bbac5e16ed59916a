#pragma once
// IAPWS-IF97 water through libWaterSteam: region 1 for the liquid, region 2 for
// the vapour, region 4 for the saturation pressure; viscosity and conductivity
// by the library's transport equations.
#include "property_source.hpp"

namespace tablegen {

class If97Source final : public PropertySource {
 public:
  std::string model() const override { return "IF97"; }
  std::string fluid() const override { return "water"; }
  double mw() const override;
  double tcr() const override;
  double pcr() const override;
  double psat(double T) const override;
  // Regions 1 and 2 meet the saturation line only up to 623.15 K (region 3 above).
  double tmax() const override { return 623.15; }
  State state(Branch b, double P, double T) const override;
};

}  // namespace tablegen
