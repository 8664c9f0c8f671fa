#!/usr/bin/env python3
"""The compiler's fence around the program's layers, against planted code.

Usage: fence_test.py BUILD. Each case compiles one planted translation unit
with the real command of a source of a layer, taken from BUILD's
compile_commands.json: its flags, its include path and its forced fence
header. Every name cmake/fence/fence.txt poisons in the layer, a host call
declared by hand, or a header of a layer it does not link must make the
compile fail, naming it; the same command must compile a harmless file.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build")

# Whose command a planted file borrows: one source of each layer, and the door.
LAYERS = {
    "font": "src/font/font_file.cpp",
    "editor": "src/editor/startup.cpp",
    "screen": "src/screen/palette.cpp",
    "input": "src/input/mouse.cpp",
    "codepage": "src/codepage/code_page_437.cpp",
    "font_codec": "src/font_codec/font_codec.cpp",
    "screen_images": "src/screen_images/small_images.cpp",
    "platform": "src/platform/files.cpp",
    "door": "src/host_files/os_calls.cpp",
    "saves": "src/host_files/new_files.cpp",
}

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
import fence_list  # noqa: E402  (the one list of the fence)
from planted_compile import commands, planted_command  # noqa: E402  (beside this file)

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def poisoned_in(layer):
    """The names the list poisons in a layer's sources."""
    holds = {"every"}
    if layer not in ("platform", "door", "saves"):  # the layers of the host's files
        holds.add("but-platform")
    if layer != "door":
        holds.add("but-door")
    return sorted(name for name, (where, _) in fence_list.poisoned(fence_list.read_fence(TOP)).items()
                  if where in holds)


# Each layer gets one planted file naming every name the list poisons there,
# each of which the compiler must refuse by name.
NAMED = {layer: poisoned_in(layer) for layer in LAYERS}

# (layer, planted code, a piece of what the compiler must say): headers a
# layer must not reach, and a host call declared by hand.
REFUSED = [
    ("font", "namespace host { struct Machine; void RequestClose(Machine& pc); }\n"
             "void F(host::Machine& pc) { host::RequestClose(pc); }\n", "host"),
    ("font", '#include "machine/machine.h"\n', "machine/machine.h"),
    ("font", "#include <SDL2/SDL.h>\nvoid F() { SDL_Delay(1); }\n", "SDL"),
    ("editor", "#include <SDL2/SDL.h>\nvoid F() { SDL_Delay(1); }\n", "SDL"),
    ("editor", "#include <iostream>\n", "cout"),
    ("editor", "#include <thread>\n", "thread"),
    ("editor", 'extern "C" long write(int, const void*, unsigned long);\nvoid F() { write(1, "x", 1); }\n', "write"),
    ("input", '#include "font/active_font.h"\n', "font/active_font.h"),
    ("screen", '#include "platform/files.h"\n', "platform/files.h"),
    ("screen", '#include "editor/startup.h"\n', "editor/startup.h"),
    ("codepage", '#include "platform/text.h"\n', "platform/text.h"),
    ("font_codec", '#include "codepage/code_page_437.h"\n', "codepage/code_page_437.h"),
    ("platform", "#include <thread>\n", "thread"),
    ("platform", '#include "font/font_file.h"\n', "font/font_file.h"),
    ("saves", '#include "platform/files.h"\n', "platform/files.h"),
]
# What the same commands must take: the code they are there for.
TAKEN = [
    ("font", '#include <string>\n#include "platform/files.h"\n#include "screen/palette.h"\nint F() { return 1; }\n'),
    ("editor", '#include <algorithm>\n#include "machine/pc.h"\n#include "font/active_font.h"\n#include "input/mouse.h"\n'),
    ("input", '#include "platform/vectors.h"\n#include "machine/pc.h"\n'),
    ("screen", '#include "screen_images/small_images.h"\n#include "machine/pc.h"\n'),
    ("codepage", "#include <string>\n"),
    ("font_codec", "#include <vector>\n#include <cstring>\n"),
    ("screen_images", "#include <cstdint>\n"),
    ("platform", '#include <unistd.h>\n#include "codepage/code_page_437.h"\nint F() { return getpid(); }\n'),
    ("door", "#include <unistd.h>\nint F(int descriptor) { return close(descriptor); }\n"),
    ("saves", '#include "host_files/os_calls.h"\nint F(int descriptor) { return OsSync(descriptor); }\n'),
]


def compile_planted(entry, code, folder, name):
    """Compiles code with entry's command in place of its source; (exit code, messages)."""
    planted = os.path.join(folder, name)
    with open(planted, "w") as f:
        f.write(code)
    command = planted_command(entry, planted) + ["-fsyntax-only"]
    done = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class Fence(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        entries = commands(BUILD, LAYERS)
        named = [(layer, "void F() {\n" + "".join(f"  {name};\n" for name in names) + "}\n", names)
                 for layer, names in NAMED.items()]
        cases = named + REFUSED + [(layer, code, None) for layer, code in TAKEN]
        # The planted file lies in the layer's folder, as a file of the layer would.
        cls.results = []
        with tempfile.TemporaryDirectory(prefix="fence-") as folder, ThreadPoolExecutor(6) as pool:
            runs = [pool.submit(compile_planted, entries[layer], code, folder, f"planted_{i}.cpp")
                    for i, (layer, code, _) in enumerate(cases)]
            cls.results = [(case, run.result()) for case, run in zip(cases, runs)]

    def test_each_planted_host_thing_is_refused(self):
        for (layer, code, says), (status, output) in self.results:
            if says is None:
                continue
            names = [says] if isinstance(says, str) else says
            with self.subTest(layer=layer, code=code if isinstance(says, str) else "every poisoned name"):
                self.assertNotEqual(status, 0, f"compiled in {layer}")
                # Refused by the fence, not by some other mistake in the planted code.
                passed = [name for name in names
                          if not re.search(rf"(poisoned|fatal error: ).*{re.escape(name)}", output)]
                self.assertEqual([], passed, f"not refused by the fence in {layer}")

    def test_the_layers_own_uses_compile(self):
        for (layer, code, says), (status, output) in self.results:
            if says is None:
                with self.subTest(layer=layer, code=code):
                    self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
