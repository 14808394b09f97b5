#!/usr/bin/env python3
"""sarvelina-solve against the program's own screens, and its outputs
against standard parsers.

Every figure it prints for the defaults and for random circuits must equal
what the runner's solution screen and load-line graph show (read through
{text}); its CSV and JSON must read with Python's csv and json modules and
carry figures that read back to the same Single; its derivation of the
defaults must equal the golden file; failures must exit with their status
and write nothing on standard output.

usage: check_solve.py SARVELINA_SOLVE SARVELINA_SCRIPT SOURCE_DIR
"""
import csv
import io
import json
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

import jsonschema

SOLVE, SCRIPT, SOURCE = sys.argv[1:4]
NAMES = ["R1", "R2", "RC", "RE", "RL", "HFE", "VCC", "VS", "C1", "C2"]
DEFAULTS = ["50000", "5000", "5000", "300", "5000", "200", "12", ".025", "47", "47"]
GOLDEN = {"defaults": [], "saturated": ["--set", "R2=10500"], "cutoff": ["--set", "R2=1000"],
          "nonphysical": ["--set", "RE=-100"]}
failures = []
with open(os.path.join(SOURCE, "docs/solve-schema.json"), encoding="utf-8") as f:
    SCHEMA = jsonschema.Draft202012Validator(json.load(f))


def check_schema(data, what):
    errors = [f"{'/'.join(map(str, e.path))}: {e.message}" for e in SCHEMA.iter_errors(data)]
    check(not errors, f"{what} against docs/solve-schema.json: {errors[:3]}")


def check(condition, what):
    if not condition:
        failures.append(what)


def solve(*arguments):
    return subprocess.run([SOLVE, *arguments], capture_output=True)


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def settings(values):
    return [a for name, value in zip(NAMES, values) for a in ("--set", f"{name}={value}")]


def random_circuit(rng):
    def pick(low, high):
        return f"{rng.uniform(low, high):.{rng.randint(1, 6)}g}"
    return [pick(1e3, 2e5), pick(100, 3e4), pick(100, 2e4), pick(0, 3000), pick(100, 5e4),
            pick(10, 500), pick(1, 30), pick(0.001, 1), pick(1, 100), pick(1, 100)]


def screens_for(circuits):
    """The runner's solution and graph texts of each circuit, typed into the form."""
    script = ""
    for n, values in enumerate(circuits):
        script += "6" + "".join(v + "{Enter}" for v in values) + "S"
        script += f"5{{text sol{n}}}{{Space}}4{{text graph{n}}}"
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([SCRIPT, "--out", out, "-"], input=script.encode(), capture_output=True)
        check(run.returncode == 3, f"runner status {run.returncode}: {run.stderr!r}")
        texts = []
        for n in range(len(circuits)):
            with open(os.path.join(out, f"sol{n}.txt"), encoding="utf-8") as s, \
                 open(os.path.join(out, f"graph{n}.txt"), encoding="utf-8") as g:
                texts.append((s.read(), g.read()))
        return texts


def compare_with_screens(values, solution_text, graph_text):
    run = solve(*settings(values), "--format", "json")
    check(run.returncode == 0, f"{values}: status {run.returncode} {run.stderr!r}")
    if run.returncode != 0:
        return
    data = json.loads(run.stdout)
    check_schema(data, values)
    steps = {step["name"]: step["text"].strip() for step in data["steps"]}
    shown = dict(re.findall(r"(ICQ|VCEQ|VTH|RTH|rd|ic|vce)= ?(\S+)", solution_text))
    check(len(shown) == 7, f"{values}: the solution screen shows {shown}")
    for name, text in shown.items():
        check(steps[name] == text, f"{values}: {name} is {steps[name]} here, {text} on the screen")
    rows = graph_text.split("\n")
    # The margin values stand whole under their captions; row 23's may be cut
    # by the text written after them, so only their start is compared.
    for row, name in ((5, "ic"), (10, "ICSAT"), (15, "ICQ")):
        check(rows[row].strip() == steps[name], f"{values}: graph {name} {rows[row]!r} vs {steps[name]}")
    bottom = rows[22]
    for label, name, end in (("VCEQ:", "VCEQ", 34), ("Y=0 RCD:", "vce", 54)):
        start = bottom.index(label) + len(label)
        shown_value = bottom[start:end].strip()
        check(shown_value and steps[name].startswith(shown_value),
              f"{values}: graph {name} {shown_value!r} vs {steps[name]}")


