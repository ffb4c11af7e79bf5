#include "platform/ui/edit.h"

#include <algorithm>
#include <cwctype>

#include "platform/ui/steps.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_EDITW, L"", style, rect, parent, id);
}

void CEdit::takeStateFrom(CWnd& from) { state_ = dynamic_cast<CEdit&>(from).state_; }

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
  return TRUE;
}

void CEdit::SetSel(int start, int end, BOOL) {
  const int size = static_cast<int>(windowText().size());
  if (start == -1) {
    state_.selStart = state_.selEnd = size;
    return;
  }
  if (end == -1 || end > size) end = size;
  start = std::clamp(start, 0, size);
  state_.selStart = std::min(start, end);
  state_.selEnd = std::max(start, end);
}

void CEdit::GetSel(int& start, int& end) const {
  start = state_.selStart;
  end = state_.selEnd;
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
  std::wstring value = windowText();
  const int size = static_cast<int>(value.size());
  const int start = std::clamp(state_.selStart, 0, size);
  const int end = std::clamp(state_.selEnd, start, size);
  const std::wstring insert = text != nullptr ? text : L"";
  value.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
  storeText(value);
  state_.selStart = state_.selEnd = start + static_cast<int>(insert.size());
  notifyParent(EN_CHANGE);
}

int CEdit::GetLineCount() const {
  if ((GetStyle() & ES_MULTILINE) == 0) return 1;
  return 1 + static_cast<int>(std::count(windowText().begin(), windowText().end(), L'\n'));
}

void CEdit::SetPasswordChar(wchar_t ch) {
  state_.passwordChar = ch;
  ModifyStyle(ch == 0 ? ES_PASSWORD : 0, ch == 0 ? 0 : ES_PASSWORD);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
  if (message == WM_SETTEXT) {
    state_.selStart = state_.selEnd = 0;
    notifyParent(EN_CHANGE);
  }
  return result;
}

std::wstring CEdit::renderValue() {
  std::wstring value = (GetStyle() & ES_PASSWORD) != 0
                           ? nw::ui::quoteText(std::wstring(windowText().size(), state_.passwordChar))
                           : nw::ui::quoteText(windowText());
  if ((GetStyle() & ES_READONLY) != 0) value += L" (read-only)";
  return value;
}

void CEdit::userSetText(const std::wstring& text) {
  if ((GetStyle() & ES_READONLY) != 0) refuse("is read-only");
  std::wstring typed = text;
  if ((GetStyle() & ES_MULTILINE) == 0) {
    std::erase_if(typed, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
  } else {
    // Return in a multi-line edit types CR LF.
    std::wstring lines;
    for (std::size_t i = 0; i < typed.size(); ++i) {
      if (typed[i] == L'\n' && (i == 0 || typed[i - 1] != L'\r')) lines += L'\r';
      lines += typed[i];
    }
    typed = std::move(lines);
  }
  if (state_.limit != 0 && typed.size() > state_.limit) typed.resize(state_.limit);
  if ((GetStyle() & ES_UPPERCASE) != 0) std::transform(typed.begin(), typed.end(), typed.begin(), ::towupper);
  if ((GetStyle() & ES_LOWERCASE) != 0) std::transform(typed.begin(), typed.end(), typed.begin(), ::towlower);
  if ((GetStyle() & ES_NUMBER) != 0 &&
      std::any_of(typed.begin(), typed.end(), [](wchar_t c) { return c < L'0' || c > L'9'; }))
    refuse("takes digits only");
  storeText(typed);
  state_.selStart = state_.selEnd = static_cast<int>(typed.size());
  notifyParent(EN_CHANGE);
}
