// A small custom report for the results window's tests: a check before the first section, two
// sections, four drawings (one not opened, one without results) and a failed check.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "autocad/scan/customchecks.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"

namespace customreportfixture {

inline CheckDefinition Check(const wchar_t* title, bool header = false) {
  CheckDefinition check;
  check.title = title;
  check.sectionheader = header;
  check.loaded = true;
  return check;
}

inline CheckResult Result(const CheckDefinition& check, const wchar_t* result, bool success = true,
                          const wchar_t* details = L"") {
  CheckResult made;
  made.name = check.title;
  made.sectionheader = check.sectionheader;
  made.checksuccess = success;
  made.result = check.sectionheader ? CString(L'-', 71) : CString(result);
  made.ParseDetails(details);
  return made;
}

// Checks: Units, [Walls], Layers, Blocks, [Text], Fonts. Drawings: /d/b.dwg, /d/gone.dwg (not
// opened), /d/a.dwg (its Layers check failed), /d/c.dwg (no results).
inline CustomReportResults Report() {
  CustomReportResults report;
  report.reportname = L"Weekly";
  report.reportdate = L"05/04/2026 09:30";
  report.inputsettings = L"/s/weekly.crs";
  report.checks = {Check(L"Units"), Check(L"Walls", true), Check(L"Layers"), Check(L"Blocks"), Check(L"Text", true),
                   Check(L"Fonts")};
  report.dwgfiles = {L"/d/b.dwg", L"/d/gone.dwg", L"/d/a.dwg", L"/d/c.dwg"};
  report.notloadedfile[L"/d/gone.dwg"] = L"Cannot open file";
  const auto& c = report.checks;
  report.mapresult[L"/d/b.dwg"] = {Result(c[0], L"mm"),   Result(c[1], L""),
                                   Result(c[2], L"=1+1", true, L"<comment>all layers</comment><handle>1A</handle>"),
                                   Result(c[3], L"7"),    Result(c[4], L""),
                                   Result(c[5], L"ok")};
  report.mapresult[L"/d/a.dwg"] = {Result(c[0], L"inch"), Result(c[1], L""), Result(c[2], L"", false, L"<x>1</x>"),
                                   Result(c[3], L"0"),    Result(c[4], L""), Result(c[5], L"bad")};
  return report;
}

// Runs the steps against the open windows until nothing is left to do.
inline void Drive(std::initializer_list<std::string> steps) {
  nw::ui::ScriptedDriver driver(steps);
  {
    nw::ui::ScopedUiDriver installed(driver);
    nw::ui::runIdleUntilQuiet();
  }
  driver.finish();
}

inline std::wstring TextOf(const CWnd& dialog, int id) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  return text;
}

}  // namespace customreportfixture
