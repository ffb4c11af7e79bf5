// Xref status, the xref graph with nested and circular xrefs, and dynamic block references.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbdynblk.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbxref.h"
#include "platform/win/codepage.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// Appends a reference to the block, at the default point, to model space and returns its id. Once
// appended, the entity belongs to the database, so the unique_ptr must release it and it is
// closed, not deleted. The EXPECTs record a failure but do not stop the caller.
AcDbObjectId insert(AcDbDatabase& db, AcDbObjectId block) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(), block);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, reference.get()), Acad::eOk);
  reference.release()->close();
  space->close();
  return id;
}

// Saves a drawing whose model space refers to each (name, path) xref once.
void saveWithXrefs(const std::filesystem::path& file, const std::vector<std::pair<const ACHAR*, const ACHAR*>>& xrefs) {
  AcDbDatabase db;
  for (const auto& [name, path] : xrefs) {
    AcDbObjectId block;
    // The pair holds name then path, while the call takes path then name. An ASSERT here leaves
    // only this helper; the calling test runs on.
    ASSERT_EQ(acdbAttachXref(&db, path, name, block), Acad::eOk);
    // Without a reference the xref would come back as unreferenced, as IDLE does in the graph
    // test.
    insert(db, block);
  }
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
}

TEST(Xref, StatusesAndNestedGraph) {
  nwtest::TempDir dir;
  std::filesystem::create_directories(dir / "parts");
  // host -> child (relative) -> grand -> child again (circular); host -> missing; an
  // attached xref nobody inserts.
  saveWithXrefs(dir / "parts" / "grand.dxf", {{L"BACK", L"..\\child.dxf"}});
  // The grand.dxf saved above names child.dxf before that file exists, so attaching has to accept
  // a path with nothing behind it. Relative paths start at the folder of the drawing that holds
  // them: from parts, "..\child.dxf" leads back here.
  saveWithXrefs(dir / "child.dxf", {{L"GRAND", L".\\parts\\grand.dxf"}});
  saveWithXrefs(dir / "host.dxf", {{L"CHILD", L"child.dxf"}, {L"GONE", L"C:\\nowhere\\gone.dxf"}});
  EXPECT_EQ(nwtest::dxfAudit(dir / "host.dxf").exitCode, 0) << nwtest::dxfAudit(dir / "host.dxf").out;

  // No default drawing is built, because readDwgFile fills the database.
  AcDbDatabase host(false, true);
  ASSERT_EQ(host.readDwgFile((dir / "host.dxf").wstring().c_str()), Acad::eOk);
  AcDbObjectId idle;
  // CHILD already refers to child.dxf, so one file may be attached under two names. What must be
  // unique is the name, compared without case: "idle" collides with "IDLE" below.
  ASSERT_EQ(acdbAttachXref(&host, L"child.dxf", L"IDLE", idle), Acad::eOk);
  EXPECT_EQ(acdbAttachXref(&host, L"child.dxf", L"idle", idle), Acad::eDuplicateRecordName);

  AcDbXrefGraph graph;
  ASSERT_EQ(acdbGetHostDwgXrefGraph(&host, graph), Acad::eOk);
  // Nodes are expected depth first: the host, CHILD with its nested GRAND and BACK, then GONE and
  // IDLE. BACK closes the circle to child.dxf, so it stays unresolved and has no database, which
  // ends the descent.
  struct Node {
    const ACHAR* name;
    AcDb::XrefStatus status;
    bool nested;
    bool hasDatabase;
  } expected[] = {
      {L"host", AcDb::kXrfNotAnXref, false, true},
      {L"CHILD", AcDb::kXrfResolved, false, true},
      {L"GRAND", AcDb::kXrfResolved, true, true},
      {L"BACK", AcDb::kXrfUnresolved, true, false},
      {L"GONE", AcDb::kXrfFileNotFound, false, false},
      {L"IDLE", AcDb::kXrfUnreferenced, false, false},
  };
  // Stops the test on a wrong count, since the loop indexes expected by node number.
  ASSERT_EQ(graph.numNodes(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < graph.numNodes(); ++i) {
    const AcDbXrefGraphNode* node = graph.xrefNode(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(std::wstring(node->name()), expected[i].name);
    EXPECT_EQ(node->xrefStatus(), expected[i].status);
    EXPECT_EQ(node->isNested(), expected[i].nested);
    EXPECT_EQ(node->database() != nullptr, expected[i].hasDatabase);
  }
  // Lookup by name ignores case. The incoming edge of GRAND then leads to CHILD, the drawing that
  // refers to it.
  EXPECT_EQ(graph.xrefNode(L"grand"), graph.xrefNode(2));
  EXPECT_EQ(graph.xrefNode(2)->in(0), graph.xrefNode(1));

  AcDbBlockTableRecord* child = nullptr;
  ASSERT_EQ(acdbOpenObject(child, graph.xrefNode(1)->btrId(), AcDb::kForRead), Acad::eOk);
  AcDbDatabase* childDb = child->xrefDatabase();
  ASSERT_NE(childDb, nullptr);
  child->close();
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(childDb->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  // The child's own database lists its xref under the plain name.
  EXPECT_TRUE(blocks->has(L"GRAND"));
  blocks->close();
}

TEST(DynamicBlock, ReferenceSeesThroughItsAnonymousBlock) {
  AcDbDatabase db;
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  // Returns the new record still open, so the caller has to close it. The block table must stay
  // open for write until the last call.
  auto make = [&](const ACHAR* name) {
    auto record = std::make_unique<AcDbBlockTableRecord>();
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record.get()), Acad::eOk);
    return record.release();
  };
  AcDbBlockTableRecord* door = make(L"DOOR");
  ASSERT_EQ(door->createExtensionDictionary(), Acad::eOk);
  AcDbDictionary* extension = nullptr;
  ASSERT_EQ(acdbOpenObject(extension, door->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  // An empty dictionary under this key is enough to make DOOR count as dynamic.
  auto graph = std::make_unique<AcDbDictionary>();
  AcDbObjectId graphId;
  ASSERT_EQ(extension->setAt(L"ACAD_ENHANCEDBLOCK", graph.get(), graphId), Acad::eOk);
  graph.release()->close();
  extension->close();
  const AcDbObjectId doorId = door->objectId();
  door->close();
  // Stays open until its xdata is set further down, which needs DOOR's handle.
  AcDbBlockTableRecord* anonymous = make(L"*U7");
  const AcDbObjectId anonymousId = anonymous->objectId();
  AcDbBlockTableRecord* plain = make(L"PLAIN");
  const AcDbObjectId plainId = plain->objectId();
  plain->close();
  table->close();
  AcDbRegAppTable* apps = nullptr;
  ASSERT_EQ(db.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
  // Xdata can only be set under an application name registered in the database, so this comes
  // before setXData.
  auto app = std::make_unique<AcDbRegAppTableRecord>();
  app->setName(L"AcDbBlockRepBTag");
  ASSERT_EQ(apps->add(app.get()), Acad::eOk);
  app.release()->close();
  apps->close();
  // The tag that ties *U7 to DOOR is a chain of two: 1001 with the application name, then 1005
  // with the handle of DOOR as text. The name has 16 characters, hence 17 with the terminator.
  nw::ResbufList tag(acutNewRb(1001));
  tag->resval.rstring = new ACHAR[17];
  std::wcscpy(tag->resval.rstring, L"AcDbBlockRepBTag");
  tag->rbnext = acutNewRb(1005);
  const std::wstring handle = doorId.handle().text();
  tag->rbnext->resval.rstring = new ACHAR[handle.size() + 1];
  std::wcscpy(tag->rbnext->resval.rstring, handle.c_str());
  ASSERT_EQ(anonymous->setXData(tag.get()), Acad::eOk);
  anonymous->close();

  // A reference to *U7 reports DOOR as its definition and *U7 as its anonymous block. One placed
  // directly on DOOR is dynamic too, but its anonymous id is null; PLAIN is its own definition and
  // not dynamic.
  struct Case {
    AcDbObjectId block;
    bool dynamic;
    AcDbObjectId definition;
    AcDbObjectId anonymous;
    const ACHAR* name;
  } cases[] = {
      {anonymousId, true, doorId, anonymousId, L"DOOR"},
      {doorId, true, doorId, AcDbObjectId(), L"DOOR"},
      {plainId, false, plainId, AcDbObjectId(), L"PLAIN"},
  };
  for (const Case& c : cases) {
    AcDbDynBlockReference reference(insert(db, c.block));
    SCOPED_TRACE(nw::toUtf8(c.name));
    EXPECT_EQ(reference.isDynamicBlock(), c.dynamic);
    EXPECT_EQ(reference.dynamicBlockTableRecord(), c.definition);
    EXPECT_EQ(reference.anonymousBlockTableRecord(), c.anonymous);
    EXPECT_EQ(reference.effectiveName(), c.name);
  }
  // A null id must answer false instead of failing.
  EXPECT_FALSE(AcDbDynBlockReference(AcDbObjectId()).isDynamicBlock());
}

}  // namespace
