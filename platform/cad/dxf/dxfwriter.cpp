// Writing a database as DXF.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxfclasses.h"
#include "platform/cad/dxf/dxfio.h"
#include "platform/cad/dxf/dxfpartfiler.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/dxf/orderedpieces.h"
#include "platform/cad/dxf/unuseddimblocks.h"
#include "platform/win/numtext.h"

namespace nw::cad {
namespace {

// The code lines of group codes 0 to 1071, right-aligned in three places.
const std::array<std::string, 1072> kCodeLines = [] {
  std::array<std::string, 1072> codes;
  for (int c = 0; c < 1072; ++c) {
    std::string digits = std::to_string(c);
    codes[c] = std::string(digits.size() < 3 ? 3 - digits.size() : 0, ' ') + digits + "\n";
  }
  return codes;
}();

// A value the reader would refuse (a real that is "inf" or "nan"): the file is not written, as
// it could not be opened again.
struct UnwritableValue {
  std::string what;
};

// Texts made beforehand on the saving thread, by their stubs: those of objects whose text runs
// their class's code.
using PremadeTexts = std::unordered_map<const AcDbStub*, std::string>;

// The DXF text of tags and objects, appended to a buffer. Making an object's text only reads
// the database, so texts of different objects can be made side by side, except for objects
// whose text runs code of their class (application classes, dimension styles): those come
// premade.
class TagText {
 public:
  TagText(const DatabaseImpl& impl, const std::string& acadver, int precision, std::string& out,
          const PremadeTexts* premade = nullptr)
      : impl_(impl), acadver_(acadver), precision_(precision), premade_(premade && !premade->empty() ? premade : nullptr), out_(out) {}

  void tag(int code, std::string_view value) {
    if (code >= 0 && code < static_cast<int>(kCodeLines.size())) {
      out_ += kCodeLines[code];
    } else {
      out_ += std::to_string(code);
      out_ += '\n';
    }
    const dxf::ValueKind kind = dxf::valueKind(code);
    if (kind >= dxf::ValueKind::Real && kind <= dxf::ValueKind::Bool && !dxf::looksNumeric(value, kind != dxf::ValueKind::Real))
      refuse(code, value);
    if (precision_ < 16 && kind == dxf::ValueKind::Real)
      out_ += roundedReal(value);
    else
      dxf::appendOneLine(out_, value);
    out_ += '\n';
  }

  // What is being written, named in a refusal: a header variable's name, or an object's type
  // and handle (set by object()).
  void writing(std::string what) { writing_ = std::move(what); }

  void groups(const GroupList& list) {
    for (const Group& g : list) tag(g.code, g.value);
  }

  // An object with its subentities.
  void object(AcDbObjectId id) {
    const AcDbStub* stub = id.stub();
    if (!stub || stub->erased) return;
    if (premade_)
      if (auto text = premade_->find(stub); text != premade_->end()) {
        out_ += text->second;
        return;
      }
    const std::string& name = impl_.dxfNameOf(stub);
    writing_.clear();
    current_ = stub;
    tag(0, name);
    // A group and a draw-order table keep their erased entities for an undo, but list only what
    // is in the drawing.
    const int memberCode = name == "GROUP" ? 340 : name == "SORTENTSTABLE" ? 331 : 0;
    if (const auto* style = stub->object ? AcDbDimStyleTableRecord::cast(stub->object.get()) : nullptr) {
      GroupList list = DxfWriter::objectGroups(*style);
      subclassMarkers(*style, list);
      completeDimStyle(*style, list);
      arrowheadsByHandle(*style, list);
      groups(list);
    } else if (stub->object) {
      GroupList list = DxfWriter::objectGroups(*stub->object);
      subclassMarkers(*stub->object, list);
      if (memberCode != 0) {
        MemberFilter filter{memberCode};
        std::erase_if(list, [&](const Group& g) { return filter.drops(*this, g.code, g.value); });
      }
      groups(list);
    } else if (const bool owned = ownerWanted(*stub); owned || memberCode != 0 || !storedAsRead(*stub)) {
      // The handle is the stub's: a duplicate handle repaired on reading gets its new one. An
      // object read from R12 gets its handle and owner first, as R2000 on have them.
      if (owned) {
        tag(5, dxf::handleText(stub->handle));
        tag(330, dxf::handleText(stub->ownerHandle));
      }
      bool handleSeen = false;
      MemberFilter filter{memberCode};
      for (std::uint32_t k = 0; k < stub->tagCount; ++k) {
        const dxf::RawTag& t = impl_.tags[stub->tagBegin + k];
        if (!handleSeen && (t.code == 5 || t.code == 105)) {
          handleSeen = true;
          if (!owned) tag(t.code, dxf::handleText(stub->handle));
          continue;
        }
        if (filter.drops(*this, t.code, impl_.value(t))) continue;
        tag(t.code, impl_.value(t));
      }
    }
    auto subs = impl_.subentities.find(const_cast<AcDbStub*>(stub));
    if (subs != impl_.subentities.end())
      for (AcDbObjectId sub : subs->second) object(sub);
  }

