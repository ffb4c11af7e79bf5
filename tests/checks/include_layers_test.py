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
    # The angled form counts as the quoted one.
    "kelnorlib/src/odbc.cpp": '#include <platform/mfc/afxdb.h>\n#include <qvslib/src/base/numbers.h>\n#include <sql.h>\n',
    "switchyard/cmhost.cpp": '#include "qvslib/src/base/numbers.h"\n#include "autocad/common/commands.h"\n',
    "tools/pwdwrap/main.cpp": '#include "autocad/main/dbconnectioninfo.h"\n#include "host/host.h"\n',
    "host/host.cpp": '#include "platform/cad/dbmain.h"\n#include <autocad/main/pluginstate.h>\n',
    # A folder of sources the layers do not name, and one that holds no sources.
    "extras/tool.cpp": "int main() { return 0; }\n",
    "docs/notes.md": "",
    # A build tree in the checkout holds generated sources; it is no folder of the system.
    "build-test-asan/CMakeCache.txt": "",
    "build-test-asan/generated/version.h": '#include "autocad/fte/editordialog.h"\n',
    # A subsystem folder of autocad/ without a rank.
    "autocad/gadgets/gadget.cpp": '#include "autocad/common/commands.h"\n',
    "autocad/fte/editordialog.h": "class CBase : public CDialog {\n};\n",
    "autocad/fte/interchange.h": "class Interchange {\n};\n",
    "autocad/conform/conformdialog.h": "class AcadConformDialog : public CDialog {\n};\n",
    # A later subsystem's window and a plain header of it, in both forms of include.
    "autocad/conform/stepping.cpp": '#include "autocad/fte/editordialog.h"\n#include <autocad/fte/interchange.h>\n',
    # Between two subsystems of which neither is the core, however far apart.
    "autocad/scan/summary.cpp": '#include "autocad/compare/dcengine.h"\n#include "autocad/common/commands.h"\n',
    # Higher to lower, within a folder and between folders of one rank: allowed.
    "autocad/fte/editor.cpp": '#include "autocad/conform/conformdialog.h"\n#include "autocad/fte/editordialog.h"\n',
    "autocad/tools/toolsdialog.cpp": '#include "autocad/conform/conformdialog.h"\n',
    # The core: its upper half reaches every subsystem, its lower half none after it; later
    # subsystems lean on the lower half.
    "autocad/main/commandtable.cpp": '#include "autocad/fte/editordialog.h"\n#include "autocad/main/pluginstate.h"\n',
    "autocad/main/pluginstate.h": '#include "autocad/common/commands.h"\n',
    "autocad/main/pluginstate.cpp": '#include "autocad/main/pluginstate.h"\n#include "autocad/fte/interchange.h"\n',
    "autocad/scan/scan.cpp": '#include "autocad/main/pluginstate.h"\n',
    # A later subsystem defining a member of an earlier one's class; its own folder, a call
    # and a class of the later folder's own of the same name are allowed.
    "autocad/scan/record.h": "class Record {\n public:\n  void Compute();\n  static int Count();\n};\n",
    "autocad/scan/record.cpp": "int Record::Count() { return 0; }\n",
    "autocad/branding/checksums.cpp": "#include <array>\n\nstd::array<int, 5> const* Record::Compute() {\n"
                                      "  return Record::Count() ? nullptr : nullptr;\n}\n",
    "autocad/branding/summary.h": "struct Summary {\n  void Print() const;\n};\n",
    "autocad/reports/summary.h": "class Summary final : public Base {\n};\n",
    "autocad/reports/summary.cpp": "void Summary::Print() const {}\n",
}

EXPECTED = {
    "platform/win/files.h: includes autocad/common/numbers.h",
    "qvslib/src/ftm/feature.cpp: includes platform/cad/dbmain.h",
    "qvslib/src/ftm/feature.cpp: includes autocad/common/commands.h",
    "kelnorlib/src/odbc.cpp: includes qvslib/src/base/numbers.h",
    "switchyard/cmhost.cpp: includes autocad/common/commands.h",
    "tools/pwdwrap/main.cpp: includes host/host.h",
    "host/host.cpp: includes autocad/main/pluginstate.h",
    "extras/",
    "autocad/gadgets/",
    "autocad/main/pluginstate.cpp: includes autocad/fte/interchange.h",
    "autocad/conform/stepping.cpp: includes autocad/fte/editordialog.h",
    "autocad/conform/stepping.cpp: includes autocad/fte/interchange.h",
    "autocad/scan/summary.cpp: includes autocad/compare/dcengine.h",
    "autocad/branding/checksums.cpp: defines Record::Compute",
}
# The core's upper half of the small tree: the one file of it there, and one that is named but missing.
UPPER = {"commandtable.cpp", "entrypoint.cpp"}
EXPECTED_UPPER = "autocad/main/entrypoint.cpp"


def found_lines(lines):
    named = (": includes ", ": defines ")
    return {": ".join(line.split(": ")[:2]) if any(n in line for n in named) else line.split(": ")[0] for line in lines}


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in TREE.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        include_layers.CORE_UPPER = UPPER
        found = found_lines(include_layers.violations(root))
    if found != EXPECTED | {EXPECTED_UPPER}:
        failures.append(f"found {sorted(found)}, expected {sorted(EXPECTED | {EXPECTED_UPPER})}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
