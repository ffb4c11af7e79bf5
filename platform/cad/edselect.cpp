#include "platform/cad/edselect.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>

#include "platform/cad/acdbads.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edprompt.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/edtrans.h"
#include "platform/cad/wcmatch.h"
#include "platform/ui/uidriver.h"
#include "platform/win/numtext.h"

namespace nw::ed {
namespace {

constexpr std::int64_t kSelectionTag = 0x5353;  // "SS": marks a selection-set name
constexpr double kAperture = 1e-6;             // how far from an extent a picked point may lie

struct SelectionSets {
  std::map<std::int64_t, std::vector<AcDbObjectId>> sets;
  std::int64_t next = 1;
  std::vector<AcDbObjectId> previous;
};

SelectionSets& selections() {
  static SelectionSets state;
  return state;
}

AcDbDatabase* database() { return acdbHostApplicationServices()->workingDatabase(); }

std::wstring upper(std::wstring_view text) {
  std::wstring result(text);
  for (auto& c : result) c = static_cast<wchar_t>(std::towupper(c));
  return result;
}

std::vector<AcDbObjectId> entitiesOf(AcDbObjectId space) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, space, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = record->nwEntityIds();
  record->close();
  return ids;
}

// Every layout's entities: model space first, then the paper spaces in table order.
std::vector<AcDbObjectId> allLayoutEntities(AcDbDatabase& db) {
  std::vector<AcDbObjectId> ids = entitiesOf(db.modelSpaceId());
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return ids;
  for (AcDbObjectId recordId : table->nwRecordIds()) {
    if (recordId == db.modelSpaceId()) continue;
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) continue;
    const bool layout = record->isLayout();
    record->close();
    if (layout) {
      auto more = entitiesOf(recordId);
      ids.insert(ids.end(), more.begin(), more.end());
    }
  }
  table->close();
  return ids;
}

bool onVisibleLayer(const AcDbEntity& entity) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, entity.layerId(), AcDb::kForRead) != Acad::eOk) return true;
  const bool visible = !layer->isFrozen() && !layer->isOff();
  layer->close();
  return visible;
}

// ---- Filters: a resbuf list of groups, with -4 "<AND" "<OR" "<NOT" "<XOR" blocks and
// relational operators before numeric groups.

std::wstring dxfTypeOf(const AcDbEntity& entity) {
  if (const auto* proxy = AcDbProxyEntity::cast(&entity)) return proxy->originalDxfName();
  return entity.isA() ? entity.isA()->dxfName() : L"";
}


std::wstring recordName(AcDbObjectId id) {
  AcDbSymbolTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return L"";
  std::wstring name = record->name();
  record->close();
  return name;
}

std::wstring blockNameOf(const AcDbEntity& entity) {
  const AcDbBlockReference* reference = AcDbBlockReference::cast(&entity);
  return reference ? recordName(reference->blockTableRecord()) : L"";
}

std::wstring textStyleNameOf(const AcDbEntity& entity) {
  if (const auto* text = AcDbText::cast(&entity)) return recordName(text->textStyle());
  if (const auto* mtext = AcDbMText::cast(&entity)) return recordName(mtext->textStyle());
  return L"";
}

// The name of the layout whose space holds the entity ("Model" for model space).
std::wstring layoutNameOf(const AcDbEntity& entity) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, entity.ownerId(), AcDb::kForRead) != Acad::eOk) return L"";
  const AcDbObjectId layoutId = space->isLayout() ? space->getLayoutId() : AcDbObjectId();
  space->close();
  AcDbLayout* layout = nullptr;
  if (layoutId.isNull() || acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk) return L"";
  std::wstring name = layout->getLayoutName();
  layout->close();
  return name;
}

// The entity's value of a group as text, if it has one. Names the file may leave out for
// their default (the text style, the layout) come from the entity itself.
std::optional<std::wstring> groupText(const AcDbEntity& entity, int code) {
  switch (code) {
    case 0: return dxfTypeOf(entity);
    case 8: return entity.layer();
    case 6: return entity.linetype();
    case 62: return std::to_wstring(entity.colorIndex());
    case 370: return std::to_wstring(static_cast<int>(entity.lineWeight()));
    case 67: return std::wstring(entity.isInPaperSpace() ? L"1" : L"0");
    case 2:
      if (auto name = blockNameOf(entity); !name.empty()) return name;
      break;
    case 7:
      if (auto name = textStyleNameOf(entity); !name.empty()) return name;
      break;
    case 410:
      if (auto name = layoutNameOf(entity); !name.empty()) return name;
      break;
    default: break;
  }
  for (const auto& g : entity.nwGroups())
    if (g.code == code) return nw::cad::wide(g.value);
  return std::nullopt;
}