  // Whether a handle names an object that is erased or not in the drawing.
  bool gone(std::string_view value) const {
    std::uint64_t handle = 0;
    if (!dxf::parseHandle(value, handle)) return false;
    const AcDbStub* member = impl_.stubOf(handle);
    return member == nullptr || member->erased;
  }

  // Drops, in order, a group's members (340) and a draw-order table's entities (331, each with
  // the sort handle (5) after it) that are gone.
  struct MemberFilter {
    int code;  // 0: nothing is dropped
    bool dropNextSortHandle = false;
    bool drops(const TagText& text, int groupCode, std::string_view value) {
      if (dropNextSortHandle && groupCode == 5) {
        dropNextSortHandle = false;
        return true;
      }
      dropNextSortHandle = false;
      if (code == 0 || groupCode != code || !text.gone(value)) return false;
      dropNextSortHandle = code == 331;
      return true;
    }
  };

  // A table or table record read from R12 has no subclass markers, which R2000 on lay a
  // table's and a record's groups out by: they go before its own groups, after its owner.
  void subclassMarkers(const AcDbObject& object, GroupList& list) const {
    if (!upgradesR12_) return;
    const bool record = object.isKindOf(AcDbSymbolTableRecord::desc());
    if (!record && !object.isKindOf(AcDbSymbolTable::desc())) return;
    if (std::any_of(list.begin(), list.end(), [](const Group& g) { return g.code == 100; })) return;
    bool inGroup = false;
    auto owner = list.begin();
    for (; owner != list.end(); ++owner) {
      if (owner->code == 102) inGroup = !owner->value.empty() && owner->value[0] == '{';
      else if (owner->code == 330 && !inGroup) break;
    }
    if (owner == list.end()) return;
    const GroupList markers = record ? GroupList{{100, "AcDbSymbolTableRecord"}, {100, utf8(object.isA()->name())}}
                                     : GroupList{{100, "AcDbSymbolTable"}};
    list.insert(owner + 1, markers.begin(), markers.end());
  }

 private:
  // Whether a stored object read from R12, which names no owners, is written in a version whose
  // readers take every object's owner (R2000 on).
  bool ownerWanted(const AcDbStub& stub) const {
    if (!upgradesR12_ || !stub.ownerHandle) return false;
    for (std::uint32_t k = 0; k < stub.tagCount; ++k)
      if (impl_.tags[stub.tagBegin + k].code == 330) return false;
    return true;
  }

