#!/usr/bin/env python3
"""Evaluate the core's generic transport model independently and print its check values.

The model: viscosity and thermal conductivity by the corresponding-states method of Chung, Ajlan,
Lee and Starling, Ind. Eng. Chem. Res. 27 (1988) 671-679, with the dipole (mu_r^4) and association
(kappa) terms and the mixing rules for a pseudo-pure fluid; surface tension per component by the
correlation of Sastri and Rao (1995), summed with the mole fractions. Each component's constants
come from its ".ext" record in the fluid folder (the value of a record line is its first item).

This is a second, plain evaluation of the formulas written straight from their published form
(no precomputed factors, no series), so that the check values of
tests/services/test_transport.cpp (Transport.PolarAndAssociatingCheckValues) can be re-derived by
anyone; the test compares the library with them to 1e-10.

usage: tools/transport_checks.py [FLUID_DIR]   (default: data/fluids beside this folder)
Prints the twelve values and compares them with the test's; exits with 1 when one differs by more
than 1e-10 relative (ctest runs it). Standard library only.
"""
import math
import os
import sys

R = 8.3144598  # J/(mol K), the model's gas constant

# Chung et al. (1988), Table II (viscosity, i = 1..10) and Table IV (conductivity, i = 1..7):
# coefficient = a0 + a1 omega + a2 mu_r^4 + a3 kappa.
CHUNG_A = [
    (6.32402, 50.4119, -51.6801, 1189.02),
    (0.0012102, -0.0011536, -0.0062571, 0.037283),
    (5.28346, 254.209, -168.481, 3898.27),
    (6.62263, 38.0957, -8.46414, 31.4178),
    (19.7454, 7.63034, -14.3544, 31.5267),
    (-1.89992, -12.5367, 4.98529, -18.1507),
    (24.2745, 3.44945, -11.2913, 69.3466),
    (0.79716, 1.11764, 0.012348, -4.11661),
    (-0.23816, 0.067695, -0.8163, 4.02528),
    (0.068629, 0.34793, 0.59256, -0.72663),
]
CHUNG_B = [
    (2.41657, 0.74824, -0.91858, 121.721),
    (-0.50924, -1.50936, -49.9912, 69.9834),
    (6.61069, 5.62073, 64.7599, 27.0389),
    (14.5425, -8.91387, -5.63794, 74.3435),
    (0.79274, 0.82019, -0.69369, 6.31734),
    (-5.8634, 12.8005, 9.58926, -65.5292),
    (81.171, 114.158, -60.841, 466.775),
]

# Sastri and Rao: (K, x, y, z, m) per surface-tension class 1 ordinary, 2 alcohol, 3 acid.
SASTRI_RAO = {
    1: (0.158, 0.5, -1.5, 1.85, 1.222),
    2: (2.28, 0.25, 0.175, 0.0, 0.8),
    3: (0.125, 0.5, -1.5, 1.85, 1.222),
}

# The cases of Transport.PolarAndAssociatingCheckValues: (what, names, mole fractions, T in K,
# v in m3/kg, and the check values eta, lambda, sigma that the test holds).
CASES = [
    ("methanol vapour", ["methanol"], [1.0], 400.0, 0.05,
     (1.401484069604e-05, 2.671572921903e-02, 1.331722624045e-02)),
    ("methanol and toluene", ["methanol", "toluene"], [0.3, 0.7], 350.0, 0.0013,
     (3.140185546678e-04, 1.370547693794e-01, 2.058075311227e-02)),
    ("water, ammonia and n-butane", ["water", "ammonia", "n-butane"], [0.2, 0.3, 0.5], 380.0, 0.003,
     (4.192844638404e-05, 9.659317846499e-02, 1.273902918985e-02)),
    ("ethanol and acetone", ["ethanol", "acetone"], [0.6, 0.4], 300.0, 0.0013,
     (3.091794530240e-04, 1.405142047566e-01, 2.215601711538e-02)),
]
TOLERANCE = 1e-10  # relative, as in the test


def read_record(folder, name):
    """The constants of one component from NAME.ext (values on fixed lines, counted from 1)."""
    with open(os.path.join(folder, name + ".ext"), encoding="ascii") as f:
        lines = f.read().splitlines()
    if len(lines) < 23:
        raise SystemExit(f"{name}.ext: fewer than 23 lines")

    def value(line):
        return float(lines[line - 1].split()[0])

    return {
        "fluidtype": int(lines[2].split()[0]),
        "mw": value(5),  # g/mol
        "tc": value(7),  # K
        "pc": value(8),  # MPa
        "vc": value(9),  # m3/kmol
        "tb": value(10),  # K
        "omega": value(12),
        "mu": value(13),  # debye
        "kappa": value(14),
        "beta": value(15),
        # ideal-gas cp = a + b T + c T^2 + d T^3, J/(mol K); b, c, d stored x 1e3, 1e6, 1e9
        "cp": (value(17), value(18) / 1e3, value(19) / 1e6, value(20) / 1e9),
    }


