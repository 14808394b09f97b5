#!/usr/bin/env python3
"""sarvelina-solve's small-signal figures against ngspice.

Random circuits in the active region, each as a linear small-signal netlist
of the stage in the re model: rπ = HFE × VT ÷ ICQ between base and emitter,
a current-controlled source of gain HFE from collector to emitter, the
divider, RC, the load, the coupling capacitors and a source resistance; the
emitter through RE (unbypassed) or straight to ground (bypassed). The model
takes IE = IC, as the page's ICQ does, so the base current is led back to
ground rather than through RE. A fifth of the circuits have no load
(--no-load: the output is the collector, and there is no C2). From ngspice's .ac: the mid-band gain vo ÷ vb
and the input impedance at the base (the test source's voltage over its
current) at a frequency where the capacitors are shorts, and the lower
−3 dB frequency of vo; each must agree within 1e-4 relative.

usage: check_ngspice.py SARVELINA_SOLVE [NGSPICE] [CIRCUITS]
"""
import concurrent.futures
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile

SOLVE = sys.argv[1]
NGSPICE = sys.argv[2] if len(sys.argv) > 2 else "ngspice"
COUNT = int(sys.argv[3]) if len(sys.argv) > 3 else 200
TOLERANCE = 1e-4
NAMES = ["R1", "R2", "RC", "RE", "RL", "HFE", "VCC", "VS", "C1", "C2"]
CHUNK = 25


def random_circuit(rng):
    def pick(low, high):
        return f"{rng.uniform(low, high):.{rng.randint(2, 6)}g}"
    values = [pick(5e3, 2e5), pick(1e3, 3e4), pick(500, 1e4), pick(0, 2000), pick(500, 5e4),
              pick(30, 400), pick(5, 30), pick(0.001, 5), pick(0.5, 100), pick(0.5, 100)]
    rs = "0" if rng.random() < 0.5 else pick(10, 5000)
    return values, rs, rng.random() < 0.2


def solve(values, rs, no_load):
    settings = [a for name, value in zip(NAMES, values) for a in ("--set", f"{name}={value}")]
    run = subprocess.run([SOLVE, *settings, "--rs", rs, "--format", "json", *(["--no-load"] if no_load else [])],
                         capture_output=True)
    return json.loads(run.stdout) if run.returncode == 0 else None


def stage(k, data, bypassed):
    v = {name: data["values"][name]["value"] for name in NAMES}
    rs = data["options"]["rs"]["value"]
    icq = data["page"]["ICQ"]["value"]
    vt = data["options"]["vt"]["value"] / 1000
    rpi = v["HFE"] * vt / icq
    lines = [f"Vs{k} s{k} 0 AC 1"]
    lines.append(f"Rs{k} s{k} a{k} {rs!r}" if rs > 0 else f"Vz{k} s{k} a{k} 0")
    lines += [
        f"C1{k} a{k} b{k} {v['C1']!r}u",
        f"R1{k} b{k} 0 {v['R1']!r}",
        f"R2{k} b{k} 0 {v['R2']!r}",
        f"Rpi{k} b{k} x{k} {rpi!r}",
        f"Vib{k} x{k} e{k} 0",
        f"F{k} c{k} e{k} Vib{k} {v['HFE']!r}",
        f"Fr{k} e{k} 0 Vib{k} 1",
        f"Ve{k} e{k} 0 0" if bypassed else f"RE{k} e{k} 0 {v['RE']!r}",
        f"RC{k} c{k} 0 {v['RC']!r}",
    ]
    # With no load the output is the collector itself.
    if data["options"]["no_load"]:
        lines.append(f"Vo{k} c{k} o{k} 0")
    else:
        lines += [f"C2{k} c{k} o{k} {v['C2']!r}u", f"RL{k} o{k} 0 {v['RL']!r}"]
    return lines


def simulate(cases):
    """cases: (key, data, bypassed); ngspice's gain, impedance and fL of each."""
    netlist = ["small-signal stages"]
    for k, (_, data, bypassed) in enumerate(cases):
        netlist += stage(k, data, bypassed)
    expected = [c[1]["low_frequency_" + ("bypassed" if c[2] else "unbypassed")]["fL"]["value"] for c in cases]
    low, high = min(expected) / 30, max(expected) * 30
    # A frequency far above every corner, where the capacitors are shorts.
    middle = max(expected) * 1e7
    control = [".control", "set numdgt=12", f"ac lin 1 {middle!r} {middle!r}"]
    for k in range(len(cases)):
        control += [f"let g{k} = real(v(o{k})/v(b{k}))", f"let z{k} = real(v(b{k})/(-i(vs{k})))",
                    f"print g{k} z{k}", f"let t{k} = mag(v(o{k}))/sqrt(2)", f"set t{k} = \"$&t{k}\""]
    control.append(f"ac dec 2000 {low!r} {high!r}")
    control += [f"meas ac f{k} when vm(o{k})=$t{k} cross=1" for k in range(len(cases))]
    control += [".endc", ".end"]
    with tempfile.NamedTemporaryFile("w", suffix=".cir", delete=False) as f:
        f.write("\n".join(netlist + control) + "\n")
        path = f.name
    try:
        run = subprocess.run([NGSPICE, "-b", path], capture_output=True, text=True, timeout=240)
    finally:
        os.unlink(path)
    found = dict(re.findall(r"^\s*([gzf]\d+)\s*=\s*(\S+)", run.stdout, re.M))
    results = []
    for k in range(len(cases)):
        try:
            results.append(tuple(float(found[f"{x}{k}"]) for x in "gzf"))
        except (KeyError, ValueError):
            results.append(None)
    return results


def main():
    rng = random.Random(23)
    circuits = []
    while len(circuits) < COUNT:
        values, rs, no_load = random_circuit(rng)
        data = solve(values, rs, no_load)
        if data and data["region"] and data["region"]["name"] == "active":
            circuits.append((values, rs, no_load, data))
    cases = [((values, rs, no_load), data, bypassed)
             for values, rs, no_load, data in circuits for bypassed in (True, False)]
    chunks = [cases[i:i + CHUNK] for i in range(0, len(cases), CHUNK)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        simulated = [r for chunk in pool.map(simulate, chunks) for r in chunk]

    failures = []
    worst = {}
    for (key, data, bypassed), result in zip(cases, simulated):
        case = "bypassed" if bypassed else "unbypassed"
        if result is None:
            failures.append(f"{key} {case}: ngspice gave no figures")
            continue
        ours = (data[case]["Av"]["value"], data[case]["Zin"]["value"], data["low_frequency_" + case]["fL"]["value"])
        for name, mine, theirs in zip(("Av", "Zin", "fL"), ours, result):
            difference = abs(mine - theirs) / abs(theirs)
            if difference > worst.get((case, name), (0, None))[0]:
                worst[(case, name)] = (difference, key)
            if difference > TOLERANCE:
                failures.append(f"{key} {case} {name}: {mine} here, {theirs} in ngspice ({difference:.2e})")
    print(f"{len(circuits)} circuits ({sum(c[2] for c in circuits)} of them with no load), "
          f"{len(cases)} stages (bypassed and unbypassed), "
          f"{3 * len(cases)} figures compared with ngspice within {TOLERANCE:g} relative")
    for (case, name), (difference, key) in sorted(worst.items()):
        print(f"  worst {case:10} {name:3}: {difference:.2e}  ({' '.join(key[0])} rs={key[1]}"
              f"{' no load' if key[2] else ''})")
    for failure in failures[:20]:
        print("FAILED:", failure)
    print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed ({len(failures)} figures off)")
    return 1 if failures else 0


sys.exit(main())
