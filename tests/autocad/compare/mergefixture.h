// Two compared drawings open as documents, made in code, for the merge and highlighting tests.
//
// Drawing one: layers Walls (red), Doors and Shared, linetype Dashed, text style Notes, block
// Door; in model space a dashed line on Walls, a text in style Notes on Doors, a reference of
// Door, a circle (colour 1), a line both drawings share and one across the circle, drawn over
// it; a paper layout "Sheet" with two overlapping lines, the later one drawn first. Drawing
// two: layers Walls (green), Shared and Extra; in model space the circle in colour 3, the two
// shared lines and an MText on Extra. The engine has compared them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/compare/dcengine.h"
#include "autocad/branding/dcscansettings.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dblayoutmanager.h"
#include "tests/autocad/compare/comparesettingsscope.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace mergefixture {

struct Handles {
  CString dashedLine, note, door, circle, across, shared, sheetLower, sheetUpper, mtext;
};

inline AcDbObjectId AddLinetype(AcDbDatabase& database, const wchar_t* name) {
  AcDbLinetypeTable* table = nullptr;
  EXPECT_EQ(database.getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
  auto* linetype = new AcDbLinetypeTableRecord();
  linetype->setName(name);
  linetype->setComments(L"Dashed __ __");
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, linetype), Acad::eOk);
  linetype->close();
  table->close();
  return id;
}

inline CString HandleOf(AcDbObjectId id) { return AcadGfxGetHandleTextOfId(id); }

template <typename Entity>
Entity* On(Entity* entity, const wchar_t* layer, int colour = 256) {
  entity->setLayer(layer);
  entity->setColorIndex(static_cast<Adesk::UInt16>(colour));
  return entity;
}

// The drawing's DXF text without USERI1, which a layer or layout step counts up.
inline std::string DxfWithoutCounter(AcDbDatabase* database) {
  std::vector<std::string> lines;
  std::istringstream text(database->nwDxfText());
  for (std::string line; std::getline(text, line);) lines.push_back(std::move(line));
  const auto isCounterName = [](std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line == "$USERI1";
  };
  std::string kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A header variable is four lines: the 9, its name, its value's code and its value.
    if (i + 3 < lines.size() && isCounterName(lines[i + 1])) {
      i += 3;
      continue;
    }
    kept += lines[i] + "\n";
  }
  return kept;
}

class MergeDrawings : public ::testing::Test {
 protected:
  void SetUp() override {
    pathOne_ = SaveOne();
    pathTwo_ = SaveTwo();
    ASSERT_EQ(acDocManager->appContextOpenDocument(pathOne_), Acad::eOk);
    one_ = acDocManager->curDocument()->database();
    ASSERT_EQ(acDocManager->appContextOpenDocument(pathTwo_), Acad::eOk);
    two_ = acDocManager->curDocument()->database();
    ASSERT_TRUE(engine_.Run(pathOne_, pathTwo_));
    engine_.BuildMergeList(items_);
  }
  void TearDown() override {
    acDocManager->closeAll();
  }