def check_json_figures(data):
    def figures(node):
        if isinstance(node, dict):
            if "value" in node and "text" in node:
                yield node
            for child in node.values():
                yield from figures(child)
        elif isinstance(node, list):
            for child in node:
                yield from figures(child)
    for figure in figures(data):
        value = figure["value"]
        check("unit" in figure, f"figure {figure} without a unit")
        if value is None:
            check(figure["text"] is None and "undefined" in figure, f"undefined figure {figure}")
            continue
        check(isinstance(value, (int, float)), f"figure {figure}")
        # The text is the page's seven digits of the very Single the value
        # reads back to: within half a unit of its seventh digit.
        exact = single(value)
        shown = float(figure["text"].replace("E", "e"))
        check(abs(shown - exact) <= abs(exact) * 5.0000001e-7, f"figure {figure} does not read back")
        check(not figure["text"].endswith(" "), f"figure {figure} keeps its trailing blank")


def main():
    rng = random.Random(15)
    circuits = [DEFAULTS]
    while len(circuits) < 25:
        values = random_circuit(rng)
        if solve(*settings(values)).returncode == 0:
            circuits.append(values)
    for values, (solution_text, graph_text) in zip(circuits, screens_for(circuits)):
        compare_with_screens(values, solution_text, graph_text)

    # The derivation, as kept: the defaults, a saturated, a cut-off and a
    # non-physical circuit, in both languages.
    for name, arguments in GOLDEN.items():
        for lang in ("es", "en"):
            run = solve("--lang", lang, *arguments)
            with open(os.path.join(SOURCE, "src/solve/tests", f"{name}-{lang}.txt"), "rb") as f:
                check(run.returncode == 0 and run.stdout == f.read(), f"the {lang} derivation differs from {name}-{lang}.txt")

    # JSON reads with a JSON parser, with the shape the documentation gives.
    data = json.loads(solve("--format", "json").stdout)
    check(list(data)[:6] == ["schema", "options", "values", "steps", "page", "physical"], f"JSON keys {list(data)}")
    check(data["schema"] == 2, "schema version")
    check(list(data["values"]) == NAMES, f"JSON values {list(data['values'])}")
    check([s["name"] for s in data["steps"]] == ["VTH", "RTH", "ICQ", "rd", "VCEQ", "vce", "ic", "ICSAT", "IB"],
          "JSON step names")
    check(data["steps"][0]["substituted"] == "(5000 ÷ (50000 + 5000)) × 12", "VTH substituted")
    check(single(data["steps"][2]["value"]) == single(0.0012112678), "ICQ value")
    check(data["region"]["name"] == "active" and data["swing"]["limit"] == "ICQ*rd", "region and swing")
    check(data["bypassed"]["clips"] is False and data["bypassed"]["first_side"] == "cut-off", "clipping verdict")
    check(data["steps"][2]["unit"] == "A" and data["bypassed"]["vo"]["unit"] == "mV", "units")
    check_json_figures(data)
    for arguments in ([], *GOLDEN.values(), ["--set", "C1=0", "--ce", "10", "--no-load", "--rs", "600"],
                      ["--sweep", "R2=1000:20000:30"], ["--sweep", "RL=-1000:1000:3"], ["--set", "RL=0"]):
        check_schema(json.loads(solve("--format", "json", *arguments).stdout), arguments)
    swept = json.loads(solve("--format", "json", "--sweep", "R2=1000:20000:50").stdout)
    check(len(swept["rows"]) == 50, "JSON sweep rows")
    check(swept["sweep"] == {"name": "R2", "unit": "Ohms", "from": swept["sweep"]["from"], "to": swept["sweep"]["to"],
                             "count": 50, "scale": "linear"}, f"sweep object {swept['sweep']}")
    check(swept["rows"][-1]["swept"]["value"] == 20000, "the sweep ends at TO")
    check({r["region"]["name"] for r in swept["rows"]} == {"active", "saturation", "cut-off"}, "sweep regions")
    check(all((r["swing"] is None) == (r["region"]["name"] != "active") for r in swept["rows"]), "swing only when active")
    check(all((r["bypassed"]["Av"]["value"] is None) == (r["region"]["name"] != "active") for r in swept["rows"]),
          "gain only when active")
    check_json_figures(swept)
    check(json.loads(solve("--format", "json", "--lang", "en", "--set", "R2=100").stdout)["region"]["name"]
          == "cut-off", "region names stay English")
    moved = json.loads(solve("--format", "json", "--sweep", "C1=1:100:3").stdout)["rows"]
    check(moved[0]["low_frequency_bypassed"]["fL1"]["value"] > moved[2]["low_frequency_bypassed"]["fL1"]["value"],
          "sweeping C1 moves fL1")
    moved = json.loads(solve("--format", "json", "--sweep", "VS=1:100:3").stdout)["rows"]
    check(moved[0]["bypassed"]["clips"] is False and moved[2]["bypassed"]["clips"] is True, "sweeping VS moves vo")

    # CSV reads with a CSV parser.
    rows = list(csv.reader(io.StringIO(solve("--format", "csv").stdout.decode())))
    check(rows[0] == ["name", "formula", "substituted", "value", "unit"], f"CSV header {rows[0]}")
    check(all(len(r) == 5 for r in rows), "CSV rows of five fields")
    check(["ICQ", "(VTH − VBE) ÷ ((RTH ÷ HFE) + RE)", "(1.090909 − .7) ÷ ((4545.455 ÷ 200) + 300)",
           "1.211268E-03", "A"] in rows, "the ICQ row")
    check(any(r[0] == "bypassed.Av" and r[3] == "-116.4681" for r in rows), "the gain row")
    table = list(csv.DictReader(io.StringIO(solve("--format", "csv", "--sweep", "RL=1000:100000:20:log").stdout.decode())))
    check(len(table) == 20 and table[0]["value (Ohms)"] == "1000" and table[-1]["value (Ohms)"] == "100000",
          "CSV sweep ends")
    check(all(float(r["ICQ (A)"]) == float(table[0]["ICQ (A)"]) for r in table), "RL does not move ICQ")
    check(all(r["swept"] == "RL" for r in table), "the swept name in every row")
    cut = list(csv.DictReader(io.StringIO(solve("--format", "csv", "--sweep", "R2=1000:5000:2").stdout.decode())))
    check(list(cut[0]) == list(table[0]), "the same columns whatever the sweep and the region")
    check(cut[0]["bypassed.Av"] == "" and cut[1]["bypassed.Av"] == "-116.4681", "no gain in cut-off")

    # Failures: a status, a message on standard error, nothing on standard output.
    for arguments, status, message in (
            (["--set", "RL=0"], 1, b"ic: Division by zero"),
            (["--set", "RC=0", "--set", "RL=0"], 1, b"rd: Overflow"),
            (["--set", "HFE=0"], 1, b"ICQ: Division by zero"),
            (["--set", "RE=-5000"], 1, b"ICSAT: Division by zero"),
            (["--set", "R1=12abc"], 2, b"Redo from start"),
            (["--set", "R1=1E39"], 2, b"Overflow"),
            (["--set", "R1=1.5%"], 2, b"Type mismatch"),
            (["--set", "VBE=1"], 2, b"no value is named"),
            (["--sweep", "R1=1:2:0"], 2, b"COUNT"),
            (["--sweep", "R1=1:2:1000000000000"], 2, b"at most 10000000"),
            (["--sweep", "R1=1:2:1"], 2, b"FROM = TO"),
            (["--set", "R1=5", "--sweep", "R1=1:2:3"], 2, b"either set or swept"),
            (["--set", "R1="], 2, b"no number"),
            (["--vt", "0"], 2, b"above 0"),
            (["--rs", "-1"], 2, b"at least 0"),
            (["--beta", "300:100"], 2, b"MIN must not be above MAX"),
            (["--beta", "100"], 2, b"MIN:MAX"),
            (["--sweep", "R1=-1:2:5:log"], 2, b"same sign"),
            (["--format", "xml"], 2, b"text, json and csv"),
            (["/no/such/folder/circuit"], 2, b"Path not found"),
            ([os.path.join(tempfile.gettempdir(), "no-such-circuit-15")], 2, b"File not found")):
        run = solve(*arguments)
        check(run.returncode == status and run.stdout == b"" and message in run.stderr,
              f"{arguments}: status {run.returncode}, out {run.stdout[:40]!r}, err {run.stderr!r}")

    # Output that cannot be written: status 3.
    with open("/dev/full", "wb") as full:
        run = subprocess.run([SOLVE, "--sweep", "R2=1:2:100000"], stdout=full, stderr=subprocess.PIPE)
        check(run.returncode == 3 and b"cannot write" in run.stderr, f"a full disk: {run.returncode} {run.stderr!r}")
    run = solve("--plot", "/no/such/folder/plot.png")
    check(run.returncode == 3 and b"/no/such/folder" in run.stderr, f"an unwritable picture: {run.returncode}")

    # A circuit file as the file menu writes it, with --set over its values.
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "c.txt")
        with open(path, "wb") as f:
            f.write(b" 47000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .6 , 150 , 47 , 47 , 600 , 100 , 0 , 0 ,")
        data = json.loads(solve(path, "--set", "HFE=100", "--format", "json").stdout)
        check(data["values"]["R1"]["value"] == 47000 and data["values"]["HFE"]["value"] == 100, "file and --set")
        check(" − .7) ÷ " in data["steps"][2]["substituted"], "VBE is 0.7 whatever the file says")
        check(solve(path).stderr == b"", "a clean file: no warnings")
        # What the program reads silently is told, the figures as the page has them.
        with open(path, "wb") as f:
            f.write(b" 47000 , abc , 5000 , 300 , 5000 , 12 , .025 , .6 , 150 , 12x , 47 , 600 , 100 , 0 , 0 , 7 ,")
        run = solve(path, "--format", "json")
        check(run.returncode == 0 and json.loads(run.stdout)["values"]["R2"]["value"] == 0, "a bad item reads as 0")
        check(run.stderr.decode().splitlines() == [
            f"sarvelina-solve: {path}: R2: 'abc' no es un número; el programa lo lee como 0",
            f"sarvelina-solve: {path}: C1: '12x' no es un número; el programa lo lee como 12",
            f"sarvelina-solve: {path}: más de quince elementos; el programa lee los quince primeros"],
            f"warnings {run.stderr!r}")
        run = solve(path, "--lang", "en")
        check(b"R2: 'abc' is not a number; the program reads it as 0" in run.stderr, f"English warnings {run.stderr!r}")
        with open(path, "wb") as f:
            f.write(b" 1 , 2 ,")
        run = solve(path)
        check(run.returncode == 2 and b"Input past end of file" in run.stderr, "a short file")

    # Failures stream: what a sweep wrote before the failing value stays,
    # and JSON ends its document with the error, still one valid document.
    run = solve("--sweep", "RL=-1000:1000:3")
    check(run.returncode == 1 and run.stdout.count(b"\n") == 4 and b"row 2, RL=0: ic: Division by zero" in run.stderr,
          f"text rows before a failure: {run.stdout!r} {run.stderr!r}")
    run = solve("--format", "csv", "--sweep", "RL=-1000:1000:3")
    check(run.returncode == 1 and len(list(csv.reader(io.StringIO(run.stdout.decode())))) == 2, "CSV rows before a failure")
    run = solve("--format", "json", "--sweep", "RL=-1000:1000:3")
    data = json.loads(run.stdout)
    check(run.returncode == 1 and len(data["rows"]) == 1 and list(data)[-1] == "error" and
          data["error"] == {"step": "ic", "message": "Division by zero", "row": 1, "value": 0}, f"JSON sweep error {data.get('error')}")
    run = solve("--format", "json", "--set", "RL=0")
    check(run.returncode == 1 and json.loads(run.stdout) == {"schema": 2, "error": {"step": "ic", "message": "Division by zero"}},
          f"JSON error for one circuit: {run.stdout!r}")
    for option in ("--help", "--version"):
        with open("/dev/full", "wb") as full:
            run = subprocess.run([SOLVE, option], stdout=full, stderr=subprocess.PIPE)
            check(run.returncode == 3 and b"cannot write" in run.stderr, f"{option} on a full disk: {run.returncode}")
    run = solve("--version")
    check(run.returncode == 0 and re.fullmatch(rb"sarvelina-solve \d+\.\d+\.\d+\n", run.stdout), f"--version: {run.stdout!r}")

    for failure in failures:
        print("FAILED:", failure)
    print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


sys.exit(main())
