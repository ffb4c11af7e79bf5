#include "autocad/scan/sysvarchecklist.h"

#include <cwctype>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/xmldocument.h"

namespace {

constexpr std::size_t kMaxReadValueBytes = 1023;
constexpr const char* kListElement = "AutoCADSystemVariableCheck";
constexpr const char* kFields[] = {"VariableName", "VariableType", "CompareOperation", "CompareTo", "Importance"};

std::string Stored(const CString& text) { return nw::toUtf8(text.str()); }

CString ReadValue(const XmlElement& check, const char* name) {
  XmlElement* field = const_cast<XmlElement&>(check).FindElement(name);
  if (!field || !field->GetContents()[0]) return CString();
  const std::string raw = field->GetContents()[0]->GetValue(true);
  return CString(nw::fromAnsi(nw::utf8Prefix(raw, kMaxReadValueBytes)));
}

}  // namespace

CString EncodeCheckText(const CString& text) {
  CString encoded = text;
  encoded.Replace(L"&", L"&#38;");
  encoded.Replace(L"<", L"&#60;");
  encoded.Replace(L">", L"&#62;");
  encoded.Replace(L"'", L"&#39;");
  encoded.Replace(L"\"", L"&#34;");
  return encoded;
}

CString EncodeCheckOperation(const CString& operation) {
  CString encoded = operation;
  encoded.Replace(L"<", L"&#60;");
  encoded.Replace(L">", L"&#62;");
  return encoded;
}

CString DecodeCheckText(const CString& text) {
  CString decoded = DecodeCheckOperation(text);
  decoded.Replace(L"&#39;", L"'");
  decoded.Replace(L"&#34;", L"\"");
  decoded.Replace(L"&#38;", L"&");
  return decoded;
}

CString DecodeCheckOperation(const CString& operation) {
  CString decoded = operation;
  decoded.Replace(L"&#60;", L"<");
  decoded.Replace(L"&#62;", L">");
  return decoded;
}

int StoredValueBytes(const CString& encoded) { return static_cast<int>(Stored(encoded).size()); }

bool ReadCheckListFile(const CString& path, std::vector<AcadCheckRecord>& checks) {
  if (path.IsEmpty()) return false;
  nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path));
  if (!resolved) return false;
  // Read as an XML file, so a list in UTF-16 or declared in an 8-bit code page is converted.
  XmlDocument document(nw::wideFromPath(resolved.path));
  XmlElement* root = document.GetRootElement();
  XmlElement* list = nullptr;
  if (root) list = root->GetName(false) == kListElement ? root : root->FindElement(kListElement);
  // A file cut short or holding no list is no check list: read as one without checks, a run
  // would pass having checked nothing.
  if (!list || document.GetError() == XmlDocument::kUnclosedElement) return false;
  checks.clear();
  // A child the element lacks reads as empty (Importance 0), never as the check before's value:
  // that would run a check the list does not hold.
  for (const auto& element : list->GetChildren()) {
    AcadCheckRecord check;
    check.variableName = DecodeCheckText(ReadValue(*element, kFields[0]));
    check.variableType = ReadValue(*element, kFields[1]);
    check.compareOperation = DecodeCheckOperation(ReadValue(*element, kFields[2]));
    check.compareTo = DecodeCheckText(ReadValue(*element, kFields[3]));
    check.importance.Format(L"%d",
                            static_cast<int>(nw::parseInteger(ReadValue(*element, kFields[4]).str()).value_or(0)));
    checks.push_back(check);
  }
  return true;
}

bool WriteCheckListFile(const CString& path, const std::vector<AcadCheckRecord>& checks) {
  if (path.IsEmpty()) return false;
  XmlDocument document(std::string("<?xml version=\"1.0\"?><") + kListElement + "/>", XmlDocument::kText);
  XmlElement* list = document.GetRootElement();
  if (!list) return false;
  list->SetFormat(false, 1, true);
  for (const AcadCheckRecord& check : checks) {
    XmlElement* element = list->AddElement("AcadCheckRecord");
    element->SetFormat(false, 1, true);
    const CString values[] = {EncodeCheckText(check.variableName), check.variableType,
                              EncodeCheckOperation(check.compareOperation), EncodeCheckText(check.compareTo),
                              check.importance};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      XmlElement* field = element->AddElement(kFields[i]);
      field->SetFormat(false, 1, true);
      field->AddContent(Stored(values[i]), 0);
    }
  }
  nw::ResolvedPath resolved = nw::resolveForCreate(std::wstring_view(path));
  // A list made read-only is kept as it is, as on Windows, where the attribute stops every user.
  return resolved && nw::whyNotWritable(resolved.path).empty() &&
         document.Save(nw::wideFromPath(resolved.path), true, XmlDocument::kUtf8File) == 1;
}

bool IsIntegerText(const CString& text) {
  std::wstring_view view = text;
  std::size_t i = 0;
  while (i < view.size() && std::iswspace(static_cast<wint_t>(view[i]))) ++i;
  if (i < view.size() && (view[i] == L'+' || view[i] == L'-')) ++i;
  const std::size_t digits = i;
  while (i < view.size() && view[i] >= L'0' && view[i] <= L'9') ++i;
  // Within the 32 bits the check reads its compare value in, or every run would fail the check.
  return i > digits && i == view.size() && ParseInt(text, nullptr);
}

bool IsRealText(const CString& text) {
  std::wstring_view view = text;
  while (!view.empty() && std::iswspace(static_cast<wint_t>(view.front()))) view.remove_prefix(1);
  if (view.empty() || std::iswspace(static_cast<wint_t>(view.back()))) return false;
  for (wchar_t ch : view)
    if (!(std::iswdigit(static_cast<wint_t>(ch)) || ch == L'.' || ch == L'+' || ch == L'-' || ch == L'e' || ch == L'E'))
      return false;
  return nw::parseDouble(view).has_value();
}