std::wstring filterText(const resbuf& rb) {
  switch (acdbGroupCodeToType(rb.restype)) {
    case AcDb::kDwgReal: return nw::formatDoubleW(rb.resval.rreal, 'g', 17);
    case AcDb::kDwgInt16:
    case AcDb::kDwgInt8: return std::to_wstring(rb.resval.rint);
    case AcDb::kDwgInt32: return std::to_wstring(rb.resval.rlong);
    default: return rb.resval.rstring ? rb.resval.rstring : L"";
  }
}

bool compareNumbers(const std::wstring& op, double value, double wanted) {
  if (op == L"*") return true;
  if (op == L"=") return value == wanted;
  if (op == L"!=" || op == L"/=" || op == L"<>") return value != wanted;
  if (op == L"<") return value < wanted;
  if (op == L"<=") return value <= wanted;
  if (op == L">") return value > wanted;
  if (op == L">=") return value >= wanted;
  return false;
}

bool testGroup(const AcDbEntity& entity, const resbuf& rb, const std::wstring& op) {
  const auto have = groupText(entity, rb.restype);
  const AcDb::DwgDataType kind = acdbGroupCodeToType(rb.restype);
  if (kind == AcDb::kDwgText || kind == AcDb::kDwgHandle || rb.restype == 0 || rb.restype == 8 ||
      rb.restype == 6 || rb.restype == 2) {
    return have && nw::cad::wildcardMatch(filterText(rb), *have);
  }
  if (kind == AcDb::kDwg3Real) return have.has_value();
  const auto value = have ? nw::parseDouble(*have) : std::nullopt;
  const auto wanted = nw::parseDouble(filterText(rb));
  if (!value || !wanted) return false;
  return compareNumbers(op.empty() ? L"=" : op, *value, *wanted);
}

// "<" and ">" begin and end a logical block only with one of these; alone, or with "=", they
// compare the number that follows.
bool isLogicalOperator(const std::wstring& name) {
  return name == L"AND" || name == L"OR" || name == L"NOT" || name == L"XOR";
}

// Evaluates groups from rb up to the end of the current block; advances rb past it.
bool evaluate(const AcDbEntity& entity, const resbuf*& rb, const std::wstring& mode) {
  bool result = mode != L"OR" && mode != L"XOR";
  int trueCount = 0;
  std::wstring op;
  while (rb) {
    if (rb->restype == -4) {
      const std::wstring text = upper(rb->resval.rstring ? rb->resval.rstring : L"");
      rb = rb->rbnext;
      if (text.starts_with(L"<") && isLogicalOperator(text.substr(1))) {
        const std::wstring inner = text.substr(1);
        bool value = evaluate(entity, rb, inner);
        if (inner == L"NOT") value = !value;
        if (mode == L"OR") result = result || value;
        else if (mode == L"XOR") trueCount += value;
        else result = result && value;
        continue;
      }
      if (text.ends_with(L">") && isLogicalOperator(text.substr(0, text.size() - 1))) break;  // the end of this block
      op = text;
      continue;
    }
    const bool value = testGroup(entity, *rb, op);
    op.clear();
    rb = rb->rbnext;
    if (mode == L"OR") result = result || value;
    else if (mode == L"XOR") trueCount += value;
    else result = result && value;
  }
  if (mode == L"XOR") return trueCount == 1;
  return result;
}

bool passesFilter(const AcDbEntity& entity, const resbuf* filter) {
  if (!filter) return true;
  const resbuf* rb = filter;
  return evaluate(entity, rb, L"AND");
}

// ---- Geometry tests on extents (in the WCS, looking down Z).

struct Box {
  double minX, minY, maxX, maxY;
};

std::optional<Box> boxOf(const AcDbEntity& entity) {
  AcDbExtents extents;
  if (entity.getGeomExtents(extents) != Acad::eOk || extents.isEmpty()) return std::nullopt;
  return Box{extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y};
}

using Polygon = std::vector<AcGePoint2d>;

