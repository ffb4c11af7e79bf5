// The CAD application's documents as its automation interface offers them: the active
// document, which runs command lines (SendCommand), and the documents collection, which adds
// new drawings. The objects stand for whatever document is active when they are called; they
// live as long as the application object. Main thread only.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

class IAcadDocument {
 public:
  // Runs the text on the active document's command line: at once when no command is active
  // (E_FAIL when a command it starts fails), else queued behind the running command. E_FAIL
  // when no document is active.
  HRESULT SendCommand(const std::wstring& text);
};

class IAcadDocuments {
 public:
  // A new drawing from the default template, made current and active; E_FAIL when the host
  // cannot make one.
  HRESULT Add(IAcadDocument** document);
};
