// The key follows Symbology::ReadFromEntity kind by kind, in the same order of casts; a value
// that reading takes from the entity is in the key, or the kind has none.
#include "autocad/symbology/symbologykey.h"

#include <cstring>
#include <cwctype>
#include <type_traits>

#include "autocad/symbology/entityannotation.h"
#include "autocad/symbology/stylelookups.h"

namespace {

// Where the values the key needs are stored (their DXF parts and group codes): the common
// values (layer, colour, lineweight, linetype, linetype scale) in the "AcDbEntity" part; a
// lightweight polyline's flags (70) in "AcDbPolyline"; a text's style name (7), height (40),
// width factor (41) and justification (72, 73) in "AcDbText"; a block reference's block name
// (2), scales (41, 42, 43) and rotation (50) in "AcDbBlockReference". The drawing layer reads
// a value from the groups of its code inside the parts of that name (all of them, in order),
// so equal stored groups read alike; those of a whole part are a superset of what reading its
// values gives. Names are the exception: programs spell one name in several ways ("ByLayer",
// "BYLAYER" or no group at all; a layer in another case than its record), so the name groups
// (layer 8 and linetype 6, text style 7, block 2) are keyed by the number of the value they read
// as.
constexpr std::string_view kEntityPart = "AcDbEntity";
constexpr std::initializer_list<int> kEntityNames = {8, 6};
constexpr std::string_view kPolylinePart = "AcDbPolyline";
constexpr std::initializer_list<int> kPolylineCodes = {70};
constexpr std::string_view kTextPart = "AcDbText";
constexpr std::initializer_list<int> kTextCodes = {7, 40, 41, 72, 73};
constexpr std::initializer_list<int> kTextNames = {7};
constexpr std::string_view kReferencePart = "AcDbBlockReference";
constexpr std::initializer_list<int> kReferenceCodes = {2, 41, 42, 43, 50};
constexpr std::initializer_list<int> kReferenceNames = {2};

// What a follower cannot read itself: the reader it follows reads that key.
struct NotFollowed {};

bool Contains(std::initializer_list<int> codes, int code) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

// What the casts of Symbology::ReadFromEntity find of the class, in their order; civil-design
// objects read as "Unknown <class>" only, without their common values.
SymbologyKey::Kind SymbologyKey::KindOf(const AcRxClass* cls) {
  const wchar_t* name = cls->name();
  for (const wchar_t* prefix : {L"AECC", L"CIMF"}) {
    int i = 0;
    while (prefix[i] != 0 && name[i] != 0 && static_cast<wchar_t>(std::towupper(name[i])) == prefix[i]) ++i;
    if (prefix[i] == 0) return Kind::kUnkeyed;
  }
  const auto is = [cls](const AcRxClass* kind) { return cls->isDerivedFrom(kind); };
  if (is(AcDbPolyline::desc())) return cls == AcDbPolyline::desc() ? Kind::kPlainPolyline : Kind::kClosable;
  if (is(AcDbLine::desc()) || is(AcDbArc::desc()) || is(AcDbCircle::desc())) return Kind::kCommonOnly;
  if (is(AcDbEllipse::desc()) || is(AcDbSpline::desc())) return Kind::kClosable;
  if (is(AcDbMline::desc()) || is(AcDbHatch::desc()) || is(AcDbSolid::desc()) || is(AcDbLeader::desc()) ||
      is(AcDbMLeader::desc()))
    return Kind::kUnkeyed;
  if (is(AcDbCurve::desc())) return Kind::kClosable;
  if (is(AcDbText::desc())) return cls == AcDbText::desc() ? Kind::kPlainText : Kind::kDerivedText;
  if (is(AcDbMText::desc())) return Kind::kUnkeyed;
  // Derived references read as their common values only: the class in the key tells them.
  if (is(AcDbBlockReference::desc()))
    return cls == AcDbBlockReference::desc() ? Kind::kPlainReference : Kind::kCommonOnly;
  if (is(AcDbDimension::desc())) return Kind::kUnkeyed;
  return Kind::kCommonOnly;
}

const SymbologyKey::Numbering& SymbologyKey::Numbers() const {
  if (followed_) return *followed_;
  return *numbering_;
}

std::size_t SymbologyKey::ClassNumber(const AcRxClass* cls, Kind& kind) {
  const std::vector<SeenClass>& classes = Numbers().classes;
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (classes[i].cls == cls) {
      kind = classes[i].kind;
      return i;
    }
  if (followed_) throw NotFollowed{};
  kind = KindOf(cls);
  numbering_->classes.push_back({cls, kind});
  numberedMore_ = true;
  return numbering_->classes.size() - 1;
}

std::size_t SymbologyKey::PlaceOfName(int code) { return code == 8 ? 0 : code == 6 ? 1 : code == 7 ? 2 : 3; }

template <class ReadName>
std::uint32_t SymbologyKey::NameNumber(int code, const std::string_view* spelling, ReadName readName) {
  const std::size_t place = PlaceOfName(code);
  LastSpelling& last = last_[place];
  // Entities in a row often share their names: the spelling the code had last is tried first.
  if (last.has && last.given == (spelling != nullptr) &&
      (!spelling ||
       (spelling->size() == last.size && (last.size == 0 || std::memcmp(spelling->data(), last.text, last.size) == 0))))
    return last.number;
  const Numbering::Spellings& known = Numbers().names[place];
  const std::optional<std::uint32_t>* apart =
      !spelling ? &known.leftOut : spelling->empty() ? &known.empty : nullptr;
  const std::uint32_t* found = apart ? (*apart ? &**apart : nullptr) : known.numbers.Find(*spelling);
  std::uint32_t number = found ? *found : 0;
  if (!found) {
    if (followed_) throw NotFollowed{};
    std::string value(1, static_cast<char>(code));
    value += readName(code);
    number = values_.try_emplace(std::move(value), static_cast<std::uint32_t>(values_.size())).first->second;
    Numbering::Spellings& names = numbering_->names[place];
    if (!spelling)
      names.leftOut = number;
    else if (spelling->empty())
      names.empty = number;
    else
      names.numbers.Add(*spelling, number);
    numberedMore_ = true;
  }
  last.has = !spelling || spelling->size() <= LastSpelling::kKept;
  last.given = spelling != nullptr;
  if (spelling && last.has) {
    if (!spelling->empty()) std::memcpy(last.text, spelling->data(), spelling->size());
    last.size = spelling->size();
  }
  last.number = number;
  return number;
}

void SymbologyKey::GatherParts(const nw::cad::GroupsView& groups, const PartSpec& entity, const PartSpec* second,
                              PartFound (&found)[2]) {
  const PartSpec* const parts[2] = {&entity, second};
  std::string* const outs[2] = {&bytes_, &second_};
  int inside = -1;  // the part of the groups passed, -1 for neither
  groups.forEach([&](const nw::cad::GroupView& group) {
    if (group.code == 100) {
      inside = group.value == entity.name ? 0 : second && group.value == second->name ? 1 : -1;
      if (inside >= 0) found[inside].marked = true;
      return;
    }
    if (inside < 0) return;
    const PartSpec& part = *parts[inside];
    if (part.codes.size() != 0 && !Contains(part.codes, group.code)) return;
    if (Contains(part.names, group.code)) {
      PartFound& named = found[inside];
      const std::size_t i = group.code == *part.names.begin() ? 0 : 1;
      if (!named.given[i]) named.spelled[i] = group.value;
      named.given[i] = true;
      return;
    }
    AppendGroupTo(*outs[inside], group.code, group.value);
  });
}

template <class ReadName>
void SymbologyKey::AppendNames(const PartSpec& part, const PartFound& found, ReadName readName) {
  // A name's code never stands among the groups before it, so the two do not run together.
  for (std::size_t i = 0; i < part.names.size(); ++i) {
    const int code = part.names.begin()[i];
    AppendCode(code);
    Append(NameNumber(code, found.given[i] ? &found.spelled[i] : nullptr, readName));
  }
}

template <class ReadValues, class ReadName>
void SymbologyKey::AppendSecondOrRead(const PartSpec& part, const PartFound& found, ReadName readName,
                                      ReadValues read) {
  Append(found.marked);
  if (!found.marked) {
    read();
    return;
  }
  bytes_.append(second_);
  AppendNames(part, found, readName);
}

void SymbologyKey::AppendGroupTo(std::string& out, int code, std::string_view value) {
  char head[1 + sizeof code + 10];
  std::size_t length = 0;
  if (static_cast<unsigned>(code) < kLongCode) {
    head[length++] = static_cast<char>(code);
  } else {
    head[length++] = static_cast<char>(kLongCode);
    std::memcpy(head + length, &code, sizeof code);
    length += sizeof code;
  }
  std::size_t count = value.size();
  for (; count >= 0x80; count >>= 7) head[length++] = static_cast<char>(0x80 | (count & 0x7f));
  head[length++] = static_cast<char>(count);
  out.append(head, length);
  out.append(value);
}

template <class T>
std::string SymbologyKey::BytesOf(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string SymbologyKey::BytesOf(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

void SymbologyKey::AppendEntityValues(const AcDbEntity& entity) {
  AppendText(entity.layer());
  Append(static_cast<int>(entity.colorIndex()));
  const int weight = entity.lineWeight();
  Append(weight == AcDb::kLnWtByLwDefault ? LineweightDefault() : weight);
  AppendText(entity.linetype());
  Append(entity.linetypeScale());
}

template <class T>
void SymbologyKey::Append(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void SymbologyKey::AppendLongCount(std::size_t count) {
  while (count >= 0x80) {
    bytes_.push_back(static_cast<char>(0x80 | (count & 0x7f)));
    count >>= 7;
  }
  bytes_.push_back(static_cast<char>(count));
}

void SymbologyKey::AppendLongCode(int code) {
  bytes_.push_back(static_cast<char>(kLongCode));
  Append(code);
}

void SymbologyKey::AppendText(const std::wstring& text) {
  AppendCount(text.size());
  bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

std::shared_ptr<const SymbologyKey::Numbering> SymbologyKey::Published() {
  if (!published_ || numberedMore_) published_ = std::make_shared<const Numbering>(*numbering_);
  numberedMore_ = false;
  return published_;
}

std::optional<bool> SymbologyKey::ReadFollowing(const AcRxClass* cls, const nw::cad::StoredGroups& stored,
                                                const AcDbDatabase* database,
                                                std::shared_ptr<const Numbering> numbering) {
  if (numbering != followed_) {
    followed_ = std::move(numbering);
    last_ = {};
  }
  if (!followed_) return std::nullopt;
  // Kinds whose key always reads the entity opened are left to the reader followed at once.
  for (const SeenClass& seen : followed_->classes)
    if (seen.cls == cls && (seen.kind == Kind::kClosable || seen.kind == Kind::kDerivedText)) return std::nullopt;
  static const std::function<const AcDbEntity*()> notOpened = []() -> const AcDbEntity* { throw NotFollowed{}; };
  try {
    return Read(cls, stored, database, notOpened);
  } catch (...) {
    return std::nullopt;
  }
}

bool SymbologyKey::Read(const AcDbEntity* entity) {
  if (!entity) {
    bytes_.clear();
    return false;
  }
  return Read(entity->isA(), {entity->nwGroupsView(), nw::cad::GroupsView(entity->nwXdataGroups())},
              entity->database(), [entity] { return entity; });
}

bool SymbologyKey::Read(const AcRxClass* cls, const nw::cad::StoredGroups& stored, const AcDbDatabase* database,
                        const std::function<const AcDbEntity*()>& opened) {
  const nw::cad::GroupsView& groups = stored.body;
  bytes_.clear();
  Kind kind = Kind::kUnkeyed;
  AppendCount(ClassNumber(cls, kind));
  if (kind == Kind::kUnkeyed) {
    bytes_.clear();
    return false;
  }
  const auto entityName = [&](int code) {
    const AcDbEntity* entity = opened();
    return BytesOf(code == 8 ? entity->layer() : entity->linetype());
  };
  static constexpr PartSpec kEntity{kEntityPart, {}, kEntityNames};
  static constexpr PartSpec kPolyline{kPolylinePart, kPolylineCodes, {}};
  static constexpr PartSpec kText{kTextPart, kTextCodes, kTextNames};
  static constexpr PartSpec kReference{kReferencePart, kReferenceCodes, kReferenceNames};
  // The kinds whose values a part of their own holds too: both parts are gathered in one pass.
  const PartSpec* const second = kind == Kind::kPlainPolyline    ? &kPolyline
                                 : kind == Kind::kPlainText      ? &kText
                                 : kind == Kind::kPlainReference ? &kReference
                                                                 : nullptr;
  if (database != Numbers().database) {
    if (followed_) throw NotFollowed{};
    for (Numbering::Spellings& names : numbering_->names) names = {};
    values_.clear();
    numbering_->database = database;
    numberedMore_ = true;
    last_ = {};
  }
  // The stored groups and the values read are told apart, so the two forms never meet.
  const std::size_t start = bytes_.size();
  Append(true);
  second_.clear();
  PartFound found[2];
  GatherParts(groups, kEntity, second, found);
  if (found[0].marked) {
    AppendNames(kEntity, found[0], entityName);
  } else {
    bytes_.resize(start);
    Append(false);
    AppendEntityValues(*opened());
  }

  switch (kind) {
    case Kind::kPlainPolyline: {
      AppendSecondOrRead(kPolyline, found[1], [](int) { return std::string(); },
                         [&] { Append(static_cast<const AcDbPolyline*>(opened())->isClosed()); });
      break;
    }
    case Kind::kClosable:
      Append(static_cast<const AcDbCurve*>(opened())->isClosed());
      break;
    case Kind::kPlainText:
    case Kind::kDerivedText: {
      const auto text = [&] { return static_cast<const AcDbText*>(opened()); };
      const auto readText = [&] {
        Append(text()->textStyle().stub());
        Append(text()->horizontalMode());
        Append(text()->verticalMode());
        Append(text()->height());
        Append(text()->widthFactor());
      };
      // Attributes and their definitions keep their vertical mode in a part of their own.
      if (kind == Kind::kPlainText)
        AppendSecondOrRead(kText, found[1], [&](int) { return BytesOf(text()->textStyle().stub()); }, readText);
      else
        readText();
      // Annotative is told by extended data: a text without any is not.
      bool annotative = false;
      const bool readable = stored.xdata.size() != 0 && AcadGfxIsAnnotative(text(), annotative) == 0;
      Append(readable && annotative);
      if (readable && annotative) AppendText(AcadGfxGetAnnotationScaleListText(text()).str());
      break;
    }
    case Kind::kPlainReference: {
      const auto reference = [&] { return static_cast<const AcDbBlockReference*>(opened()); };
      const auto blockName = [&](int) { return BytesOf(reference()->blockTableRecord().stub()); };
      AppendSecondOrRead(kReference, found[1], blockName, [&] {
        Append(reference()->blockTableRecord().stub());
        const AcGeScale3d scales = reference()->scaleFactors();
        Append(scales.sx);
        Append(scales.sy);
        Append(scales.sz);
        Append(reference()->rotation());
      });
      break;
    }
    case Kind::kCommonOnly:
    case Kind::kUnkeyed:
      break;
  }
  return true;
}
