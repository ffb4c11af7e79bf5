/*
 * Runs automation requests on documents by way of the document manager and the command processor.
 * One shared document object stands for whichever document is active when it is called, so it
 * holds no document of its own. The zoom calls are written out as command text and go through
 * SendCommand, whose result they return.
 */
#include "platform/com/acaddocument.h"

#include <algorithm>

#include "platform/cad/acdocman.h"
#include "platform/cad/edinput.h"
#include "platform/com/acadapp.h"
#include "platform/win/numtext.h"

namespace {

IAcadDocument& activeDocumentObject() {
  static IAcadDocument document;
  return document;
}

IAcadDocuments& documentsObject() {
  static IAcadDocuments documents;
  return documents;
}

// Joined by commas without spaces, because a space would end the entry at the command line.
std::wstring pointText(const double (&point)[3]) {
  return nw::formatDoubleW(point[0]) + L"," + nw::formatDoubleW(point[1]) + L"," + nw::formatDoubleW(point[2]);
}

}  // namespace

HRESULT IAcadDocument::SendCommand(const std::wstring& text) {
  AcApDocument* document = acDocManager->mdiActiveDocument();
  if (document == nullptr) return E_FAIL;
  nw::ed::CommandProcessor& processor = nw::ed::commandProcessor();
  // With a command already running, the text is passed to the document manager instead of being
  // executed here, and S_OK says only that it was accepted.
  if (!processor.activeCommand().empty()) {
    return acDocManager->sendStringToExecute(document, text.c_str(), false, false, false) == Acad::eOk ? S_OK : E_FAIL;
  }
  const std::vector<nw::ed::CommandOutcome> outcomes = processor.execute(text);
  // One failed command among several makes the whole call fail; text that yields no outcome counts
  // as success.
  const bool failed = std::any_of(outcomes.begin(), outcomes.end(),
                                  [](const nw::ed::CommandOutcome& outcome) { return !outcome.succeeded; });
  return failed ? E_FAIL : S_OK;
}

HRESULT IAcadDocuments::Add(IAcadDocument** document) {
  if (acDocManager->appContextNewDocument(nullptr) != Acad::eOk) return E_FAIL;
  if (document != nullptr) *document = &activeDocumentObject();
  return S_OK;
}

HRESULT IAcadApplication::get_ActiveDocument(IAcadDocument** document) {
  if (document == nullptr) return E_INVALIDARG;
  if (acDocManager->mdiActiveDocument() == nullptr) return E_FAIL;
  *document = &activeDocumentObject();
  return S_OK;
}

HRESULT IAcadApplication::get_Documents(IAcadDocuments** documents) {
  if (documents == nullptr) return E_INVALIDARG;
  *documents = &documentsObject();
  return S_OK;
}

// The closing space acts as Enter and completes the entry.
HRESULT IAcadApplication::ZoomExtents() { return activeDocumentObject().SendCommand(L"_ZOOM E "); }

HRESULT IAcadApplication::ZoomWindow(const double (&lowerLeft)[3], const double (&upperRight)[3]) {
  return activeDocumentObject().SendCommand(L"_ZOOM W " + pointText(lowerLeft) + L" " + pointText(upperRight) + L" ");
}
