// The demo user's silent report (QVSREPORTEXECSILENT) in a default set-up over drawings, such as
// WORK/in/formulas.dxf, whose layout, layers and block are named like spreadsheet formulas
// (tests/checks/hostile_names_dxf.py), against the demo standard's table with every scan type,
// for the end-to-end tests of what a report writes and shows: the specification goes to
// WORK/out/report.rpt, the CSV summary to WORK/out/report.csv and the result archive the viewer
// opens to WORK/out/report.ccr. A drawing that cannot be written gives the script's failure.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autocad/scan/reportspec.h"
#include "platform/win/pathresolve.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace demoreport {

inline std::filesystem::path FormulaNamesDrawing(const nwtest::DefaultSetup& setup) { return setup / "in/formulas.dxf"; }

// Each element "<tag>…</tag>" of a result archive (its file), closing tag included, in file
// order. The archive keeps its texts in UTF-16 at either byte alignment, so both are read.
inline std::vector<std::wstring> ArchivedElements(const std::filesystem::path& archive, const std::wstring& tag) {
  const std::string bytes = nwtest::readText(archive);
  const std::wstring open = L"<" + tag + L">", close = L"</" + tag + L">";
  std::vector<std::wstring> elements;
  for (std::size_t alignment = 0; alignment < 2; ++alignment) {
    std::wstring text;
    for (std::size_t i = alignment; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
    for (std::size_t at = text.find(open); at != std::wstring::npos; at = text.find(open, at + 1)) {
      const std::size_t end = text.find(close, at);
      if (end == std::wstring::npos) break;
      elements.push_back(text.substr(at, end + close.size() - at));
    }
  }
  return elements;
}

// WORK/in/plan.dxf: 20,001 lines, one of them on a layer no standard holds, so the drawing is one
// element short of conforming (99.995 %).
inline std::filesystem::path OneElementShortDrawing(const nwtest::DefaultSetup& setup) {
  const std::filesystem::path drawing = setup.newDrawing("plan.dxf");
  const auto made = setup.host({drawing.string(), "-c", "LINE 0,0 10,0", "--save-as", (setup / "in").string()},
                               "prompt \"\"\n");
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto copied = nwtest::runPython(nwtest::checkScript("copied_lines_dxf.py"), {drawing.string(), "19999"});
  EXPECT_EQ(copied.exitCode, 0) << copied.out << copied.err;
  return drawing;
}

// The silent report over `drawings` (made already) in one run into WORK/out; `before` (host
// arguments: drawings to open, -c commands) runs in the same session ahead of the report,
// answered by `beforeAnswers`; the host runs under `conditions`.
inline nwtest::RunResult ReportOver(const nwtest::DefaultSetup& setup, const std::vector<std::filesystem::path>& drawings,
                                    const std::vector<std::string>& before = {},
                                    const std::string& beforeAnswers = "",
                                    const nwtest::HostConditions& conditions = {}) {
  CReportSpec spec;
  spec.database = L"Standards";
  spec.featureTables = {L"Demo"};
  spec.scanTypes = {0, 1, 3, 6, 7, 8, 9};
  spec.summaryFile = CString((setup / "out/report.csv").wstring().c_str());
  for (const std::filesystem::path& drawing : drawings) spec.files[CString(nw::wideFromPath(drawing).c_str())] = {};
  const std::filesystem::path rpt = setup / "out/report.rpt";
  EXPECT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
  std::vector<std::string> args = {"-c", "QVSDBCONNECT"};
  args.insert(args.end(), before.begin(), before.end());
  args.insert(args.end(), {"-c", "QVSREPORTEXECSILENT\n" + rpt.string()});
  return setup.host(args, setup.loginAnswers() + beforeAnswers, conditions);
}

// The same over WORK/in/formulas.dxf, written first.
inline nwtest::RunResult ReportOverFormulaNames(const nwtest::DefaultSetup& setup,
                                                const std::vector<std::string>& before = {},
                                                const std::string& beforeAnswers = "") {
  const std::filesystem::path drawing = FormulaNamesDrawing(setup);
  const auto made = nwtest::runPython(nwtest::sourceDir() / "tests/checks/hostile_names_dxf.py", {drawing.string()});
  if (made.exitCode != 0) return made;
  return ReportOver(setup, {drawing}, before, beforeAnswers);
}

}  // namespace demoreport
