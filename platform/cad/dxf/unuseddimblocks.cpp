// Anonymous dimension blocks nothing uses.
#include "platform/cad/dxf/unuseddimblocks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxfio.h"

namespace nw::cad {
namespace {

// "*D" and a number, as the CAD program names a dimension's block.
bool isDimensionBlockName(std::wstring_view name) {
  if (name.size() < 3 || name[0] != L'*' || (name[1] != L'D' && name[1] != L'd')) return false;
  return std::all_of(name.begin() + 2, name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

struct Candidate {
  const AcDbStub* record = nullptr;
  std::string name;                          // as the drawing stores it
  std::unordered_set<const AcDbStub*> own;   // the record, BLOCK, ENDBLK, what it holds
  std::unordered_set<std::uint64_t> handles;  // their handles
  bool used = false;
};

void addOwn(const DatabaseImpl& impl, Candidate& candidate, AcDbObjectId id) {
  const AcDbStub* stub = id.stub();
  if (!stub || !candidate.own.insert(stub).second) return;
  candidate.handles.insert(stub->handle);
  if (auto subs = impl.subentities.find(const_cast<AcDbStub*>(stub)); subs != impl.subentities.end())
    for (AcDbObjectId sub : subs->second) addOwn(impl, candidate, sub);
}

// Calls each(code, value) for every group of an object as the file gets it.
template <class Each>
void eachGroup(const DatabaseImpl& impl, const AcDbStub& stub, const Each& each) {
  if (stub.object) {
    for (const Group& g : DxfWriter::objectGroups(*stub.object)) each(g.code, std::string_view(g.value.data(), g.value.size()));
    return;
  }
  for (std::uint32_t k = 0; k < stub.tagCount; ++k) {
    const dxf::RawTag& t = impl.tags[stub.tagBegin + k];
    each(t.code, impl.value(t));
  }
}

// Marks the candidates a group names, by name or by handle.
void markNamed(std::vector<Candidate>& candidates, const AcDbStub* from, int code, std::string_view value) {
  const dxf::ValueKind kind = dxf::valueKind(code);
  if (code == 0 || value.empty() || (kind != dxf::ValueKind::Text && kind != dxf::ValueKind::Handle)) return;
  std::uint64_t handle = 0;
  const bool isHandle = (kind == dxf::ValueKind::Handle || code == 1005) && dxf::parseHandle(value, handle);
  for (Candidate& candidate : candidates) {
    if (candidate.used || (from && candidate.own.count(from))) continue;
    candidate.used = isHandle ? candidate.handles.count(handle) != 0 : sameName(value, candidate.name);
  }
}

std::size_t unused(const std::vector<Candidate>& candidates) {
  return static_cast<std::size_t>(std::count_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return !c.used; }));
}

}  // namespace

std::unordered_set<const AcDbStub*> unusedDimensionBlocks(const DatabaseImpl& impl) {
  std::unordered_set<const AcDbStub*> result;
  if (impl.erasedDimensionBlocks.empty()) return result;
  const AcDbObjectId tableId = impl.table(TableKind::BlockRecord);
  const auto* table = tableId.stub() ? AcDbSymbolTable::cast(tableId.stub()->object.get()) : nullptr;
  if (!table) return result;
  std::vector<Candidate> candidates;
  for (AcDbObjectId id : table->nwRecordIds()) {
    const auto* record = AcDbBlockTableRecord::cast(id.stub()->object.get());
    if (!record || id.stub()->erased || !impl.erasedDimensionBlocks.count(id.stub()) || !isDimensionBlockName(record->name()))
      continue;
    if (!record->extensionDictionary().isNull() || !record->nwPersistentReactors().empty()) continue;
    Candidate candidate;
    candidate.record = id.stub();
    candidate.name = utf8(record->name());
    addOwn(impl, candidate, id);
    addOwn(impl, candidate, record->blockBeginId());
    addOwn(impl, candidate, record->blockEndId());
    for (AcDbObjectId entity : record->nwEntityIds(true)) addOwn(impl, candidate, entity);
    candidates.push_back(std::move(candidate));
  }
  if (candidates.empty()) return result;
  // The dimensions first: in most drawings each block is found named by its own.
  const auto walk = [&](bool dimensions) {
    for (const AcDbStub& stub : impl.stubs) {
      if (stub.erased || (impl.dxfNameOf(&stub) == "DIMENSION") != dimensions) continue;
      eachGroup(impl, stub, [&](int code, std::string_view value) { markNamed(candidates, &stub, code, value); });
      if (unused(candidates) == 0) return;
    }
  };
  walk(true);
  if (unused(candidates) == 0) return result;
  walk(false);
  for (const HeaderVar& var : impl.header)
    for (const Group& g : var.groups) markNamed(candidates, nullptr, g.code, std::string_view(g.value.data(), g.value.size()));
  for (const RawSection& section : impl.extraSections)
    for (const Group& g : section.groups) markNamed(candidates, nullptr, g.code, std::string_view(g.value.data(), g.value.size()));
  for (const Candidate& candidate : candidates)
    if (!candidate.used) result.insert(candidate.record);
  return result;
}

}  // namespace nw::cad
