#include "platform/ui/gdibitmap.h"

#include <utility>

BOOL CBitmap::Attach(HBITMAP bitmap) {
  if (handle_ != nullptr || bitmap == nullptr) return FALSE;
  handle_ = bitmap;
  return TRUE;
}

HBITMAP CBitmap::Detach() { return std::exchange(handle_, nullptr); }

BOOL CBitmap::DeleteObject() {
  if (handle_ == nullptr) return FALSE;
  return ::DeleteObject(std::exchange(handle_, nullptr));
}

int CBitmap::GetBitmap(BITMAP* info) const {
  if (handle_ == nullptr || info == nullptr) return 0;
  return GetObjectW(handle_, sizeof(BITMAP), info);
}