  // Appends a stored object's tags as one copy of the file's text when that text is already
  // what the tags are written as (code lines as written here, values as kept, the handle the
  // stub's, nothing rounded); false, with nothing appended, when it is not.
  bool storedAsRead(const AcDbStub& stub) {
    if (precision_ < 16 || stub.tagCount == 0) return false;
    const std::string_view text(impl_.text.data(), impl_.text.size());
    const dxf::RawTag* tags = impl_.tags.data() + stub.tagBegin;
    std::size_t from = 0, next = 0;
    bool handleSeen = false;
    for (std::uint32_t k = 0; k < stub.tagCount; ++k) {
      const dxf::RawTag& t = tags[k];
      if (t.code < 0 || t.code >= static_cast<int>(kCodeLines.size())) return false;
      const std::string& line = kCodeLines[t.code];
      const std::size_t end = std::size_t{t.offset} + t.length;
      if (t.offset < line.size() || end >= text.size() || text[end] != '\n') return false;
      // Code lines are a few bytes: compared in place rather than by a call.
      const char* written = text.data() + t.offset - line.size();
      for (std::size_t c = 0; c < line.size(); ++c)
        if (written[c] != line[c]) return false;
      if (k == 0) from = t.offset - line.size();
      else if (t.offset - line.size() != next) return false;
      next = end + 1;
      if (!handleSeen && (t.code == 5 || t.code == 105)) {
        handleSeen = true;
        if (impl_.value(t) != dxf::handleText(stub.handle)) return false;
      }
    }
    out_.append(text.substr(from, next - from));
    return true;
  }

  // A real with at most precision_ decimal places, without trailing zeros ("2.5", "3").
  std::string roundedReal(std::string_view value) const {
    const auto number = nw::parseDouble(value);
    if (!number) return std::string(value);
    std::string text = nw::formatDouble(*number, 'f', precision_);
    if (text.find('.') != std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
  }

  // A dimension style is written whole, every variable with its value or the default it reads
  // with here, so that another program reading the file fills in no default of its own. Style
  // references (340-347) are written only when set; DIMFIT (287) is not written from R2000 on.
  void completeDimStyle(const AcDbDimStyleTableRecord& style, GroupList& list) const {
    if (acadver_ < "AC1024") return;
    const auto marker = std::find_if(list.begin(), list.end(),
                                     [](const Group& g) { return g.code == 100 && g.value == "AcDbDimStyleTableRecord"; });
    if (marker == list.end()) return;
    const auto sectionEnd = std::find_if(marker + 1, list.end(), [](const Group& g) { return g.code == 100 || g.code >= 1000; });
    GroupList missing;
    for (const std::wstring& name : AcDbDimStyleTableRecord::nwVarNames()) {
      Group value;
      if (!style.nwGetVar(name, value) || (value.code >= 340 && value.code <= 347) || value.code == 287) continue;
      if (std::none_of(marker + 1, sectionEnd, [&](const Group& g) { return g.code == value.code; })) missing.push_back(value);
    }
    list.insert(sectionEnd, missing.begin(), missing.end());
  }

  // R12 to R14 name a style's arrowheads by their blocks' names (groups 5, 6, 7); R2000 on by
  // handle (342, 343, 344), which their readers take: a name is written as its block's handle,
  // and an empty one, naming the default arrowhead, is left out.
  void arrowheadsByHandle(const AcDbDimStyleTableRecord& style, GroupList& list) const {
    if (acadver_ < "AC1015") return;
    static const wchar_t* const kVars[] = {L"DIMBLK", L"DIMBLK1", L"DIMBLK2"};
    for (int k = 0; k < 3; ++k) {
      const auto named = std::find_if(list.begin(), list.end(), [&](const Group& g) { return g.code == 5 + k; });
      if (named == list.end() || std::any_of(list.begin(), list.end(), [&](const Group& g) { return g.code == 342 + k; }))
        continue;
      if (const AcDbObjectId block = style.dimId(kVars[k]); !block.isNull())
        *named = {342 + k, handleText(block)};
      else if (named->value.empty())
        list.erase(named);
    }
  }

  [[noreturn]] void refuse(int code, std::string_view value) const {
    const std::string what = !writing_.empty() ? writing_
                             : current_      ? "the " + impl_.dxfNameOf(current_) + " (handle " + dxf::handleText(current_->handle) + ")"
                                             : std::string("the drawing");
    throw UnwritableValue{what + " holds \"" + std::string(value.substr(0, 40)) + "\" in group " + std::to_string(code) +
                          ", which is no number"};
  }

  const DatabaseImpl& impl_;
  const std::string& acadver_;
  std::string writing_;
  const AcDbStub* current_ = nullptr;
  // A drawing read from R12 written as R2000 or later.
  const bool upgradesR12_ = impl_.originalVersion <= "AC1009" && acadver_ >= "AC1015";
  int precision_;
  const PremadeTexts* premade_;
  std::string& out_;
};

class Writer {
 public:
  Writer(const DatabaseImpl& impl, std::string acadver, int precision, const DxfWriter::Sink& sink)
      : impl_(impl), acadver_(std::move(acadver)), precision_(precision), codePage_(drawingCodePage(impl)), sink_(sink),
        text_(impl_, acadver_, precision_, out_) {}

