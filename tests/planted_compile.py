"""Planted sources compiled with a real source's command from a build's
compile_commands.json, for the tests that plant code in a layer."""
import json
import os
import shlex


def commands(build, sources):
    """Each name's compile command entry, for {name: source path under the top}."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    found = {}
    for name, source in sources.items():
        found[name] = next((e for e in entries if e["file"].endswith("/" + source)), None)
        if found[name] is None:
            raise SystemExit(f"{source} is not in {build}/compile_commands.json")
    return found


def planted_command(entry, planted, forced_header=True):
    """entry's command with planted in place of its source, without -c and its
    output; without the forced fence header (-include) when forced_header is false."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    result, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == "-o" or (word == "-include" and not forced_header):
            skip = True
        elif word == "-c":
            continue
        elif os.path.abspath(os.path.join(entry["directory"], word)) == os.path.abspath(entry["file"]):
            result.append(planted)
        else:
            result.append(word)
    return result
