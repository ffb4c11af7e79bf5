/*
 * Finds the handler for a message by walking the entry tables from the object's own class to its
 * bases, then calls it through its thunk.
 */
#include "platform/ui/msgmap.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // Holds only the terminator and has no base map, so every lookup that gets this far ends here.
  static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static constexpr AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::findMessageEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
      // Both range ends count: 100 to 105 takes 105 but not 106.
      if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
    }
  }
  return nullptr;
}

bool CCmdTarget::dispatchToMap(UINT message, UINT code, UINT id, nw::ui::MessageCall& call) {
  const AFX_MSGMAP_ENTRY* entry = findMessageEntry(message, code, id);
  if (entry == nullptr) return false;
  entry->pfn(*this, call);
  return true;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* /*pHandlerInfo*/) {
  nw::ui::MessageCall call{WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)),
                           reinterpret_cast<LPARAM>(pExtra)};
  // Tested before the 16-bit mask below, which would turn 0xFFFFFFFF into 0xFFFF and miss the
  // update entries.
  if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
    return dispatchToMap(WM_COMMAND, CN_UPDATE_COMMAND_UI, nID, call) ? TRUE : FALSE;
  }
  return dispatchToMap(WM_COMMAND, static_cast<UINT>(nCode) & 0xFFFF, nID, call) ? TRUE : FALSE;
}
