// CScaleEdit: the entry field in which further allowed scales are typed. It takes every key,
// Enter and Tab included, and on Tab or Enter posts kScaleEntered to its parent before the
// default handling, so the parent adds the typed scale instead of moving on or closing.
#pragma once

#include "platform/ui/afxwin.h"

class CScaleEdit : public CEdit {
 public:
  static constexpr UINT kScaleEntered = WM_USER + 373;

  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);

 protected:
  // The field asks for all keys (DLGC_WANTALLKEYS), so Enter does not reach the default button.
  bool wantsReturnKey() const override { return true; }
  DECLARE_MESSAGE_MAP()
};