bool pointInPolygon(const AcGePoint2d& p, const Polygon& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const auto& a = polygon[i];
    const auto& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double cross(const AcGePoint2d& o, const AcGePoint2d& a, const AcGePoint2d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool segmentsCross(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const AcGePoint2d& d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

Polygon corners(const Box& box) {
  return {{box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
}

bool boxInsidePolygon(const Box& box, const Polygon& polygon) {
  const Polygon c = corners(box);
  if (!std::all_of(c.begin(), c.end(), [&](const AcGePoint2d& p) { return pointInPolygon(p, polygon); })) return false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& a = polygon[i];
    const auto& b = polygon[(i + 1) % polygon.size()];
    for (std::size_t k = 0; k < 4; ++k)
      if (segmentsCross(a, b, c[k], c[(k + 1) % 4])) return false;
  }
  return true;
}

bool boxTouchesPolygon(const Box& box, const Polygon& polygon) {
  const Polygon c = corners(box);
  if (std::any_of(c.begin(), c.end(), [&](const AcGePoint2d& p) { return pointInPolygon(p, polygon); })) return true;
  for (const auto& p : polygon)
    if (p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY) return true;
  for (std::size_t i = 0; i < polygon.size(); ++i)
    for (std::size_t k = 0; k < 4; ++k)
      if (segmentsCross(polygon[i], polygon[(i + 1) % polygon.size()], c[k], c[(k + 1) % 4])) return true;
  return false;
}

Polygon rectangle(const AcGePoint3d& a, const AcGePoint3d& b) {
  const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The layout viewport the user works in (MSPACE on a layout), or null: selections then look at
// model space and leave out the layers frozen in that viewport, as the CAD program does.
AcDbObjectId activeModelViewport(AcDbDatabase& db) {
  if (db.tilemode() || sysVarInt(L"CVPORT", 1) <= 1) return {};
  return acedActiveViewportId();
}

std::vector<AcDbObjectId> frozenInViewport(AcDbObjectId viewportId) {
  AcDbViewport* viewport = nullptr;
  if (viewportId.isNull() || acdbOpenObject(viewport, viewportId, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> frozen = viewport->nwFrozenLayers();
  viewport->close();
  return frozen;
}

// Entities of the current space (model space through an active layout viewport) on visible
// layers that pass the filter and the test.
template <class Test>
std::vector<AcDbObjectId> selectInCurrentSpace(const resbuf* filter, Test test) {
  std::vector<AcDbObjectId> result;
  AcDbDatabase* db = database();
  if (!db) return result;
  const AcDbObjectId viewport = activeModelViewport(*db);
  const std::vector<AcDbObjectId> frozen = frozenInViewport(viewport);
  for (AcDbObjectId id : entitiesOf(viewport.isNull() ? db->currentSpaceId() : db->modelSpaceId())) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool frozenHere = std::find(frozen.begin(), frozen.end(), entity->layerId()) != frozen.end();
    if (!frozenHere && onVisibleLayer(*entity) && passesFilter(*entity, filter) && test(*entity)) result.push_back(id);
    entity->close();
  }
  return result;
}

std::vector<AcDbObjectId> byPolygon(const Polygon& polygon, bool crossing, const resbuf* filter) {
  return selectInCurrentSpace(filter, [&](const AcDbEntity& entity) {
    const auto box = boxOf(entity);
    return box && (crossing ? boxTouchesPolygon(*box, polygon) : boxInsidePolygon(*box, polygon));
  });
}

AcDbObjectId lastEntity() {
  AcDbDatabase* db = database();
  if (!db) return {};
  AcDbObjectId last;
  for (AcDbObjectId id : allLayoutEntities(*db))
    if (last.isNull() || last.handle() < id.handle()) last = id;
  return last;
}

std::vector<AcDbObjectId> filtered(const std::vector<AcDbObjectId>& ids, const resbuf* filter) {
  std::vector<AcDbObjectId> result;
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (passesFilter(*entity, filter)) result.push_back(id);
    entity->close();
  }
  return result;
}

std::optional<AcGePoint3d> nextPointToken() {
  auto token = commandProcessor().nextToken();
  if (!token || token->kind != InputToken::Kind::Text) return std::nullopt;
  auto point = parsePointText(token->text);
  return point ? std::optional(ucsToWcs(*point)) : std::nullopt;
}

}  // namespace

void toAdsName(AcDbObjectId id, ads_name name) {
  ads_name made = {0, 0};
  acdbGetAdsName(made, id);
  name[0] = made[0];
  name[1] = made[1];
}

AcDbObjectId fromAdsName(const ads_name name) {
  AcDbObjectId id;
  if (name) acdbGetObjectId(id, name);
  return id;
}

AcDbObjectId entityOfHandle(std::wstring_view handleText) {
  AcDbDatabase* db = database();
  if (!db) return {};
  const AcDbHandle handle(std::wstring(handleText).c_str());
  AcDbObjectId id;
  if (handle.isNull() || db->getAcDbObjectId(id, false, handle) != Acad::eOk || id.isErased()) return {};
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return {};
  entity->close();
  return id;
}

AcDbObjectId entityAtPoint(const AcGePoint3d& point) {
  const auto hits = selectInCurrentSpace(nullptr, [&](const AcDbEntity& entity) {
    const auto box = boxOf(entity);
    return box && point.x >= box->minX - kAperture && point.x <= box->maxX + kAperture &&
           point.y >= box->minY - kAperture && point.y <= box->maxY + kAperture;
  });
  return hits.empty() ? AcDbObjectId() : hits.back();
}

namespace {

// The last of ids (not erased) whose extents, taken to the WCS by transform, hold point.
AcDbObjectId topmostAt(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& transform, const AcGePoint3d& point) {
  AcDbObjectId hit;
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents extents;
    const bool measured = entity->getGeomExtents(extents) == Acad::eOk && !extents.isEmpty();
    entity->close();
    if (!measured) continue;
    extents.transformBy(transform);
    const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    if (point.x >= low.x - kAperture && point.x <= high.x + kAperture && point.y >= low.y - kAperture &&
        point.y <= high.y + kAperture)
      hit = id;
  }
  return hit;
}

}  // namespace

std::optional<NestedPick> nestedEntityAtPoint(const AcGePoint3d& point, AcDbObjectId top) {
  NestedPick pick{top.isNull() ? entityAtPoint(point) : top, {}, AcGeMatrix3d()};
  if (pick.entity.isNull()) return std::nullopt;
  for (;;) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, pick.entity, AcDb::kForRead) != Acad::eOk) return pick;
    const std::vector<AcDbObjectId> attributes = reference->nwAttributeIds();
    const AcGeMatrix3d inner = pick.transform * reference->blockTransform();
    const AcDbObjectId blockId = reference->blockTableRecord();
    reference->close();
    if (AcDbObjectId attribute = topmostAt(attributes, pick.transform, point); !attribute.isNull()) {
      pick.entity = attribute;
      return pick;
    }
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return pick;
    std::vector<AcDbObjectId> contents = block->nwEntityIds();
    AcDbDatabase* xref = block->isFromExternalReference() ? block->xrefDatabase() : nullptr;
    block->close();
    if (xref) contents = entitiesOf(xref->modelSpaceId());
    const AcDbObjectId inside = topmostAt(contents, inner, point);
    if (inside.isNull()) return pick;
    pick.containers.push_back(pick.entity);
    pick.entity = inside;
    pick.transform = inner;
  }
}

