// The blocks of a block library drawing or of an open database, as the block pickers show them.
//
// ListDatabaseBlocks appends one AcadBlockInfo per block table record whose name holds no "*"
// (model space, paper spaces and anonymous blocks are left out), in table order; the list is
// not emptied first. It is false only when the block table or its iterator cannot be had.
// ListLibraryBlocks resolves the library name (ResolveBlockLibraryPath) and lists that drawing,
// read without sharing into a side database; an empty name lists the working drawing. A library
// that cannot be found or read gives false and leaves the list as it was. Nothing is shown or printed. Main thread only.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/mfc/afxtempl.h"
#include "platform/ui/gdibitmap.h"

class AcDbDatabase;
class AcDbBlockTableRecord;

// One library block: its record's name and comments, and a picture the pickers may attach.
// Copies take the two texts only: a copy starts without a picture, and assignment keeps the
// target's picture.
class AcadBlockInfo {
 public:
  AcadBlockInfo() = default;
  // The record's name and comments; a text that cannot be read stays empty.
  explicit AcadBlockInfo(const AcDbBlockTableRecord& record);
  AcadBlockInfo(const AcadBlockInfo& other) : name(other.name), description(other.description) {}
  AcadBlockInfo& operator=(const AcadBlockInfo& other) {
    name = other.name;
    description = other.description;
    return *this;
  }

  CString name;
  CString description;
  CBitmap thumbnail;
};

using AcadBlockInfoList = CList<AcadBlockInfo, const AcadBlockInfo&>;

bool ListDatabaseBlocks(AcDbDatabase* database, AcadBlockInfoList& blocks);
bool ListLibraryBlocks(const CString& libraryName, AcadBlockInfoList& blocks);

// The file name without folder and extension (only the last extension is cut); empty for an
// empty path. Always true.
bool GetFileBaseName(const CString& path, CString& baseName);
