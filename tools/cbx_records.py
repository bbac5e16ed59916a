#!/usr/bin/env python3
"""Writes the Cubix fluid records (".cbx") of data/fluids from the tables of data/sources/cubix.

    tools/cbx_records.py [<table folder> [<output folder>]]   (default: data/sources/cubix, data/fluids)

Pure fluids: every component of components.tsv (its code, constants and kappa1). Binaries: the
pairs of pairs.tsv. Arithmetic is decimal, so every digit of the tables is kept. Rerun it when a
table changes and commit the records it writes.
"""
import csv
import sys
from decimal import Decimal
from pathlib import Path

ZERO = Decimal(0)


def text(d):
    """A decimal in plain notation, without needless zeros."""
    if d == 0:
        return "0"
    s = format(d.normalize(), "f")
    return s


def table(path):
    """The rows of a tab-separated table whose "#" lines are comments."""
    with open(path, newline="") as f:
        return list(csv.DictReader((line for line in f if not line.startswith("#")), delimiter="\t"))


def component_columns(row, code, x):
    tc = Decimal(row["Tc_K"])
    return [
        Decimal(code),
        Decimal(x),
        tc - Decimal("273.15"),
        Decimal(row["Pc_MPa"]) * 10,
        Decimal(row["omega"]),
        Decimal(row["kappa1"]),
        Decimal(row["M_g_mol"]),
        Decimal("0.45") * tc - Decimal("273.15"),
        Decimal(1000) - Decimal("273.15"),
        Decimal(row["cp_a"]),
        Decimal(row["cp_b"]) * Decimal("1e3"),
        Decimal(row["cp_c"]) * Decimal("1e6"),
        Decimal(row["cp_d"]) * Decimal("1e9"),
        ZERO,  # UNIQUAC r
        ZERO,  # UNIQUAC q
        ZERO,  # not used
    ]


def line(values):
    vals = list(values) + [ZERO] * (10 - len(values))
    return " ".join(text(v) for v in vals)


def record(title, comps, pairs):
    """comps: list of 16-value columns; pairs: {(p, i, j): value} (1-based)."""
    n = len(comps)
    out = [title, f"4 {n}",
           "model code (4: NRTL form of the Wong-Sandler rule), number of components",
           "component parameters, one column per component: code, x, Tc (degC), Pc (bar), omega, kappa1, "
           "M (g/mol), Tmin (degC), Tmax (degC), cp0 a, 1e3 b, 1e6 c, 1e9 d, r, q, unused"]
    for k in range(16):
        out.append(line([c[k] for c in comps]))
    out.append("pair parameters (i, 1..10) per line")
    out.append("group 1: a_ij (cal/mol); 2: k_ij; 3: alpha_ij; 4: T_ij (K); 5: P_ij (bar)")
    for p in range(1, 6):
        if p > 1:
            out.append("")
        for i in range(1, 11):
            out.append(line([pairs.get((p, i, j), ZERO) for j in range(1, 11)]))
    out.append("reference point")
    out.append("T (degC), P (bar)")
    tref = sum(Decimal(c[1]) * c[2] for c in comps)
    pref = sum(Decimal(c[1]) * c[3] for c in comps)
    out.append(f"{text(tref)} {text(pref)}")
    assert len(out) == 79
    return "\n".join(out) + "\n"


def main():
    root = Path(__file__).resolve().parent.parent
    ref = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "data" / "sources" / "cubix"
    dest = Path(sys.argv[2]) if len(sys.argv) > 2 else root / "data" / "fluids"
    rows = {}
    for row in table(ref / "components.tsv"):
        code = int(row["code"])
        rows[row["name"]] = (code, row)
        comps = [component_columns(row, code, 1)]
        title = f"{row['name']}: Peng-Robinson-Stryjek-Vera constants"
        (dest / f"{row['name']}.cbx").write_text(record(title, comps, {}))
    for b in table(ref / "pairs.tsv"):
        c1, c2 = b["comp1"], b["comp2"]
        comps = [component_columns(rows[c][1], rows[c][0], Decimal("0.5")) for c in (c1, c2)]
        pairs = {(1, 1, 2): Decimal(b["a12_cal_mol"]), (1, 2, 1): Decimal(b["a21_cal_mol"])}
        for (i, j) in ((1, 2), (2, 1)):
            pairs[(2, i, j)] = Decimal(b["k12"])
            pairs[(3, i, j)] = Decimal(b["alpha12"])
            pairs[(4, i, j)] = Decimal(b["T12_K"])
            pairs[(5, i, j)] = Decimal(b["P12_bar"])
        title = f"{c1}+{c2}: Wong-Sandler NRTL pair, equimolar"
        (dest / f"{c1}+{c2}.cbx").write_text(record(title, comps, pairs))
    print(f"{len(rows)} pure fluids")


if __name__ == "__main__":
    main()
