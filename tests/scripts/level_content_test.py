#!/usr/bin/env python3
# scripts/level-content against broken copies of the shipped levels: each fault is named by the
# check, and generate mends what it made.
#
#   level_content_test.py TOOL LEVELS
import copy
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

TOOL, LEVELS = sys.argv[1], sys.argv[2]


def shipped():
    with open(LEVELS) as f:
        return json.load(f)


def run(mode, doc):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "levels.json")
        with open(path, "w") as f:
            json.dump(doc, f)
        out = subprocess.run([sys.executable, TOOL, mode, "--levels", path], capture_output=True, text=True)
        with open(path) as f:
            after = json.load(f)
    return out.returncode, out.stdout + out.stderr, after


def soldiers(level):
    groups = [level["firstGroup"]] + level.get("waves", []) + [t["area"] for t in level.get("triggers", [])]
    return [e for g in groups for e in g.get("enemies", []) if e.get("kind", "soldier") == "soldier"]


class LevelContentCheck(unittest.TestCase):
    def broken(self, doc, pattern):
        code, out, _ = run("check", doc)
        self.assertEqual(code, 1, out)
        self.assertRegex(out, pattern)
        return out

    def test_the_shipped_levels_pass_and_print_a_difficulty_per_level(self):
        code, out, _ = run("check", shipped())
        self.assertEqual(code, 0, out)
        rows = re.findall(r"^\s*(\d+)\s+(\d)\s+(\d+)\s+([\d.]+)$", out, re.M)
        self.assertEqual([int(r[0]) for r in rows], list(range(30)))

    def test_a_combat_position_in_the_open_is_named(self):
        doc = shipped()
        doc["levels"][3]["cover"] = []
        self.broken(doc, r"level 3: \S+\.enemies\[\d+\]: (its combat position|the spot it side-steps to) "
                         r"\[[-\d., ]+\] has no cover within 1.5 m toward the player")

    def test_cover_too_tall_to_fire_over_and_cover_on_another_levels_start_are_named(self):
        doc = shipped()
        level = doc["levels"][2]
        for c in level["cover"]:
            c["kind"] = "Wall" if c["kind"] in ("Crate", "Sandbags") else c["kind"]
        self.broken(doc, r"level 2: \S+: the cover at \[[-\d., ]+\] is too tall to fire over")
        doc = shipped()
        doc["levels"][0]["cover"].append({"kind": "Crate", "at": [-30.5, 0, -65], "yaw": 0})
        self.broken(doc, r"level 0: cover Crate at \[-30.5, -65.0\]: stands within 1.5 m of level 1's start")

    def test_a_level_that_copies_another_is_named(self):
        doc = shipped()
        twin = copy.deepcopy(doc["levels"][3])
        twin["index"] = 8
        doc["levels"][8] = twin
        self.broken(doc, r"level 8: a near copy of level 3 \(0.0 m apart")

    def test_a_difficulty_that_falls_is_named(self):
        doc = shipped()
        for e in soldiers(doc["levels"][4]):
            e["type"] = 0
        self.broken(doc, r"level 4: difficulty [\d.]+ (falls below level 3's|ends mission 1 less than)")

    def test_a_soldier_standing_by_in_the_opening_group_is_named(self):
        doc = shipped()
        doc["levels"][5]["firstGroup"]["enemies"][0]["destination"] = 0
        self.broken(doc, r"level 5: firstGroup.enemies\[0\] stands by in a group that opens the fight")

    def test_generate_mends_cover_stand_bys_and_copies(self):
        doc = shipped()
        doc["levels"][3]["cover"] = []
        doc["levels"][5]["firstGroup"]["enemies"][0]["destination"] = 0
        twin = copy.deepcopy(doc["levels"][3])
        twin["index"] = 8
        doc["levels"][8] = twin
        code, out, after = run("generate", doc)
        self.assertEqual(code, 0, out)
        self.assertTrue(after["levels"][3]["cover"])
        self.assertNotEqual(after["levels"][5]["firstGroup"]["enemies"][0]["destination"], 0)
        code, out, _ = run("check", after)
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
