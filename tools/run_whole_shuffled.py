#!/usr/bin/env python3
"""Runs every GoogleTest program of a build whole, twice and in shuffled order.

ctest starts each case in a process of its own; a case that passes only there relies
on a fresh process or on what an earlier case left. This runs each program once with
--gtest_repeat=2 --gtest_shuffle, in the working folder and with the environment that
ctest gives its cases, and lists the programs that fail with their failed cases.

  tools/run_whole_shuffled.py [build-dir] [-j N] [--seed S] [--only REGEX]

Exit status 0 when every program passes.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys


def programs(build):
    """Each test program with the working folder and environment of its ctest cases."""
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                         capture_output=True, text=True).stdout
    progs = {}
    for t in json.loads(out)["tests"]:
        cmd = t.get("command") or []
        if not cmd or not any(a.startswith("--gtest_filter=") for a in cmd[1:]):
            continue  # not a single GoogleTest case (a script, or a program ctest already runs whole)
        exe = cmd[0]
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        env = dict(os.environ)
        for kv in props.get("ENVIRONMENT", []):
            k, _, v = kv.partition("=")
            env[k] = v
        progs.setdefault(exe, (props.get("WORKING_DIRECTORY", build), env))
    return progs


def run(exe, cwd, env, seed, timeout):
    args = [exe, "--gtest_repeat=2", "--gtest_shuffle", "--gtest_brief=1"]
    if seed is not None:
        args.append(f"--gtest_random_seed={seed}")
    try:
        p = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return exe, False, "timed out"
    failed = sorted(set(re.findall(r"^\[  FAILED  \] (\S+\.\S+)", p.stdout, re.M)))
    seed_line = re.search(r"with a seed of (\d+)", p.stdout)
    note = ("seed " + seed_line.group(1) + ": " if seed_line else "") + (", ".join(failed) or p.stdout[-400:])
    return exe, p.returncode == 0, note


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("-j", type=int, default=3)
    ap.add_argument("--seed", type=int)
    ap.add_argument("--only", default="")
    ap.add_argument("--timeout", type=float, default=1800)
    a = ap.parse_args()
    progs = {e: v for e, v in programs(os.path.abspath(a.build)).items() if re.search(a.only, e)}
    bad = 0
    with concurrent.futures.ThreadPoolExecutor(a.j) as pool:
        jobs = [pool.submit(run, e, cwd, env, a.seed, a.timeout) for e, (cwd, env) in sorted(progs.items())]
        for j in concurrent.futures.as_completed(jobs):
            exe, ok, note = j.result()
            name = os.path.basename(exe)
            if ok:
                print(f"ok    {name}", flush=True)
            else:
                bad += 1
                print(f"FAIL  {name}: {note}", flush=True)
    print(f"{len(progs) - bad} of {len(progs)} programs pass whole, repeated and shuffled")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
