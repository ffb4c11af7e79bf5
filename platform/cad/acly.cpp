// Layer filters and their storage in the layer table's extension dictionary.
#include "platform/cad/acly.h"

#include <algorithm>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftags.h"
#include "platform/cad/layerfilterexpr.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

namespace {

// Keeps a tree of layer filters in memory and copies it to and from xrecords in the drawing.
// getFilters builds a fresh tree: it makes the built-in filters, then addStoredFilters turns each
// stored entry into a filter through loadFilter, and findByPath picks the current one. setFilters
// goes the other way through storeTree, which flattens each top-level filter with storeFilter.
// Both directions work on flat group lists read strictly in sequence, so storeFilter and
// loadFilter must change together. Within the tree, nested_ gives the order and the visible
// children, while owned_ alone decides lifetime.
constexpr const ACHAR* kFilterDictionary = L"ACLYDICTIONARY";
constexpr const ACHAR* kCurrentFilter = L"ACLYCURRENTFILTER";
constexpr const char* kFilterClass = "AcLyLayerFilter";
constexpr const char* kGroupClass = "AcLyLayerGroup";
constexpr const ACHAR* kRootName = L"All";
constexpr const ACHAR* kUsedLayersName = L"All Used Layers";
constexpr const ACHAR* kUsedLayersExpression = L"USED==\"TRUE\"";

}  // namespace

// ---- filters ------------------------------------------------------------------------------

AcLyLayerFilter::AcLyLayerFilter() : parsed_(std::make_shared<nw::cad::LayerFilterExpression>(
                                         *nw::cad::LayerFilterExpression::parse(L""))) {}

AcLyLayerFilter::~AcLyLayerFilter() = default;

// The built-in flag blocks renaming, so getFilters names its own filters before it marks them. An
// empty name is refused and leaves the old one in place.
Acad::ErrorStatus AcLyLayerFilter::setName(const AcString& name) {
  if (!allowRename()) return Acad::eNotApplicable;
  if (name.isEmpty()) return Acad::eInvalidInput;
  name_ = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerFilter::addNested(AcLyLayerFilter* filter) {
  // All the refusals come before any change to owned_ or nested_. Callers rely on this: they keep
  // the filter in a unique_ptr and release it only after eOk, so a refused filter is still theirs
  // to free.
  if (!filter || filter->parent_ || filter == this) return Acad::eInvalidInput;
  // The parent_ test lets a property filter without a parent, such as the root, take layer groups.
  // A property filter that already sits under another one refuses them, while a group accepts
  // another group at any depth.
  if (!allowNested() || (filter->isIdFilter() && !isIdFilter() && parent_)) return Acad::eNotApplicable;
  for (const AcLyLayerFilter* sibling : nested_)
    if (nw::cad::sameName(sibling->name().str(), filter->name().str())) return Acad::eDuplicateRecordName;
  // A filter detached from this one is still held here; otherwise the caller hands it over.
  auto held = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == filter; });
  // removeNested leaves the filter in owned_, so adding it back here must not wrap the pointer a
  // second time, or two unique_ptrs would delete the same object.
  if (held == owned_.end()) owned_.emplace_back(filter);
  filter->parent_ = this;
  nested_.push_back(filter);
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerFilter::removeNested(AcLyLayerFilter* filter) {
  auto it = std::find(nested_.begin(), nested_.end(), filter);
  if (it == nested_.end()) return Acad::eKeyNotFound;
  if (!filter->allowDelete()) return Acad::eNotApplicable;
  // Only the entry in nested_ goes. The unique_ptr in owned_ keeps the object alive, so the
  // caller's pointer stays valid after the call, and clearing parent_ lets addNested accept the
  // filter again.
  nested_.erase(it);
  filter->parent_ = nullptr;
  return Acad::eOk;
}

// A built-in filter takes children only while it has no parent. That admits the root "All" and
// shuts out "All Used Layers" once it has been added under the root.
bool AcLyLayerFilter::allowNested() const { return !isProxy() && (!builtIn_ || !parent_); }

