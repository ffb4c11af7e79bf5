#include "autocad/branding/scaleedit.h"

BEGIN_MESSAGE_MAP(CScaleEdit, CEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CScaleEdit::OnKeyDown(UINT key, UINT, UINT) {
  if ((key == VK_TAB || key == VK_RETURN) && GetParent() != nullptr) GetParent()->PostMessage(kScaleEntered);
  Default();
}
