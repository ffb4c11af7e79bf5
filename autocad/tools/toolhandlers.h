// The handler lists of the windows that start the feature tools: each such window (the
// feature table editor, a drafting menu window) keeps the handlers of the tool windows that
// registered with it, so that it can ask them to close before it goes away.
//
// A list holds IEventsHandler pointers it does not own: a tool window removes itself before it
// is destroyed. Main thread only.
#pragma once

#include "platform/mfc/afxcoll.h"

class IEventsHandler {
 public:
  virtual ~IEventsHandler() = default;
  // Asks the tool window to close; non-zero when it agreed.
  virtual int Close() = 0;
};

using ToolHandlerList = CPtrList;

namespace ToolsEventHandler {

// Appends the handler unless the list holds it already. 1.
int AddHandler(ToolHandlerList& list, IEventsHandler* handler);
// Removes the first entry holding the handler; nothing when there is none. 1.
int RemoveHandler(ToolHandlerList& list, IEventsHandler* handler);
// Empties the list. 1.
int RemoveAllHandlers(ToolHandlerList& list);
// With `force` set: 1 and nobody is asked. Otherwise every non-null entry, head to tail, is
// asked to close, also after a refusal; 1 when all agreed, 0 when one refused.
int CloseAllHandlers(ToolHandlerList& list, int force);

}  // namespace ToolsEventHandler