  bool run() {
    out_.reserve(kChunk + (1 << 16));
    header();
    if (acadver_ >= "AC1012") classes();
    tables();
    blocks();
    entities();
    if (acadver_ >= "AC1012") objects();
    for (const RawSection& section : impl_.extraSections) {
      text_.writing("the section " + section.name);
      tag(0, "SECTION");
      tag(2, section.name);
      groups(section.groups);
      tag(0, "ENDSEC");
    }
    tag(0, "EOF");
    pass();
    return !failed_;
  }

 private:
  void tag(int code, std::string_view value) {
    text_.tag(code, value);
    passWhenFull();
  }
  void groups(const GroupList& list) {
    for (const Group& g : list) tag(g.code, g.value);
  }
  void object(AcDbObjectId id) {
    text_.object(id);
    passWhenFull();
  }

  void passWhenFull() {
    if (out_.size() >= kChunk) pass();
  }

  // Hands the text made so far to the sink (whole lines, so a chunk never splits a character).
  // After a refusal the rest is dropped (and large sections are not made).
  void pass() {
    if (!failed_) failed_ = !sink_(utf8Output() ? std::string_view(out_) : dxf::toCodePageOutput(out_, codePage_));
    out_.clear();
  }

  bool utf8Output() const { return dxf::versionIsUtf8(acadver_); }

  // The code page a file before R2007 is written in: the drawing's own when the platform
  // converts it (a file read in it is written back as it was), else Windows-1252.
  static int drawingCodePage(const DatabaseImpl& impl) {
    const HeaderVar* var = impl.headerVar("$DWGCODEPAGE");
    return var && !var->groups.empty() ? dxf::codePageOf(var->groups.front().value.view()) : 1252;
  }
  std::string codePageName() const {
    const HeaderVar* var = impl_.headerVar("$DWGCODEPAGE");
    return codePage_ != 1252 && var ? std::string(var->groups.front().value.view()) : std::string("ANSI_1252");
  }

  void header() {
    tag(0, "SECTION");
    tag(2, "HEADER");
    std::string seed = dxf::handleText(impl_.nextHandle);
    bool wroteVersion = false, wroteSeed = false, wroteCodePage = false;
    auto writeVar = [&](const std::string& name, const GroupList& values) {
      text_.writing("the header variable " + name);
      tag(9, name);
      groups(values);
    };
    for (const HeaderVar& var : impl_.header) {
      if (var.name == "$ACADVER") {
        writeVar(var.name, {{1, acadver_}});
        wroteVersion = true;
      } else if (var.name == "$HANDSEED") {
        writeVar(var.name, {{5, seed}});
        wroteSeed = true;
      } else if (var.name == "$DWGCODEPAGE") {
        // Output is UTF-8 (R2007 on) or the drawing's code page with \U+ escapes (earlier versions).
        writeVar(var.name, {{3, codePageName()}});
        wroteCodePage = true;
      } else {
        writeVar(var.name, var.groups);
      }
    }
    if (!wroteVersion) writeVar("$ACADVER", {{1, acadver_}});
    if (!wroteCodePage) writeVar("$DWGCODEPAGE", {{3, "ANSI_1252"}});
    if (!wroteSeed) writeVar("$HANDSEED", {{5, seed}});
    text_.writing({});
    tag(0, "ENDSEC");
  }

