#!/usr/bin/python3
"""Writes the users file of the default set-up: the demo user and the administrator.

make_users.py USERS_FILE LIBKELNORLIB DATA_SOURCE < USERS
make_users.py --standard USERS_FILE LIBKELNORLIB LOGIN DATA_SOURCE TABLES

USERS has one line per user: ROLE LOGIN PASSWORD, ROLE being "demo" (the rights the main job
needs, held to the demo standard's table) or "admin" (every right but remembered passwords, no
table lock, the certification blocks of the set-up's library). Passwords come on standard input
so that they never show in a process list. Each line has the users file's 18
fields; a password is stored salted (PBKDF2-SHA256) and the check values come from the utility
library itself, so the plug-in reads the file as its own. The file is created private (0600).

With --standard, the user LOGIN of an existing users file is given the data source and the
locked feature tables (TABLES, separated by commas) of the standard the main job checks against;
every other field and line is kept. The file is replaced whole and stays private."""
import ctypes
import hashlib
import os
import subprocess
import sys

standard_mode = sys.argv[1:2] == ["--standard"]
if standard_mode:
    users_file, library, login_to_hold, data_source, held_tables = sys.argv[2:7]
else:
    users_file, library, data_source = sys.argv[1:4]


def sanitizer_runtime(path):
    """The AddressSanitizer runtime a sanitizer build of the library needs, or None."""
    listing = subprocess.run(["ldd", path], capture_output=True, text=True, check=False).stdout
    for line in listing.splitlines():
        if ("libasan" in line or "libclang_rt.asan" in line) and "=>" in line:
            return line.split("=>")[1].split()[0]
    return None


# A sanitizer build (the test suite's) can only be loaded with its runtime first: run again so.
if "LD_PRELOAD" not in os.environ and (runtime := sanitizer_runtime(library)):
    os.execve(sys.executable, [sys.executable] + sys.argv,
              {**os.environ, "LD_PRELOAD": runtime, "ASAN_OPTIONS": "detect_leaks=0"})
kelnor = ctypes.CDLL(library)
kelnor.knMath_encodeStringW.restype = ctypes.c_uint32
kelnor.knMath_encodeStringW.argtypes = [ctypes.c_wchar_p]


def encoded(text):
    return kelnor.knMath_encodeStringW(text)


def check_value(text):
    return str(ctypes.c_int32(encoded(text)).value)


# Rights by bit (autocad/main/privileges.h).
ADMINISTRATOR, EDIT_FEATURE_TABLE, CONFORM, GENERATE_REPORTS = 0x1, 0x2, 0x8, 0x10
MANAGE_MARKERS, DRAFTING_MENU, CONFIGURE = 0x80, 0x100, 0x400
CERTIFY, VIEW_FEATURE_TABLES, LOCK_FEATURE_TABLES, OTHER_FEATURE_TABLES = 0x800, 0x1000, 0x2000, 0x8000
VIEW_USER_MANAGER, BRAND_DRAWING, UNBRAND_EXISTING_FILE = 0x2000000, 0x4000000, 0x8000000

# Conform, Generate Reports and QuickCheck's Conform right; Lock Feature Tables holds the demo
# user to the standard's one table, so the quick check chooses it without the Feature Table Manager.
# The administrator holds every right and no lock (the locks and the automatic drafting start are
# restrictions, not rights) but remembered passwords, which the User Manager warns against for an
# administrator at every save, and certifies with the blocks of the set-up's certification library
# (make_watermark_library.py), found by name in the folders the server configuration names.
# A role: full name, rights, locked tables, block library, watermark block.
CERTIFICATION_LIBRARY, WATERMARK_BLOCK = "Certification", "CERTIFIED"
ROLES = {
    "demo": ("Demo user", CONFORM | GENERATE_REPORTS | LOCK_FEATURE_TABLES, "Demo", "", ""),
    "admin": ("Administrator", ADMINISTRATOR | EDIT_FEATURE_TABLE | CONFORM | GENERATE_REPORTS | MANAGE_MARKERS
              | DRAFTING_MENU | CONFIGURE | CERTIFY | VIEW_FEATURE_TABLES
              | OTHER_FEATURE_TABLES | VIEW_USER_MANAGER | BRAND_DRAWING | UNBRAND_EXISTING_FILE, "",
              CERTIFICATION_LIBRARY, WATERMARK_BLOCK),
}
ITERATIONS = 200000


def signed(fields):
    """The fields and the check value of their text, as the users file keeps them."""
    text = ";".join(fields)
    return f"{text};{check_value(text)}"


def user_line(role, login, password):
    full_name, privileges, locked_tables, block_library, watermark_block = ROLES[role]
    salt = os.urandom(16).hex()
    digest = hashlib.pbkdf2_hmac("sha256", password.encode(), salt.encode(), ITERATIONS).hex()
    stored = f"pbkdf2${ITERATIONS}${salt}${digest}"
    first = [login, str(encoded(login)), full_name, str(encoded(full_name)), stored, str(len(password)),
             str(privileges), data_source, data_source, "MARKER", watermark_block, locked_tables, block_library]
    return f"{signed(first)};{signed(['MARKER', '', ''])}\r\n"


def with_standard(line, login, data_source, tables):
    fields = line.split(";")
    if fields[0] != login:
        return line
    first = fields[:13]
    first[7] = first[8] = data_source
    first[11] = tables
    return f"{signed(first)};{signed(fields[14:17])}"


def write_private(path, text):
    """Replaces the file whole: written beside it (mode 0600) and renamed over it."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    partial = f"{path}.new"
    descriptor = os.open(partial, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "w", encoding="utf-8", newline="") as out:
        out.write(text)
    os.replace(partial, path)


if standard_mode:
    with open(users_file, encoding="utf-8", newline="") as existing:
        lines = existing.read().split("\r\n")
    if not any(line.split(";")[0] == login_to_hold for line in lines):
        sys.exit(f"make_users.py: {users_file} has no user {login_to_hold!r}")
    write_private(users_file, "\r\n".join(with_standard(line, login_to_hold, data_source, held_tables)
                                            for line in lines))
else:
    write_private(users_file, "".join(user_line(*entry.split(" ", 2)) for entry in sys.stdin.read().splitlines()
                                      if entry))