  CString SaveOne() {
    AcDbDatabase drawing(true, true);
    drawingfixture::AddLayer(drawing, L"Walls", 1);
    drawingfixture::AddLayer(drawing, L"Doors", 4);
    drawingfixture::AddLayer(drawing, L"Shared", 2);
    AddLinetype(drawing, L"Dashed");
    const AcDbObjectId notes = drawingfixture::AddTextStyle(drawing, L"Notes");
    const AcDbObjectId door = drawingfixture::AddBlock(drawing, L"Door");
    drawingfixture::Append(door, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 2, 0)));

    auto* dashed = On(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), L"Walls");
    dashed->setLinetype(L"Dashed");
    oneHandles_.dashedLine = HandleOf(drawingfixture::Append(drawing, dashed));
    oneHandles_.note =
        HandleOf(drawingfixture::Append(drawing, On(new AcDbText(AcGePoint3d(0, 5, 0), L"Door 1", notes, 0.5), L"Doors")));
    oneHandles_.door =
        HandleOf(drawingfixture::Append(drawing, On(new AcDbBlockReference(AcGePoint3d(3, 0, 0), door), L"Doors")));
    oneHandles_.circle = HandleOf(drawingfixture::Append(
        drawing, On(new AcDbCircle(AcGePoint3d(20, 20, 0), AcGeVector3d(0, 0, 1), 2), L"Shared", 1)));
    oneHandles_.shared =
        HandleOf(drawingfixture::Append(drawing, On(new AcDbLine(AcGePoint3d(30, 0, 0), AcGePoint3d(40, 0, 0)), L"Shared")));
    oneHandles_.across = HandleOf(AddLineAcrossTheCircle(drawing));

    AcDbObjectId sheetLayout, sheetBlock;
    EXPECT_EQ(acdbGetLayoutManager()->createLayout(L"Sheet", sheetLayout, sheetBlock, &drawing), Acad::eOk);
    oneHandles_.sheetLower = HandleOf(drawingfixture::Append(
        sheetBlock, On(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)), L"Shared")));
    const AcDbObjectId upper =
        drawingfixture::Append(sheetBlock, On(new AcDbLine(AcGePoint3d(0, 10, 0), AcGePoint3d(10, 0, 0)), L"Walls"));
    oneHandles_.sheetUpper = HandleOf(upper);
    // The later line is drawn first.
    AcDbBlockTableRecord* sheet = nullptr;
    EXPECT_EQ(acdbOpenObject(sheet, sheetBlock, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId sortentsId;
    EXPECT_EQ(sheet->getSortentsTable(sortentsId, true), Acad::eOk);
    sheet->close();
    AcDbSortentsTable* sortents = nullptr;
    EXPECT_EQ(acdbOpenObject(sortents, sortentsId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(sortents->moveToBottom({upper}), Acad::eOk);
    sortents->close();
    return Save(drawing, "one.dxf");
  }

  CString SaveTwo() {
    AcDbDatabase drawing(true, true);
    drawingfixture::AddLayer(drawing, L"Walls", 3);
    drawingfixture::AddLayer(drawing, L"Shared", 2);
    drawingfixture::AddLayer(drawing, L"Extra", 5);
    twoHandles_.circle = HandleOf(drawingfixture::Append(
        drawing, On(new AcDbCircle(AcGePoint3d(20, 20, 0), AcGeVector3d(0, 0, 1), 2), L"Shared", 3)));
    twoHandles_.shared =
        HandleOf(drawingfixture::Append(drawing, On(new AcDbLine(AcGePoint3d(30, 0, 0), AcGePoint3d(40, 0, 0)), L"Shared")));
    twoHandles_.across = HandleOf(AddLineAcrossTheCircle(drawing));
    auto* text = On(new AcDbMText(), L"Extra");
    text->setLocation(AcGePoint3d(50, 50, 0));
    text->setContents(L"Only here");
    twoHandles_.mtext = HandleOf(drawingfixture::Append(drawing, text));
    return Save(drawing, "two.dxf");
  }

  // Drawn after (over) the circle in both drawings.
  static AcDbObjectId AddLineAcrossTheCircle(AcDbDatabase& drawing) {
    return drawingfixture::Append(drawing, On(new AcDbLine(AcGePoint3d(17, 17, 0), AcGePoint3d(23, 23, 0)), L"Shared"));
  }

  CString Save(AcDbDatabase& drawing, const char* name) {
    const auto file = dir_ / name;
    EXPECT_EQ(drawing.saveAs(file.wstring().c_str()), Acad::eOk);
    return CString(file.wstring().c_str());
  }

  // The merge-list row of that kind and name (elements: by handle in either drawing).
  DcMergeItem* Item(const wchar_t* kind, const CString& nameOrHandle) {
    for (DcMergeItem& item : items_)
      if (item.kind == kind && (item.name == nameOrHandle || item.handleOne == nameOrHandle || item.handleTwo == nameOrHandle))
        return &item;
    ADD_FAILURE() << "no merge item " << CStringA(nameOrHandle).GetString();
    return nullptr;
  }

  AcDbEntity* Open(AcDbDatabase* database, const CString& handle) {
    return AcadGfxOpenEntityByHandle(database, handle, AcDb::kForRead);
  }
  bool Exists(AcDbDatabase* database, const CString& handle) {
    AcDbEntity* entity = Open(database, handle);
    if (entity) entity->close();
    return entity != nullptr;
  }

  nwtest::CompareSettingsScope settings_;
  const nwtest::TempDir& dir_ = settings_.dir();
  CString pathOne_, pathTwo_;
  AcDbDatabase* one_ = nullptr;
  AcDbDatabase* two_ = nullptr;
  Handles oneHandles_, twoHandles_;
  DcEngine engine_;
  std::vector<DcMergeItem> items_;
};

}  // namespace mergefixture
