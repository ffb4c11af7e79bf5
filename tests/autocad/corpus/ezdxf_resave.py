#!/usr/bin/python3
"""Re-saves a DXF file with ezdxf, changing no value: ezdxf reads it and writes it in its own
form (optional groups at their defaults left out, its own group order, its own records).

Usage: ezdxf_resave.py INPUT OUTPUT
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
doc.saveas(sys.argv[2])