  void classes() {
    tag(0, "SECTION");
    tag(2, "CLASSES");
    groups(impl_.classes);
    const ClassUse use = classUse();
    // Application classes with objects in the drawing that the section does not name yet.
    for (const auto& [cls, firstIsEntity] : use.appClasses) {
      std::string dxfName = utf8(cls->dxfName());
      bool known = false;
      for (const Group& g : impl_.classes)
        if (g.code == 1 && sameName(g.value, dxfName)) known = true;
      if (known) continue;
      tag(0, "CLASS");
      tag(1, dxfName);
      tag(2, utf8(cls->name()));
      tag(3, utf8(cls->appName()));
      tag(90, std::to_string(cls->proxyFlags()));
      tag(91, "0");
      tag(280, "0");
      tag(281, firstIsEntity ? "1" : "0");
    }
    builtinClasses(use.counts);
    tag(0, "ENDSEC");
  }

  // What the CLASSES section tells of the drawing's objects: how many there are of each DXF name
  // and, in drawing order, the application classes with objects open, each with whether its
  // first such object is an entity. A large drawing's objects are looked at side by side.
  struct ClassUse {
    std::vector<std::size_t> counts;  // by index into impl_.dxfNames
    std::vector<std::pair<const AcRxClass*, bool>> appClasses;
  };

  ClassUse classUse() const {
    const std::size_t stubs = impl_.stubs.size();
    const std::size_t parts = dxf::pieceCount(stubs, kStubsPerThread, kMostThreads);
    std::vector<ClassUse> stretches(parts);
    dxf::sideBySide(parts, [&](std::size_t part) {
      ClassUse& use = stretches[part];
      use.counts.assign(impl_.dxfNames.size(), 0);
      const auto end = impl_.stubs.begin() + static_cast<std::ptrdiff_t>(stubs * (part + 1) / parts);
      for (auto stub = impl_.stubs.begin() + static_cast<std::ptrdiff_t>(stubs * part / parts); stub != end; ++stub) {
        if (stub->erased) continue;
        ++use.counts[stub->dxfName];
        if (stub->object) addAppClass(use, stub->object->isA(), stub->isEntity);
      }
    });
    ClassUse use = std::move(stretches.front());
    for (std::size_t part = 1; part < parts; ++part) {
      for (std::size_t i = 0; i < use.counts.size(); ++i) use.counts[i] += stretches[part].counts[i];
      for (const auto& [cls, firstIsEntity] : stretches[part].appClasses) addAppClass(use, cls, firstIsEntity);
    }
    return use;
  }

  static void addAppClass(ClassUse& use, const AcRxClass* cls, bool isEntity) {
    if (cls->isBuiltIn() || std::any_of(use.appClasses.begin(), use.appClasses.end(), [&](const auto& known) { return known.first == cls; }))
      return;
    use.appClasses.emplace_back(cls, isEntity);
  }

  // The built-in classes AutoCAD lists when the drawing holds objects of them, with their
  // instance counts; a class the read section names already stays as read.
  void builtinClasses(const std::vector<std::size_t>& counts) {
    for (const dxf::BuiltinClass& cls : dxf::builtinClasses()) {
      const std::string dxfName(cls.dxfName);
      std::size_t count = 0;
      for (std::size_t i = 0; i < impl_.dxfNames.size(); ++i)
        if (impl_.dxfNames[i] == dxfName) count += counts[i];
      if (count == 0 || std::any_of(impl_.classes.begin(), impl_.classes.end(), [&](const Group& g) {
            return g.code == 1 && sameName(g.value, dxfName);
          }))
        continue;
      tag(0, "CLASS");
      tag(1, dxfName);
      tag(2, cls.className);
      tag(3, cls.appName);
      tag(90, std::to_string(cls.proxyFlags));
      tag(91, std::to_string(count));
      tag(280, "0");
      tag(281, cls.isEntity ? "1" : "0");
    }
  }

