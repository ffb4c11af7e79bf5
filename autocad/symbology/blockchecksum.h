// The block-definition checksum: whether two definitions of a block (as a rule the drawing's
// and a library's) draw the same elements with the same properties.
//
// A definition's entities are walked in their order; each class feeds a fixed list of its
// defining values (points, vectors and doubles as IEEE-754, integers as 32-bit, flags as one
// byte, all little-endian; texts as UTF-8 of at most 1,024 bytes, never split inside a
// character), most followed by a property tail of the upper-cased layer name (a leading "$0$"
// dropped), the lineweight and the upper-cased linetype name. Nested block references feed
// their definitions (ten levels in all), and an unloaded external reference feeds the model
// space of the drawing at its path. The checksum is the digest of the shared 1 MB checksum
// buffer (KnChecksumBuffer): the SHA-1 of the bytes fed while they fit in it, as five words; a
// definition from which nothing was fed gives five zero words. Watermarks, markers and
// proxies feed nothing; attribute definitions feed only while the settings include them; a
// class without a row feeds its class name.
//
// Style names (text style, dimension style) are looked up in the database given, or in the
// working database when none is. An entity that cannot be opened is passed over. Nothing is
// reported. Main thread only, not re-entrant.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/mfc/afx.h"

class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbEntity;
class AcDbAttribute;

using BlockChecksum = std::array<std::uint32_t, 5>;

struct BlockChecksumSettings {
  // _NORMWRIGHT_CHECK_BLOCK_ELEMENT_PROPS: the property tail is fed.
  bool checkElementProperties = true;
  // _NORMWRIGHT_INCLUDE_ATTRIB_IN_HASH: attribute definitions are fed.
  bool includeAttributes = false;
};
BlockChecksumSettings& GetBlockChecksumSettings();

// REQUIRES: the record open for read.
BlockChecksum ComputeBlockChecksum(const AcDbBlockTableRecord* record, AcDbDatabase* database = nullptr);
// Without a counter: a top-level computation, its checksum. With one: a nested definition fed
// into the running computation (the counter raised for its length); none is returned.
std::optional<BlockChecksum> ComputeBlockChecksumRecursive(const AcDbBlockTableRecord* record, AcDbDatabase* database,
                                                           int* nestingCounter);

// The entity's layer and linetype names, the attribute's tag; none when they cannot be had.
std::optional<CString> GetEntityLayerName(const AcDbEntity* entity);
std::optional<CString> GetEntityLinetypeName(const AcDbEntity* entity);
std::optional<CString> GetAttributeTag(const AcDbAttribute* attribute);
