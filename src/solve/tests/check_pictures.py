#!/usr/bin/env python3
"""sarvelina-solve's pictures read back by standard readers.

SVG through Python's XML parser: its size, its texts (title, axis titles
with units, figures, in each language) and marks and line ends at the
coordinates the plot area's axes give them; PDF through poppler's pdfinfo,
pdftotext and pdfimages: the pages, the circuit's picture, every figure of
the text report on the worksheet and none on the class sheet.

usage: check_pictures.py SARVELINA_SOLVE
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOLVE = sys.argv[1]
SVG = "{http://www.w3.org/2000/svg}"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def solve(*arguments):
    run = subprocess.run([SOLVE, *arguments], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{arguments}: exit {run.returncode}: {run.stderr}")
    return run.stdout


def figure(text, name):
    """The result of a derivation line: 'NAME = ... = 5.580281 V' -> 5.580281."""
    for line in text.splitlines():
        parts = line.strip().split(" = ")
        if len(parts) >= 2 and parts[0].strip() == name:
            return float(parts[-1].split()[0])
    raise KeyError(name)


class Svg:
    def __init__(self, path):
        self.root = ET.parse(path).getroot()
        self.texts = ["".join(t.itertext()) for t in self.root.iter(SVG + "text")]
        self.frames = []
        for g in self.root.iter(SVG + "g"):
            if g.get("class") == "plot-area":
                x, y, w, h = map(float, g.get("data-area").split())
                xs = g.get("data-x").split()
                ys = g.get("data-y").split()
                self.frames.append(((x, y, w, h), xs, ys))

    def map(self, frame, vx, vy):
        (x, y, w, h), xs, ys = self.frames[frame]

        def along(v, axis, start, length, flip):
            low, high = float(axis[0]), float(axis[1])
            if len(axis) > 2:
                v, low, high = math.log10(v), math.log10(low), math.log10(high)
            t = (v - low) / (high - low)
            return start + (1 - t) * length if flip else start + t * length

        return along(vx, xs, x, w, False), along(vy, ys, y, h, True)

    def text(self, words):
        return any(words in t for t in self.texts)

    def circle_at(self, point, tolerance=0.6):
        return [c for c in self.root.iter(SVG + "circle")
                if abs(float(c.get("cx")) - point[0]) < tolerance and abs(float(c.get("cy")) - point[1]) < tolerance]

    def lines(self):
        for p in self.root.iter(SVG + "polyline"):
            points = [tuple(map(float, xy.split(","))) for xy in p.get("points").split()]
            yield p.get("stroke"), points


def near(a, b, tolerance=0.6):
    return abs(a[0] - b[0]) < tolerance and abs(a[1] - b[1]) < tolerance


def check_load_lines(out, text):
    path = os.path.join(out, "lines.svg")
    solve("--plot", path)
    svg = Svg(path)
    check(svg.root.get("width") == "1600" and svg.root.get("height") == "1000", "load lines: 1600 x 1000")
    for words in ["Rectas de carga y punto Q", "VCE (V)", "IC (mA)", "recta de carga estática",
                  "recta de carga dinámica", "punto Q (región activa)", "Q (5.580281 V, 1.211268 mA)",
                  "R1 = 50000 Ω"]:
        check(svg.text(words), f"load lines: the text {words!r}")
    vceq, icq, vcc, vce = (figure(text, n) for n in ("VCEQ", "ICQ", "VCC", "vce"))
    q = svg.map(0, vceq, icq * 1000)
    check(svg.circle_at(q), f"load lines: a mark at the Q point {q}")
    ends = [points[-1] for _, points in svg.lines()]
    for volts in (vcc, vce):
        intercept = svg.map(0, volts, 0)
        check(any(near(e, intercept) for e in ends), f"load lines: a line ending on the voltage axis at {volts} V")
    # Nothing of the data beyond the plot area.
    (x, y, w, h), _, _ = svg.frames[0]
    for stroke, points in svg.lines():
        if stroke in ("#2159bf", "#1a9447"):
            check(all(x - 0.01 <= px <= x + w + 0.01 and y - 0.01 <= py <= y + h + 0.01 for px, py in points),
                  "load lines: a line outside the plot area")

    # A circuit of microamperes fills its axes as one of milliamperes does.
    path = os.path.join(out, "micro.svg")
    micro = ["--set", "R1=5000000", "--set", "R2=500000", "--set", "RC=500000", "--set", "RE=30000", "--set", "RL=500000"]
    small = solve(*micro)
    solve(*micro, "--plot", path)
    svg = Svg(path)
    top = float(svg.frames[0][2][1])
    check(0.02 < top < 0.05, f"microamperes: the current axis ends at {top} mA")
    q = svg.map(0, figure(small, "VCEQ"), figure(small, "ICQ") * 1000)
    check(svg.circle_at(q), f"microamperes: a mark at the Q point {q}")

    path = os.path.join(out, "small.svg")
    solve("--plot", path, "--size", "900x600", "--lang", "en")
    svg = Svg(path)
    check(svg.root.get("width") == "900" and svg.root.get("height") == "600", "--size 900x600")
    for words in ["Load lines and Q point", "static load line", "dynamic load line", "Q point (active region)"]:
        check(svg.text(words), f"--lang en: the text {words!r}")
    check(not svg.text("estática") and not svg.text("Rectas"), "--lang en: no Spanish")


def check_sweep(out):
    path = os.path.join(out, "sweep.svg")
    solve("--sweep", "R2=1000:10000:10", "--plot", path)
    svg = Svg(path)
    for words in ["Rectas de carga: R2 de 1000 a 10000 Ω, 10 valores", "R2 (Ω)", "ICQ (mA)", "VCEQ (V)",
                  "corte", "saturación", "fuera de la región activa", "7–10", "1–3"]:
        check(svg.text(words), f"sweep: the text {words!r}")
    check(len(svg.frames) == 3, "sweep: three panels")
    hollow = [c for c in svg.root.iter(SVG + "circle") if c.get("fill") == "#ffffff"]
    check(len(hollow) >= 2 + 1, "sweep: hollow marks for the points outside the active region")
    # The saturated end sits at VCE = .2 V, IC = (VCC - .2) / (RC + RE).
    check(svg.circle_at(svg.map(0, 0.2, (12 - 0.2) / 5300 * 1000)), "sweep: the saturated points' mark")

    # A long sweep draws the lines of eleven of its values, the last among them.
    path = os.path.join(out, "long.svg")
    solve("--sweep", "R2=4000:6500:5000", "--plot", path, "--format", "csv")
    svg = Svg(path)
    marks = [c for c in svg.root.iter(SVG + "circle")]
    check(11 <= len(marks) <= 11 + 4, f"long sweep: {len(marks)} marks")
    check(svg.text("5000") and svg.text("6500"), "long sweep: its last value numbered and listed")


def check_wave_and_bode(out, text):
    path = os.path.join(out, "wave.svg")
    loud = solve("--set", "VS=40")
    solve("--set", "VS=40", "--wave", path)
    svg = Svg(path)
    for words in ["Formas de onda para VS = 40 mV (de pico)", "vs (mV)", "vce (V)", "ic (mA)", "t / T (periodos)",
                  "saturación: vce = .2 V", "corte: ic = 0", "recortada", "RE sin puentear"]:
        check(svg.text(words), f"wave: the text {words!r}")
    cut = figure(loud, "vce")  # VCEQ + ICQ × rd, where the bypassed output is cut off
    clipped = [points for stroke, points in svg.lines() if stroke == "#d91f1a"]
    y = svg.map(1, 0.75, cut)[1]
    check(any(abs(p[1] - y) < 0.6 for points in clipped for p in points), f"wave: clipped at vce = {cut} V")

    path = os.path.join(out, "bode.svg")
    solve("--bode", path)
    svg = Svg(path)
    fl1, fl2, fl = figure(text, "fL1"), figure(text, "fL2"), figure(text, "fL")
    for words in ["|Av| (dB)", "f (Hz)", f"fL1 = {text_of(text, 'fL1')} Hz", f"fL2 = {text_of(text, 'fL2')} Hz",
                  "banda media"]:
        check(svg.text(words), f"bode: the text {words!r}")
    gain = abs(figure(text, "Av"))
    point = svg.map(0, fl, 20 * math.log10(gain) - 3.0103)
    check(svg.circle_at(point, 1.0), f"bode: the -3 dB point at {fl} Hz")
    check(0.0099 * fl < float(svg.frames[0][1][0]) <= fl / 100 * 1.0001, "bode: from fL/100")


def text_of(text, name):
    for line in text.splitlines():
        parts = line.strip().split(" = ")
        if parts[0].strip() == name:
            return parts[-1].split()[0]
    raise KeyError(name)


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout


def pdf_info(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return dict(line.split(":", 1) for line in info.splitlines() if ":" in line)


NUMBER = re.compile(r"-?\.?\d[\d.]*(?:E[-+]\d+)?")


def numbers(text):
    return {n.rstrip(".") for n in NUMBER.findall(text)}


def check_pdfs(out, text):
    path = os.path.join(out, "lines.pdf")
    solve("--plot", path)
    info = pdf_info(path)
    check(info["Pages"].strip() == "1", "plot PDF: one page")
    check("800 x 500 pts" in info["Page size"], "plot PDF: 800 x 500 points")
    words = pdf_text(path)
    check("Rectas de carga y punto Q" in words and "VCE (V)" in words, "plot PDF: its texts")

    sheet = os.path.join(out, "sheet.pdf")
    solve("--report", sheet)
    info = pdf_info(sheet)
    check(int(info["Pages"]) >= 4, "worksheet: at least four pages")
    check("A4" in info["Page size"], "worksheet: A4")
    images = subprocess.run(["pdfimages", "-list", sheet], capture_output=True, text=True, check=True).stdout
    check(re.search(r"^\s*1\s+\d+\s+image\s+640\s+200\b", images, re.M), "worksheet: the circuit's picture on page 1")
    words = pdf_text(sheet)
    missing = sorted(numbers(text) - numbers(words))
    check(not missing, f"worksheet: figures of the text report missing: {missing[:10]}")
    for title in ["Hoja de trabajo", "Rectas de carga y punto Q", "Formas de onda", "Respuesta en frecuencia"]:
        check(title in words, f"worksheet: {title!r}")

    english = os.path.join(out, "sheet-en.pdf")
    solve("--report", english, "--lang", "en")
    words = pdf_text(english)
    check("Worksheet" in words and "Load lines" in words and "Hoja" not in words, "worksheet --lang en")

    problem = os.path.join(out, "problem.pdf")
    solve("--report", problem, "--hide-answers")
    check(int(pdf_info(problem)["Pages"]) >= 2, "class sheet: its pages")
    words = pdf_text(problem)
    given = text.split("Punto de operación")[0]
    computed = {n for n in numbers(text) - numbers(given) if len(n.lstrip("-.")) >= 3}
    shown = sorted(computed & numbers(words))
    check(not shown, f"class sheet: computed figures shown: {shown[:10]}")
    check("50000" in words and "VTH" in words, "class sheet: the values and the questions")


def main():
    text = solve()
    with tempfile.TemporaryDirectory() as out:
        for step in (check_load_lines, check_wave_and_bode, check_pdfs):
            step(out, text)
        check_sweep(out)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
