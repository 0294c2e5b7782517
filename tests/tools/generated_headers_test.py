#!/usr/bin/env python3
"""Every header that the protocol generator writes is known to the build as the generator's own output.

    generated_headers_test.py BUILD_DIR GENERATED_DIR GENERATOR SCHEMA...

A header that ninja does not know as an output is looked at only before the generator runs: a changed class would
rebuild its users in the next build, after the programs had been linked with objects of the old class.
"""

import importlib.util
import os
import subprocess
import sys

build, generated, generator, schemas = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]

spec = importlib.util.spec_from_file_location("generate", generator)
generate = importlib.util.module_from_spec(spec)
spec.loader.exec_module(generate)

prefix = os.path.relpath(generated, build)
headers = []
for schema in schemas:
    _, classes = generate.parse(schema)
    headers += [os.path.join(prefix, generate.class_header(c)) for c in classes]
if not headers:
    sys.exit("no classes in the schemas")

query = subprocess.run(["ninja", "-C", build, "-t", "query", *headers], capture_output=True, text=True)
if query.returncode != 0:
    sys.exit("ninja does not know every generated header:\n" + (query.stderr or query.stdout)[-2000:])

# The query prints each node, then its input edge with the edge's inputs, then the nodes that use it.
inputs, node, section = {}, None, None
for line in query.stdout.splitlines():
    if not line.startswith(" ") and line.endswith(":"):
        node, section = line[:-1], None
        inputs[node] = []
    elif line.startswith("  ") and not line.startswith("    "):
        section = line.strip()
    elif section and section.startswith("input:"):
        inputs[node].append(line.strip())

orphans = [h for h in headers if not any(os.path.basename(i) == os.path.basename(generator) for i in inputs.get(h, []))]
for header in orphans:
    print(f"{header}: not an output of the protocol generator")
print(f"{len(headers) - len(orphans)} of {len(headers)} generated headers are the generator's outputs")
sys.exit(1 if orphans else 0)
