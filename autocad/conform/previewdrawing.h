// The pieces every Conform preview shares: the drawing the previewed element lies in, opened so
// that whatever the preview does to it is undone (an aborted transaction on the open document,
// or a copy read from disk and thrown away), the preview mode of the symbology writer, the image
// folders under the client data folder, and the chosen feature applied to the elements for an
// after-image.
//
// Promises: a PreviewDrawing never saves; leaving its scope aborts its transaction and unlocks
// the document, or deletes the copy. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afx.h"

class AcApDocument;
class Feature;

// Raises the conform-preview flag of the symbology writer for the life of the object.
class PreviewModeScope {
 public:
  PreviewModeScope();
  ~PreviewModeScope();
  PreviewModeScope(const PreviewModeScope&) = delete;
  PreviewModeScope& operator=(const PreviewModeScope&) = delete;

 private:
  bool previous_;
};

// The drawing of `path`: its open document locked for writing with a transaction begun, or a
// copy read from disk with `diskMode`. database() is null when the document cannot be locked or
// the file cannot be read (isOpenDocument() tells which).
class PreviewDrawing {
 public:
  PreviewDrawing(const CString& path, AcDbDatabase::OpenMode diskMode);
  ~PreviewDrawing();
  PreviewDrawing(const PreviewDrawing&) = delete;
  PreviewDrawing& operator=(const PreviewDrawing&) = delete;

  AcDbDatabase* database() const { return database_; }
  bool isOpenDocument() const { return document_ != nullptr; }

 private:
  AcApDocument* document_ = nullptr;
  bool locked_ = false;
  bool transaction_ = false;
  std::unique_ptr<AcDbDatabase> copy_;
  AcDbDatabase* database_ = nullptr;
};

// The folder followed by a separator (an empty text stays empty).
CString WithTrailingSeparator(CString folder);
// The client data folder's `subFolder` (made when missing), followed by a separator.
CString PreviewImageFolder(const CString& subFolder);

enum class PreviewApplyResult { Applied, EntityNotOpened, NoTarget };

// Applies the feature's target symbology (MakeTargetSymbology with `noRangesDialog`, scaled by
// the drawing's saved scale unless it is a dimension) to every handle in the database, which is
// the working one for the call, in preview mode; a replaced entity gives its new handle. The
// feature's table becomes GlobalCommands' current table first. Nothing is applied when an
// entity cannot be opened for write or no target was made (ranges or block pick cancelled).
PreviewApplyResult ApplyPreviewTarget(AcDbDatabase* database, const Feature& feature, const CString& tableName,
                                      bool noRangesDialog, std::vector<CString>& handles);
