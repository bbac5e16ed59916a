#!/usr/bin/env python3
"""Fit the vapour-volume start functions of potassium, rubidium, cesium, mercury and lithium.

The start function is vg = exp(-sum_{i=1..6} z_i tau^i) / rho_c with tau = (1 - T/Tc)^beta. It is
fitted to the vapour root of the substance's own virial P-v-T equation at the pressure of its own
saturation equation: 121 temperatures evenly spaced from Tmin to min(Tc - 0.2 K, Tmax), or to the
last temperature at which the equation still has a vapour root at psat (the virial series has no
critical point of its own: potassium loses the root above about 1750 K). z by linear least
squares on ln(vg rho_c) for each beta, beta by a one-dimensional search (0.01 steps, then 1e-4).
The equations and constants are those compiled into src/kova/metals.cpp.

Writes src/kova/vapour_fits_generated.hpp and prints the residuals (max and rms relative error
of vg over the fit points). Standard library only.

usage: tools/kova_vapour_fit.py [OUT]
"""
import math
import os
import sys

# name: (R, Tc, rho_c, Tmin, Tmax, form, pvt, f)
METALS = {
    "Potassium": (212.642, 2173.0, 202.0, 800.0, 3000.0, "alkali",
                  (6256.252, 9.423507, 8168.676, 6.167816, 0.0, 10059.48, 10.59937, 0.0, 0.0),
                  (25.34696, -10406.79, -0.5356, 0.0)),
    "Rubidium": (97.2665, 2105.9, 370.25, 1000.0, 3000.0, "alkali",
                 (5771.685, 10.74062, 776.7259, 5.476099, 4049067.0, -6148.542, 6.498737,
                  8432152.0, 8.135142e-06),
                 (61.540106, -19981.647, -4.7487641, 3098190.9)),
    "Cesium": (62.5559, 2047.79, 420.5, 800.0, 3000.0, "alkali",
               (5116.856, 11.27493, -6820.129, 3.46537, 7693051.0, 1125.708, 9.216489, 0.0,
                1.826843e-06),
               (24.73601, -9006.562, -0.5329, 0.0)),
    "Mercury": (41.4453, 1763.0, 5500.6, 400.0, 1600.0, "mercury",
                (10.333788, -312.09537, -2.079498),
                (23.63209, -7042.6208, -0.12074398, -58060.29)),
    "Lithium": (1198.03, 3800.0, 100.0, 1200.0, 2200.0, "lithium",
                (13600.0, -2.64858978, 0.00506645144, -3.62080009e-06, 7.65377978e-10,
                 2.69807364, 0.00463946177, -2.62591228e-06, -24.1803055, 0.0114363),
                (66.203879, -31762.765, -4.9740144, 4531041.7)),
}


def virial(form, p, T):
    """V2..V5 at T."""
    if form == "alkali":
        return (-T * T * math.exp(p[0] / T - p[1]),
                T * math.exp(p[2] / T - p[3] + p[4] / T**2),
                -T * math.exp(p[5] / T - p[6] + p[7] / T**2),
                p[8] * T)
    if form == "lithium":
        m = T * math.exp(p[0] / T)
        return (m * (p[1] + p[2] * T + p[3] * T**2 + p[4] * T**3),
                m * (p[5] + p[6] * T + p[7] * T**2),
                m * (p[8] + p[9] * T),
                0.0)
    return (-T ** (1.0 + p[2]) * math.exp(p[0] + p[1] / T), 0.0, 0.0, 0.0)


def pressure(R, V, T, rho):
    return rho * R * T + sum(V[n] * rho ** (n + 2) for n in range(4))


def psat(f, T):
    return math.exp(f[0] + f[1] / T + f[2] * math.log(T) + f[3] / T**2)


