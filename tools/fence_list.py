"""The one list of the program's fence (cmake/fence/fence.txt), read for the
checks and tests that hold the program's layers to it."""
import os
from collections import namedtuple

LIST = "cmake/fence/fence.txt"
# The layers of the host's files (the list's "platform"): the DOS services and,
# beneath them, the door and the saves; the door, the one source that calls the
# host's files (the list's "door").
FILE_LAYERS = ("platform", "host_files")
DOOR = "host_files/os_calls.cpp"

Row = namedtuple("Row", "kind where names instead")


def read_fence(top):
    """The list's rows; names split into words, but for an allow row's one symbol."""
    rows = []
    with open(os.path.join(top, LIST), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.rstrip("\n").split("|")]
            if len(fields) < 3 or fields[0] not in ("header", "undef", "poison", "allow"):
                raise SystemExit(f"{LIST}:{number}: not a row of the fence: {line.strip()}")
            kind, where, names = fields[:3]
            instead = fields[3] if len(fields) > 3 else ""
            rows.append(Row(kind, where, [names] if kind == "allow" else names.split(), instead))
    return rows


def headers(rows, where):
    """The standard headers a layer may include: every layer's, and its own."""
    return {name for row in rows if row.kind == "header" and row.where in ("every", where) for name in row.names}


def poisoned(rows):
    """Each poisoned name: (where, instead)."""
    return {name: (row.where, row.instead) for row in rows if row.kind == "poison" for name in row.names}


def allowed(rows, places):
    """The undefined symbols an object may have, for an object of the given places."""
    return {row.names[0] for row in rows if row.kind == "allow" and row.where in places}
