// DcSaveReactor: tells the compare window of the editor's saves, so that a drawing of the
// compare saved under another name (the host's SAVEAS) stays that drawing of the compare under
// its new name (CDcResultDlg::OnDrawingSaved). Registered with the editor while it exists. Main
// thread only.
#pragma once

#include "platform/cad/aced.h"

class CDcResultDlg;

class DcSaveReactor : public AcEditorReactor {
 public:
  explicit DcSaveReactor(CDcResultDlg& dialog);
  ~DcSaveReactor() override;
  DcSaveReactor(const DcSaveReactor&) = delete;
  DcSaveReactor& operator=(const DcSaveReactor&) = delete;

  void saveComplete(AcDbDatabase* database, const ACHAR* fileName) override;

 private:
  CDcResultDlg& dialog_;
};
