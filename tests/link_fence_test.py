#!/usr/bin/env python3
"""tools/check-link-fence against host calls planted in the editor's and the platform's libraries.

Usage: link_fence_test.py BUILD NM AR [--instrumented] MACHINE.a TARGET=LIBRARY.a...
(the check's own arguments after BUILD, NM and AR). Each case compiles one
planted file with the real command of a source of the layer, taken from
BUILD's compile_commands.json, but without the compiler's forced fence
header: the call is declared by hand, or by a header the fence would refuse,
as a source that slipped past the compiler would. The object joins a copy of
the layer's library, and the check must fail naming the symbol and the
object; a harmless file must leave it clean.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

from planted_compile import commands, planted_command  # beside this file

BUILD = os.path.abspath(sys.argv.pop(1))
NM = sys.argv.pop(1)
AR = sys.argv.pop(1)
CHECK_ARGUMENTS = sys.argv[1:]
del sys.argv[1:]
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECK = os.path.join(TOP, "tools", "check-link-fence")
# Whose command and library a planted object borrows.
LAYERS = {"editor": ("glyfo_editor", "src/editor/startup.cpp"), "platform": ("glyfo_platform", "src/platform/files.cpp")}

# (planted code, a piece of the symbol the check must name)
REFUSED = [
    ('extern "C" void* fopen64(const char*, const char*);\n'
     'void* Planted() { return fopen64("A.GLY", "rb"); }\n', "fopen64"),
    ('extern "C" long syscall(long, ...);\nlong Planted() { return syscall(39); }\n', "syscall"),
    ('extern "C" int wprintf(const wchar_t*, ...);\nint Planted() { return wprintf(L"%d", 1); }\n', "wprintf"),
    ('extern "C" void* freopen64(const char*, const char*, void*);\n'
     'void* Planted(void* file) { return freopen64("A.GLY", "rb", file); }\n', "freopen64"),
    ('extern "C" void* tmpfile64();\nvoid* Planted() { return tmpfile64(); }\n', "tmpfile64"),
    ('extern "C" void* open_memstream(char**, unsigned long*);\n'
     "void* Planted(char** text, unsigned long* size) { return open_memstream(text, size); }\n", "open_memstream"),
    ('extern "C" int putchar_unlocked(int);\nint Planted() { return putchar_unlocked(65); }\n', "putchar_unlocked"),
    ('extern "C" int on_exit(void (*)(int, void*), void*);\nvoid Done(int, void*) {}\n'
     "int Planted() { return on_exit(Done, nullptr); }\n", "on_exit"),
    ('extern "C" char** environ;\nchar* Planted() { return environ[0]; }\n', "environ"),
    ("#include <random>\nunsigned Planted() { std::random_device device; return device(); }\n",
     "std::random_device"),
    ('extern "C" int SDL_ShowSimpleMessageBox(unsigned, const char*, const char*, void*);\n'
     'int Planted() { return SDL_ShowSimpleMessageBox(0, "Glyfo", "Saved", nullptr); }\n', "SDL_ShowSimpleMessageBox"),
    # Streams, threads, clocks and locale of the C++ run-time.
    ("#include <iostream>\nvoid Planted() { std::cout << 1; }\n", "std::cout"),
    ("#include <thread>\nunsigned Planted() { return std::thread::hardware_concurrency(); }\n", "std::thread"),
    ("#include <chrono>\nlong Planted() { return std::chrono::steady_clock::now().time_since_epoch().count(); }\n",
     "steady_clock::now"),
    ("#include <locale>\nbool Planted() { return std::locale().name().empty(); }\n", "std::locale"),
    # The machine's host side, which the program reaches only through machine/pc.h.
    ("namespace host { struct Machine; void RequestClose(Machine& pc); }\n"
     "void Planted(host::Machine& pc) { host::RequestClose(pc); }\n", "host::RequestClose"),
]
# The door's calls are its own: the rest of the platform makes them through it.
REFUSED_IN_PLATFORM = [
    ('extern "C" int open(const char*, int, ...);\nint Planted() { return open("A.GLY", 0); }\n', "open"),
    ('extern "C" int fsync(int);\nint Planted(int descriptor) { return fsync(descriptor); }\n', "fsync"),
]
# What an editor's object may call: memory and strings, allocation, exceptions, the machine's pc.h.
TAKEN = [
    "#include <cstring>\n#include <string>\n#include <vector>\n"
    "unsigned long Planted(const char* name) {\n"
    "  std::vector<std::string> names{name};\n  return names[0].size() + strlen(name);\n}\n",
    "struct Stop {};\nvoid Planted(int n) { if (n < 0) throw Stop{}; }\nint Caught() { try { Planted(-1); } catch (Stop&) { return 1; } return 0; }\n",
    "void WaitForTick();\nvoid Planted() { WaitForTick(); }\n",
]
TAKEN_IN_PLATFORM = ['extern "C" int getpid();\nint Planted() { return getpid(); }\n']


def compile_planted(entry, code, folder, name):
    """Compiles code to an object with entry's command, its forced header left out; the object's path."""
    planted = os.path.join(folder, name + ".cpp")
    with open(planted, "w") as f:
        f.write(code)
    obj = planted + ".o"
    command = planted_command(entry, planted, forced_header=False) + ["-c", "-o", obj]
    done = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"the planted file did not compile:\n{code}\n{done.stderr}")
    return obj


def check_with(obj, target, folder):
    """The check's run with obj added to a copy of target's library."""
    arguments, library = [], None
    for argument in CHECK_ARGUMENTS:
        if argument.startswith(target + "="):
            library = os.path.join(folder, os.path.basename(obj) + ".a")
            shutil.copy(argument.split("=", 1)[1], library)
            subprocess.run([AR, "r", library, obj], check=True, capture_output=True)
            argument = f"{target}={library}"
        arguments.append(argument)
    assert library, f"{target} is not among the check's libraries"
    done = subprocess.run([sys.executable, CHECK, NM, TOP] + arguments, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class LinkFence(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        entries = commands(BUILD, {layer: source for layer, (_, source) in LAYERS.items()})
        cases = ([("editor", code, says) for code, says in REFUSED] +
                 [("platform", code, says) for code, says in REFUSED_IN_PLATFORM] +
                 [("editor", code, None) for code in TAKEN] + [("platform", code, None) for code in TAKEN_IN_PLATFORM])
        cls.folder = tempfile.mkdtemp(prefix="link-fence-")

        def run(numbered):
            i, (layer, code, _) = numbered
            obj = compile_planted(entries[layer], code, cls.folder, f"planted_{i}")
            return check_with(obj, LAYERS[layer][0], cls.folder)

        with ThreadPoolExecutor(6) as pool:
            cls.results = list(zip(cases, pool.map(run, enumerate(cases))))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_each_planted_host_call_fails_naming_symbol_and_object(self):
        for (layer, code, says), (status, output) in self.results:
            if says is None:
                continue
            with self.subTest(layer=layer, code=code):
                self.assertEqual(status, 1, output)
                line = next((l for l in output.splitlines() if says in l), "")
                self.assertIn(says, line, output)
                self.assertRegex(line, rf"^{LAYERS[layer][0]}: planted_\d+\.cpp\.o: ", output)

    def test_what_a_layer_may_call_leaves_it_clean(self):
        for (layer, code, says), (status, output) in self.results:
            if says is None:
                with self.subTest(layer=layer, code=code):
                    self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