std::optional<std::vector<AcDbObjectId>> pickEntities(const std::wstring& prompt, bool single) {
  std::vector<AcDbObjectId> picked;
  auto add = [&](const std::vector<AcDbObjectId>& ids) {
    for (AcDbObjectId id : ids)
      if (!id.isNull() && std::find(picked.begin(), picked.end(), id) == picked.end()) picked.push_back(id);
  };
  while (!single || picked.empty()) {
    auto token = commandProcessor().nextToken();
    if (!token) {
      auto handles = nw::ui::askPick({prompt, !single});
      if (!handles) return std::nullopt;
      for (const auto& handle : *handles) {
        const AcDbObjectId id = entityOfHandle(handle);
        if (id.isNull()) acutPrintf(L"\nNo entity has the handle %s.", handle.c_str());
        add({id});
      }
      break;
    }
    if (token->kind == InputToken::Kind::Cancel) return std::nullopt;
    if (token->kind == InputToken::Kind::Enter) break;
    const std::wstring word = upper(token->text);
    if (word.starts_with(L"#")) {
      add({entityOfHandle(word.substr(1))});
    } else if (word == L"L" || word == L"LAST") {
      add({lastEntity()});
    } else if (word == L"ALL") {
      add(selectInCurrentSpace(nullptr, [](const AcDbEntity&) { return true; }));
    } else if (word == L"P" || word == L"PREVIOUS") {
      add(filtered(selections().previous, nullptr));
    } else if (word == L"W" || word == L"C") {
      auto first = nextPointToken();
      auto second = first ? nextPointToken() : std::nullopt;
      if (!second) {
        acutPrintf(L"\nTwo corners are needed.");
        continue;
      }
      add(byPolygon(rectangle(*first, *second), word == L"C", nullptr));
    } else if (auto point = parsePointText(token->text)) {
      const AcDbObjectId id = entityAtPoint(ucsToWcs(*point));
      if (id.isNull()) acutPrintf(L"\n0 found");
      add({id});
    } else {
      acutPrintf(L"\nInvalid selection \"%s\".", token->text.c_str());
    }
  }
  return picked;
}

