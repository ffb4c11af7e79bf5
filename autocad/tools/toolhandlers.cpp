#include "autocad/tools/toolhandlers.h"

namespace ToolsEventHandler {

int AddHandler(ToolHandlerList& list, IEventsHandler* handler) {
  if (list.Find(handler) == nullptr) list.AddTail(handler);
  return 1;
}

int RemoveHandler(ToolHandlerList& list, IEventsHandler* handler) {
  if (POSITION at = list.Find(handler)) list.RemoveAt(at);
  return 1;
}

int RemoveAllHandlers(ToolHandlerList& list) {
  if (!list.IsEmpty()) list.RemoveAll();
  return 1;
}

int CloseAllHandlers(ToolHandlerList& list, int force) {
  if (force != 0) return 1;
  int allAgreed = 1;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
    auto* handler = static_cast<IEventsHandler*>(list.GetNext(at));
    if (handler != nullptr && handler->Close() == 0) allAgreed = 0;
  }
  return allAgreed;
}

}  // namespace ToolsEventHandler
