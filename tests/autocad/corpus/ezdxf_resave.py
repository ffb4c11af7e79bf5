#!/usr/bin/python3
"""Re-saves a DXF file with ezdxf, changing no value: ezdxf reads it and writes it in its own
form (optional groups at their defaults left out, its own group order).

Usage: ezdxf_resave.py [--without-own-records] INPUT OUTPUT

ezdxf adds records of its own to a drawing that lacks them (a "Defpoints" layer, a "Standard"
dimension style and multileader style with its own values, the arrow blocks of its R13/R14
upgrade). With --without-own-records the records whose handle the input does not hold are
left out of the output, so everything else is ezdxf's re-save of the input's own records and
entities.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf

HANDLE_CODES = {"5", "105"}


def handles_of(path):
    """The handles of every object the file holds (the header's $HANDSEED, also a group 5, is
    the next free handle, not one held)."""
    with open(path, encoding="latin-1") as stream:
        lines = [line.strip() for line in stream]
    pairs = list(zip(lines[0::2], lines[1::2]))
    handles, in_header = set(), False
    for (code, value), (next_code, next_value) in zip(pairs, pairs[1:] + [("", "")]):
        if code == "0" and value == "SECTION":
            in_header = (next_code, next_value) == ("2", "HEADER")
        elif code in HANDLE_CODES and not in_header:
            handles.add(value.upper())
    return handles


def remove_own_records(doc, held):
    made = lambda entity: entity.dxf.handle.upper() not in held
    for table in (doc.layers, doc.linetypes, doc.styles, doc.dimstyles):
        for record in [r for r in table if made(r)]:
            table.remove(record.dxf.name)
    for name, style in [(n, s) for n, s in doc.mleader_styles if made(s)]:
        doc.mleader_styles.delete(name)
    for block in [b for b in doc.blocks if made(b.block_record) and not b.block_record.is_any_layout]:
        doc.blocks.delete_block(block.name, safe=False)


arguments = sys.argv[1:]
without_own_records = arguments[:1] == ["--without-own-records"]
source, target = arguments[1:] if without_own_records else arguments
doc = ezdxf.readfile(source)
if without_own_records:
    remove_own_records(doc, handles_of(source))
doc.saveas(target)
