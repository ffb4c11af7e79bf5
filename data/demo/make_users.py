#!/usr/bin/python3
"""Writes the demo users file: one user with the rights the main job needs.

make_users.py USERS_FILE LIBKELNORLIB LOGIN PASSWORD DATA_SOURCE

The line has the users file's 18 fields; the password is stored salted (PBKDF2-SHA256) and the
check values come from the utility library itself, so the plug-in reads the file as its own."""
import ctypes
import hashlib
import os
import sys

users_file, library, login, password, data_source = sys.argv[1:6]
kelnor = ctypes.CDLL(library)
kelnor.knMath_encodeStringW.restype = ctypes.c_uint32
kelnor.knMath_encodeStringW.argtypes = [ctypes.c_wchar_p]


def encoded(text):
    return kelnor.knMath_encodeStringW(text)


def check_value(text):
    return str(ctypes.c_int32(encoded(text)).value)


ITERATIONS = 200000
salt = os.urandom(16).hex()
digest = hashlib.pbkdf2_hmac("sha256", password.encode(), salt.encode(), ITERATIONS).hex()
stored = f"pbkdf2${ITERATIONS}${salt}${digest}"
# Conform, Generate Reports and QuickCheck's Conform right; Lock Feature Tables holds the user to
# the standard's one table, so the quick check chooses it without the Feature Table Manager.
privileges = 0x8 | 0x10 | 0x2000
locked_tables = "Demo"
full_name = "Demo user"
first = ";".join([login, str(encoded(login)), full_name, str(encoded(full_name)), stored, str(len(password)),
                  str(privileges), data_source, data_source, "MARKER", "", locked_tables, ""])
second = "MARKER;;"
line = f"{first};{check_value(first)};{second};{check_value(second)}\r\n"
os.makedirs(os.path.dirname(users_file), exist_ok=True)
with open(users_file, "w", encoding="utf-8", newline="") as out:
    out.write(line)
