// CEdit: a text field, single or multi-line (ES_MULTILINE), password (ES_PASSWORD: the text
// rendering shows stars) or read-only (ES_READONLY: the user cannot type, the program can).
//
// Every text change, by the user or by SetWindowText, sends EN_CHANGE to the parent, as Windows
// does; gaining and losing the focus send EN_SETFOCUS and EN_KILLFOCUS. A limit (SetLimitText)
// cuts what the user types, not what the program sets.
#pragma once

#include "platform/ui/wnd.h"

class CEdit : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  void SetLimitText(UINT maxChars) { state_.limit = maxChars; }
  void LimitText(int maxChars = 0) { state_.limit = static_cast<UINT>(maxChars); }
  UINT GetLimitText() const { return state_.limit; }
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  // Replaces the selection (the caret when empty) with `text`.
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  int GetLineCount() const;
  void SetPasswordChar(wchar_t ch);
  wchar_t GetPasswordChar() const { return state_.passwordChar; }
  void Clear() { ReplaceSel(L""); }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::wstring renderValue() override;
  void userSetText(const std::wstring& text) override;

 protected:
  void onFocusChange(bool gained) override { notifyParent(gained ? EN_SETFOCUS : EN_KILLFOCUS); }
  bool wantsReturnKey() const override { return (GetStyle() & ES_WANTRETURN) != 0; }
  void takeStateFrom(CWnd& from) override;
  void resetState() override { state_ = {}; }

 private:
  struct State {
    UINT limit = 0;  // 0: no limit
    int selStart = 0;
    int selEnd = 0;
    wchar_t passwordChar = L'*';
  };
  State state_;
};
