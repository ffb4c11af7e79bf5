#!/usr/bin/python3
"""Re-saves a DXF file with ezdxf, changing no value: ezdxf reads it and writes it in its own
form (optional groups at their defaults left out, its own group order, its own records).

Usage: ezdxf_resave.py [--without-own-records] INPUT OUTPUT

ezdxf adds records of its own to a drawing that lacks them (a "Defpoints" layer, a "Standard"
multileader style). With --without-own-records the layers and multileader styles whose handle
the input does not hold are left out of the output, so everything else is ezdxf's re-save of
the input's own records and entities.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader


def handles_of(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as stream:
        return {tag.value.upper() for tag in ascii_tags_loader(stream) if tag.code == 5}


def remove_own_records(doc, handles):
    for layer in list(doc.layers):
        if layer.dxf.handle.upper() not in handles:
            doc.layers.remove(layer.dxf.name)
    for name, style in list(doc.mleader_styles):
        if style.dxf.handle.upper() not in handles:
            doc.mleader_styles.delete(name)


arguments = sys.argv[1:]
without_own_records = arguments[:1] == ["--without-own-records"]
source, target = arguments[1:] if without_own_records else arguments
doc = ezdxf.readfile(source)
if without_own_records:
    remove_own_records(doc, handles_of(source))
doc.saveas(target)
