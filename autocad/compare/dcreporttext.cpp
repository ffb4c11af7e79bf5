// The difference text of one table comparison, as the result dialog's "Details ..." shows it.
#include "autocad/compare/dccomparisons.h"
#include "qvslib/src/base/textlists.h"

namespace {

// Positions as the rich-edit control counts them: a CR LF pair is one.
int RichEditLength(const CString& text) { return text.GetLength() - CountSubstring(text, L"\r\n"); }

void AppendHeading(CString& text, const wchar_t* heading, std::vector<std::unique_ptr<RichTextRun>>& runs) {
  const int start = RichEditLength(text);
  text += heading;
  runs.push_back(MakeBoldTextRun(start, RichEditLength(text), true));
}

void AppendNames(CString& text, const std::set<CString>& names) {
  for (const CString& name : names) text += L"\t" + name + L"\r\n";
}

}  // namespace

CString DcTableComparison::BuildReportText(CString& text, const DcTableComparison& comparison,
                                           std::vector<std::unique_ptr<RichTextRun>>& runs) {
  text.Empty();
  try {
    AppendHeading(text, L"Exists in file one but not in file two : \r\n", runs);
    AppendNames(text, comparison.onlyInOne);
    text += L"\r\n";
    AppendHeading(text, L"Exists in both files but with different properties : \r\n", runs);
    AppendNames(text, comparison.different);
    text += L"\r\n";
    AppendHeading(text, L"Exists in file two but not in file one : \r\n", runs);
    AppendNames(text, comparison.onlyInTwo);
    text += L"\r\n";
  } catch (...) {
    // The text and runs built so far stand.
  }
  return text;
}
