"""A tiny independent BMP reader: prints width, height and the listed pixels as RRGGBB.

Usage: read_bmp.py FILE x,y [x,y ...]; rows count from the top of the picture.
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
assert data[:2] == b"BM", "not a bitmap"
offset, = struct.unpack_from("<I", data, 10)
width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
assert planes == 1 and bits == 24 and compression == 0, "not a plain 24-bit bitmap"
row_bytes = (width * 3 + 3) // 4 * 4
assert len(data) >= offset + row_bytes * abs(height), "truncated"
print(width, abs(height))
for spec in sys.argv[2:]:
    x, y = map(int, spec.split(","))
    row = abs(height) - 1 - y if height > 0 else y
    b, g, r = data[offset + row * row_bytes + x * 3: offset + row * row_bytes + x * 3 + 3]
    print("%02X%02X%02X" % (r, g, b))
