// Xref resolution and the xref graph.
#include "platform/cad/dbxref.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/pathresolve.h"

namespace {

using nw::cad::DatabaseImpl;
using nw::cad::sameName;

std::filesystem::path hostFolder(const AcDbDatabase& host) {
  const ACHAR* name = nullptr;
  host.getFilename(name);
  if (!name || !*name) return {};
  return nw::fromWindowsPath(name).parent_path();
}

// The file an xref path names: as stored, then below the host's folder, then by file name there.
std::optional<std::filesystem::path> findXrefFile(const std::wstring& stored, const AcDbDatabase& host) {
  if (stored.empty()) return std::nullopt;
  const std::filesystem::path path = nw::fromWindowsPath(stored);
  const std::filesystem::path folder = hostFolder(host);
  std::vector<std::filesystem::path> candidates;
  if (path.is_absolute() || folder.empty()) candidates.push_back(path);
  if (!folder.empty()) {
    if (path.is_relative()) candidates.push_back((folder / path).lexically_normal());
    candidates.push_back(folder / path.filename());
  }
  for (const auto& candidate : candidates)
    if (nw::ResolvedPath found = nw::resolveExisting(candidate); found && std::filesystem::is_regular_file(found.path))
      return std::filesystem::weakly_canonical(found.path);
  return std::nullopt;
}

DatabaseImpl::XrefLoad resolve(const AcDbBlockTableRecord& record, const std::wstring& path) {
  DatabaseImpl::XrefLoad load{record.objectId(), path, AcDb::kXrfResolved, nullptr};
  std::vector<AcDbObjectId> references;
  record.getBlockReferenceIds(references);
  if (references.empty()) {
    load.status = AcDb::kXrfUnreferenced;
    return load;
  }
  const auto file = findXrefFile(path, *record.database());
  if (!file) {
    load.status = AcDb::kXrfFileNotFound;
    return load;
  }
  // The drawings above this xref, itself included: meeting one of them again is circular.
  std::vector<std::wstring> chain = record.database()->nwImpl().xrefChain;
  const ACHAR* hostName = nullptr;
  record.database()->getFilename(hostName);
  if (hostName && *hostName) chain.push_back(nw::wideFromPath(std::filesystem::weakly_canonical(nw::fromWindowsPath(hostName))));
  const std::wstring fileText = nw::wideFromPath(*file);
  if (std::find(chain.begin(), chain.end(), fileText) != chain.end()) {
    load.status = AcDb::kXrfUnresolved;
    return load;
  }
  auto database = std::make_unique<AcDbDatabase>(false, true);
  if (database->readDwgFile(fileText.c_str(), AcDbDatabase::kForReadAndAllShare) != Acad::eOk) {
    load.status = AcDb::kXrfUnresolved;
    return load;
  }
  database->closeInput(true);
  database->nwImpl().xrefChain = std::move(chain);
  load.database = std::move(database);
  return load;
}

// The cached resolution of an xref block, made on first use (and again when its path changed).
const DatabaseImpl::XrefLoad* xrefLoadOf(const AcDbBlockTableRecord& record) {
  AcDbDatabase* host = record.database();
  if (!host || !record.isFromExternalReference()) return nullptr;
  auto& loads = host->nwImpl().xrefLoads;
  const std::wstring path = record.pathName();
  auto it = std::find_if(loads.begin(), loads.end(), [&](const auto& l) { return l.record == record.objectId(); });
  if (it != loads.end() && it->path == path) return &*it;
  if (it != loads.end()) loads.erase(it);
  loads.push_back(resolve(record, path));
  return &loads.back();
}

}  // namespace

AcDb::XrefStatus AcDbBlockTableRecord::xrefStatus() const {
  const auto* load = xrefLoadOf(*this);
  return load ? load->status : AcDb::kXrfNotAnXref;
}

AcDbDatabase* AcDbBlockTableRecord::xrefDatabase(bool) const {
  const auto* load = xrefLoadOf(*this);
  return load ? load->database.get() : nullptr;
}

AcDbXrefGraphNode::AcDbXrefGraphNode(std::wstring name, AcDbObjectId blockTableRecord, AcDbDatabase* database,
                                     AcDb::XrefStatus status)
    : name_(std::move(name)), record_(blockTableRecord), database_(database), status_(status) {}

