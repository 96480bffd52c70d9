#!/usr/bin/env python3
"""Line and branch coverage of the library, from gcovr's JSON reports.

    coverage-report.py --merged MERGED.json [--run LABEL=RUN.json]...
                       [--expect FILE]... [--header TEXT] --markdown OUT.md

MERGED.json holds the counters of every measured run added up; each --run
is one run on its own, shown beside the merged figures.  The per-file
table, the uncovered lines and the lines with branches never taken go to
standard output and, as Markdown, to OUT.md.  Every --expect names a source
file (relative to the project) that must have executable lines in the
merged report: a file missing there was not measured.  Exits 1 when a
report is empty, an expected file is missing, or nothing was executed.
"""

import argparse
import json
import sys


def load(path):
    """{file: {line: (count, [branch counts])}} of the executable lines."""
    with open(path) as f:
        data = json.load(f)
    files = {}
    for entry in data.get("files", []):
        lines = {}
        for line in entry.get("lines", []):
            if line.get("gcovr/noncode") or line.get("gcovr/excluded"):
                continue
            branches = [b["count"] for b in line.get("branches", [])]
            number = line["line_number"]
            # gcovr lists a line once per function instance (templates,
            # inline functions in headers): add them up.
            count, old = lines.get(number, (0, []))
            if old:
                branches = [a + b for a, b in zip(old, branches)] + \
                    old[len(branches):] + branches[len(old):]
            lines[number] = (count + line["count"], branches)
        if lines:
            files[entry["file"]] = lines
    return files


def figures(lines):
    total = len(lines)
    hit = sum(1 for count, _ in lines.values() if count > 0)
    btotal = sum(len(b) for _, b in lines.values())
    btaken = sum(sum(1 for c in b if c > 0) for _, b in lines.values())
    return total, hit, btotal, btaken


def percent(part, whole):
    return "--" if whole == 0 else "%.1f%%" % (100.0 * part / whole)


def ranges(numbers):
    """[3, 4, 5, 9] -> '3-5, 9'."""
    out = []
    numbers = sorted(numbers)
    i = 0
    while i < len(numbers):
        j = i
        while j + 1 < len(numbers) and numbers[j + 1] == numbers[j] + 1:
            j += 1
        out.append(str(numbers[i]) if i == j else "%d-%d" % (numbers[i], numbers[j]))
        i = j + 1
    return ", ".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--merged", required=True)
    parser.add_argument("--run", action="append", default=[])
    parser.add_argument("--expect", action="append", default=[])
    parser.add_argument("--header", action="append", default=[])
    parser.add_argument("--markdown", required=True)
    args = parser.parse_args()

    merged = load(args.merged)
    runs = []
    for run in args.run:
        label, _, path = run.partition("=")
        runs.append((label, load(path)))

    problems = []
    if not merged:
        problems.append("the merged report has no executable line")
    for path in args.expect:
        if path not in merged:
            problems.append("%s: no counters (not measured)" % path)
    for label, files in runs:
        if not any(figures(l)[1] for l in files.values()):
            problems.append("run %s executed no line of the library" % label)

    names = sorted(merged)
    head = ["file", "lines", "line cover", "branches", "branch cover"] + \
        ["lines, %s" % label for label, _ in runs]
    rows = []
    sums = [0, 0, 0, 0]
    run_sums = [[0, 0] for _ in runs]
    for name in names:
        total, hit, btotal, btaken = figures(merged[name])
        sums = [s + v for s, v in zip(sums, (total, hit, btotal, btaken))]
        row = [name, "%d/%d" % (hit, total), percent(hit, total),
               "%d/%d" % (btaken, btotal), percent(btaken, btotal)]
        for k, (_, files) in enumerate(runs):
            rt, rh, _, _ = figures(files.get(name, {}))
            run_sums[k][0] += rt
            run_sums[k][1] += rh
            row.append(percent(rh, rt) if rt else "not built")
        rows.append(row)
    total_row = ["total", "%d/%d" % (sums[1], sums[0]), percent(sums[1], sums[0]),
                 "%d/%d" % (sums[3], sums[2]), percent(sums[3], sums[2])] + \
        [percent(h, t) for t, h in run_sums]

    uncovered = []
    untaken = []
    for name in names:
        lines = merged[name]
        missing = [n for n, (count, _) in lines.items() if count == 0]
        if missing:
            uncovered.append((name, ranges(missing)))
        partial = []
        for n in sorted(lines):
            count, branches = lines[n]
            taken = sum(1 for c in branches if c > 0)
            if branches and taken < len(branches):
                partial.append("%d (%d/%d)" % (n, taken, len(branches)))
        if partial:
            untaken.append((name, ", ".join(partial)))

    # Standard output: a plain table.
    widths = [max(len(str(r[i])) for r in [head] + rows + [total_row]) for i in range(len(head))]
    def line(r):
        return "  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w)
                         for i, (c, w) in enumerate(zip(r, widths)))
    print(line(head))
    for r in rows:
        print(line(r))
    print(line(total_row))
    print()
    print("uncovered lines:")
    for name, text in uncovered or [("(none)", "")]:
        print("  %s: %s" % (name, text))
    print("lines with a branch never taken (taken/branches):")
    for name, text in untaken or [("(none)", "")]:
        print("  %s: %s" % (name, text))

    # Markdown.
    md = ["# Coverage of the library", ""]
    md += args.header + [""]
    md.append("| " + " | ".join(head) + " |")
    md.append("|" + "|".join(["---"] + ["---:"] * (len(head) - 1)) + "|")
    for r in rows:
        md.append("| `%s` | " % r[0] + " | ".join(r[1:]) + " |")
    md.append("| **total** | " + " | ".join("**%s**" % c for c in total_row[1:]) + " |")
    md += ["", "## Uncovered lines", ""]
    md += ["- `%s`: %s" % u for u in uncovered] or ["None."]
    md += ["", "## Lines with a branch never taken", "",
           "Line (branches taken/branches on that line).", ""]
    md += ["- `%s`: %s" % u for u in untaken] or ["None."]
    with open(args.markdown, "w") as f:
        f.write("\n".join(md) + "\n")

    for p in problems:
        print("coverage-report: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
