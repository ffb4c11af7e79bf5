#!/usr/bin/python3
"""Writes the users file of the default set-up: the demo user and the administrator.

make_users.py USERS_FILE LIBKELNORLIB DATA_SOURCE < USERS

USERS has one line per user: ROLE LOGIN PASSWORD, ROLE being "demo" (the rights the main job
needs, held to the demo standard's table) or "admin" (every right, no table lock). Passwords come
on standard input so that they never show in a process list. Each line has the users file's 18
fields; a password is stored salted (PBKDF2-SHA256) and the check values come from the utility
library itself, so the plug-in reads the file as its own. The file is created private (0600)."""
import ctypes
import hashlib
import os
import sys

users_file, library, data_source = sys.argv[1:4]
kelnor = ctypes.CDLL(library)
kelnor.knMath_encodeStringW.restype = ctypes.c_uint32
kelnor.knMath_encodeStringW.argtypes = [ctypes.c_wchar_p]


def encoded(text):
    return kelnor.knMath_encodeStringW(text)


def check_value(text):
    return str(ctypes.c_int32(encoded(text)).value)


# Rights by bit (autocad/main/privileges.h).
ADMINISTRATOR, EDIT_FEATURE_TABLE, CONFORM, GENERATE_REPORTS = 0x1, 0x2, 0x8, 0x10
MANAGE_MARKERS, DRAFTING_MENU, REMEMBERED_PASSWORDS, CONFIGURE = 0x80, 0x100, 0x200, 0x400
CERTIFY, VIEW_FEATURE_TABLES, LOCK_FEATURE_TABLES, OTHER_FEATURE_TABLES = 0x800, 0x1000, 0x2000, 0x8000
VIEW_USER_MANAGER, BRAND_DRAWING, UNBRAND_EXISTING_FILE = 0x2000000, 0x4000000, 0x8000000

# Conform, Generate Reports and QuickCheck's Conform right; Lock Feature Tables holds the demo
# user to the standard's one table, so the quick check chooses it without the Feature Table Manager.
# The administrator holds every right and no lock (the locks and the automatic drafting start are
# restrictions, not rights).
ROLES = {
    "demo": ("Demo user", CONFORM | GENERATE_REPORTS | LOCK_FEATURE_TABLES, "Demo"),
    "admin": ("Administrator", ADMINISTRATOR | EDIT_FEATURE_TABLE | CONFORM | GENERATE_REPORTS | MANAGE_MARKERS
              | DRAFTING_MENU | REMEMBERED_PASSWORDS | CONFIGURE | CERTIFY | VIEW_FEATURE_TABLES
              | OTHER_FEATURE_TABLES | VIEW_USER_MANAGER | BRAND_DRAWING | UNBRAND_EXISTING_FILE, ""),
}
ITERATIONS = 200000


def user_line(role, login, password):
    full_name, privileges, locked_tables = ROLES[role]
    salt = os.urandom(16).hex()
    digest = hashlib.pbkdf2_hmac("sha256", password.encode(), salt.encode(), ITERATIONS).hex()
    stored = f"pbkdf2${ITERATIONS}${salt}${digest}"
    first = ";".join([login, str(encoded(login)), full_name, str(encoded(full_name)), stored, str(len(password)),
                      str(privileges), data_source, data_source, "MARKER", "", locked_tables, ""])
    second = "MARKER;;"
    return f"{first};{check_value(first)};{second};{check_value(second)}\r\n"


lines = [user_line(*entry.split(" ", 2)) for entry in sys.stdin.read().splitlines() if entry]
os.makedirs(os.path.dirname(users_file), exist_ok=True)
descriptor = os.open(users_file, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
with os.fdopen(descriptor, "w", encoding="utf-8", newline="") as out:
    out.write("".join(lines))
