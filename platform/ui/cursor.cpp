#include "platform/ui/cursor.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct Table {
  std::mutex mutex;
  std::map<std::uintptr_t, nw::ui::CursorPicture> cursors;
  std::uintptr_t next = 1;
  HCURSOR shown = nullptr;
};

Table& table() {
  static Table instance;
  return instance;
}

std::uintptr_t key(HCURSOR cursor) { return reinterpret_cast<std::uintptr_t>(cursor); }

}  // namespace

HCURSOR nw::ui::createCursor(CursorPicture picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t id = t.next++;
  t.cursors.emplace(id, std::move(picture));
  return reinterpret_cast<HCURSOR>(id);
}

bool nw::ui::cursorPicture(HCURSOR cursor, CursorPicture& picture) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto found = t.cursors.find(key(cursor));
  if (found == t.cursors.end()) return false;
  picture = found->second;
  return true;
}

HCURSOR SetCursor(HCURSOR cursor) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return std::exchange(t.shown, cursor);
}

HCURSOR GetCursor() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.shown;
}

BOOL DestroyCursor(HCURSOR cursor) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (t.cursors.erase(key(cursor)) != 1) return FALSE;
  if (t.shown == cursor) t.shown = nullptr;
  return TRUE;
}