bool AcLyLayerFilter::filter(AcDbLayerTableRecord* layer) const {
  // parsed_ is null after nwSetStoredExpression met text it could not parse, so the pointer test
  // is what makes such a filter accept no layer.
  return layer && !isProxy() && parsed_ && parsed_->accepts(*layer);
}

Acad::ErrorStatus AcLyLayerFilter::setFilterExpression(const ACHAR* expression) {
  if (isIdFilter() || isProxy()) return Acad::eNotApplicable;
  const std::wstring text = expression ? expression : L"";
  // Parsing into a local first keeps expression_ and parsed_ in step: when the text is bad, both
  // still hold the previous expression.
  auto parsed = nw::cad::LayerFilterExpression::parse(text);
  if (!parsed) return Acad::eInvalidInput;
  expression_ = text;
  parsed_ = std::make_shared<nw::cad::LayerFilterExpression>(std::move(*parsed));
  return Acad::eOk;
}

void AcLyLayerFilter::nwSetStoredExpression(const std::wstring& expression) {
  // Unlike setFilterExpression, the text is taken before it is parsed and kept whatever the
  // outcome. storeFilter writes expression_, so an expression that does not parse survives a load
  // and save with its wording intact.
  expression_ = expression;
  auto parsed = nw::cad::LayerFilterExpression::parse(expression);
  parsed_ = parsed ? std::make_shared<nw::cad::LayerFilterExpression>(std::move(*parsed)) : nullptr;
}

void AcLyLayerFilter::nwSetProxyGroups(std::vector<Group> groups) { proxyGroups_ = std::move(groups); }

bool AcLyLayerGroup::filter(AcDbLayerTableRecord* layer) const {
  return layer && std::find(layerIds_.begin(), layerIds_.end(), layer->objectId()) != layerIds_.end();
}

