// SymbologyKey: a compact stand-in for the record Symbology::ReadFromEntity makes of an entity,
// read without building the record, so a walk over many entities reads each distinct symbology
// once. It holds the values that record is made from: the entity's class, layer, colour,
// lineweight, linetype and linetype scale, and what the kinds it covers add (open or closed;
// a text's style, justification, size and annotation; a block reference's block, scales and
// rotation). The common values, the text style and the block are keyed by their groups as
// stored, where the entity has the DXF parts that hold them (equal groups read alike), but
// names by the value they read as (a linetype "ByLayer", "BYLAYER" or left out keys alike),
// each spelling read once per database and keyed by a number standing for its value.
//
// Promises:
// - Two entities of one database whose keys one SymbologyKey read are equal read into
//   byte-equal records, as long as the database's tables and the symbology environment do not
//   change in between. Keys are short (a few dozen bytes for common entities): classes and
//   names are numbered in the order one reader meets them, so keys of two readers do not compare.
// - Unequal keys may still stand for equal records (a key keeps values the record gives up,
//   such as two blocks of one dynamic block): callers still group by record.
// - Kinds whose record reads more than these values (multiline text, dimensions, leaders,
//   multileaders, hatches, multilines, solids, civil-design objects) have no key: Read answers
//   false and the record must be read whole.
// - A reader can follow the numbers another one has given so far (Published): it reads the key
//   that reader would read, byte for byte, without opening an entity or numbering anything
//   itself, so followers on other threads may read ahead of it. Where a key needs either, the
//   follower reads none and the reader followed must read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "autocad/symbology/bytekeytable.h"
#include "platform/cad/dbents.h"
#include "platform/cad/groupsview.h"

class SymbologyKey {
 public:
  // Fills the key from the entity (open for read); false, and the key empty, when the entity
  // is null or its kind has no key.
  bool Read(const AcDbEntity* entity);
  // The same of an entity not opened: its class, the groups and extended data it would read and
  // its database; `opened` gives the entity opened where a value must be read from it.
  bool Read(const AcRxClass* cls, const nw::cad::StoredGroups& stored, const AcDbDatabase* database,
            const std::function<const AcDbEntity*()>& opened);
  // The key's bytes: equal bytes, equal keys. Valid until the next Read.
  std::string_view Bytes() const { return bytes_; }
  // Exchanges the key's bytes with `bytes`: a reader that keeps keys takes each without a copy,
  // and the room it gives back serves the next Read.
  void SwapBytes(std::string& bytes) { bytes_.swap(bytes); }

  // The classes and name spellings a reader has numbered, and for which database.
  struct Numbering;
  // What this reader has numbered so far, copied only when it numbered more since the last call.
  // Its numbers never change, so a key read by them is the key this reader would read.
  std::shared_ptr<const Numbering> Published();
  // Whether this reader numbered more since the last Published.
  bool NumberedMore() const { return numberedMore_; }
  // Read by another reader's numbers (this reader then numbers nothing of its own): the key as
  // that reader would read it, true or false as Read answers; none where the read needs the
  // entity opened, a class or spelling `numbering` has not numbered, or fails. Reads only the
  // groups, the class registry and `numbering`, so it may run on another thread than the reader
  // followed.
  std::optional<bool> ReadFollowing(const AcRxClass* cls, const nw::cad::StoredGroups& stored,
                                    const AcDbDatabase* database, std::shared_ptr<const Numbering> numbering);

 private:
  // What a class adds to the common values, as the casts of reading find it.
  enum class Kind {
    kUnkeyed,         // none: the record is read whole
    kCommonOnly,      // nothing: lines, arcs, circles, derived references, other kinds
    kPlainPolyline,   // a lightweight polyline's flags, stored or read
    kClosable,        // whether the curve is closed
    kPlainText,       // style, justification, size (stored or read) and annotation
    kDerivedText,     // the same, read
    kPlainReference,  // block, scales and rotation, stored or read
  };
  struct SeenClass {
    const AcRxClass* cls;
    Kind kind;
  };

