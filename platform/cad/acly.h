// Layer filters: the tree of property filters and layer groups a drawing keeps for its layer
// dialog, and the manager that reads and writes it.
//
// A drawing stores its tree in the layer table's extension dictionary, under "ACLYDICTIONARY":
// one XRECORD per top-level filter (entries "*A1", "*A2", … in order), holding that filter and
// its nested filters depth first. A filter's groups are: 1 class name ("AcLyLayerFilter" or
// "AcLyLayerGroup"), 1 name, then for a property filter 1 expression, for a group 90 count and
// 330 (soft pointer) per layer, then 90 the count of nested filters, which follow. An entry of
// another class is kept as a proxy filter and written back unchanged. The current filter is kept
// as the names from the top-level filter down, 1 groups of the XRECORD "ACLYCURRENTFILTER" in
// the same extension dictionary (absent: the root is current).
//
// The root filter "All" is not stored; the manager makes it with the host's own nested filter
// "All Used Layers" (not stored either, neither renamed nor removed).
//
// Filter expressions are an OR of AND terms of comparisons VARIABLE=="value" or
// VARIABLE!="value" (parentheses group terms), the value a wildcard pattern as acutWcMatch
// takes it, compared without case. Variables: NAME, COLOR (ACI number), LINETYPE, LINEWEIGHT
// (millimetres, "0.25"; "Default"), PLOTSTYLENAME, OFF, FROZEN, LOCKED, PLOTTABLE, NEWVPFROZEN,
// USED, VPOVERRIDES (TRUE or FALSE). Example: NAME=="A*" AND (COLOR=="1" OR COLOR=="2").
//
// Used from the host's main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/acadstrc.h"
#include "platform/cad/acstring.h"
#include "platform/cad/dbmain.h"

class AcDbLayerTableRecord;

namespace nw::cad {
class LayerFilterExpression;
}  // namespace nw::cad

class AcLyLayerFilter {
 public:
  AcLyLayerFilter();
  virtual ~AcLyLayerFilter();
  AcLyLayerFilter(const AcLyLayerFilter&) = delete;
  AcLyLayerFilter& operator=(const AcLyLayerFilter&) = delete;

  const AcString& name() const { return name_; }
  // eInvalidInput for an empty name; eNotApplicable when the filter may not be renamed.
  virtual Acad::ErrorStatus setName(const AcString& name);
  virtual bool allowRename() const { return !builtIn_; }
  AcLyLayerFilter* parent() const { return parent_; }

  // The nested filters in order (owned by this filter).
  const std::vector<AcLyLayerFilter*>& getNestedFilters() const { return nested_; }
  // Takes ownership of filter and appends it. Refused (and the caller keeps it): eInvalidInput
  // for null or a filter that has a parent, eNotApplicable when this filter takes no nested
  // filters or a layer group would go under a property filter, eDuplicateRecordName when a
  // nested filter of this one has the name (without case).
  Acad::ErrorStatus addNested(AcLyLayerFilter* filter);
  // Detaches a nested filter. It stays owned by this filter (freed with it) unless it is added
  // elsewhere, so the caller may drop it. eKeyNotFound when it is not nested here,
  // eNotApplicable for the host's own filters.
  Acad::ErrorStatus removeNested(AcLyLayerFilter* filter);
  // The host's own filters take none (their root does), nor do proxies.
  virtual bool allowNested() const;
  virtual bool allowDelete() const { return !builtIn_; }

  // An entry the manager could not read as a filter; kept as stored.
  virtual bool isProxy() const { return !proxyGroups_.empty(); }
  // True for layer groups (filters by layer id).
  virtual bool isIdFilter() const { return false; }
  // True when the layer passes the filter: a property filter evaluates its expression (an empty
  // expression accepts every layer); a proxy accepts none.
  virtual bool filter(AcDbLayerTableRecord* layer) const;
  virtual const AcString& filterExpression() const { return expression_; }
  // eInvalidInput (expression unchanged) when the text does not parse; eNotApplicable for a
  // layer group or a proxy.
  virtual Acad::ErrorStatus setFilterExpression(const ACHAR* expression);

  // Platform side: the stored groups of a proxy filter, and marking the host's own filters.
  const std::vector<nw::cad::Group>& nwProxyGroups() const { return proxyGroups_; }
  void nwSetProxyGroups(std::vector<nw::cad::Group> groups);
  // A stored expression: kept as text even when this host cannot read it (it then accepts no
  // layer).
  void nwSetStoredExpression(const std::wstring& expression);
  void nwSetBuiltIn(bool builtIn) { builtIn_ = builtIn; }
  bool nwIsBuiltIn() const { return builtIn_; }

 private:
  AcString name_;
  AcString expression_;
  std::shared_ptr<const nw::cad::LayerFilterExpression> parsed_;
  AcLyLayerFilter* parent_ = nullptr;
  std::vector<AcLyLayerFilter*> nested_;                  // owned, in order
  std::vector<std::unique_ptr<AcLyLayerFilter>> owned_;  // nested and detached filters
  std::vector<nw::cad::Group> proxyGroups_;
  bool builtIn_ = false;
};

// A layer group: the layers listed by id.
class AcLyLayerGroup : public AcLyLayerFilter {
 public:
  AcLyLayerGroup() = default;
  bool isIdFilter() const override { return true; }
  bool filter(AcDbLayerTableRecord* layer) const override;
  Acad::ErrorStatus setFilterExpression(const ACHAR*) override { return Acad::eNotApplicable; }
  // eInvalidInput for a null id, eDuplicateKey when it is listed already.
  Acad::ErrorStatus addLayerId(const AcDbObjectId& id);
  Acad::ErrorStatus removeLayerId(const AcDbObjectId& id);
  const AcDbObjectIdArray& layerIds() const { return layerIds_; }

 private:
  AcDbObjectIdArray layerIds_;
};

class AcLyLayerFilterManager {
 public:
  explicit AcLyLayerFilterManager(AcDbDatabase* database) : database_(database) {}
  AcLyLayerFilterManager(const AcLyLayerFilterManager&) = delete;
  AcLyLayerFilterManager& operator=(const AcLyLayerFilterManager&) = delete;
  ~AcLyLayerFilterManager();

  // Reads the drawing's tree. root and current point into a tree the manager keeps until the
  // next getFilters or setFilters: the caller edits it in place and hands it back with
  // setFilters, or leaves it (never deletes it). eNotOpenForRead and both null when the layer
  // table cannot be read.
  Acad::ErrorStatus getFilters(AcLyLayerFilter*& root, AcLyLayerFilter*& current);
  // Writes the tree under root into the drawing, current (a filter of that tree, or null for
  // the root) as the current filter. The manager takes root: a tree of its own from
  // getFilters or one made with new. The host's own filters are not stored. eInvalidInput for
  // a null root or a current filter outside the tree; on a failure to write the drawing is
  // unchanged.
  Acad::ErrorStatus setFilters(AcLyLayerFilter* root, AcLyLayerFilter* current);

 private:
  AcDbDatabase* database_;
  std::unique_ptr<AcLyLayerFilter> tree_;
};

// The manager of the database's layer filters (owned by the database); null for null.
AcLyLayerFilterManager* aclyGetLayerFilterManager(AcDbDatabase* database);