  const AcDbSymbolTable* table(TableKind kind) const {
    AcDbObjectId id = impl_.table(kind);
    return id.isNull() ? nullptr : static_cast<const AcDbSymbolTable*>(id.stub()->object.get());
  }

  void tables() {
    tag(0, "SECTION");
    tag(2, "TABLES");
    for (TableKind kind : {TableKind::Vport, TableKind::Ltype, TableKind::Layer, TableKind::Style, TableKind::View,
                           TableKind::Ucs, TableKind::Appid, TableKind::Dimstyle, TableKind::BlockRecord}) {
      const AcDbSymbolTable* t = table(kind);
      if (!t) continue;
      if (kind == TableKind::BlockRecord && acadver_ < "AC1012") continue;
      std::vector<AcDbObjectId> records = t->nwRecordIds();
      if (kind == TableKind::BlockRecord) std::erase_if(records, [&](AcDbObjectId id) { return unusedBlocks_.count(id.stub()) != 0; });
      tableObject(*t, records.size());
      for (AcDbObjectId record : records) object(record);
      tag(0, "ENDTAB");
    }
    tag(0, "ENDSEC");
  }

  // The table's own groups, its record count (70, the first after its subclass marker or,
  // in R12, the first) set to the records written.
  void tableObject(const AcDbSymbolTable& table, std::size_t count) {
    text_.writing("the " + impl_.dxfNameOf(table.objectId().stub()) + " table");
    tag(0, impl_.dxfNameOf(table.objectId().stub()));
    GroupList list = DxfWriter::objectGroups(table);
    // The table's name comes before its handle, as DXF lays tables out.
    if (auto name = std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == 2; }); name != list.end())
      std::rotate(list.begin(), name, name + 1);
    text_.subclassMarkers(table, list);
    auto start = std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == 100 && g.value == "AcDbSymbolTable"; });
    if (start == list.end()) start = list.begin();
    auto countGroup = std::find_if(start, list.end(), [](const Group& g) { return g.code == 70; });
    if (countGroup != list.end()) countGroup->value = std::to_string(count);
    else list.push_back(Group{70, std::to_string(count)});
    groups(list);
  }

  static bool isSpace(const std::wstring& name) { return sameName(name, L"*Model_Space") || sameName(name, L"*Paper_Space"); }

  void blocks() {
    tag(0, "SECTION");
    tag(2, "BLOCKS");
    std::vector<AcDbObjectId> ids;
    if (const AcDbSymbolTable* t = table(TableKind::BlockRecord)) {
      for (AcDbObjectId id : t->nwRecordIds()) {
        const auto* record = AcDbBlockTableRecord::cast(id.stub()->object.get());
        if (!record || unusedBlocks_.count(id.stub())) continue;
        ids.push_back(record->blockBeginId());
        if (!isSpace(record->name())) {
          const std::vector<AcDbObjectId> entities = record->nwEntityIds();
          ids.insert(ids.end(), entities.begin(), entities.end());
        }
        ids.push_back(record->blockEndId());
      }
    }
    objectsInOrder(ids);
    tag(0, "ENDSEC");
  }

  void entities() {
    tag(0, "SECTION");
    tag(2, "ENTITIES");
    std::vector<AcDbObjectId> ids;
    for (const wchar_t* space : {L"*Model_Space", L"*Paper_Space"}) {
      AcDbObjectId id = impl_.findRecord(TableKind::BlockRecord, space);
      if (id.isNull()) continue;
      const auto* record = AcDbBlockTableRecord::cast(id.stub()->object.get());
      std::vector<AcDbObjectId> entities = record->nwEntityIds();
      if (ids.empty()) ids = std::move(entities);
      else ids.insert(ids.end(), entities.begin(), entities.end());
    }
    objectsInOrder(ids);
    tag(0, "ENDSEC");
  }

  void objects() {
    tag(0, "SECTION");
    tag(2, "OBJECTS");
    objectsInOrder(impl_.objectsOrder);
    tag(0, "ENDSEC");
  }

  // Objects with their subentities. When their text is large it is made in pieces side by side
  // and handed to the sink piece by piece in order; a small drawing starts no thread.
  void objectsInOrder(const std::vector<AcDbObjectId>& ids) {
    const std::size_t bytesPerObject =
        std::max(kOpenedObjectBytes, impl_.stubs.empty() ? 0 : impl_.text.size() / impl_.stubs.size());
    const std::size_t threads = dxf::pieceCount(ids.size() * bytesPerObject, kBytesPerThread, kMostThreads);
    if (threads == 1) {
      for (AcDbObjectId id : ids) object(id);
      return;
    }
    pass();
    if (failed_) return;
    const Pieces pieces = cut(ids, threads);
    PremadeTexts premade;
    for (const AcDbStub* stub : pieces.runningClassCode) {
      std::string made;
      TagText(impl_, acadver_, precision_, made).object(AcDbObjectId(const_cast<AcDbStub*>(stub)));
      premade.emplace(stub, std::move(made));
    }
    const auto makePiece = [&](std::size_t piece, std::string& out) {
      out.reserve(kPieceBytes + kPieceBytes / 4);
      TagText text(impl_, acadver_, precision_, out, &premade);
      for (std::size_t i = piece == 0 ? 0 : pieces.ends[piece - 1]; i < pieces.ends[piece]; ++i) text.object(ids[i]);
      if (!utf8Output()) out = dxf::toCodePageOutput(out, codePage_);
    };
    failed_ = !dxf::passInOrder(pieces.ends.size(), threads, makePiece, sink_);
  }

  // A list of objects cut into pieces of about kPieceBytes of text each, by the size of their
  // stored text or a guess for objects opened or made since.
  struct Pieces {
    std::vector<std::size_t> ends;  // piece i holds the objects before ends[i] from ends[i - 1] on
    std::vector<const AcDbStub*> runningClassCode;  // objects whose text is made by their class's code
  };

  // The list is cut in `parts` stretches side by side; every stretch ends a piece.
  Pieces cut(const std::vector<AcDbObjectId>& ids, std::size_t parts) const {
    std::vector<Pieces> stretches(parts);
    dxf::sideBySide(parts, [&](std::size_t part) {
      Pieces& stretch = stretches[part];
      const std::size_t end = ids.size() * (part + 1) / parts;
      std::size_t bytes = 0;
      for (std::size_t i = ids.size() * part / parts; i < end; ++i) {
        bytes += textBytes(ids[i].stub(), stretch.runningClassCode);
        if (bytes >= kPieceBytes || i + 1 == end) {
          stretch.ends.push_back(i + 1);
          bytes = 0;
        }
      }
    });
    Pieces pieces;
    for (const Pieces& stretch : stretches) {
      pieces.ends.insert(pieces.ends.end(), stretch.ends.begin(), stretch.ends.end());
      pieces.runningClassCode.insert(pieces.runningClassCode.end(), stretch.runningClassCode.begin(), stretch.runningClassCode.end());
    }
    return pieces;
  }

  std::size_t textBytes(const AcDbStub* stub, std::vector<const AcDbStub*>& runningClassCode) const {
    if (!stub || stub->erased) return 0;
    std::size_t bytes = kOpenedObjectBytes;
    if (const AcDbObject* object = stub->object.get()) {
      // Whatever its class's code may touch, the text comes whole with its subentities.
      if (!object->isA()->isBuiltIn() || AcDbDimStyleTableRecord::cast(object)) {
        runningClassCode.push_back(stub);
        return bytes;
      }
    } else if (stub->tagCount > 0) {
      bytes = stub->tagCount * (impl_.text.size() / impl_.tags.size());
    }
    if (!impl_.subentities.empty())
      if (auto subs = impl_.subentities.find(const_cast<AcDbStub*>(stub)); subs != impl_.subentities.end())
        for (AcDbObjectId sub : subs->second) bytes += textBytes(sub.stub(), runningClassCode);
    return bytes;
  }

  const DatabaseImpl& impl_;
  std::string acadver_;
  int precision_;
  int codePage_;
  // The text goes out in chunks of about this size, so a save holds no copy of the drawing's text.
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  // Large sections are made in pieces of about this much text (small, so the few pieces in
  // flight stay a small part of a drawing of a few megabytes), one thread for every
  // kBytesPerThread of it up to kMostThreads (as many as the reader takes).
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 17;
  static constexpr std::size_t kBytesPerThread = std::size_t{1} << 20;
  static constexpr unsigned kMostThreads = 8;
  static constexpr std::size_t kOpenedObjectBytes = 256;  // a guess at the text of an object opened or made
  static constexpr std::size_t kStubsPerThread = std::size_t{1} << 16;  // objects counted for the classes by one thread
  const DxfWriter::Sink& sink_;
  std::string out_;
  TagText text_;
  bool failed_ = false;
  // Left out, as the CAD program leaves them out of a save.
  const std::unordered_set<const AcDbStub*> unusedBlocks_ = unusedDimensionBlocks(impl_);
};

}  // namespace

