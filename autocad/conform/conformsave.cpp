// The Conform window and the saves of its drawing: what the window shows beyond the user's own
// drawing is put back while the file is written and shown again after it.
#include "autocad/conform/conformdialog.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/acdocman.h"

void AcadConformDialog::OnBeginSave(AcDbDatabase* database) {
  m_putBackForSave = {};
  if (database == nullptr || DrawingGoneFlag() || m_drawingPath.IsEmpty()) return;
  const AcApDocument* conformed = FindDocumentByFileName(m_drawingPath);
  if (conformed == nullptr || conformed->database() != database) return;
  m_putBackForSave.database = database;
  m_putBackForSave.entitiesHidden = m_entitiesHidden;
  m_putBackForSave.layersShown = m_hiddenLayersShown;
  // The window's drawing may be saved while another one is current.
  acadgfx::WorkingDatabaseSwitch conformedDrawing(database);
  PutBackDrawingDisplay();
}

void AcadConformDialog::OnEndSave(AcDbDatabase* database, bool saved) {
  if (database == nullptr || database != m_putBackForSave.database) return;
  const PutBackForSave putBack = m_putBackForSave;
  m_putBackForSave = {};
  // Saved under another name, the drawing is conformed under that name from now on (and known
  // by it when it closes): its elements are changed, undone and shown in that file.
  if (saved) {
    const CString previous = m_drawingPath;
    m_drawingPath = AcadGfxGetDatabaseFileName(database);
    for (const auto& [key, set] : m_layoutGroups) set->RenameFile(previous, m_drawingPath);
  }
  acadgfx::WorkingDatabaseSwitch conformedDrawing(database);
  if (putBack.layersShown) SetHiddenLayersVisible(true);
  // Hide again keeps the current group's elements shown, as it did before the save.
  if (putBack.entitiesHidden) OnHide();
}