def mixture(comps, z):
    """Pseudo-pure fluid: mw (g/mol), tc (K), vc (cm3/mol), omega, kappa, mu_r, beta."""
    if len(comps) == 1:
        c = comps[0]
        omega = c["omega"]
        beta = c["beta"] if c["beta"] != 0.0 else 0.7862 - 0.7109 * omega + 1.3168 * omega**2
        mw, tc, vc, kappa, mu = c["mw"], c["tc"], 1000.0 * c["vc"], c["kappa"], c["mu"]
    else:
        n = len(comps)
        sig = [0.809 * (1000.0 * c["vc"]) ** (1.0 / 3.0) for c in comps]
        eps = [c["tc"] / 1.2593 for c in comps]
        s3 = se = so = sm = smu = sk = 0.0
        for i in range(n):
            for j in range(n):
                ci, cj, xx = comps[i], comps[j], z[i] * z[j]
                sij = math.sqrt(sig[i] * sig[j])  # binary corrections ksi_ij = zeta_ij = 1
                eij = math.sqrt(eps[i] * eps[j])
                wij = 0.5 * (ci["omega"] + cj["omega"])
                mij = 2.0 * ci["mw"] * cj["mw"] / (ci["mw"] + cj["mw"])
                kij = math.sqrt(ci["kappa"] * cj["kappa"])
                s3 += xx * sij**3
                se += xx * eij * sij**3
                so += xx * wij * sij**3
                sm += xx * eij * sij**2 * math.sqrt(mij)
                smu += xx * ci["mu"] ** 2 * cj["mu"] ** 2 / (eij * sij**3)
                sk += xx * kij
        eps_m = se / s3
        omega = so / s3
        mw = (sm / (eps_m * s3 ** (2.0 / 3.0))) ** 2
        mu = (s3 * eps_m * smu) ** 0.25
        kappa = sk
        vc = s3 / 0.809**3
        tc = 1.2593 * eps_m
        beta = 0.7862 - 0.7109 * omega + 1.3168 * omega**2
    mur = 131.3 * mu / math.sqrt(vc * tc)
    return {"mw": mw, "tc": tc, "vc": vc, "omega": omega, "kappa": kappa, "mur": mur, "beta": beta}


def properties(comps, z, T, v):
    """(eta in Pa s, lambda in W/(m K), sigma in N/m) at T (K) and v (m3/kg)."""
    m = mixture(comps, z)
    M, Tc, Vc, omega, kappa, mur = m["mw"], m["tc"], m["vc"], m["omega"], m["kappa"], m["mur"]
    mur4 = mur**4
    A = [a0 + a1 * omega + a2 * mur4 + a3 * kappa for a0, a1, a2, a3 in CHUNG_A]
    B = [b0 + b1 * omega + b2 * mur4 + b3 * kappa for b0, b1, b2, b3 in CHUNG_B]
    fc = 1.0 - 0.2756 * omega + 0.059035 * mur4 + kappa

    rho = 0.001 / (v * M)  # mol/cm3
    Y = rho * Vc / 6.0
    G1 = (1.0 - 0.5 * Y) / (1.0 - Y) ** 3
    Ts = 1.2593 * T / Tc
    Om = (1.16145 * Ts**-0.14874 + 0.52487 * math.exp(-0.7732 * Ts) + 2.16178 * math.exp(-2.43787 * Ts)
          - 6.435e-4 * Ts**0.14874 * math.sin(18.0323 * Ts**-0.7683 - 7.27371))
    eta0 = 4.0785e-5 * fc * math.sqrt(M * T) / (Vc ** (2.0 / 3.0) * Om)  # poise
    G2 = ((A[0] * (1.0 - math.exp(-A[3] * Y)) / Y + A[1] * G1 * math.exp(A[4] * Y) + A[2] * G1)
          / (A[0] * A[3] + A[1] + A[2]))
    etak = (3.6344e-5 * math.sqrt(M * Tc) * Vc ** (-2.0 / 3.0) * A[6] * Y**2 * G2
            * math.exp(A[7] + A[8] / Ts + A[9] / Ts**2))
    eta = 0.1 * (eta0 * (1.0 / G2 + A[5] * Y) + etak)  # Pa s

    cp0 = sum(zi * (c["cp"][0] + c["cp"][1] * T + c["cp"][2] * T**2 + c["cp"][3] * T**3)
              for zi, c in zip(z, comps))
    alpha = (cp0 - R) / R - 1.5
    beta = m["beta"]
    Zc = 2.0 + 10.5 * (T / Tc) ** 2
    Psi = 1.0 + alpha * ((0.215 + 0.28288 * alpha - 1.061 * beta + 0.26665 * Zc)
                         / (0.6366 + beta * Zc + 1.061 * alpha * beta))
    H2 = ((B[0] * (1.0 - math.exp(-B[3] * Y)) / Y + (B[1] * math.exp(B[4] * Y) + B[2]) * G1)
          / (B[0] * B[3] + B[1] + B[2]))
    lam = 418.55 * (7.452 * eta0 * Psi / M * (1.0 / H2 + B[5] * Y)
                    + 3.039e-4 * B[6] * M**-0.5 * Vc ** (-2.0 / 3.0) * Y**2 * math.sqrt(T) * H2)

    sigma = 0.0
    for zi, c in zip(z, comps):
        if T <= c["tc"]:
            K, x, y, zz, mm = SASTRI_RAO[c["fluidtype"]]
            sigma += (zi * K * (10.0 * c["pc"]) ** x * c["tb"] ** y * c["tc"] ** zz
                      * ((1.0 - T / c["tc"]) / (1.0 - c["tb"] / c["tc"])) ** mm / 1000.0)
    return eta, lam, sigma


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "fluids")
    bad = 0
    for what, names, z, T, v, expected in CASES:
        comps = [read_record(folder, n) for n in names]
        got = properties(comps, z, T, v)
        print(f"{what}: T = {T} K, v = {v} m3/kg")
        for label, unit, g, e in zip(("eta", "lambda", "sigma"), ("Pa s", "W/(m K)", "N/m"), got, expected):
            ok = abs(g - e) <= TOLERANCE * abs(e)
            bad += not ok
            print(f"  {label:6} = {g:.12e} {unit:8} test: {e:.12e}{'' if ok else '  DIFFERS'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