Acad::ErrorStatus AcLyLayerGroup::addLayerId(const AcDbObjectId& id) {
  if (id.isNull()) return Acad::eInvalidInput;
  // Keeping the ids unique means removeLayerId has to erase just one match.
  if (std::find(layerIds_.begin(), layerIds_.end(), id) != layerIds_.end()) return Acad::eDuplicateKey;
  layerIds_.push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerGroup::removeLayerId(const AcDbObjectId& id) {
  auto it = std::find(layerIds_.begin(), layerIds_.end(), id);
  if (it == layerIds_.end()) return Acad::eKeyNotFound;
  layerIds_.erase(it);
  return Acad::eOk;
}

// ---- storage ------------------------------------------------------------------------------

namespace {

std::string utf8Of(const AcString& text) { return nw::cad::utf8(text.str()); }

// One filter and its nested filters, depth first (the layout of acly.h).
void storeFilter(const AcLyLayerFilter& filter, const AcDbDatabase& database, GroupList& out) {
  const auto* group = dynamic_cast<const AcLyLayerGroup*>(&filter);
  out.push_back({1, group ? kGroupClass : kFilterClass});
  out.push_back({1, utf8Of(filter.name())});
  if (group) {
    // Ids of erased layers or of another database are dropped before the count is written, because
    // loadFilter reads exactly as many 330 groups as the 90 group announces.
    std::vector<AcDbObjectId> ids;
    for (AcDbObjectId id : group->layerIds())
      if (id.database() == &database && !id.isErased()) ids.push_back(id);
    out.push_back({90, std::to_string(ids.size())});
    for (AcDbObjectId id : ids) out.push_back({330, nw::cad::handleText(id)});
  } else {
    out.push_back({1, utf8Of(filter.filterExpression())});
  }
  // The children to be written are gathered first so that the count matches what follows. A
  // property filter without children takes four groups (1 class, 1 name, 1 expression, 90 with 0),
  // and a group of two layers takes six (1, 1, 90 with 2, 330, 330, 90 with 0).
  std::vector<const AcLyLayerFilter*> nested;
  for (const AcLyLayerFilter* child : filter.getNestedFilters())
    if (!child->nwIsBuiltIn() && !child->isProxy()) nested.push_back(child);
  out.push_back({90, std::to_string(nested.size())});
  for (const AcLyLayerFilter* child : nested) storeFilter(*child, database, out);
}

// Reads one filter at `pos`; null (pos unspecified) when the groups do not hold one.
std::unique_ptr<AcLyLayerFilter> loadFilter(const GroupList& groups, std::size_t& pos, const AcDbDatabase& database) {
  // take moves pos only when the next group has the expected code and otherwise returns null, also
  // at the end of the list. Each null for a required group makes loadFilter fail, and the failure
  // passes up through the recursion, so one bad nested filter rejects the whole entry.
  auto take = [&](int code) -> const Group* { return pos < groups.size() && groups[pos].code == code ? &groups[pos++] : nullptr; };
  auto count = [&]() -> std::optional<long long> {
    const Group* g = take(90);
    return g ? nw::parseInteger(g->value) : std::nullopt;
  };
  const Group* kind = take(1);
  const Group* name = take(1);
  if (!kind || !name) return nullptr;
  std::unique_ptr<AcLyLayerFilter> filter;
  if (kind->value == kGroupClass) {
    auto group = std::make_unique<AcLyLayerGroup>();
    const auto layers = count();
    if (!layers) return nullptr;
    for (long long i = 0; i < *layers; ++i) {
      const Group* id = take(330);
      std::uint64_t handle = 0;
      if (!id) return nullptr;
      // A handle that does not parse or no longer resolves to an object is skipped, but its group
      // has been consumed. The group filter then loads with fewer layers instead of failing.
      if (nw::dxf::parseHandle(id->value, handle))
        if (AcDbObjectId layer = database.nwImpl().idOf(handle); !layer.isNull()) group->addLayerId(layer);
    }
    filter = std::move(group);
  } else if (kind->value == kFilterClass) {
    const Group* expression = take(1);
    if (!expression) return nullptr;
    filter = std::make_unique<AcLyLayerFilter>();
    filter->nwSetStoredExpression(nw::cad::wide(expression->value));
  } else {
    return nullptr;
  }
  filter->setName(nw::cad::wide(name->value));
  const auto nested = count();
  if (!nested) return nullptr;
  for (long long i = 0; i < *nested; ++i) {
    auto child = loadFilter(groups, pos, database);
    if (!child) return nullptr;
    AcLyLayerFilter* raw = child.get();
    // A child that addNested refuses, for example for a name its sibling already has, is freed
    // here. pos already stands behind its groups, so reading goes on with the next child.
    if (filter->addNested(raw) == Acad::eOk) child.release();
  }
  return filter;
}

GroupList xrecordData(AcDbObjectId id) {
  AcDbXrecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return {};
  resbuf* chain = nullptr;
  record->rbChain(&chain);
  record->close();
  // The list holds the chain until the groups have been built from it, which the return expression
  // does before owned is destroyed.
  nw::ResbufList owned(chain);
  return nw::cad::resbufToGroups(chain);
}

AcDbObjectId layerTableExtension(AcDbDatabase& database) {
  AcDbLayerTable* table = nullptr;
  if (database.getLayerTable(table, AcDb::kForRead) != Acad::eOk) return {};
  const AcDbObjectId extension = table->extensionDictionary();
  table->close();
  return extension;
}

AcDbObjectId entryOf(AcDbObjectId dictionaryId, const ACHAR* key) {
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectId id;
  dictionary->getAt(key, id);
  dictionary->close();
  return id;
}

std::vector<AcDbDictionaryIterator::Entry> entriesOf(AcDbObjectId dictionaryId) {
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) != Acad::eOk) return {};
  // The entries are copied out before the dictionary is closed, so addStoredFilters opens the
  // records while this function no longer holds the dictionary open.
  auto entries = dictionary->nwEntries();
  dictionary->close();
  return entries;
}

