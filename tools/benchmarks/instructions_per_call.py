#!/usr/bin/python3
"""Instructions per call of a benchmark's loop body, counted by callgrind.

    instructions_per_call.py BINARY FILTER CALLEE [MIN_TIME]

Runs the benchmark program under callgrind with counting switched on only inside its timed loop (see
benchmarks/counted_loop.h), then divides the instructions counted by the number of calls to the function whose
name contains CALLEE (the loop's body, or a function it calls once per unit of work). Prints both and the
quotient. The counts do not depend on how busy the machine is.
"""

import os
import re
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    binary, filt, callee = sys.argv[1:4]
    min_time = sys.argv[4] if len(sys.argv) > 4 else "0.5"
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no", "--callgrind-out-file=" + out, binary,
                        "--benchmark_filter=" + filt, "--benchmark_min_time=" + min_time],
                       env=dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen")),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        names, total, calls, callee_now = {}, 0, 0, None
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
                if line.startswith(("summary:", "totals:")):
                    total = int(line.split()[1])
    print("%s: %d instructions, %d calls of %s, %d per call" % (filt, total, calls, callee, total // max(calls, 1)))


if __name__ == "__main__":
    main()