bool AcDbXrefGraphNode::isNested() const {
  return !record_.isNull() && std::none_of(in_.begin(), in_.end(), [](const AcDbXrefGraphNode* n) { return n->btrId().isNull(); });
}

AcDbXrefGraphNode* AcDbXrefGraphNode::in(int index) const {
  return index >= 0 && index < numIn() ? in_[static_cast<std::size_t>(index)] : nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraphNode::out(int index) const {
  return index >= 0 && index < numOut() ? out_[static_cast<std::size_t>(index)] : nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(int index) const {
  return index >= 0 && index < numNodes() ? nodes_[static_cast<std::size_t>(index)].get() : nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(const ACHAR* name) const {
  if (!name) return nullptr;
  for (const auto& node : nodes_)
    if (sameName(node->name_, name)) return node.get();
  return nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(AcDbObjectId blockTableRecord) const {
  for (const auto& node : nodes_)
    if (!blockTableRecord.isNull() && node->record_ == blockTableRecord) return node.get();
  return nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::nwAddNode(std::unique_ptr<AcDbXrefGraphNode> node) {
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

void AcDbXrefGraph::nwAddEdge(AcDbXrefGraphNode* from, AcDbXrefGraphNode* to) {
  if (std::find(from->out_.begin(), from->out_.end(), to) == from->out_.end()) from->out_.push_back(to);
  if (std::find(to->in_.begin(), to->in_.end(), from) == to->in_.end()) to->in_.push_back(from);
}

namespace {

// Adds the xref blocks of database below `parent`, then their nested xrefs, depth first. A
// drawing reached twice (the same xref through two paths) gets one node.
void addXrefNodes(AcDbXrefGraph& graph, AcDbXrefGraphNode* parent, AcDbDatabase& database, bool includeGhosts) {
  AcDbBlockTable* table = nullptr;
  if (database.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  const std::vector<AcDbObjectId> records = table->nwRecordIds(includeGhosts);
  table->close();
  for (AcDbObjectId id : records) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead, includeGhosts) != Acad::eOk) continue;
    if (!record->isFromExternalReference()) {
      record->close();
      continue;
    }
    const AcDb::XrefStatus status = record->xrefStatus();
    AcDbDatabase* xref = record->xrefDatabase(true);
    const std::wstring name = record->name();
    record->close();
    AcDbXrefGraphNode* existing = nullptr;
    for (int i = 1; xref && i < graph.numNodes(); ++i)
      if (graph.xrefNode(i)->database() == xref) existing = graph.xrefNode(i);
    if (existing) {
      AcDbXrefGraph::nwAddEdge(parent, existing);
      continue;
    }
    AcDbXrefGraphNode* node = graph.nwAddNode(std::make_unique<AcDbXrefGraphNode>(name, id, xref, status));
    AcDbXrefGraph::nwAddEdge(parent, node);
    if (xref) addXrefNodes(graph, node, *xref, includeGhosts);
  }
}

}  // namespace

Acad::ErrorStatus acdbAttachXref(AcDbDatabase* host, const ACHAR* path, const ACHAR* blockName, AcDbObjectId& xrefBlockId) {
  xrefBlockId.setNull();
  if (!host || !path || !blockName || !*blockName) return Acad::eInvalidInput;
  AcDbBlockTable* table = nullptr;
  if (Acad::ErrorStatus s = host->getBlockTable(table, AcDb::kForWrite); s != Acad::eOk) return s;
  auto record = std::make_unique<AcDbBlockTableRecord>();
  record->setName(blockName);
  Acad::ErrorStatus status = table->add(xrefBlockId, record.get());
  table->close();
  if (status != Acad::eOk) return status;
  AcDbBlockTableRecord* added = record.release();
  added->nwSetIsFromExternalReference(true);
  added->setPathName(path);
  added->close();
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetHostDwgXrefGraph(AcDbDatabase* database, AcDbXrefGraph& graph, bool includeGhosts) {
  graph.reset();
  if (!database) return Acad::eNullObjectPointer;
  const ACHAR* fileName = nullptr;
  database->getFilename(fileName);
  const std::wstring title = nw::wideFromPath(nw::fromWindowsPath(fileName ? fileName : L"").stem());
  AcDbXrefGraphNode* host =
      graph.nwAddNode(std::make_unique<AcDbXrefGraphNode>(title, AcDbObjectId(), database, AcDb::kXrfNotAnXref));
  addXrefNodes(graph, host, *database, includeGhosts);
  return Acad::eOk;
}
