// ConformSaveReactor: tells the open Conform window of the editor's saves, so that a drawing
// saved while the window shows its hidden layers or hides entities is written as the user left
// it (AcadConformDialog::OnBeginSave and OnEndSave). Registered with the editor while it
// exists. Main thread only.
#pragma once

#include "platform/cad/aced.h"

class AcadConformDialog;

class ConformSaveReactor : public AcEditorReactor {
 public:
  explicit ConformSaveReactor(AcadConformDialog& dialog);
  ~ConformSaveReactor() override;
  ConformSaveReactor(const ConformSaveReactor&) = delete;
  ConformSaveReactor& operator=(const ConformSaveReactor&) = delete;

  void beginSave(AcDbDatabase* database, const ACHAR* fileName) override;
  void saveComplete(AcDbDatabase* database, const ACHAR* fileName) override;
  void abortSave(AcDbDatabase* database) override;

 private:
  AcadConformDialog& dialog_;
};
