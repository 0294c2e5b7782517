#!/usr/bin/python3
"""Instructions per call of a benchmark's loop body, counted by callgrind.

    instructions_per_call.py [--cache] BINARY FILTER CALLEE [MIN_TIME]

Runs the benchmark program under callgrind with counting switched on only inside its timed loop (see
benchmarks/counted_loop.h), then divides the instructions counted by the number of calls to the function whose
name contains CALLEE (the loop's body, or a function it calls once per unit of work). Prints both and the
quotient. The counts do not depend on how busy the machine is.

With --cache the data reads are also run through a simulated cache of 32 KB (first level) and 512 KB (last level,
the size of one core's second level on the benchmark machine), and the reads that miss each are printed per call.
"""

import os
import re
import subprocess
import sys
import tempfile


def main():
    args = sys.argv[1:]
    cache = "--cache" in args
    args = [a for a in args if a != "--cache"]
    if len(args) < 3:
        sys.exit(__doc__)
    binary, filt, callee = args[0:3]
    min_time = args[3] if len(args) > 3 else "0.5"
    simulation = ["--cache-sim=yes", "--D1=32768,8,64", "--LL=524288,8,64"] if cache else []
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no", "--callgrind-out-file=" + out] +
                       simulation + [binary, "--benchmark_filter=" + filt, "--benchmark_min_time=" + min_time],
                       env=dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen")),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        names, total, calls, callee_now, events, totals = {}, 0, 0, None, [], []
        with open(out) as f:
            for line in f:
                m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?", line)
                if m:
                    kind, number, name = m.groups()
                    if name:
                        names[number] = name.strip()
                    if kind == "cfn":
                        callee_now = names.get(number, "")
                    continue
                if line.startswith("calls=") and callee_now is not None:
                    if callee in callee_now:
                        calls += int(line.split()[0][len("calls="):])
                    callee_now = None
                    continue
                if line.startswith("events:"):
                    events = line.split()[1:]
                if line.startswith(("summary:", "totals:")):
                    totals = [int(v) for v in line.split()[1:]]
                    total = totals[0]
    print("%s: %d instructions, %d calls of %s, %d per call" % (filt, total, calls, callee, total // max(calls, 1)))
    if cache:
        counted = dict(zip(events, totals))
        print("%s: per call, %.0f reads missing the first level, %.0f missing the last" %
              (filt, counted.get("D1mr", 0) / max(calls, 1), counted.get("DLmr", 0) / max(calls, 1)))


if __name__ == "__main__":
    main()
