#pragma once
// Component constants for the tests: Tc (K), Pc (MPa), omega, M and the ideal-gas cp
// polynomial (Reid, Prausnitz and Poling 1987, Appendix A) and the Stryjek-Vera kappa1, and
// the Wong-Sandler/NRTL pairs. Maintained by hand: the same numbers as the tables the Cubix
// records are written from (data/sources/cubix/components.tsv and pairs.tsv; sources in
// data/README.md). A change there is made here too.
#include <string_view>

namespace cubix_test {

struct Component {
  std::string_view name;
  double tc_k, pc_mpa, omega, mw, cp_a, cp_b, cp_c, cp_d, kappa1;
};

inline constexpr Component kComponents[] = {
    {"water", 647.3, 22.12, 0.344, 18.015, 32.24, 1.924E-03, 1.055E-05, -3.596E-09, -0.06635},
    {"methanol", 512.6, 8.09, 0.556, 32.042, 21.15, 7.092E-02, 2.587E-05, -2.852E-08, -0.16816},
    {"ethanol", 513.9, 6.14, 0.644, 46.069, 9.014, 2.141E-01, -8.390E-05, 1.373E-09, -0.03374},
    {"acetone", 508.1, 4.7, 0.304, 58.080, 6.301, 2.606E-01, -1.253E-04, 2.038E-08, -0.00888},
    {"benzene", 562.2, 4.89, 0.212, 78.114, -33.92, 4.739E-01, -3.017E-04, 7.130E-08, 0.07019},
    {"toluene", 591.8, 4.1, 0.263, 92.141, -24.35, 5.125E-01, -2.765E-04, 4.911E-08, 0.03849},
    {"n-heptane", 540.3, 2.74, 0.349, 100.205, -5.146, 6.762E-01, -3.651E-04, 7.658E-08, 0.04648},
    {"propane", 369.8, 4.25, 0.153, 44.097, -4.224, 3.063E-01, -1.586E-04, 3.215E-08, 0.03136},
    {"n-butane", 425.2, 3.8, 0.199, 58.124, 9.487, 3.313E-01, -1.108E-04, -2.822E-09, 0.03443},
    {"methane", 190.4, 4.6, 0.011, 16.043, 19.25, 5.213E-02, 1.197E-05, -1.132E-08, -0.00159},
    {"ethane", 305.4, 4.88, 0.099, 30.070, 5.409, 1.781E-01, -6.938E-05, 8.713E-09, 0.02669},
    {"nitrogen", 126.2, 3.39, 0.039, 28.014, 31.15, -1.357E-02, 2.680E-05, -1.168E-08, 0.01996},
    {"carbon dioxide", 304.1, 7.38, 0.239, 44.009, 19.8, 7.344E-02, -5.602E-05, 1.715E-08, 0.04285},
};

// Wong-Sandler/NRTL pairs (data/sources/cubix/pairs.tsv): energies in cal/mol,
// T12 in K, P12 in bar, and the k12 of the equimolar excess-Gibbs match.
struct NrtlPair {
  std::string_view comp1, comp2;
  double a12, a21, alpha12, t12_k, p12_bar, k12;
};

inline constexpr NrtlPair kNrtlPairs[] = {
    {"methanol", "water", -189.047, 792.804, 0.2999, 350.00, 5.00000, 0.0894},
    {"ethanol", "water", -57.960, 1241.743, 0.2937, 360.00, 5.00000, 0.2568},
    {"acetone", "water", 814.146, 1324.981, 0.5663, 340.00, 5.00000, 0.3059},
    {"acetone", "methanol", 118.081, 296.244, 0.3003, 328.15, 1.01325, 0.1130},
    {"methanol", "benzene", 761.758, 1094.859, 0.4893, 318.15, 1.01325, 0.3029},
    {"ethanol", "n-heptane", 1114.298, 1305.928, 0.4758, 313.15, 1.01325, 0.3797},
    {"benzene", "ethanol", 1047.199, 255.360, 0.2970, 328.00, 1.01325, 0.2140},
    {"benzene", "toluene", 111.116, -121.244, 0.3033, 368.00, 5.00000, 0.0180},
};

}  // namespace cubix_test
