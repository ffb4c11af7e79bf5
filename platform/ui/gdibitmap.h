// CBitmap: the class library's owner of one bitmap handle (platform/ui/bitmap.h). The object
// deletes the bitmap it holds when destroyed; Detach hands the handle back without deleting it.
#pragma once

#include "platform/ui/bitmap.h"

class CBitmap {
 public:
  CBitmap() = default;
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;
  ~CBitmap() { DeleteObject(); }

  // FALSE when the object already holds a bitmap or `bitmap` is null.
  BOOL Attach(HBITMAP bitmap);
  HBITMAP Detach();
  // Deletes the bitmap held; FALSE when there is none.
  BOOL DeleteObject();
  // Fills `info`; 0 when no bitmap is held.
  int GetBitmap(BITMAP* info) const;
  HBITMAP GetSafeHandle() const { return handle_; }
  operator HBITMAP() const { return handle_; }

 private:
  HBITMAP handle_ = nullptr;
};