def vapour_root(R, form, p, f, T):
    """The smallest density at which P = psat on the isotherm, or None if the isotherm's first
    maximum stays below psat."""
    V = virial(form, p, T)
    ps = psat(f, T)
    rho = ps / (R * T) * 1e-3
    prev = pressure(R, V, T, rho)
    while True:
        nxt = rho * 1.002
        P = pressure(R, V, T, nxt)
        if P >= ps:
            lo, hi = rho, nxt
            break
        if P <= prev:  # the isotherm turned down before reaching psat
            return None
        rho, prev = nxt, P
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if pressure(R, V, T, mid) < ps:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def solve(a, b):
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[piv] = m[piv], m[c]
        for r in range(c + 1, n):
            q = m[r][c] / m[c][c]
            for k in range(c, n + 1):
                m[r][k] -= q * m[c][k]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (m[r][n] - sum(m[r][k] * x[k] for k in range(r + 1, n))) / m[r][r]
    return x


def fit_z(beta, pts, Tc):
    """z by linear least squares on y = -ln(vg rho_c) = sum z_i tau^i; returns z, sum of squares."""
    ata = [[0.0] * 6 for _ in range(6)]
    atb = [0.0] * 6
    rows = []
    for T, y in pts:
        tau = (1.0 - T / Tc) ** beta
        row = [tau ** (i + 1) for i in range(6)]
        rows.append((row, y))
        for i in range(6):
            atb[i] += row[i] * y
            for j in range(6):
                ata[i][j] += row[i] * row[j]
    z = solve(ata, atb)
    ss = sum((sum(z[i] * row[i] for i in range(6)) - y) ** 2 for row, y in rows)
    return z, ss


def fit(name):
    R, Tc, rhoc, Tmin, Tmax, form, p, f = METALS[name]
    Tend = min(Tc - 0.2, Tmax)
    # The last temperature (1 K grid) up to which the vapour root exists everywhere.
    T = Tmin
    while T + 1.0 <= Tend and vapour_root(R, form, p, f, T + 1.0) is not None:
        T += 1.0
    if T + 1.0 <= Tend:
        Tend = T
    temps = [Tmin + (Tend - Tmin) * i / 120.0 for i in range(121)]
    pts = [(T, -math.log(rhoc / vapour_root(R, form, p, f, T))) for T in temps]

    def score(beta):
        return fit_z(beta, pts, Tc)[1]

    coarse = min((0.1 + 0.01 * i for i in range(191)), key=score)
    lo = max(0.05, coarse - 0.01)
    beta = min((round(lo + 1e-4 * i, 4) for i in range(201)), key=score)
    z, _ = fit_z(beta, pts, Tc)
    z = [float(f"{c:.10g}") for c in z]
    errs = []
    for T, y in pts:
        tau = (1.0 - T / Tc) ** beta
        vg = math.exp(-sum(z[i] * tau ** (i + 1) for i in range(6))) / rhoc
        vroot = math.exp(-y) / rhoc
        errs.append(abs(vg / vroot - 1.0))
    rms = math.sqrt(sum(e * e for e in errs) / len(errs))
    return beta, z, Tmin, Tend, max(errs), rms


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "kova",
        "vapour_fits_generated.hpp")
    lines = [
        "#pragma once",
        "// Generated by tools/kova_vapour_fit.py; do not edit by hand. In-house fits, not from the",
        "// literature: the vapour-volume start functions of five metals, least squares on the vapour",
        "// root of each metal's own P-v-T equation at the pressure of its saturation equation.",
        "// Residuals (relative error of vg over the 121 fit points):",
    ]
    body = []
    for name in METALS:
        beta, z, T0, T1, emax, rms = fit(name)
        msg = (f"{name}: {T0:.1f} .. {T1:.1f} K, beta {beta:.4f}, "
               f"max {100 * emax:.2f} %, rms {100 * rms:.2f} %")
        print(msg)
        lines.append(f"//   {msg}")
        zs = ", ".join(repr(c) for c in z)
        body.append(f"inline constexpr VapourFn k{name}Vapour{{{beta!r}, {{{zs}}}}};")
    lines += ['#include "kova/forms.hpp"', "", "namespace kova::fits {", ""] + body
    lines += ["", "}  // namespace kova::fits", ""]
    with open(out, "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines))


if __name__ == "__main__":
    main()
