#include "autocad/paletteset/cursoroverrides.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const wchar_t* kSetCursor = L"SETCURSOR";

std::vector<CursorOverride>& Overrides() {
  static std::vector<CursorOverride> list;
  return list;
}

bool SameEntry(const CursorOverride& a, const CursorOverride& b) {
  return a.window == b.window && a.message == b.message && a.name.CompareNoCase(b.name) == 0 && a.cursor == b.cursor;
}

}  // namespace

void RegisterCursorOverride(const CursorOverride& entry) {
  Overrides().push_back(entry);
  if (Overrides().size() == 1) acedRegisterFilterWinMsg(CursorOverrideFilter);
}

void UnregisterCursorOverride(const CursorOverride& entry) {
  auto& list = Overrides();
  const auto found = std::find_if(list.begin(), list.end(), [&](const CursorOverride& e) { return SameEntry(e, entry); });
  if (found != list.end()) list.erase(found);
  if (list.empty()) acedRemoveFilterWinMsg(CursorOverrideFilter);
}

bool CursorOverrideFilter(MSG* message) {
  if (message == nullptr) return false;
  for (const CursorOverride& entry : Overrides())
    if (entry.window == message->hwnd && entry.message == message->message && entry.cursor != nullptr &&
        entry.name.CompareNoCase(kSetCursor) == 0)
      SetCursor(*entry.cursor);
  return false;
}
