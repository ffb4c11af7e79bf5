// The host layer: layouts and spaces. Layout names, ids and block records in the forms the
// callers need (parallel lists, maps by name or block), model and paper spaces, the active
// viewport, what a space holds (markers, watermarks, viewports, referenced xref blocks), and
// showing or hiding a space's entities. Conventions as in acadgfxdocs.h. Layouts are visited
// in the layout dictionary's order; maps keyed by name compare names case-sensitively.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

// Handle texts of a drawing's objects by the name of the layout that holds them.
using LayoutHandleMap = std::map<CString, std::vector<CString>>;

struct LayoutInfo {
  CString name;
  AcDbObjectId layoutId;
  AcDbObjectId blockId;
};

// What a space holds, sorted by AcadGfxCollectSpaceContents. An id is listed once per entity
// met, so a block referenced twice is listed twice.
struct SpaceContents {
  std::vector<AcDbObjectId> markers;
  std::vector<AcDbObjectId> watermarks;
  std::vector<AcDbObjectId> viewports;
  std::vector<AcDbObjectId> referencedDrawings;     // xref block records that report a path
  std::vector<AcDbObjectId> otherReferencedBlocks;  // xref block records without one
};

// Flags of AcadGfxCollectSpaceContents (watermarks are always collected).
constexpr int kCollectMarkers = 1;
constexpr int kCollectWatermarks = 2;
constexpr int kCollectViewports = 4;
constexpr int kCollectSymbologies = 8;
constexpr int kCollectExternalReferences = 16;

// The class names of the certification entities (both derive from the block reference).
constexpr const wchar_t* kMarkerClassName = L"KnDbMarker";
constexpr const wchar_t* kWatermarkClassName = L"KnDbWatermark";
// Whether the object's class is, or derives from, the class of that name.
bool IsKindOfClassNamed(const AcDbObject* object, const wchar_t* className);
// The same of a class (null: false), so an entity need not be opened to tell.
bool IsKindOfClassNamed(const AcRxClass* cls, const wchar_t* className);

CString AcadGfxGetCurrentLayoutName(AcDbDatabase* database);
// The name of the layout that owns the block record; empty for a block that is no layout.
CString AcadGfxGetBlockRecordLayoutName(AcDbObjectId blockId);
// "Model" or a paper layout's name for an entity of a layout's block (working database).
CString AcadGfxGetOwnerNameOfHandle(CString handleText);
CString AcadGfxGetEntityOwnerName(AcDbObjectId entityId);

std::map<AcDbObjectId, CString> AcadGfxGetLayoutNamesByBlock(AcDbDatabase* databaseOrNull);
CString AcadGfxGetLayoutNameOfBlock(AcDbDatabase* databaseOrNull, AcDbObjectId blockId);
// Appends every layout's id, name and block id at the same position; false when the layout
// dictionary cannot be opened.
bool AcadGfxGetLayoutLists(AcDbDatabase* database, std::vector<AcDbObjectId>& layoutIds, std::vector<CString>& names,
                           std::vector<AcDbObjectId>& blockIds);
// The same without the layout named "Model" (without case).
bool AcadGfxGetPaperLayoutLists(AcDbDatabase* database, std::vector<AcDbObjectId>& layoutIds,
                                std::vector<CString>& names, std::vector<AcDbObjectId>& blockIds);
// The last layout whose name equals `name` without case.
bool AcadGfxFindLayout(AcDbDatabase* database, CString name, AcDbObjectId& layoutId, AcDbObjectId& blockId);
std::map<CString, AcDbObjectId> AcadGfxGetLayoutBlockIds(AcDbDatabase* database);
std::map<CString, AcDbObjectId> AcadGfxGetLayoutIds(AcDbDatabase* database);
std::map<CString, std::pair<AcDbObjectId, AcDbObjectId>> AcadGfxGetLayoutIdPairs(AcDbDatabase* database);
std::vector<LayoutInfo> AcadGfxGetLayoutInfos(AcDbDatabase* database);

AcDbObjectId AcadGfxGetModelSpaceId(AcDbDatabase* database);
// Model space open for write; the caller closes it.
AcDbBlockTableRecord* AcadGfxOpenModelSpace(AcDbDatabase* database);
bool AcadGfxIsModelSpaceCurrent(AcDbDatabase* database);
// Block records whose names begin with "*Paper_Space" (case-sensitive), in table order.
std::vector<AcDbObjectId> AcadGfxGetPaperSpaceBlockIds(AcDbDatabase* database);
// The working database's viewport record "*Active" open for read; the caller closes it.
AcDbViewportTableRecord* AcadGfxOpenActiveViewport();

// Sorts the block's entities into `contents` by the flags: markers (1), watermarks (always),
// viewports (4), and with 8 or 16 the block records of external references met through block
// references. False when the block cannot be read (the lists keep what was found).
bool AcadGfxCollectSpaceContents(AcDbDatabase* database, AcDbObjectId blockId, int flags, SpaceContents& contents);

// Under the current document's lock: every entity of the database's current space visible
// (show) or invisible, the listed entities the opposite. False when the lock is refused or the
// space cannot be read.
bool AcadGfxSetSpaceVisibility(AcDbDatabase* database, bool show, const std::vector<AcDbObjectId>& exceptions);
bool AcadGfxSetSpaceVisibilityAll(AcDbDatabase* database, bool show);
// The entities of the database's current space that are invisible now.
std::vector<AcDbObjectId> AcadGfxInvisibleSpaceEntities(AcDbDatabase* database);
// Opens the entity of the handle for write and sets its visibility (sub-entities included).
bool AcadGfxSetEntityVisibility(AcDbDatabase* database, CString handleText, bool visible);
std::vector<CString> AcadGfxGetHandleTexts(const std::vector<AcDbObjectId>& ids);

// Makes the layout of that name (without case) current: "Model", or the paper layout the
// drawing keeps active (the host enters no other). False when it cannot be entered.
bool MakeLayoutCurrent(AcDbDatabase* database, const CString& layoutName);
