#include "platform/ui/richedit.h"

#include <algorithm>

namespace {

void applyFormat(CHARFORMAT& to, const CHARFORMAT& from) {
  if ((from.dwMask & CFM_COLOR) != 0) to.crTextColor = from.crTextColor;
  if ((from.dwMask & CFM_SIZE) != 0) to.yHeight = from.yHeight;
  if ((from.dwMask & CFM_FACE) != 0) std::copy(std::begin(from.szFaceName), std::end(from.szFaceName), to.szFaceName);
  constexpr DWORD kEffectMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
  const DWORD effects = from.dwMask & kEffectMask;
  to.dwEffects = (to.dwEffects & ~effects) | (from.dwEffects & effects);
  to.dwMask |= from.dwMask;
}

}  // namespace

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(RICHEDIT_CLASSW, L"", style, rect, parent, id);
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format) {
  applyFormat(state_.defaultFormat, format);
  return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const {
  format = state_.defaultFormat;
  return format.dwMask;
}

std::wstring CRichEditCtrl::controlText() const {
  std::wstring out;
  const std::wstring& text = windowText();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    out.push_back(text[i] == L'\n' ? L'\r' : text[i]);
  }
  return out;
}

long CRichEditCtrl::GetTextLength() const { return static_cast<long>(controlText().size()); }

void CRichEditCtrl::SetSel(long start, long end) {
  const long length = GetTextLength();
  if (end < 0) end = length;
  state_.selStart = std::clamp(start, 0L, length);
  state_.selEnd = std::clamp(end, state_.selStart, length);
}

void CRichEditCtrl::GetSel(long& start, long& end) const {
  start = state_.selStart;
  end = state_.selEnd;
}

CHARFORMAT CRichEditCtrl::formatAt(long position) const {
  CHARFORMAT format = state_.defaultFormat;
  for (const Run& run : state_.runs)
    if (position >= run.start && position < run.end) applyFormat(format, run.format);
  return format;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const {
  format = formatAt(state_.selStart);
  return format.dwMask;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format) {
  if (state_.selEnd > state_.selStart) state_.runs.push_back(Run{state_.selStart, state_.selEnd, format});
  return TRUE;
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) {
  return ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
}

std::wstring CRichEditCtrl::textRange(long start, long end) const {
  const std::wstring text = controlText();
  start = std::clamp(start, 0L, static_cast<long>(text.size()));
  end = std::clamp(end, start, static_cast<long>(text.size()));
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::wstring CRichEditCtrl::renderValue() { return L"\"" + windowText() + L"\""; }

void CRichEditCtrl::renderDetails(std::vector<std::wstring>& lines) {
  for (const Run& run : state_.runs)
    lines.push_back(L"run " + std::to_wstring(run.start) + L"-" + std::to_wstring(run.end) + L" \"" +
                    textRange(run.start, run.end) + L"\"");
}

void CRichEditCtrl::userSetText(const std::wstring& text) {
  if ((GetStyle() & ES_READONLY) != 0) refuse("is read-only");
  SetWindowText(text);
}
