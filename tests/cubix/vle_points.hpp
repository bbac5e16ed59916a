#pragma once
// Bubble-point check points of the Wong-Sandler/NRTL pairs, maintained by hand: T (K) and the
// liquid x1 of measured VLE points of each pair (methanol+water: Kojima, Tochigi, Seki, Watase,
// Kagaku Kogaku 32 (1968) 149, and a 403.15 K set; ethanol+water: Paul, J. Chem. Eng. Data 21
// (1976) 165; acetone+methanol: Marinichev, Susarev, Zh. Prikl. Khim. 38 (1965) 371, and a
// 423.15 K set; benzene+ethanol: Nielsen, Weber, J. Chem. Eng. Data 4 (1959) 145;
// benzene+toluene: Rollet, Elkaim, Toledano, Senex, C. R. Acad. Sci. 242 (1956) 2560; the other
// pairs from isothermal and isobaric sets of a compiled VLE data file), with the bubble pressure
// (Pa) and vapour y1 that the model gives there with the constants of component_data.hpp,
// computed once and kept as fixed check values.
#include <string_view>

namespace cubix_test {

struct VlePoint {
  std::string_view comp1, comp2;
  double t_k, x1, p_model_pa, y1_model;
};

inline constexpr VlePoint kVlePoints[] = {
    {"methanol", "water", 339.29, 0.9000, 105439, 0.9597},
    {"methanol", "water", 346.31, 0.5000, 104686, 0.7890},
    {"methanol", "water", 354.63, 0.2000, 102977, 0.5893},
    {"methanol", "water", 365.54, 0.0500, 102409, 0.2828},
    {"methanol", "water", 403.15, 0.1960, 487035, 0.5273},
    {"methanol", "water", 403.15, 0.4920, 650254, 0.7348},
    {"methanol", "water", 403.15, 0.7930, 781344, 0.8887},
    {"ethanol", "water", 351.27, 0.8950, 101419, 0.8979},
    {"ethanol", "water", 353.05, 0.4925, 101754, 0.6463},
    {"ethanol", "water", 356.66, 0.1863, 103873, 0.5326},
    {"ethanol", "water", 369.25, 0.0150, 102277, 0.1490},
    {"acetone", "water", 347.95, 0.0500, 115042, 0.6782},
    {"acetone", "water", 336.74, 0.2000, 104524, 0.7904},
    {"acetone", "water", 333.10, 0.5000, 98864, 0.8236},
    {"acetone", "water", 329.83, 0.9000, 101672, 0.9370},
    {"acetone", "water", 423.15, 0.5780, 1194619, 0.6790},
    {"acetone", "water", 423.15, 0.8180, 1223472, 0.8089},
    {"acetone", "methanol", 328.15, 0.0920, 80790, 0.1888},
    {"acetone", "methanol", 328.15, 0.4010, 96271, 0.5002},
    {"acetone", "methanol", 328.15, 0.7560, 101267, 0.7567},
    {"acetone", "methanol", 328.15, 0.9540, 99492, 0.9454},
    {"acetone", "methanol", 423.15, 0.1760, 1497837, 0.1916},
    {"acetone", "methanol", 423.15, 0.5810, 1446527, 0.5177},
    {"methanol", "benzene", 318.15, 0.0514, 42496, 0.3415},
    {"methanol", "benzene", 318.15, 0.2250, 57079, 0.5522},
    {"methanol", "benzene", 318.15, 0.4721, 61041, 0.6147},
    {"methanol", "benzene", 318.15, 0.8680, 58984, 0.7147},
    {"ethanol", "n-heptane", 313.15, 0.1451, 23526, 0.5241},
    {"ethanol", "n-heptane", 313.15, 0.3327, 26057, 0.5974},
    {"ethanol", "n-heptane", 313.15, 0.7262, 26673, 0.6217},
    {"ethanol", "n-heptane", 313.15, 0.9615, 22854, 0.7636},
    {"benzene", "ethanol", 329.45, 0.1000, 52091, 0.2970},
    {"benzene", "ethanol", 324.75, 0.4000, 51984, 0.5304},
    {"benzene", "ethanol", 324.45, 0.7000, 51540, 0.6014},
    {"benzene", "ethanol", 325.95, 0.9000, 49709, 0.7298},
    {"benzene", "toluene", 379.37, 0.1000, 100101, 0.1990},
    {"benzene", "toluene", 365.40, 0.5000, 99279, 0.7050},
    {"benzene", "toluene", 355.34, 0.9000, 99340, 0.9579},
};

}  // namespace cubix_test
