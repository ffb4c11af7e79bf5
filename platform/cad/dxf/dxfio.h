// The DXF document loader and writer (platform use only): file sections to and from a
// database, and one object's group list to and from its typed object.
//
// Reading ties the tag layer to the model: HEADER variables and CLASSES are kept as groups,
// TABLES, BLOCKS, ENTITIES and OBJECTS become stubs (typed objects are made on first open),
// other sections are kept and written back. Repairs are explicit and logged on the database.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/cad/dbimpl.h"

namespace nw::cad {

class DxfReader {
 public:
  // Fills an empty database from a DXF file's bytes (kept as the database's text). False with impl.lastError on failure.
  static bool read(DatabaseImpl& impl, dxf::FileBytes bytes, const std::string& displayName);
  // The same for bytes made in memory (a copy of them is kept).
  static bool read(DatabaseImpl& impl, std::string_view bytes, const std::string& displayName);
  // Gives a new typed object its groups (those after the (0, type) tag). False when an
  // application class could not read its part (the object is then left to the caller).
  static bool loadGroups(AcDbObject& object, GroupList groups, const AcRxClass* cls);
  // The same for a new object of a built-in class read from the file, straight from its
  // stub's tags (no group list is made first). REQUIRES: the object's stub holds tags.
  static void loadStoredGroups(AcDbObject& object);
  // The class groups and the extended data loadStoredGroups would give an object of the
  // built-in class `cls` from the stub's tags, read where they are. REQUIRES: the stub holds tags.
  static StoredGroups storedGroups(const AcDbStub& stub, const AcRxClass* cls);

 private:
  class Loader;
  // Where an object's groups divide: a table's name first (namedFirst), the head read into the
  // object (handle, owner, reactors, extension dictionary, other applications' 102 groups), the
  // class's groups from `body`, the extended data from `xdata`.
  struct Parts {
    bool namedFirst = false;
    std::size_t body = 0;
    std::size_t xdata = 0;
  };
  // Reads the head into the object, of class `cls`; without an object only finds the parts.
  template <class Source>
  static Parts readHead(AcDbObject* object, const AcRxClass* cls, const Source& source);
};

class DxfWriter {
 public:
  // The whole drawing as DXF of a version ("AC1032"). Each table's record count (its 70) is
  // the count of its records written. Anonymous dimension blocks nothing names are left out
  // (unuseddimblocks.h). Reals keep their text as read or set (round-trip exact)
  // unless precision < 16: then each real is written with at most that many decimal places.
  // A numeric value that is no number ("inf", "nan") is refused, as the reader would refuse
  // it: the text is then empty.
  static std::string write(const DatabaseImpl& impl, const std::string& acadver, int precision = 16);
  // The same text handed to `sink` in chunks of whole lines as it is made (a save streams it to
  // its file). A sink returning false stops the output; write then returns false. A value that
  // is no number stops it too (what was handed on is no whole drawing): write returns false
  // with `refusal` naming the object, the group and the value.
  using Sink = std::function<bool(std::string_view chunk)>;
  static bool write(const DatabaseImpl& impl, const std::string& acadver, int precision, const Sink& sink,
                    std::string* refusal = nullptr);
  // One typed object's groups after its (0, type) tag, as the file gets them.
  static GroupList objectGroups(const AcDbObject& object);
};

}  // namespace nw::cad
