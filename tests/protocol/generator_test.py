#!/usr/bin/python3
"""Checks that the protocol generator accepts the sample catalogue and refuses damaged schemas with a message."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "tools", "protocol", "generate.py")
FIXTURES = os.path.join(HERE, "fixtures")


def generate(out, schemas):
    return subprocess.run([sys.executable, GENERATOR, "--out", out] + schemas, capture_output=True, text=True)


class GeneratorTest(unittest.TestCase):
    def test_sample_catalogue(self):
        with tempfile.TemporaryDirectory() as out:
            schemas = sorted(os.path.join(FIXTURES, f) for f in os.listdir(FIXTURES))
            result = generate(out, schemas)
            self.assertEqual(result.returncode, 0, result.stderr)
            messages = os.path.join(out, "protocol", "messages")

            def read(*path):
                with open(os.path.join(messages, *path)) as f:
                    return f.read()

            # One header a class: the records it holds come from their own headers, whatever their area; positions
            # are shown; unnamed fields numbered. The area's header includes all of its classes.
            role = read("map_fight", "p_map_role.h")
            self.assertIn('#include "protocol/messages/shared_records/p_pos.h"', role)
            self.assertIn("p_pos m_field10;", role)
            self.assertRegex(role, r"std::string m_field24 = \"ffffff\";\s+// 24")
            self.assertIn('#include "protocol/messages/map_fight/p_map_role.h"', read("map_fight", "m_map_enter_toc.h"))
            area = read("map_fight.h")
            for name in ("p_map_role", "p_map_monster", "p_active_jump_point", "m_map_enter_tos", "m_map_enter_toc"):
                self.assertIn('#include "protocol/messages/map_fight/%s.h"' % name, area)
            self.assertNotIn("map_fight", read("shared_records", "p_pos.h"))
            # A record that holds a list of itself is declared, not included, in its own header.
            self.assertNotIn('#include "protocol/messages/shared_records/p_goods.h"', read("shared_records", "p_goods.h"))
            with open(os.path.join(out, "protocol", "class_table.cpp")) as f:
                self.assertIn("kClassCount = 22;", f.read())
            with open(os.path.join(out, "protocol", "class_table.h")) as f:
                self.assertNotIn("22", f.read())

    def test_damaged_schemas(self):
        cases = {
            "gap": "class p_a\n    1 m_x int\n    3 m_y int\n",
            "unknown type": "class p_a\n    1 m_x integer\n",
            "unknown record": "class p_a\n    1 m_x p_nowhere\n",
            "holds itself by value": "class p_a\n    1 m_x p_a\n",
            "list default": "class p_a\n    1 m_x list<int> = 1\n",
            "bad default": "class p_a\n    1 m_x int = yes\n",
            "bad kind": "class m_a\n",
            "duplicate field": "class p_a\n    1 m_x int\n    2 m_x int\n",
            "duplicate class": "class p_a\nclass p_a\n",
        }
        for what, text in cases.items():
            with self.subTest(what), tempfile.TemporaryDirectory() as out:
                path = os.path.join(out, "area.schema")
                with open(path, "w") as f:
                    f.write(text)
                result = generate(out, [path])
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("error:", result.stderr)

    def test_comments_and_quoted_hashes(self):
        with tempfile.TemporaryDirectory() as out:
            path = os.path.join(out, "area.schema")
            with open(path, "w") as f:
                f.write('# notes\nclass p_a   # a note\n    1 m_colour string = "#ffffff"   # shown\n')
            self.assertEqual(generate(out, [path]).returncode, 0)
            with open(os.path.join(out, "protocol", "messages", "area", "p_a.h")) as f:
                self.assertIn('std::string m_colour = "#ffffff";', f.read())


if __name__ == "__main__":
    unittest.main()
