#pragma once
// The coefficient tables of the corresponding-states viscosity and thermal-conductivity
// correlation of Chung, Ajlan, Lee and Starling, Ind. Eng. Chem. Res. 27 (1988) 671-679:
// the suite's one copy, used by the core's generic transport model and by libPolygas.
namespace common {

// Viscosity: Ei = a0 + a1 omega + a2 mur^4 + a3 kappa, i = 1..10.
inline constexpr double chung_a[10][4] = {
    {6.32402, 50.4119, -51.6801, 1189.02},     {0.0012102, -0.0011536, -0.0062571, 0.037283},
    {5.28346, 254.209, -168.481, 3898.27},     {6.62263, 38.0957, -8.46414, 31.4178},
    {19.7454, 7.63034, -14.3544, 31.5267},     {-1.89992, -12.5367, 4.98529, -18.1507},
    {24.2745, 3.44945, -11.2913, 69.3466},     {0.79716, 1.11764, 0.012348, -4.11661},
    {-0.23816, 0.067695, -0.8163, 4.02528},    {0.068629, 0.34793, 0.59256, -0.72663},
};
// Thermal conductivity: Bi likewise, i = 1..7.
inline constexpr double chung_b[7][4] = {
    {2.41657, 0.74824, -0.91858, 121.721}, {-0.50924, -1.50936, -49.9912, 69.9834},
    {6.61069, 5.62073, 64.7599, 27.0389},  {14.5425, -8.91387, -5.63794, 74.3435},
    {0.79274, 0.82019, -0.69369, 6.31734}, {-5.8634, 12.8005, 9.58926, -65.5292},
    {81.171, 114.158, -60.841, 466.775},
};

}  // namespace common
