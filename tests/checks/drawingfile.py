"""Opens a drawing for the check scripts that share its failure rule: a drawing ezdxf cannot
read is named on stderr and the script exits 2."""
import sys

import ezdxf


def read_or_exit(path):
    try:
        return ezdxf.readfile(path)
    except (IOError, ezdxf.DXFError) as error:
        print(f"cannot read {path}: {error}", file=sys.stderr)
        sys.exit(2)
