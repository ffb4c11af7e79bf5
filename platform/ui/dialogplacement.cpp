#include "platform/ui/dialogplacement.h"

#include "platform/ui/dialogdata.h"

namespace nw::ui {

bool LoadDialogPlacement(const std::wstring& dialogName, RECT& rect) {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!LoadDialogNumber(dialogName, L"Left", left) || !LoadDialogNumber(dialogName, L"Top", top) ||
      !LoadDialogNumber(dialogName, L"Right", right) || !LoadDialogNumber(dialogName, L"Bottom", bottom))
    return false;
  if (right <= left || bottom <= top) return false;
  rect = RECT{left, top, right, bottom};
  return true;
}

bool StoreDialogPlacement(const std::wstring& dialogName, const RECT& rect) {
  return StoreDialogNumber(dialogName, L"Left", static_cast<int>(rect.left)) &&
         StoreDialogNumber(dialogName, L"Top", static_cast<int>(rect.top)) &&
         StoreDialogNumber(dialogName, L"Right", static_cast<int>(rect.right)) &&
         StoreDialogNumber(dialogName, L"Bottom", static_cast<int>(rect.bottom));
}

}  // namespace nw::ui
