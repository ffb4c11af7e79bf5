#!/usr/bin/python3
"""The include check finds each kind of break in a small tree, and lets the allowed includes pass."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import include_layers  # noqa: E402

TREE = {
    "platform/win/files.h": '#include "platform/mfc/afx.h"\n#include "autocad/common/numbers.h"\n',
    "qvslib/src/ftm/feature.cpp": '#include "qvslib/src/base/numbers.h"\n#include "platform/win/files.h"\n'
                                  '#include "platform/cad/dbmain.h"\n#include "autocad/common/commands.h"\n',
    "autocad/fte/editordialog.h": "class CBase : public CDialog {\n};\n",
    "autocad/fte/exportdialog.h": "class CExport final : public CBase {\n};\n",
    "autocad/fte/interchange.h": "class Interchange {\n};\n",
    "autocad/conform/conformdialog.h": "class AcadConformDialog : public CDialog {\n};\n",
    # A window of a higher subsystem, directly and through a base class; a plain header is fine.
    "autocad/conform/stepping.cpp": '#include "autocad/fte/editordialog.h"\n#include "autocad/fte/exportdialog.h"\n'
                                    '#include "autocad/fte/interchange.h"\n',
    # Higher to lower, within a folder, and the core: all allowed.
    "autocad/fte/editor.cpp": '#include "autocad/conform/conformdialog.h"\n#include "autocad/fte/editordialog.h"\n',
    "autocad/main/commands.cpp": '#include "autocad/fte/editordialog.h"\n',
}

EXPECTED = [
    "platform/win/files.h: includes autocad/common/numbers.h",
    "qvslib/src/ftm/feature.cpp: includes platform/cad/dbmain.h",
    "qvslib/src/ftm/feature.cpp: includes autocad/common/commands.h",
    "autocad/conform/stepping.cpp: includes autocad/fte/editordialog.h",
    "autocad/conform/stepping.cpp: includes autocad/fte/exportdialog.h",
]


def main():
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in TREE.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        found = [line.split(": ", 2)[0] + ": " + line.split(": ", 2)[1] for line in include_layers.violations(root)]
    failures = []
    if sorted(found) != sorted(EXPECTED):
        failures.append(f"found {found}, expected {EXPECTED}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
