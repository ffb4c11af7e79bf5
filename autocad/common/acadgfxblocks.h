// The host layer: block definitions, block references and their attributes. Block names and
// ids, renaming and emptying blocks, references of a block and their scales, dynamic block
// references, attribute maps and definitions, attribute synchronisation, and the standard
// arrowhead blocks. Conventions as in acadgfxdocs.h.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

struct AttributeDefinitionInfo {
  CString tag;
  AcGePoint3d position;
  AcGePoint3d alignmentPoint;
  double height = 0;
};

// The reference's block name; for a dynamic block reference the dynamic block's own name.
CString AcadGfxGetBlockName(const AcDbBlockReference* reference);
// Every block record's name in table order (spaces and anonymous blocks included).
std::vector<CString> AcadGfxGetBlockNames(AcDbDatabase* database);
std::vector<CString> AcadGfxListBlockNames(AcDbDatabase* database);
// Block name to record id (names compared case-sensitively).
std::map<CString, AcDbObjectId> AcadGfxGetBlockIdsByName(AcDbDatabase* database);
bool AcadGfxBlockExists(AcDbDatabase* database, CString blockName);
// True when the named block allows uniform scaling only.
bool AcadGfxIsBlockUniformlyScaled(AcDbDatabase* database, CString blockName);
// False when the block is missing or the host refuses the new name.
bool AcadGfxRenameBlock(AcDbDatabase* database, CString oldName, CString newName);
// Erases every entity of the named block definition; the definition stays.
void AcadGfxEraseBlockContents(AcDbDatabase* database, CString blockName);
// Copies the named block definition, with the records its entities use, into the target
// (wblock cloning). A block of that name already in the target stays as it is, and that counts
// as success. False when the source has no such block or the copy fails.
bool AcadGfxCloneBlock(AcDbDatabase* source, CString blockName, AcDbDatabase* target);
// AcadGfxCloneBlock from a drawing file read into a side database (others may read it too);
// false when the drawing cannot be read.
bool AcadGfxImportBlockFromFile(CString drawingPath, CString blockName, AcDbDatabase* target);
// All references to the block, indirect ones (through nested blocks) included.
std::vector<AcDbObjectId> AcadGfxGetBlockReferenceIds(AcDbObjectId blockId);
// The reference's scale factors; (0,0,0) when it cannot be opened.
AcGeScale3d AcadGfxGetBlockReferenceScale(AcDbObjectId referenceId);
// The dynamic references placed directly in any layout whose dynamic block is the named one.
std::vector<AcDbObjectId> AcadGfxGetDynamicBlockReferenceIds(AcDbDatabase* database, CString blockName);

// (tag, text) of each attribute of the reference in its order, duplicate tags kept, then of each
// constant attribute definition of its block whose tag none of them has: a constant attribute
// shows in every reference without an attribute of its own.
std::vector<std::pair<CString, CString>> AcadGfxGetAttributeTexts(const AcDbBlockReference* reference);
std::map<AcDbObjectId, std::pair<CString, CString>> AcadGfxGetAttributesById(const AcDbBlockReference* reference);
// Tag to definition for each attribute definition of the block (a later duplicate tag wins).
std::map<CString, AttributeDefinitionInfo> AcadGfxGetAttributeDefinitions(AcDbObjectId blockId);
std::map<CString, AttributeDefinitionInfo> AcadGfxGetAttributeDefinitionsOfReference(const AcDbBlockReference* reference);
// (block name, tag) of every attribute definition of every block whose name does not begin
// with "*", blocks in name order, tags in tag order. The drawing is the open document of that
// path or is read without sharing; when it cannot be read a message box says so and the list
// is empty.
std::vector<std::pair<CString, CString>> AcadGfxGetDrawingAttributeTags(CString drawingPath);
// Aligns the reference's attributes (open for write) with its block's definitions: position,
// alignment point, rotation and height follow the definitions through the reference's
// transform; attributes whose tag has no definition are erased; none are added.
void AcadGfxSyncAttributes(AcDbBlockReference* reference);
// The same alignment, keeping attributes whose tag has no definition.
void AcadGfxRealignAttributes(AcDbBlockReference* reference);

// The host's 20 standard arrowhead names; "_ClosedFilled" (the default) has no block.
std::vector<CString> GetArrowheadBlockNames();
// The block id of each named arrowhead ("_ClosedFilled" in any case gives the null id): the
// drawing's block of that name, else for a built-in arrowhead its block made now, as the CAD host
// makes one when a style or a leader names it (dbarrowheads.h); other names without a block are
// left out. Null database: the working one.
std::vector<AcDbObjectId> AcadGfxGetArrowIds(std::vector<CString> names, AcDbDatabase* database);
// "_ClosedFilled" for the null id, otherwise the block record's name (empty for an id that
// is not a block record).
std::vector<CString> AcadGfxGetArrowNames(std::vector<AcDbObjectId> ids, AcDbDatabase* database);