void addStoredFilters(AcLyLayerFilter& root, AcDbDatabase& database, AcDbObjectId extension) {
  for (const auto& entry : entriesOf(entryOf(extension, kFilterDictionary))) {
    const GroupList data = xrecordData(entry.id);
    std::size_t pos = 0;
    std::unique_ptr<AcLyLayerFilter> filter = loadFilter(data, pos, database);
    // An entry counts as read only when loadFilter used up every group. Left-over groups mean a
    // layout this code does not know, and keeping the raw data as a proxy avoids losing them at
    // the next save. The proxy is named by the second group if that has code 1, else by the
    // entry's key.
    if (!filter || pos != data.size()) {
      filter = std::make_unique<AcLyLayerFilter>();
      filter->setName(data.size() > 1 && data[1].code == 1 ? nw::cad::wide(data[1].value) : entry.name);
      filter->nwSetProxyGroups(data);
    }
    AcLyLayerFilter* raw = filter.get();
    if (root.addNested(raw) == Acad::eOk) filter.release();
  }
}

AcLyLayerFilter* findByPath(AcLyLayerFilter* root, const GroupList& path) {
  AcLyLayerFilter* at = root;
  for (const Group& step : path) {
    AcLyLayerFilter* next = nullptr;
    for (AcLyLayerFilter* child : at->getNestedFilters())
      if (nw::cad::sameName(child->name().str(), nw::cad::wide(step.value))) next = child;
    // A step without a match gives the root, not the deepest filter reached: with the path "A",
    // "B" and no "B" under "A", the result is the root. An empty path also gives the root.
    if (!next) return root;
    at = next;
  }
  return at;
}

GroupList pathOf(const AcLyLayerFilter* filter) {
  GroupList path;
  // The walk stops at the filter without a parent, so the root's name is left out, as findByPath
  // expects, since it starts below the root. Inserting at the front turns the upward walk into
  // top-down order.
  for (; filter && filter->parent(); filter = filter->parent()) path.insert(path.begin(), Group{1, utf8Of(filter->name())});
  return path;
}

// Opens the dictionary under key of parent for write, made when missing. REQUIRES: parent
// open for write.
Acad::ErrorStatus openChildDictionary(AcDbDictionary& parent, const ACHAR* key, AcDbDictionary*& child) {
  child = nullptr;
  AcDbObjectId id;
  if (parent.getAt(key, id) == Acad::eOk) return acdbOpenObject(child, id, AcDb::kForWrite);
  auto made = std::make_unique<AcDbDictionary>();
  // The unique_ptr still owns the new dictionary if setAt fails. After success the database owns
  // it, hence the release.
  if (Acad::ErrorStatus s = parent.setAt(key, made.get(), id); s != Acad::eOk) return s;
  child = made.release();
  return Acad::eOk;
}

Acad::ErrorStatus putXrecord(AcDbDictionary& dictionary, const ACHAR* key, const GroupList& data) {
  auto record = std::make_unique<AcDbXrecord>();
  nw::ResbufList chain(nw::cad::groupsToResbuf(dictionary.database(), data));
  // An empty group list gives a null chain, and the record is then stored without data.
  if (chain) record->setFromRbChain(*chain);
  AcDbObjectId id;
  if (Acad::ErrorStatus s = dictionary.setAt(key, record.get(), id); s != Acad::eOk) return s;
  record.release()->close();
  return Acad::eOk;
}

void eraseEntry(AcDbDictionary& dictionary, const ACHAR* key) {
  AcDbObjectId removed;
  // remove only takes the key out of the dictionary. The object it named is still in the database
  // and has to be opened and erased on its own.
  if (dictionary.remove(key, removed) != Acad::eOk) return;
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, removed, AcDb::kForWrite) == Acad::eOk) {
    object->erase();
    object->close();
  }
}

