// Library drawings for the block library tests, written to a folder as DXF files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/base/filepaths.h"
#include "tests/autocad/common/drawingfixture.h"

namespace blocktest {

inline CString Wide(const std::filesystem::path& path) { return CString(path.wstring().c_str()); }

// Sets the record's comments (the block's description).
inline void Describe(AcDbObjectId block, const wchar_t* description) {
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
  record->setComments(description);
  record->close();
}

// A block of one line from (0,0) to (length, 0).
inline AcDbObjectId AddLineBlock(AcDbDatabase& database, const wchar_t* name, double length = 1.0) {
  const AcDbObjectId block = drawingfixture::AddBlock(database, name);
  drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0)));
  return block;
}

// A library with one-line blocks of those names (and a circle in model space), saved at `file`.
inline std::filesystem::path WriteLibrary(const std::filesystem::path& file, std::initializer_list<const wchar_t*> blocks) {
  AcDbDatabase library(true, true);
  double length = 1.0;
  for (const wchar_t* name : blocks) AddLineBlock(library, name, length++);
  drawingfixture::Append(library, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2));
  EXPECT_EQ(library.saveAs(file.wstring().c_str()), Acad::eOk);
  return file;
}

}  // namespace blocktest
