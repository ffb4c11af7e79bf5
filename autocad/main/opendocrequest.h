// The open-document request: one process-wide record of a drawing that LISP would ask the
// plug-in to open (file name, message, status 1 success or -1 failure, already-open flag), and
// QVSSYNCOPENDOC, which answers it. Nothing fills the file name yet, so the command only marks
// a request without one as failed with "File name is empty."; a request that names a file is
// left as it is. Main thread only.
#pragma once

#include <string>

namespace nw::plugin {

struct OpenDocumentRequest {
  std::wstring fileName;
  std::wstring message;
  int status = 0;  // 1 success, -1 failure, 0 not answered
  bool alreadyOpen = false;
};

OpenDocumentRequest& CurrentOpenDocumentRequest();

void CmdSyncOpenDoc();

}  // namespace nw::plugin