void newSelectionSet(const std::vector<AcDbObjectId>& ids, ads_name selection) {
  std::vector<AcDbObjectId> unique;
  for (AcDbObjectId id : ids)
    if (!id.isNull() && std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  const std::int64_t number = selections().next++;
  selections().sets[number] = unique;
  selections().previous = unique;
  selection[0] = number;
  selection[1] = kSelectionTag;
}

const std::vector<AcDbObjectId>* selectionSet(const ads_name selection) {
  if (!selection || selection[1] != kSelectionTag) return nullptr;
  const auto it = selections().sets.find(selection[0]);
  return it == selections().sets.end() ? nullptr : &it->second;
}

}  // namespace nw::ed

namespace {

std::vector<AcGePoint3d> pointChain(const void* pt) {
  std::vector<AcGePoint3d> points;
  for (const auto* rb = static_cast<const resbuf*>(pt); rb; rb = rb->rbnext)
    if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
      points.push_back(nw::ed::ucsToWcs({rb->resval.rpoint[0], rb->resval.rpoint[1],
                                         rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]}));
  return points;
}

AcGePoint3d pointArg(const void* pt) {
  const auto* p = static_cast<const double*>(pt);
  return nw::ed::ucsToWcs({p[0], p[1], p[2]});
}

nw::ed::DocumentEditorState* currentState() {
  AcApDocument* document = acDocManager->curDocument();
  return document ? &document->nwEditorState() : nullptr;
}

}  // namespace

int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name selection) {
  using namespace nw::ed;
  if (!selection) return RTERROR;
  AcDbDatabase* db = database();
  if (!db) return RTERROR;
  const std::wstring m = upper(mode ? mode : L"");
  std::vector<AcDbObjectId> ids;
  if (m.empty() || m == L":S" || m == L"_:S") {
    auto picked = pickEntities(L"Select objects:", !m.empty());
    if (!picked) {
      commandProcessor().noteCancelled();
      return RTCAN;
    }
    ids = filtered(*picked, filter);
  } else if (m == L"X" || m == L"_X") {
    ids = filtered(allLayoutEntities(*db), filter);
  } else if (m == L"A" || m == L"_A") {
    ids = selectInCurrentSpace(filter, [](const AcDbEntity&) { return true; });
  } else if (m == L"I" || m == L"_I") {
    if (auto* state = currentState()) ids = filtered(state->pickfirst, filter);
  } else if (m == L"L" || m == L"_L") {
    ids = filtered({lastEntity()}, filter);
  } else if (m == L"P" || m == L"_P") {
    ids = filtered(selections().previous, filter);
  } else if ((m == L"W" || m == L"C" || m == L"_W" || m == L"_C") && pt1 && pt2) {
    ids = byPolygon(rectangle(pointArg(pt1), pointArg(pt2)), m.back() == L'C', filter);
  } else if (m == L"WP" || m == L"CP" || m == L"_WP" || m == L"_CP") {
    const auto points = pointChain(pt1);
    if (points.size() < 3) return RTERROR;
    Polygon polygon;
    for (const auto& p : points) polygon.push_back({p.x, p.y});
    ids = byPolygon(polygon, m.back() == L'P' && m[m.size() - 2] == L'C', filter);
  } else {
    return RTERROR;
  }
  std::erase_if(ids, [](AcDbObjectId id) { return id.isNull() || id.isErased(); });
  if (ids.empty()) return RTERROR;
  newSelectionSet(ids, selection);
  return RTNORM;
}

int acedSSFree(const ads_name selection) {
  if (!nw::ed::selectionSet(selection)) return RTERROR;
  nw::ed::selections().sets.erase(selection[0]);
  return RTNORM;
}

int acedSSLength(const ads_name selection, Adesk::Int32* length) {
  const auto* set = nw::ed::selectionSet(selection);
  if (!set || !length) return RTERROR;
  *length = static_cast<Adesk::Int32>(set->size());
  return RTNORM;
}

int acedSSName(const ads_name selection, Adesk::Int32 index, ads_name entity) {
  const auto* set = nw::ed::selectionSet(selection);
  if (!set || index < 0 || static_cast<std::size_t>(index) >= set->size()) return RTERROR;
  nw::ed::toAdsName((*set)[index], entity);
  return RTNORM;
}