Acad::ErrorStatus storeTree(AcDbDatabase& database, const AcLyLayerFilter& root, const AcLyLayerFilter* current) {
  AcDbLayerTable* table = nullptr;
  if (Acad::ErrorStatus s = database.getLayerTable(table, AcDb::kForWrite); s != Acad::eOk) return s;
  if (table->extensionDictionary().isNull()) table->createExtensionDictionary();
  const AcDbObjectId extensionId = table->extensionDictionary();
  table->close();
  AcDbDictionary* extension = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(extension, extensionId, AcDb::kForWrite); s != Acad::eOk) return s;
  AcDbDictionary* filters = nullptr;
  if (Acad::ErrorStatus s = openChildDictionary(*extension, kFilterDictionary, filters); s != Acad::eOk) {
    extension->close();
    return s;
  }
  // Clearing every old entry first keeps a shorter tree from leaving entries of a longer one
  // behind.
  for (const auto& entry : filters->nwEntries()) eraseEntry(*filters, entry.name.c_str());
  int index = 0;
  for (const AcLyLayerFilter* filter : root.getNestedFilters()) {
    if (filter->nwIsBuiltIn()) continue;
    GroupList data = filter->nwProxyGroups();
    if (!filter->isProxy()) storeFilter(*filter, database, data);
    // The index rises only for filters that are written. With the children "All Used Layers", X
    // and Y, the built-in one is skipped, X becomes "*A1" and Y "*A2".
    putXrecord(*filters, (L"*A" + std::to_wstring(++index)).c_str(), data);
  }
  filters->close();
  // The old entry goes in every case, because its absence is how a current root is recorded.
  eraseEntry(*extension, kCurrentFilter);
  if (current && current != &root) putXrecord(*extension, kCurrentFilter, pathOf(current));
  extension->close();
  return Acad::eOk;
}

// Climbs from filter towards the top and succeeds if it meets root. A detached filter has no
// parent, so it does not count as part of the tree.
bool holds(const AcLyLayerFilter* root, const AcLyLayerFilter* filter) {
  while (filter && filter != root) filter = filter->parent();
  return filter == root;
}

}  // namespace

// ---- manager ------------------------------------------------------------------------------

AcLyLayerFilterManager::~AcLyLayerFilterManager() = default;

Acad::ErrorStatus AcLyLayerFilterManager::getFilters(AcLyLayerFilter*& root, AcLyLayerFilter*& current) {
  root = current = nullptr;
  AcDbLayerTable* table = nullptr;
  if (database_->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return Acad::eNotOpenForRead;
  // The table is opened only to find out whether it can be read; the work below opens it again
  // when needed.
  table->close();
  auto tree = std::make_unique<AcLyLayerFilter>();
  tree->setName(kRootName);
  tree->nwSetBuiltIn(true);
  auto used = std::make_unique<AcLyLayerFilter>();
  used->setName(kUsedLayersName);
  used->setFilterExpression(kUsedLayersExpression);
  used->nwSetBuiltIn(true);
  if (tree->addNested(used.get()) == Acad::eOk) used.release();
  const AcDbObjectId extension = layerTableExtension(*database_);
  addStoredFilters(*tree, *database_, extension);
  tree_ = std::move(tree);
  root = tree_.get();
  // The path is resolved by name against the finished tree, so this has to follow
  // addStoredFilters. "All Used Layers" can be found too, as it was added above.
  current = findByPath(root, xrecordData(entryOf(extension, kCurrentFilter)));
  return Acad::eOk;
}

Acad::ErrorStatus AcLyLayerFilterManager::setFilters(AcLyLayerFilter* root, AcLyLayerFilter* current) {
  if (!root || root->parent() || (current && !holds(root, current))) return Acad::eInvalidInput;
  // The check avoids resetting tree_ to the pointer it already holds. A different root replaces
  // the old tree and frees it, with all pointers into it. The manager owns root from here on, even
  // if storeTree then fails.
  if (root != tree_.get()) tree_.reset(root);
  return storeTree(*database_, *root, current);
}

AcLyLayerFilterManager* aclyGetLayerFilterManager(AcDbDatabase* database) {
  if (!database) return nullptr;
  auto& manager = database->nwImpl().layerFilterManager;
  // Made on first request and kept with the database, so later calls return the same manager and a
  // tree from getFilters stays reachable through it.
  if (!manager) manager = std::make_shared<AcLyLayerFilterManager>(database);
  return manager.get();
}
