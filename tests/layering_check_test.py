#!/usr/bin/env python3
"""tools/check-layering against violations planted in a copy of the source tree.

Usage: layering_check_test.py TOP. Each case copies TOP/src, plants one file
and runs the check: a violation must make it fail and name what is wrong, a
harmless file (an include in a comment or a string) must leave it clean.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
CHECK = os.path.join(TOP, "tools", "check-layering")

# (where, what is planted, a piece of what the check must say)
VIOLATIONS = [
    ("src/editor/planted.cpp", "#include <fstream>\n", "<fstream>"),
    ("src/editor/planted.cpp", "#include <filesystem>\n", "<filesystem>"),
    ("src/font/planted.cpp", "#include <unistd.h>\n", "<unistd.h>"),
    ("src/screen/planted.cpp", '#include "machine/machine.h"\n', "only through machine/pc.h"),
    ("src/input/planted.h", '#include "../machine/interrupt_vectors.h"\n', "only through machine/pc.h"),
    ("src/platform/planted.cpp", "#include <thread>\n", "<thread>"),
    ("src/platform/planted.cpp", "#include <chrono>\n", "<chrono>"),
    ("src/platform/planted.cpp", "#include <cstdio>\n", "<cstdio>"),
    ("src/editor/planted.cpp", "#include <SDL.h>\n", "SDL belongs to the window's layers"),
    ("src/host/headless/planted.cpp", "#include <SDL.h>\n", "SDL belongs to the window's layers"),
    ("src/host/sdl_command_line/planted.cpp", "#include <SDL.h>\n", "SDL belongs to the window's layers"),
    ("tests/planted_test.cpp", "#include <SDL2/SDL.h>\n", "SDL belongs to the window's layers"),
    ("src/editor/planted.cpp", "#include <sys/socket.h>\n", "not a header"),
    ("src/editor/planted.cpp", '#include "platform/os_directory.h"\n',
     "reaches <sys/stat.h> through platform/os_directory.h"),
    ("src/screen/planted.cpp", '#include "editor/startup.h"\n', "screen reaches up into editor"),
    ("src/screen/planted.cpp", '#include "platform/files.h"\n', "screen reaches up into platform"),
    ("src/layers.txt", "glyfo_widgets | widgets | program | glyfo_machine |\n", "row for `glyfo_widgets`"),
    ("src/platform/planted.cpp", '#include "host/headless/headless_pc.h"\n', "host is not below platform"),
    ("src/editor/planted.cpp", "void Say() { printf(\"hi\"); }\n", "printf(): use WriteConsole"),
    ("src/editor/planted.cpp", "void Say() { std::cout << 1; }\n", "std::cout: use WriteConsole"),
    ("src/input/planted.cpp", "void Nap() { usleep(10); }\n", "usleep(): use WaitForTick"),
    ("src/font/planted.cpp", "const char* Home() { return std::getenv(\"HOME\"); }\n", "getenv"),
    ("src/editor/planted.cpp", "#  include   <thread>\n", "<thread>"),
    ("src/editor/planted.cpp", "# /* spaced */ include <mutex>\n", "<mutex>"),
    ("src/editor/planted.cpp", "#include \\\n<iostream>\n", "<iostream>"),
    ("src/editor/planted.cpp", "/* a comment first */ #include <iostream>\n", "<iostream>"),
    ("src/editor/planted.cpp", "#define HEADER <thread>\n#include HEADER\n", "cannot read"),
    ("src/editor/planted.cpp", '#include "editor/no_such_file.h"\n', "no file"),
    ("src/font_codec/font_codec.inc", "#include <source_location>\n", "font_codec/ stays pure"),
    ("src/font_codec/font_codec.inc", '#include "platform/text.h"\n', "font_codec/ stays pure"),
    ("src/screen_images/planted.cpp", '#include "machine/pc.h"\n', "screen_images/ stays pure"),
    ("src/codepage/planted.cpp", '#include "machine/pc.h"\n', "codepage/ stays pure"),
    ("src/codepage/planted.cpp", "#include <fstream>\n", "codepage/ stays pure"),
    ("src/codepage/planted.cpp", '#include "platform/text.h"\n', "codepage/ stays pure"),
    ("src/machine/planted.cpp", '#include "editor/startup.h"\n', "the machine uses nothing"),
    ("src/formats/planted.cpp", "#include <cstdio>\n", "the formats work on byte buffers"),
    ("src/formats/planted.cpp", '#include "machine/pc.h"\n', "formats/ uses only"),
    ("src/formats/planted.cpp", '#include "font/active_font.h"\n', "formats/ uses only"),
    ("src/converter/planted.cpp", '#include "platform/files.h"\n', "converter/ uses only"),
    ("src/formats/planted.cpp", "#include <SDL.h>\n", "SDL belongs to the window's layers"),
    # The host contract: the machine, the program's entry, the host layers linked, the pure layers.
    ("src/host/web/planted.cpp", '#include "font/active_font.h"\n', "the host contract"),
    # The page's editor leaves the formats to their own module, loaded when first asked.
    ("src/host/web/planted.cpp", '#include "converter/commands.h"\n', "the host contract"),
    ("src/host/headless/planted.cpp", '#include "editor/screen_layout.h"\n', "the host contract"),
    ("src/host/sdl/planted.cpp", '#include "editor/editor_state.h"\n', "the host contract"),
    ("src/host/shared/planted.cpp", '#include "editor/startup.h"\n', "the host contract"),
    ("src/host/sdl_keys/planted.cpp", '#include "host/sdl/window.h"\n', "the host contract"),
    ("src/host/headless/planted.cpp", '#include "converter/commands.h"\n', "the host contract"),
    # The host's files only for a host that links them, not reached through the program.
    ("src/host/headless/planted.cpp", '#include "host_files/new_files.h"\n', "the host contract"),
    # Folder = layer: a folder no row holds, a second folder inside a layer's, a row with no folder.
    ("src/widgets/planted.cpp", "int Width() { return 8; }\n", "src/widgets is no layer's folder"),
    ("src/planted.cpp", "int Width() { return 8; }\n", "src/. is no layer's folder"),
    ("src/font/codec/planted.cpp", "int Width() { return 8; }\n", "src/font/codec is no layer's folder"),
    ("src/layers.txt", "glyfo_gadgets | gadgets | host | glyfo_machine |\n", "holds src/gadgets, which is no folder"),
]
# Files that must leave the tree clean: nothing in them is an include or a call.
HARMLESS = [
    ("src/editor/planted.cpp", "// #include <thread>\n"),
    ("src/editor/planted.cpp", "/*\n#include <thread>\nprintf(\"x\");\n*/\n"),
    ("src/editor/planted.cpp", 'const char* Text = "#include <thread> printf(";\n'),
    ("src/editor/planted.cpp", 'const char* Text = R"(\n#include <thread>\n)";\n'),
    ("src/editor/planted.cpp", "struct Clock { int time() { return 0; } };\nint T(Clock c) { return c.time(); }\n"),
    ("src/platform/planted.cpp", "#include <unistd.h>\n#include <filesystem>\n"),
    ("src/editor/planted.cpp", '#include "machine/pc.h"\n#include "platform/files.h"\n'),
    ("src/platform/planted.cpp", '#include "codepage/code_page_437.h"\n'),
    ("src/input/planted.cpp", '#include "codepage/code_page_437.h"\n'),  # through platform, which links it
    ("src/host/web/planted.cpp", '#include "editor/startup.h"\n#include "machine/machine.h"\n'
     '#include "host/shared/key_table.h"\n#include "font_codec/font_codec.h"\n'),
    ("src/host/web_formats/planted.cpp", '#include "converter/commands.h"\n#include "formats/format_table.h"\n'),
    ("src/host/sdl/planted.cpp", '#include "host/sdl_keys/keys.h"\n#include "machine/frame_changes.h"\n'),
]


def run_check(plant_path, content):
    with tempfile.TemporaryDirectory(prefix="layering-") as top:
        shutil.copytree(os.path.join(TOP, "src"), os.path.join(top, "src"))
        os.makedirs(os.path.join(top, "docs"))
        shutil.copy(os.path.join(TOP, "docs", "architecture.md"), os.path.join(top, "docs"))
        shutil.copytree(os.path.join(TOP, "cmake"), os.path.join(top, "cmake"))
        os.makedirs(os.path.join(top, "tests"))
        os.makedirs(os.path.join(top, "tools"))
        target = os.path.join(top, plant_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "a") as f:
            f.write(content)
        result = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def run_checks(plantings):
    """run_check of each (path, content), side by side: each is a process of its own."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        return list(pool.map(lambda planting: run_check(*planting), plantings))


class LayeringCheck(unittest.TestCase):
    def test_the_tree_as_it_stands_is_clean(self):
        result = subprocess.run([sys.executable, CHECK, TOP], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_planted_violation_fails(self):
        results = run_checks([(path, content) for path, content, _ in VIOLATIONS])
        for (path, content, says), (code, output) in zip(VIOLATIONS, results):
            with self.subTest(path=path, content=content):
                self.assertEqual(code, 1, output)
                self.assertIn(says, output)
                self.assertIn(os.path.basename(path), output)

    def test_harmless_files_leave_it_clean(self):
        for (path, content), (code, output) in zip(HARMLESS, run_checks(HARMLESS)):
            with self.subTest(path=path, content=content):
                self.assertEqual(code, 0, output)


if __name__ == "__main__":
    unittest.main()