int acedSSAdd(const ads_name entity, const ads_name selection, ads_name result) {
  const AcDbObjectId id = entity ? nw::ed::fromAdsName(entity) : AcDbObjectId();
  if (entity && id.isNull()) return RTERROR;
  if (!selection) {
    nw::ed::newSelectionSet(id.isNull() ? std::vector<AcDbObjectId>() : std::vector<AcDbObjectId>{id}, result);
    return RTNORM;
  }
  const auto* set = nw::ed::selectionSet(selection);
  if (!set) return RTERROR;
  std::vector<AcDbObjectId> ids = *set;
  if (!id.isNull()) ids.push_back(id);
  if (result && selection[0] == result[0] && selection[1] == result[1]) {
    // Adding to the set itself keeps its name.
    std::vector<AcDbObjectId>& kept = nw::ed::selections().sets[selection[0]];
    if (!id.isNull() && std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
    return RTNORM;
  }
  nw::ed::newSelectionSet(ids, result);
  return RTNORM;
}

int acedSSDel(const ads_name entity, const ads_name selection) {
  if (!nw::ed::selectionSet(selection)) return RTERROR;
  auto& set = nw::ed::selections().sets[selection[0]];
  const auto before = set.size();
  std::erase(set, nw::ed::fromAdsName(entity));
  return set.size() == before ? RTERROR : RTNORM;
}

int acedSSMemb(const ads_name entity, const ads_name selection) {
  const auto* set = nw::ed::selectionSet(selection);
  if (!set) return RTERROR;
  return std::find(set->begin(), set->end(), nw::ed::fromAdsName(entity)) != set->end() ? RTNORM : RTERROR;
}

int acedSSSetFirst(const ads_name pickfirst, const ads_name) {
  auto* state = currentState();
  if (!state) return RTERROR;
  std::vector<AcDbObjectId> ids;
  if (pickfirst) {
    const auto* set = nw::ed::selectionSet(pickfirst);
    if (!set) return RTERROR;
    ids = *set;
  }
  state->pickfirst = ids;
  acedEditor->nwNotify([](AcEditorReactor& reactor) { reactor.pickfirstModified(); });
  return RTNORM;
}

int acedSSGetFirst(resbuf** gripSet, resbuf** pickSet) {
  auto* state = currentState();
  if (gripSet) *gripSet = nullptr;
  if (!pickSet) return RTNORM;
  *pickSet = nullptr;
  if (!state || state->pickfirst.empty()) return RTNORM;
  *pickSet = acutNewRb(RTPICKS);
  nw::ed::newSelectionSet(state->pickfirst, (*pickSet)->resval.rlname);
  return RTNORM;
}

int acdbEntLast(ads_name entity) {
  const AcDbObjectId id = nw::ed::lastEntity();
  if (id.isNull()) return RTERROR;
  nw::ed::toAdsName(id, entity);
  return RTNORM;
}

int acdbEntNext(const ads_name entity, ads_name next) {
  AcDbDatabase* db = nw::ed::database();
  if (!db || !next) return RTERROR;
  // Each complex entity is followed by its sub-entities (vertices or attributes, then SEQEND).
  std::vector<AcDbObjectId> ids;
  for (AcDbObjectId id : nw::ed::allLayoutEntities(*db)) {
    ids.push_back(id);
    if (auto subs = db->nwImpl().subentities.find(id.stub()); subs != db->nwImpl().subentities.end())
      ids.insert(ids.end(), subs->second.begin(), subs->second.end());
  }
  std::erase_if(ids, [](AcDbObjectId id) { return id.isErased(); });
  auto it = ids.begin();
  if (entity && (entity[0] || entity[1])) {
    it = std::find(ids.begin(), ids.end(), nw::ed::fromAdsName(entity));
    if (it == ids.end()) return RTERROR;
    ++it;
  }
  if (it == ids.end()) return RTERROR;
  nw::ed::toAdsName(*it, next);
  return RTNORM;
}

int acdbEntDel(const ads_name entity) {
  AcDbEntity* opened = nullptr;
  const AcDbObjectId id = nw::ed::fromAdsName(entity);
  if (id.isNull()) return RTERROR;
  const bool erased = id.isErased();
  if (acdbOpenAcDbEntity(opened, id, AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  const Acad::ErrorStatus status = opened->erase(!erased);
  opened->close();
  return status == Acad::eOk ? RTNORM : RTERROR;
}
