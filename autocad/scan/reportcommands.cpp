#include "autocad/scan/reportcommands.h"

#include <ctime>
#include <exception>
#include <string_view>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/commandfailure.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/scan/csvsummary.h"
#include "autocad/scan/reportrunner.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultfile.h"
#include "autocad/scan/runningreportprogress.h"
#include "autocad/scan/textreport.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/numbers.h"

namespace {

constexpr std::size_t kReplyLength = 133;

// The reply to a file-name prompt (blanks allowed); false when the prompt was cancelled.
bool AskFileName(const wchar_t* prompt, CString& reply) {
  ACHAR text[kReplyLength] = L"";
  if (acedGetString(1, prompt, text, kReplyLength) != RTNORM) return false;
  reply = text;
  return true;
}

int ElementErrorCount(const FileReportResult& result) {
  int count = 0;
  for (const LayoutResult& layout : result.layouts) count += static_cast<int>(layout.elementErrors.size());
  return count;
}

void PrintRunSummary(const std::vector<FileReportResult>& results) {
  for (const FileReportResult& result : results) acutPrintf(L"\n%s", ReportRunSummaryLine(result).GetString());
  acutPrintf(L"\n");
}

// What the run could not do as the report asks (a standard, a check list) fails the command,
// each one named on the command line.
void FailOnRunFailures(const CReportRunner& runner) {
  if (runner.runFailures.empty()) return;
  CString joined;
  for (const CString& failure : runner.runFailures) {
    acutPrintf(L"\n%s", failure.GetString());
    joined += (joined.IsEmpty() ? L"" : L" ") + failure;
  }
  acutPrintf(L"\n");
  nw::ed::commandProcessor().noteFailed(joined.GetString());
}

// A specification the run could not read, or a result it could not write, fails the command,
// the file and the cause on the command line.
void FailOnCommandLine(const CString& message) {
  acutPrintf(L"\n%s\n", message.GetString());
  nw::ed::commandProcessor().noteFailed(message.GetString());
}

// Why the specification file named by the reply could not be read: no file of that name, or
// one that holds no report specification.
CString UnreadSpecificationText(const CString& reply, bool found) {
  CString text;
  text.Format(found ? L"'%s' is not a valid report specification file."
                    : L"Can't open the report specification file '%s'",
              reply.GetString());
  return text;
}

// The interactive command tells an unread specification in its box, and fails with it.
void RefuseSpecification(const CString& reply, bool found) {
  NoteCommandRefusalInBox(nullptr, UnreadSpecificationText(reply, found));
}

void StampLayoutTimes(std::vector<FileReportResult>& results, std::int64_t now) {
  for (FileReportResult& result : results)
    for (LayoutResult& layout : result.layouts) layout.time = now;
}

// Hands each result of the run to the result file as it is done, so that the file reaches the
// disk while the run goes on instead of all at its end.
class ResultFileFeed : public IReportListener {
 public:
  explicit ResultFileFeed(ReportResultFileWriter& writer) : writer_(writer) {}
  bool OnRunStart(int /*total*/) override { return true; }
  bool OnFileStart(FileReportResult* /*result*/, int /*number*/, int /*total*/) override { return true; }
  void OnResultDone(const FileReportResult& result) override { writer_.Add(result); }

 private:
  ReportResultFileWriter& writer_;
};

}  // namespace

CString ReportRunSummaryLine(const FileReportResult& result) {
  CString line = result.filePath + L": " + result.GetStatusText();
  if (result.layouts.empty()) return line;
  CString figures;
  // Cut, not rounded: a drawing short of 100 % never shows 100.00 %.
  figures.Format(L", conformance %.2f%%, %d element errors, %d settings errors",
                 RoundDownToDecimals(result.conformancePercent, 2), ElementErrorCount(result), result.globalSettingsErrors);
  return line + figures;
}

void CmdSimpleReport() {
  CString reply;
  if (!AskFileName(L"\nEnter report specification file name:", reply)) return;
  const CString file = AcadGfxFindFile(reply);
  if (file.IsEmpty()) return RefuseSpecification(reply, false);
  CReportSpec spec;
  if (!spec.LoadFromXml(file)) return RefuseSpecification(reply, true);
  if (spec.files.empty()) return NoteCommandRefusalInBox(nullptr, kEmptyFileListText);
  if (const CString refusal =
          OutputOverInputRefusal(spec.summaryFile, {spec.summaryFile}, file, ReportFileEntries(spec.files));
      !refusal.IsEmpty())
    return NoteCommandRefusalInBox(nullptr, refusal);
  CReportRunner runner;
  runner.spec = &spec;
  runner.connection = &nw::plugin::Plugin().connection;
  if (!runner.Run()) return;
  CString error;
  const bool written = WriteTextSummaryReport(spec, runner.results, error);
  PrintRunSummary(runner.results);
  FailOnRunFailures(runner);
  if (!written) FailOnCommandLine(L"The report summary was not written: " + error);
}

void CmdReportExecSilent() {
  // A silent run never waits on a message box: what would be shown goes to the command line.
  const nw::plugin::UnattendedScope unattended;
  try {
    CString reply;
    if (!AskFileName(L"Input .rpt file :", reply) || reply.IsEmpty()) return;
    CReportSpec spec;
    if (!spec.LoadFromXml(reply)) {
      const bool found = static_cast<bool>(nw::resolveExisting(std::wstring_view(reply.GetString())));
      return FailOnCommandLine(UnreadSpecificationText(reply, found));
    }
    if (spec.files.empty()) return FailOnCommandLine(kEmptyFileListText);
    if (spec.summaryFile.IsEmpty()) return FailOnCommandLine(L"The report names no output file: nothing was written.");
    CReportRunner runner;
    runner.spec = &spec;
    runner.connection = &nw::plugin::Plugin().connection;
    const CString archive = ResultFilePath(spec.summaryFile);
    ReportResultFileWriter resultFile(archive, spec);
    ResultFileFeed feed(resultFile);
    runner.listeners.insert(&feed);
    {
      CRunningReportProgress progress(nullptr, true);
      runner.listeners.insert(&progress);
      if (!runner.Run()) return;
    }
    PrintRunSummary(runner.results);
    FailOnRunFailures(runner);
    const std::int64_t now = std::time(nullptr);
    StampLayoutTimes(runner.results, now);
    resultFile.StampLayoutTimes(now);
    CString error;
    if (!resultFile.Commit(error)) FailOnCommandLine(L"The report result file was not written: " + error);
    // Beside the archive, whose name ends in ".ccr": only that extension differs, since the
    // folders may hold ".ccr" in their names.
    const CString summary = archive.Left(archive.GetLength() - 4) + L".csv";
    if (!WriteCsvSummary(summary, spec, runner.results, error))
      FailOnCommandLine(L"The report summary was not written: " + error);
  } catch (const std::exception& failure) {
    // A silent run shows no message box, whatever failed; the command fails with the reason.
    nw::ed::commandProcessor().noteFailed(nw::fromAnsi(failure.what()));
  } catch (...) {
    // A silent run asks nothing, but does not pass for a finished one.
    NoteCommandException(L"The report run");
  }
}
