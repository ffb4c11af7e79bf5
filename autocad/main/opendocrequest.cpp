#include "autocad/main/opendocrequest.h"

namespace nw::plugin {

OpenDocumentRequest& CurrentOpenDocumentRequest() {
  static OpenDocumentRequest request;
  return request;
}

void CmdSyncOpenDoc() {
  OpenDocumentRequest& request = CurrentOpenDocumentRequest();
  if (!request.fileName.empty()) return;
  request.status = -1;
  request.message = L"File name is empty.";
}

}  // namespace nw::plugin
