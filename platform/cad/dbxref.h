// External references: the status of an xref block, the drawing it resolves to, and the graph
// of a drawing's xrefs with the nested ones.
//
// An xref block (flag 4; 8 for an overlay) names its drawing by path (group 1 of its BLOCK).
// The drawing is found, the first time a status, database or graph asks, by the stored path
// as it is (a Windows path is accepted), then, for a relative path or a bare name, in the host
// drawing's folder, then by its file name in that folder. It is read into a documentless
// database the host database owns (read sharing), so nested xrefs resolve from there.
// Status numbers: 0 not an xref, 1 resolved, 2 unloaded, 3 unreferenced (no reference in the
// drawing), 4 file not found, 5 unresolved (found but not readable, or a circular reference).
// Used from the host's main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/acadstrc.h"
#include "platform/cad/dbid.h"

class AcDbDatabase;

namespace AcDb {
enum XrefStatus {
  kXrfNotAnXref = 0,
  kXrfResolved = 1,
  kXrfUnloaded = 2,
  kXrfUnreferenced = 3,
  kXrfFileNotFound = 4,
  kXrfUnresolved = 5,
};
}  // namespace AcDb

class AcDbXrefGraphNode {
 public:
  AcDbXrefGraphNode(std::wstring name, AcDbObjectId blockTableRecord, AcDbDatabase* database,
                    AcDb::XrefStatus status);
  const ACHAR* name() const { return name_.c_str(); }
  // The xref's block record (in the database that refers to it); null for the host node.
  AcDbObjectId btrId() const { return record_; }
  // The host drawing (node 0) or the xref's loaded drawing; null when it did not resolve.
  AcDbDatabase* database() const { return database_; }
  AcDb::XrefStatus xrefStatus() const { return status_; }
  // True when the host does not refer to it directly (only other xrefs do).
  bool isNested() const;
  // The nodes that refer to this one, and those it refers to.
  int numIn() const { return static_cast<int>(in_.size()); }
  AcDbXrefGraphNode* in(int index) const;
  int numOut() const { return static_cast<int>(out_.size()); }
  AcDbXrefGraphNode* out(int index) const;

 private:
  friend class AcDbXrefGraph;
  std::wstring name_;
  AcDbObjectId record_;
  AcDbDatabase* database_;
  AcDb::XrefStatus status_;
  std::vector<AcDbXrefGraphNode*> in_;
  std::vector<AcDbXrefGraphNode*> out_;
};

class AcDbXrefGraph {
 public:
  AcDbXrefGraph() = default;
  AcDbXrefGraph(const AcDbXrefGraph&) = delete;
  AcDbXrefGraph& operator=(const AcDbXrefGraph&) = delete;
  int numNodes() const { return static_cast<int>(nodes_.size()); }
  // Node 0 is the host drawing; null out of range.
  AcDbXrefGraphNode* xrefNode(int index) const;
  AcDbXrefGraphNode* node(int index) const { return xrefNode(index); }
  // By name (without case) or block record; null when none.
  AcDbXrefGraphNode* xrefNode(const ACHAR* name) const;
  AcDbXrefGraphNode* xrefNode(AcDbObjectId blockTableRecord) const;
  AcDbXrefGraphNode* hostDwg() const { return xrefNode(0); }
  bool isEmpty() const { return nodes_.empty(); }
  void reset() { nodes_.clear(); }
  // Platform side: appends a node (the first is the host) and an edge.
  AcDbXrefGraphNode* nwAddNode(std::unique_ptr<AcDbXrefGraphNode> node);
  static void nwAddEdge(AcDbXrefGraphNode* from, AcDbXrefGraphNode* to);

 private:
  std::vector<std::unique_ptr<AcDbXrefGraphNode>> nodes_;
};

// Adds an xref block `blockName` for the drawing at path (stored as given) to host's block
// table; the caller inserts references to it. eDuplicateRecordName when the name is taken.
Acad::ErrorStatus acdbAttachXref(AcDbDatabase* host, const ACHAR* path, const ACHAR* blockName, AcDbObjectId& xrefBlockId);

// The graph of database's xrefs: node 0 the drawing, then each xref block once (the drawing's
// own in block-table order, then nested ones depth first). Ghost nodes (erased xref blocks)
// are left out unless includeGhosts. eNullObjectPointer for null.
Acad::ErrorStatus acdbGetHostDwgXrefGraph(AcDbDatabase* database, AcDbXrefGraph& graph, bool includeGhosts = false);