bool DxfWriter::write(const DatabaseImpl& impl, const std::string& acadver, int precision, const Sink& sink,
                      std::string* refusal) {
  try {
    return Writer(impl, acadver, precision, sink).run();
  } catch (const UnwritableValue& refused) {
    if (refusal) *refusal = refused.what;
    return false;
  }
}

std::string DxfWriter::write(const DatabaseImpl& impl, const std::string& acadver, int precision) {
  std::string text;
  text.reserve(impl.text.size() + (1 << 16));
  const bool whole = write(impl, acadver, precision, [&](std::string_view chunk) {
    text += chunk;
    return true;
  });
  return whole ? text : std::string();
}

GroupList DxfWriter::objectGroups(const AcDbObject& object) {
  GroupList out;
  const AcDbStub* stub = object.stub_;
  const DatabaseImpl* impl = stub ? &stub->database->nwImpl() : nullptr;
  bool dimstyle = impl && impl->dxfNameOf(stub) == "DIMSTYLE";
  out.push_back({dimstyle ? 105 : 5, dxf::handleText(stub ? stub->handle : 0)});
  if (!object.reactors().empty()) {
    out.push_back({102, "{ACAD_REACTORS"});
    for (AcDbObjectId r : object.reactors()) out.push_back({330, handleText(r)});
    out.push_back({102, "}"});
  }
  if (const AcDbObjectId dictionary = object.extensionDictionary(); !dictionary.isNull() && !dictionary.isErased()) {
    out.push_back({102, "{ACAD_XDICTIONARY"});
    out.push_back({360, handleText(dictionary)});
    out.push_back({102, "}"});
  }
  out.insert(out.end(), object.appData().begin(), object.appData().end());
  out.push_back({330, dxf::handleText(stub ? stub->ownerHandle : 0)});
  object.nwGroupsView().appendTo(out);
  const AcRxClass* cls = object.isA();
  if (!cls->isBuiltIn()) {
    out.push_back({100, utf8(cls->name())});
    DxfPartFiler filer(stub ? stub->database : nullptr);
    object.dwgOutFields(&filer);
    out.insert(out.end(), filer.groups().begin(), filer.groups().end());
  }
  out.insert(out.end(), object.nwXdataGroups().begin(), object.nwXdataGroups().end());
  return out;
}

}  // namespace nw::cad