  template <class T>
  void Append(const T& value);
  // A count or length in as few bytes as it needs (seven bits a byte); most take one, appended
  // here without a call.
  void AppendCount(std::size_t count) {
    if (count < 0x80)
      bytes_.push_back(static_cast<char>(count));
    else
      AppendLongCount(count);
  }
  void AppendLongCount(std::size_t count);
  // A group code: one byte for the usual codes; codes from kLongCode on take that marker byte and
  // the code in full.
  static constexpr int kLongCode = 0xff;
  void AppendCode(int code) {
    if (static_cast<unsigned>(code) < kLongCode)
      bytes_.push_back(static_cast<char>(code));
    else
      AppendLongCode(code);
  }
  void AppendLongCode(int code);
  void AppendText(const std::wstring& text);
  // What the key takes of the object's parts of one name: the groups of the `codes` only, unless
  // none are given, and the name groups among them (at most two `names`) by the number of what
  // they read as.
  struct PartSpec {
    std::string_view name;
    std::initializer_list<int> codes, names;
  };
  // What a pass over the groups found of a part: whether the object has it, and each name
  // group's first spelling (the views hold while the object is unchanged).
  struct PartFound {
    bool marked = false;
    bool given[2] = {false, false};
    std::string_view spelled[2];
  };
  // In one pass over the groups: the groups of the `entity` part appended to the key, those of
  // the `second` part (where given) to second_, and what was found of each.
  void GatherParts(const nw::cad::GroupsView& groups, const PartSpec& entity, const PartSpec* second,
                   PartFound (&found)[2]);
  // After a part's groups: its name groups, by the number of what `readName(code)` reads of the
  // object for their spelling.
  template <class ReadName>
  void AppendNames(const PartSpec& part, const PartFound& found, ReadName readName);
  // The second part as gathered (marked, its groups and names), or what `read` appends when the
  // object has no such part; the two forms never meet.
  template <class ReadValues, class ReadName>
  void AppendSecondOrRead(const PartSpec& part, const PartFound& found, ReadName readName, ReadValues read);
  // A group's code, length and value, as AppendCode, AppendCount and the bytes append them.
  static void AppendGroupTo(std::string& out, int code, std::string_view value);
  // The number of the name of that code spelled `spelling` (null when left out).
  template <class ReadName>
  std::uint32_t NameNumber(int code, const std::string_view* spelling, ReadName readName);
  template <class T>
  static std::string BytesOf(const T& value);
  static std::string BytesOf(const std::wstring& text);
  // The common values as the entity reads them.
  void AppendEntityValues(const AcDbEntity& entity);
  static Kind KindOf(const AcRxClass* cls);
  // The place of the entity's class among the classes seen (a drawing has a few dozen at most),
  // and its kind.
  std::size_t ClassNumber(const AcRxClass* cls, Kind& kind);

  std::string bytes_;
  std::string second_;  // the second part's groups of the key being read
  // The numbers this reader gives, or those of the reader it follows (then it gives none).
  std::shared_ptr<Numbering> numbering_ = std::make_shared<Numbering>();
  std::shared_ptr<const Numbering> followed_;
  std::shared_ptr<const Numbering> published_;
  bool numberedMore_ = false;
  const Numbering& Numbers() const;
  // The spelling each keyed name code had last, tried first, kept in place when short (as names
  // mostly are).
  struct LastSpelling {
    static constexpr std::size_t kKept = 48;
    bool has = false, given = false;
    std::size_t size = 0;
    char text[kKept];
    std::uint32_t number = 0;
  };
  // The place in the names of a keyed name code. REQUIRES: the code is 8, 6, 7 or 2.
  static std::size_t PlaceOfName(int code);
  std::array<LastSpelling, 4> last_;
  // The number of each value the spellings read as (the code's byte and the value).
  std::unordered_map<std::string, std::uint32_t> values_;
};

struct SymbologyKey::Numbering {
  std::vector<SeenClass> classes;  // a class's number is its place
  // The numbers of one keyed name code's spellings: of each spelling given, and of the name left
  // out and spelled empty apart (the table takes no empty key).
  struct Spellings {
    ByteKeyTable<std::uint32_t> numbers;
    std::optional<std::uint32_t> leftOut, empty;
  };
  std::array<Spellings, 4> names;  // by PlaceOfName
  const AcDbDatabase* database = nullptr;
};
