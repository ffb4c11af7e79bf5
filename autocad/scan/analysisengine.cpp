#include "autocad/scan/analysisengine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commands.h"
#include "autocad/common/scantypes.h"
#include "autocad/scan/blocklibrarycache.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/libraryblockindex.h"
#include "autocad/scan/perclass.h"
#include "autocad/scan/readopened.h"
#include "autocad/scan/reusedfeature.h"
#include "autocad/scan/walkedkeys.h"
#include "autocad/symbology/bytekeytable.h"
#include "autocad/symbology/byteshash.h"
#include "autocad/symbology/mainfieldshash.h"
#include "autocad/symbology/packedsymbology.h"
#include "autocad/symbology/symbologykey.h"
#include "platform/cad/dbstored.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "platform/win/casefold.h"
#include "platform/win/hugepages.h"
#include "platform/win/pagesahead.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretablename.h"

namespace {

// Nested references deeper than this are taken as a cycle and fail the content test.
constexpr int kMaxBlockNesting = 64;

// How far ahead of a walk's writes its error list's pages are made present: two huge pages, so
// one is being made while the walk writes into the one before.
constexpr std::size_t kErrorPagesAhead = 2 * nw::kHugePageBytes;

bool Contains(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A name as far as its first zero character, as the C text of it reads.
CString NameText(std::wstring name) {
  name.resize(std::wcslen(name.c_str()));
  return CString(std::move(name));
}

CString ClassName(const AcDbObject* object) { return CString(object->isA()->name()); }

// The feature that describes records, one after the other.
ReusedFeature& Describer() {
  static ReusedFeature described;
  return described;
}

// The feature describing a record; valid until the next description.
template <class Record>
const Feature& DescribedFeature(const Record& record) {
  return Describer().Describing(record);
}

// A cheap key over the fields that usually tell symbologies apart; equal records always share
// it, so only records in one bucket need the whole byte comparison.
std::size_t GroupKey(const SymbologyRecord& record) {
  auto text = [](const auto& field) {
    return TextHash{}(std::wstring_view(field, std::wcslen(field)));
  };
  std::size_t key = text(record.cLevelNameA);
  auto mix = [&key](std::size_t value) { key ^= value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2); };
  mix(static_cast<std::size_t>(record.iColour));
  mix(static_cast<std::size_t>(record.iWeight));
  mix(text(record.cLineStyleNameA));
  mix(static_cast<std::size_t>(record.elm.iType));
  mix(text(record.elm.cell.cCellNameA));
  mix(text(record.elm.text.cTextStyleNameA));
  return key;
}

// The groups of one walk in creation order, found by record.
class GroupIndex {
 public:
  // Room for as many groups as a walk has entities, taken once: only the part used is ever
  // touched, and a walk of many symbologies would otherwise move its groups at each doubling.
  void MakeRoomFor(std::size_t entities) {
    groups_.reserve(entities);
    earlierOfKey_.reserve(entities);
  }
  // The index of the group whose record equals the symbology's, or of a new one founded with it
  // (its record packed only then). `symbology` was read into a fresh one.
  std::size_t Join(const Symbology& symbology) {
    std::size_t& latest = latestOfKey_.try_emplace(GroupKey(symbology.record), kNone).first->second;
    for (std::size_t index = latest; index != kNone; index = earlierOfKey_[index])
      if (groups_[index].symbology->Holds(symbology.record)) return index;
    earlierOfKey_.push_back(latest);
    latest = groups_.size();
    groups_.push_back(ScanGroup{std::make_shared<const PackedSymbology>(PackedSymbology::OfRead(symbology)), {}, {}});
    return groups_.size() - 1;
  }
  std::vector<ScanGroup>& Groups() { return groups_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::vector<ScanGroup> groups_;
  // The groups of one key, latest first: at most one holds a record, so the order is free.
  std::unordered_map<std::size_t, std::size_t> latestOfKey_;
  std::vector<std::size_t> earlierOfKey_;  // parallel to the groups
};

// What a walk does with an entity. Entities of one symbology key share it, so it is decided
// once per key.
struct EntityOutcome {
  enum class Kind : std::uint8_t { kUnsupported, kLeftOut, kGrouped };
  Kind kind = Kind::kUnsupported;
  int scanType = 0;
  std::size_t group = 0;
};

// The outcomes decided in one walk, by symbology key.
using OutcomesByKey = ByteKeyTable<EntityOutcome>;

// The entities a walk reads, each with its symbology key read (WalkedKeys) one entity ahead at
// least: the outcome table's slot and record for a key are fetched while the entity before it is
// handled, since a drawing of many symbologies has a table too large to stay near the processor.
class KeyedEntities {
 public:
  struct Entry : WalkedKeys::Entry {
    std::optional<std::uint32_t> keyHash;  // hashed once, when first wanted

    OutcomesByKey::HashedKey HashedKey() {
      if (!keyHash) keyHash = OutcomesByKey::Hashed(key).hash;
      return {key, *keyHash};
    }
  };

  KeyedEntities(const SpaceEntities& walked, SymbologyKey& key, const OutcomesByKey& outcomes)
      : keys_(walked, key, WalkedKeys::PlanFor(walked.Ids().size())), outcomes_(outcomes) {
    ReadAhead();
  }
  KeyedEntities(const KeyedEntities&) = delete;
  KeyedEntities& operator=(const KeyedEntities&) = delete;

  // Moves on to the next entity; false at the end. The entry read before is done with. A key
  // whose read failed throws here, when the walk reaches its entity.
  bool Next() {
    current_ ^= 1;
    Entry& entry = entries_[current_];
    if (!entry.entity) return false;
    if (entry.failed) std::rethrow_exception(std::exchange(entry.failed, nullptr));
    // Its slot was fetched while the entity before was handled.
    if (entry.keyed && outcomes_.FetchesAhead()) outcomes_.PrefetchRecord(entry.HashedKey());
    ReadAhead();
    return true;
  }
  Entry& Current() { return entries_[current_]; }

 private:
  void ReadAhead() {
    Entry& entry = entries_[current_ ^ 1];
    entry.entity.reset();
    if (!keys_.Next(entry)) return;
    if (entry.failed || !entry.keyed) return;
    entry.keyHash.reset();
    if (outcomes_.FetchesAhead()) outcomes_.PrefetchSlot(entry.HashedKey());
  }

  WalkedKeys keys_;
  const OutcomesByKey& outcomes_;
  Entry entries_[2];
  int current_ = 1;  // entries_[current_ ^ 1] is read ahead
};

// The symbology a walk reads its entities into, each read into a fresh record, and unpacks its
// groups into. A read that joined a group, or an unpacked group, left that group's record: only
// the words the group keeps are cleared for the next read or unpacking, not the whole record.
// The drawing's tables do not change during a walk, so each spelling of a record name is read
// once.
class EntityReads {
 public:
  explicit EntityReads(Symbology& symbology) : symbology_(symbology) {}

  Symbology& ReadFresh(const AcDbEntity* entity, AcDbDatabase* database) {
    Clear();
    symbology_.ReadFromEntity(entity, database, recordNames_);
    return symbology_;
  }
  // The record last read is `packed`'s (until the next read).
  void HeldBy(const PackedSymbology& packed) { heldBy_ = &packed; }
  // `packed` unpacked (until the next read or unpacking).
  const Symbology& Unpacked(const PackedSymbology& packed) {
    Clear();
    packed.UnpackIntoCleared(symbology_);
    heldBy_ = &packed;
    return symbology_;
  }

 private:
  void Clear() {
    if (heldBy_)
      heldBy_->ClearHolder(symbology_);
    else
      symbology_.Clear();
    heldBy_ = nullptr;
  }

  Symbology& symbology_;
  const PackedSymbology* heldBy_ = nullptr;
  nw::cad::RecordNames recordNames_;
};

// Reads the entity's whole symbology and decides what the walk does with it; a checked entity
// joins its group (founded when its record is new).
EntityOutcome DecideOutcome(const AnalysisEngine& engine, const AcDbEntity* entity, AcDbDatabase* database,
                            const ScanExclusions* exclusions, GroupIndex& index, EntityReads& reads) {
  const Symbology& symbology = reads.ReadFresh(entity, database);
  const SymbologyRecord& record = symbology.record;
  const int elementType = record.elm.iType;
  EntityOutcome outcome;
  if (!engine.IsCheckedEntity(elementType, entity) || AcDbProxyEntity::cast(entity)) return outcome;
  if (exclusions && (exclusions->IgnoresLayer(TextOf(record.cLevelNameA)) ||
                     exclusions->ExcludesBlock(TextOf(record.elm.cell.cCellNameA)))) {
    outcome.kind = EntityOutcome::Kind::kLeftOut;
    return outcome;
  }
  outcome.kind = EntityOutcome::Kind::kGrouped;
  outcome.scanType = LookupElementClass(elementType);
  outcome.group = index.Join(symbology);
  reads.HeldBy(*index.Groups()[outcome.group].symbology);
  return outcome;
}

}  // namespace

bool ConformsInMatchForm(const Symbology& symbology, const FeatureSymbology& feature, const Commands* commands) {
  DrawingScaleState& scaleState = GetDrawingScaleState();
  const double scale = scaleState.CurrentScale();
  const CString alternatives = scaleState.MatchedScalesText();
  const int useRanges = commands ? commands->state.allowRanges : 0;
  return symbology.CompareWithFeature(&feature, scale, alternatives.IsEmpty() ? nullptr : alternatives.GetString(),
                                      nullptr, useRanges, 0, nullptr, 1) == 1;
}

namespace {

// The comparison that decides whether two unmatched symbologies are the same entry.
bool ConformsInIdentityForm(const Symbology& symbology, const Feature& feature) {
  const DrawingScaleFacts neutral;
  return symbology.CompareWithFeature(&feature.Symbology, 1.0, nullptr, nullptr, 0, 1, &neutral, 0) == 1;
}

void ClearDerivedBlockCaches() {
  ResetBlockLibraryPathCache();
  SymbologyBlocks::ClearCaches();
  ClearBlockLibraryCache();
}

// What the table of unmatched symbologies needs of a symbology to find the entries it may be
// identical to and, when it is new, to file it; made while its record is at hand.
struct UnmatchedKeys {
  // A reference to an external drawing (unless strict) is identical to any block entry whatever
  // its main fields: it is compared with every entry.
  bool comparedWithAll = false;
  // Where entries identical to it can be filed: under its main fields, and with its block name.
  std::size_t lookups[2] = {};
  // Where its own entry is filed, from its identity feature: commands and separators are never
  // identical to anything and stay out of the index; an entry that does not check all the main
  // fields is compared with every symbology.
  enum class Filing { kNone, kUnkeyed, kKeyed } filing = Filing::kNone;
  std::size_t fileKey = 0;
};

// The distinct unmatched symbologies of a report run, found through an index: an entry whose
// identity feature checks the main fields can only be identical to a symbology with the same main
// fields (and block name, when it checks that), so only entries under those keys and the few that
// check neither are compared. An entry keeps only its group's packed record; the feature its
// identity comparison is made against is built from it when the entry is compared.
class UnmatchedSymbologies {
 public:
  const std::vector<std::shared_ptr<const PackedSymbology>>& Records() const { return records_; }

  void Clear() {
    records_.clear();
    byKey_.clear();
    unkeyed_.clear();
  }

  // The keys of a symbology, packed as `packed`, whose identity feature is `identity`.
  static UnmatchedKeys KeysOf(const Symbology& symbology, const PackedSymbology& packed, const Feature& identity) {
    const SymbologyRecord& record = symbology.record;
    UnmatchedKeys keys;
    keys.comparedWithAll = record.elm.cell.iCellType == kExternalReferenceCellType && symbology.xrefStrict == 0;
    keys.lookups[0] = KeyOf(packed.MainFieldsHash(), record, KeyKind::kMainFields);
    keys.lookups[1] = KeyOf(packed.MainFieldsHash(), record, KeyKind::kMainFieldsAndBlockName);
    const FeatureSymbology& checked = identity.Symbology;
    if (checked.iElementClass == FEATURETYPE_COMMAND || checked.iElementClass == FEATURETYPE_SEPARATOR) return keys;
    const bool mainFields = checked.Check(bCheckColour) && checked.Check(bCheckWeight) &&
                            checked.Check(bCheckStyle) && checked.Check(bCheckLevel);
    if (!mainFields) {
      keys.filing = UnmatchedKeys::Filing::kUnkeyed;
      return keys;
    }
    const bool blockName = checked.iElementClass == FEATURETYPE_CELL && checked.Check(bCheckCellName);
    keys.filing = UnmatchedKeys::Filing::kKeyed;
    const KeyKind kind = blockName ? KeyKind::kMainFieldsAndBlockName : KeyKind::kMainFields;
    keys.fileKey = KeyOf(MainFieldsHash(checked.rec), checked.rec, kind);
    return keys;
  }

  // `symbology` is `packed` unpacked.
  int Intern(const std::shared_ptr<const PackedSymbology>& packed, const Symbology& symbology) {
    const UnmatchedKeys keys = KeysOf(symbology, *packed, identity_.Identifying(*packed));
    return Intern(packed, keys, [&symbology]() -> const Symbology& { return symbology; });
  }
  // The same with the keys made before; `unpacked()` gives `packed` unpacked, and is only asked
  // for when there are entries to compare it with.
  template <class Unpacked>
  int Intern(const std::shared_ptr<const PackedSymbology>& packed, const UnmatchedKeys& keys, Unpacked unpacked) {
    const std::vector<int> candidates = Candidates(keys);
    if (!candidates.empty()) {
      const Symbology& symbology = unpacked();
      for (int index : candidates) {
        if (ConformsInIdentityForm(symbology, identity_.Identifying(*records_[static_cast<std::size_t>(index)])))
          return index;
      }
    }
    const int index = static_cast<int>(records_.size());
    records_.push_back(packed);
    if (keys.filing == UnmatchedKeys::Filing::kUnkeyed) unkeyed_.push_back(index);
    if (keys.filing == UnmatchedKeys::Filing::kKeyed) byKey_[keys.fileKey].push_back(index);
    return index;
  }

 private:
  enum class KeyKind : std::size_t { kMainFields = 1, kMainFieldsAndBlockName = 2 };

  // `mainFieldsHash` is the record's MainFieldsHash.
  static std::size_t KeyOf(std::size_t mainFieldsHash, const SymbologyRecord& record, KeyKind kind) {
    std::size_t key = mainFieldsHash * 31 + static_cast<std::size_t>(kind);
    if (kind == KeyKind::kMainFieldsAndBlockName)
      key ^= NameHash(TextViewOf(record.elm.cell.cCellNameA)) * 0x100000001b3ULL;
    return key;
  }

  // The entries a symbology of these keys may be identical to, in table order.
  std::vector<int> Candidates(const UnmatchedKeys& keys) const {
    std::vector<int> candidates;
    if (keys.comparedWithAll) {
      candidates.resize(records_.size());
      for (std::size_t i = 0; i < candidates.size(); ++i) candidates[i] = static_cast<int>(i);
      return candidates;
    }
    candidates = unkeyed_;
    for (std::size_t key : keys.lookups)
      if (const auto found = byKey_.find(key); found != byKey_.end())
        candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    std::sort(candidates.begin(), candidates.end());
    return candidates;
  }

  std::vector<std::shared_ptr<const PackedSymbology>> records_;
  ReusedFeature identity_;
  std::unordered_map<std::size_t, std::vector<int>> byKey_;
  std::vector<int> unkeyed_;
};

UnmatchedSymbologies& TheUnmatchedSymbologies() {
  static UnmatchedSymbologies table;
  return table;
}

// The text of an element class, one shared text per class for every error of the process.
const SharedText& ElementClassText(int elementClass) {
  static std::map<int, SharedText> texts;
  auto [entry, added] = texts.try_emplace(elementClass);
  if (added) entry->second = SharedText(CString(std::to_wstring(elementClass)));
  return entry->second;
}

// A text the walk files with its hash, taken once for both the look-up and the filing: an error
// description runs to hundreds of bytes.
struct HashedText {
  std::wstring_view text;
  std::size_t hash = 0;

  friend bool operator==(const HashedText& a, const HashedText& b) { return a.hash == b.hash && a.text == b.text; }
  struct Hash {
    std::size_t operator()(const HashedText& key) const { return key.hash; }
  };
};

// The texts the errors of a walk repeat, one shared text for each: a layer has many groups, and
// groups whose symbologies differ only where their description is silent read alike.
// Each walk starts it afresh; its errors keep their texts.
std::unordered_map<HashedText, SharedText, HashedText::Hash>& WalkErrorTexts() {
  static std::unordered_map<HashedText, SharedText, HashedText::Hash> texts;
  return texts;
}

// The walk's one text equal to `text`; `made()` gives it as a CString, asked only when the walk
// has none yet.
template <class Made>
SharedText SharedWalkText(std::wstring_view text, Made made) {
  const std::size_t hash = TextHash{}(text);
  if (const auto found = WalkErrorTexts().find(HashedText{text, hash}); found != WalkErrorTexts().end())
    return found->second;
  SharedText shared(made());
  // The key views the shared text, which lives as long as its entry.
  WalkErrorTexts().emplace(HashedText{shared.get().str(), hash}, shared);
  return shared;
}

SharedText SharedWalkText(CString&& text) {
  const std::wstring_view view = text.str();
  return SharedWalkText(view, [&text] { return std::move(text); });
}

// "Acad Type:" class ";" and the description with its line breaks as commas.
SharedText ErrorDescriptionText(const wchar_t* className, const CString& description) {
  constexpr std::wstring_view kPrefix = L"Acad Type:";
  const std::wstring_view described = description.str();
  std::wstring text;
  // Sized once: the prefix alone outgrows a short string's room.
  text.reserve(kPrefix.size() + std::wcslen(className) + 1 + described.size());
  text += kPrefix;
  text += className;
  text += L';';
  constexpr std::wstring_view kLineBreak = L"\r\n";
  std::size_t from = 0;
  for (std::size_t found; (found = described.find(kLineBreak, from)) != std::wstring_view::npos;
       from = found + kLineBreak.size()) {
    text.append(described.substr(from, found - from));
    text += L',';
  }
  text.append(described.substr(from));
  return SharedWalkText(CString(std::move(text)));
}

// What an element error says of a symbology: its element class and its description on one line,
// and the error's description for an entity's class, made once for each class in a row (the
// entities of a group are mostly of one class). Its layer name is the walk's one text of that
// name, as is an entity's own where the record cut the name short. Each error takes copies of
// these texts, counted in batches.
class SymbologyTexts {
 public:
  explicit SymbologyTexts(const SymbologyRecord& record) : SymbologyTexts(record, DescribedFeature(record)) {}
  // `described` is the feature describing the record.
  SymbologyTexts(const SymbologyRecord& record, const Feature& described)
      : layer_(SharedWalkText(TextViewOf(record.cLevelNameA), [&record] { return TextOf(record.cLevelNameA); })),
        layerWhole_(layer_.Text().get().GetLength() < kLongestKept),
        elementClass_(ElementClassText(described.Symbology.iElementClass)),
        summaryDescription_(described.GetDescription(true)) {}
  // Shared by the errors of the record's group.
  SharedText ElementClass() { return elementClass_.Next(); }
  // The record's description as the group's summary gives it, taken by the summary once the
  // group's errors are all written.
  CString TakeSummaryDescription() { return std::move(summaryDescription_); }
  // The record's layer name, or the entity's own when the record cut it short.
  SharedText LayerOf(AcDbObjectId entityId) {
    if (layerWhole_) return layer_.Next();
    ReadOpened<AcDbEntity> entity(entityId);
    return entity.get() ? SharedWalkText(NameText(entity.get()->layer())) : layer_.Next();
  }
  // How the stored point texts of an entity of that class are read, found once for each class in
  // a row.
  StoredPointTextsReader PointTextsReader(const AcRxClass* entityClass) {
    if (entityClass != pointClass_ || !pointClassKnown_) {
      pointClass_ = entityClass;
      pointClassKnown_ = true;
      pointTexts_ = AcadGfxStoredPointTextsReader(entityClass);
    }
    return pointTexts_;
  }
  // "Acad Type:" class ";" description.
  SharedText ErrorDescription(const AcRxClass* entityClass) {
    if (entityClass != describedClass_) {
      describedClass_ = entityClass;
      errorDescription_ = SharedText::Copies(ErrorDescriptionText(entityClass->name(), summaryDescription_));
    }
    return errorDescription_.Next();
  }

 private:
  static constexpr int kLongestKept = static_cast<int>(std::extent_v<decltype(SymbologyRecord::cLevelNameA)>) - 1;

  SharedText::Copies layer_;
  bool layerWhole_;  // the record kept the layer's name whole
  SharedText::Copies elementClass_;
  CString summaryDescription_;
  const AcRxClass* describedClass_ = nullptr;
  SharedText::Copies errorDescription_;
  const AcRxClass* pointClass_ = nullptr;
  bool pointClassKnown_ = false;
  StoredPointTextsReader pointTexts_ = nullptr;
};

// The error shows its point's x and y in thousandths only: where the entity keeps their texts,
// the rounding is mostly read off the digits.
void SetErrorPoint(WalkedEntity& entity, SymbologyTexts& symbologyTexts, ElementError& error) {
  StoredPoint fromTexts;
  if (entity.PointRead()) {
    fromTexts = *entity.PointRead();
  } else if (entity.Stored()) {
    fromTexts = PointFromGroups(symbologyTexts.PointTextsReader(entity.Class()), entity.Stored()->body);
  } else if (const AcDbEntity* opened = entity.Opened()) {
    fromTexts = PointFromGroups(symbologyTexts.PointTextsReader(entity.Class()), opened->nwGroupsView());
  }
  if (fromTexts) {
    error.SetPoint(fromTexts->first, fromTexts->second);
    return;
  }
  bool noPoint = false;
  const AcGePoint3d point = AcadGfxGetEntityPoint(entity.Opened(), &noPoint);
  if (noPoint) {
    error.SetNoPoint();
  } else {
    error.SetPoint(point.x, point.y);
  }
}

// Fills the error of an entity.
void FillElementError(WalkedEntity& entity, SymbologyTexts& texts, ElementError& error) {
  error.objectId = entity.Id();
  error.SetHandle(error.objectId.handle());
  error.layer = texts.LayerOf(error.objectId);
  SetErrorPoint(entity, texts, error);
  error.elementClass = texts.ElementClass();
  error.description = texts.ErrorDescription(entity.Class());
}

// The error of an entity, made apart from the list it joins: the shared texts' counts change
// before the list's fresh memory is written, so no count waits on those writes.
ElementError ErrorOf(WalkedEntity& entity, SymbologyTexts& texts) {
  ElementError error;
  FillElementError(entity, texts, error);
  return error;
}

// The symbology index of a group whose entry the walk has not made yet.
constexpr int kGroupNotHandled = -1;

// While a walk runs, each of its errors (from `first` on) holds its group's index in its
// symbologyIndex. Puts them in the order of their groups, each group's in the order written, and
// gives each its group's entry of `symbologyOfGroup`; the errors of groups not handled (no entry,
// or kGroupNotHandled) are dropped. The errors are moved in place, into no fresh memory.
void ArrangeErrors(std::vector<ElementError>& errors, std::size_t first, const std::vector<int>& symbologyOfGroup) {
  ElementError* const slots = errors.data() + first;
  const auto count = static_cast<std::uint32_t>(errors.size() - first);
  const auto handled = [&](int group) {
    return static_cast<std::size_t>(group) < symbologyOfGroup.size() &&
           symbologyOfGroup[static_cast<std::size_t>(group)] != kGroupNotHandled;
  };
  // The first slot of each handled group, the groups in order; the dropped errors go last.
  std::vector<std::uint32_t> nextSlot(symbologyOfGroup.size());
  for (std::uint32_t position = 0; position < count; ++position)
    if (handled(slots[position].symbologyIndex)) ++nextSlot[static_cast<std::size_t>(slots[position].symbologyIndex)];
  std::uint32_t kept = 0;
  for (std::uint32_t& slot : nextSlot) kept += std::exchange(slot, kept);
  // order[i] is the error that slot i takes.
  std::vector<std::uint32_t> order(count);
  bool inPlace = true;
  for (std::uint32_t position = 0, dropped = kept; position < count; ++position) {
    ElementError& error = slots[position];
    std::uint32_t slot = dropped;
    if (handled(error.symbologyIndex)) {
      const auto group = static_cast<std::size_t>(error.symbologyIndex);
      slot = nextSlot[group]++;
      error.symbologyIndex = symbologyOfGroup[group];
    } else {
      ++dropped;
    }
    order[slot] = position;
    inPlace = inPlace && slot == position;
  }
  if (!inPlace) {
    // A cycle's errors lie anywhere in the list: those some steps ahead on it are fetched while
    // the ones before them move.
    constexpr int kFetchedAhead = 8;
    for (std::uint32_t start = 0; start < count; ++start) {
      if (order[start] == start) continue;
      ElementError moving = std::move(slots[start]);
      std::uint32_t slot = start, ahead = order[start];
      for (int step = 0; step < kFetchedAhead && ahead != start; ++step, ahead = order[ahead])
        __builtin_prefetch(slots + ahead, 1);
      while (order[slot] != start) {
        const std::uint32_t from = order[slot];
        if (ahead != start) {
          __builtin_prefetch(slots + ahead, 1);
          ahead = order[ahead];
        }
        slots[slot] = std::move(slots[from]);
        order[slot] = slot;
        slot = from;
      }
      slots[slot] = std::move(moving);
      order[slot] = slot;
    }
  }
  errors.resize(first + kept);
}

// The group of an entity the walk did not group.
constexpr std::uint32_t kNotGrouped = static_cast<std::uint32_t>(-1);

// Gives each group the handles of its entities in walk order (`groupOf` is parallel to `ids`),
// each list made at its full size at once.
void GatherGroupHandles(const std::vector<AcDbObjectId>& ids, const std::vector<std::uint32_t>& groupOf,
                        std::vector<ScanGroup>& groups) {
  std::vector<std::uint32_t> counts(groups.size());
  for (std::uint32_t group : groupOf)
    if (group != kNotGrouped) ++counts[group];
  for (std::size_t group = 0; group < groups.size(); ++group) groups[group].handles.reserve(counts[group]);
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (groupOf[i] != kNotGrouped) groups[groupOf[i]].handles.push_back(ids[i].handle());
}

// What a walk knows of one group: the feature it matches (decided when the group is founded)
// and, for a group that can only end unmatched, the texts its errors share (written while their
// entities are open) and its keys in the unmatched-symbology table. A group that may still pass
// as a conforming block has no texts: its entities are read again at the end, once that is
// decided.
struct GroupOutcome {
  const SessionFeature* feature = nullptr;
  std::unique_ptr<SymbologyTexts> texts;
  UnmatchedKeys unmatchedKeys;
};

// The texts and the keys come of one description of the founding record.
// `packed` is the symbology's.
GroupOutcome OutcomeOfNewGroup(AnalysisEngine& engine, const Symbology& symbology, const PackedSymbology& packed) {
  GroupOutcome outcome;
  engine.MatchGroup(symbology, &outcome.feature);
  const SymbologyRecord& record = symbology.record;
  const bool mayConformAsBlock = engine.blockRules.allowUnknownConformingBlocks &&
                                 LookupElementClass(record.elm.iType) == FEATURETYPE_CELL;
  if (!outcome.feature && !mayConformAsBlock) {
    ReusedFeature& describer = Describer();
    outcome.texts = std::make_unique<SymbologyTexts>(record, describer.Describing(packed));
    outcome.unmatchedKeys = UnmatchedSymbologies::KeysOf(symbology, packed, describer.IdentifyingDescribed());
  }
  return outcome;
}

// The group's entry in the unmatched-symbology table. A group with texts had its keys made when
// it was founded and is unpacked through `reads` only when there are entries to compare it with;
// one without is unpacked there first.
int InternGroup(const ScanGroup& group, const GroupOutcome& outcome, EntityReads& reads) {
  if (!outcome.texts) return TheUnmatchedSymbologies().Intern(group.symbology, reads.Unpacked(*group.symbology));
  return TheUnmatchedSymbologies().Intern(group.symbology, outcome.unmatchedKeys,
                                          [&]() -> const Symbology& { return reads.Unpacked(*group.symbology); });
}

// The engine's scan-type counters and handle lists as CountScanType keeps them, with the
// entries of the last scan type held, since the entities of a walk come in runs of one type. A
// list the walk adds to takes its room once, for as many handles as the walk has entities.
class ScanTypeTally {
 public:
  ScanTypeTally(AnalysisEngine& engine, std::size_t entities) : engine_(engine), entities_(entities) {}
  void Count(int scanType, AcDbHandle handle) {
    if (!count_ || scanType != scanType_) {
      scanType_ = scanType;
      count_ = &engine_.scanTypeCounts[scanType];
      handles_ = nullptr;
    }
    ++*count_;
    if (handle.isNull()) return;
    if (!handles_) {
      handles_ = &engine_.scanTypeHandles[scanType];
      if (std::find(roomMade_.begin(), roomMade_.end(), scanType) == roomMade_.end()) {
        roomMade_.push_back(scanType);
        // Walks of many layouts add to one list: it still grows at least twofold.
        if (const std::size_t needed = handles_->size() + entities_; needed > handles_->capacity())
          handles_->reserve(std::max(needed, handles_->capacity() * 2));
      }
    }
    handles_->push_back(handle);
  }

 private:
  AnalysisEngine& engine_;
  std::size_t entities_;
  std::vector<int> roomMade_;  // the scan types whose lists have their room
  int scanType_ = 0;
  int* count_ = nullptr;
  std::vector<AcDbHandle>* handles_ = nullptr;
};

// The summaries of earlier walks over the same drawing (names compared without case) that a
// walk's groups may merge with, found by match state and record. A walk's own groups all differ
// in record, so the summaries it adds are never looked for.
class EarlierSummaries {
 public:
  EarlierSummaries(std::vector<FeatureSummaryEntry>& summaries, const CString& drawingFile) : summaries_(summaries) {
    const std::wstring folded = nw::foldCase(drawingFile.str());
    // Summaries come in runs of one drawing: a name is folded when it differs from the last one.
    const CString* lastName = nullptr;
    bool lastSame = false;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
      const CString& name = summaries[i].fileName;
      if (!lastName || name != *lastName) lastSame = name == drawingFile || nw::foldCase(name.str()) == folded;
      lastName = &name;
      if (lastSame && summaries[i].symbology)
        positions_[KeyOf(*summaries[i].symbology, summaries[i].matched != 0)].push_back(i);
    }
  }
  // The first earlier summary of that match state and record, or null.
  FeatureSummaryEntry* Find(const PackedSymbology& symbology, bool matched) const {
    const auto found = positions_.find(KeyOf(symbology, matched));
    if (found == positions_.end()) return nullptr;
    for (std::size_t i : found->second) {
      FeatureSummaryEntry& entry = summaries_[i];
      if ((entry.matched != 0) == matched && entry.symbology->SameRecord(symbology)) return &entry;
    }
    return nullptr;
  }

 private:
  static std::size_t KeyOf(const PackedSymbology& symbology, bool matched) {
    return symbology.MainFieldsHash() * 2 + matched;
  }

  std::vector<FeatureSummaryEntry>& summaries_;
  std::unordered_map<std::size_t, std::vector<std::size_t>> positions_;
};

// Adds a walk's group to the engine's summaries, merging with the first earlier entry of the same
// match state, drawing and record. An unmatched group's texts give up their description to it,
// and a new entry takes the group's handles; else the group's record is described for it.
void AddFeatureSummary(AnalysisEngine& engine, const EarlierSummaries& earlier, ScanGroup& group,
                       const SessionFeature* feature, SymbologyTexts* texts, const SharedText& drawingFile) {
  const int count = static_cast<int>(group.handles.size());
  if (FeatureSummaryEntry* entry = earlier.Find(*group.symbology, feature != nullptr)) {
    entry->elementCount += count;
    entry->handles.append(group.handles);
    return;
  }
  FeatureSummaryEntry& entry = engine.featureSummaries.emplace_back();
  entry.symbology = group.symbology;
  if (texts) {
    entry.description = texts->TakeSummaryDescription();
  } else {
    entry.description = DescribedFeature(*group.symbology).GetDescription(true);
  }
  entry.fileName = drawingFile;
  entry.elementCount = count;
  entry.handles = std::move(group.handles);
  if (feature) {
    entry.matched = 1;
    entry.featureId = feature->Id;
    entry.featureName = feature->Name;
    if (const SessionFeatureTable* table = engine.FindFeatureTableById(feature->TableIndex)) {
      entry.featureTable = table->GetName();
      entry.dataSource = table->GetDataSourceName();
    }
  }
}

}  // namespace

bool ScanExclusions::IgnoresLayer(const CString& layer) const {
  return std::any_of(ignoredLayers.begin(), ignoredLayers.end(),
                     [&layer](const CString& ignored) { return ignored.CompareNoCase(layer) == 0; });
}

bool ScanExclusions::ExcludesBlock(const CString& blockName) const {
  return !blockName.IsEmpty() && excludedBlocks.count(blockName) != 0;
}

AnalysisEngine::AnalysisEngine() = default;
AnalysisEngine::~AnalysisEngine() = default;

AnalysisEngine& GetAnalysisEngine() {
  static AnalysisEngine engine;
  return engine;
}

void AnalysisEngine::AttachSettings(Commands* commands) {
  if (commands_ || !commands) return;
  commands_ = commands;
  commands_->state.zoomPercent = 50.0;
  commands_->state.forceZoom = 1;
  ResetCheckedScanTypes();
  commands_->state.allowRanges = 1;
  layerScope = 1;
  layerListText = L"1-63";
}

void AnalysisEngine::SetScanCriteria(const std::vector<int>& scanTypes) { CheckedScanTypes() = scanTypes; }

void AnalysisEngine::ResetCounters() {
  scanTypeCounts.clear();
  for (int code : kScanTypeCodes) scanTypeCounts[code] = 0;
  scanTypeCounts[kUnsupportedScanType] = 0;
  scanTypeHandles.clear();
}

void AnalysisEngine::ResetUnsupported() {
  unsupportedCount = 0;
  unsupportedClasses.clear();
  unsupportedIds.clear();
}

bool AnalysisEngine::IsCheckedEntity(int elementType, const AcDbEntity* entity) const {
  if (!commands_) return false;
  const int code = GetElementClass(elementType);
  const bool checked = Contains(CheckedScanTypes(), code) && Contains(EnabledScanTypes(), code);
  if (code != FEATURETYPE_CELL || !checked) return checked;
  if (!blockRules.checkBlocks) return false;
  // Only a plain reference stands for an external drawing; derived references are the
  // plug-in's own entities.
  if (entity && entity->isA() == AcDbBlockReference::desc()) {
    const auto* reference = static_cast<const AcDbBlockReference*>(entity);
    ReadOpened<AcDbBlockTableRecord> block(reference->blockTableRecord());
    if (block.get() && (block.get()->isFromExternalReference() || block.get()->isFromOverlayReference())) return false;
  }
  return true;
}

bool AnalysisEngine::ScanBlockTableRecord(AcDbDatabase* database, AcDbObjectId spaceId,
                                          std::vector<ElementError>& errors, const ScanExclusions* exclusions,
                                          bool showProgress, std::optional<SpaceEntities> entities) {
  if (!database) return false;
  // The walk's errors stand after the earlier ones in the order they are written, each holding
  // its group until the group's entry is made; they are put in the order of their groups, the
  // groups not handled left out, whenever the walk ends.
  const std::size_t firstError = errors.size();
  std::vector<int> symbologyOfGroup;
  try {
    if (spaceId.isNull()) spaceId = database->currentSpaceId();
    // One text for the summaries of the walk: a drawing of many symbologies has thousands.
    const SharedText drawingFile(AcadGfxGetDatabaseFileName(database));
    candidates_.reset();
    WalkErrorTexts().clear();
    GroupIndex index;
    // A group keeps its record packed; the full one is read into, and unpacked into, this one.
    const auto symbology = std::make_unique<Symbology>();
    EntityReads reads(*symbology);
    // Parallel to the groups: each is matched when founded, so the errors of a group that can
    // only end unmatched are written while their entities are open.
    std::vector<GroupOutcome> outcomesOfGroups;
    const auto addError = [&](std::size_t group, ElementError&& error) {
      errors.emplace_back(std::move(error)).symbologyIndex = static_cast<int>(group);
    };
    {
      ReadOpened<AcDbBlockTableRecord> space(spaceId);
      if (!space.get()) return false;
      SymbologyKey key;
      OutcomesByKey outcomes;
      // Entities in a row mostly share their key: the last one's outcome is tried first.
      std::string lastKey;
      EntityOutcome lastOutcome;
      const SpaceEntities& walked = entities ? *entities : entities.emplace(*space.get());
      const std::vector<AcDbObjectId>& entityIds = walked.Ids();
      ScanTypeTally scanTypes(*this, entityIds.size());
      // Room for an error of every entity: only the part written is ever touched, in huge pages
      // where the system gives them (a large drawing's errors take tens of MiB).
      if (const std::size_t needed = firstError + entityIds.size(); needed > errors.capacity()) {
        errors.reserve(std::max(needed, errors.capacity() * 2));
        nw::adviseHugePages(errors.data(), errors.capacity() * sizeof(ElementError));
      }
      // Its fresh pages are made present a few huge pages ahead of the walk's writes, on a
      // thread of their own: the system zeroes each one at its first touch, and where it must
      // first get the page back (a virtual machine's host takes memory freed a while ago), that
      // touch stops the walk for milliseconds.
      nw::PagesAhead errorPages(errors.data() + firstError, (errors.capacity() - firstError) * sizeof(ElementError),
                                kErrorPagesAhead);
      index.MakeRoomFor(entityIds.size());
      outcomesOfGroups.reserve(entityIds.size());
      std::vector<std::uint32_t> groupOfEntity(entityIds.size(), kNotGrouped);
      for (KeyedEntities walk(walked, key, outcomes); walk.Next();) {
        KeyedEntities::Entry& entry = walk.Current();
        WalkedEntity& entity = *entry.entity;
        const AcDbObjectId id = entity.Id();
        EntityOutcome outcome;
        if (!entry.keyed) {
          outcome = DecideOutcome(*this, entity.Opened(), database, exclusions, index, reads);
        } else if (entry.key == lastKey) {
          outcome = lastOutcome;
        } else {
          if (const EntityOutcome* known = outcomes.Find(entry.HashedKey())) {
            outcome = *known;
          } else {
            outcome = DecideOutcome(*this, entity.Opened(), database, exclusions, index, reads);
            outcomes.Add(entry.HashedKey(), outcome);
          }
          lastKey.assign(entry.key);
          lastOutcome = outcome;
        }
        if (outcome.kind == EntityOutcome::Kind::kUnsupported) {
          RecordUnsupportedEntity(entity.Opened());
        } else if (outcome.kind == EntityOutcome::Kind::kGrouped) {
          const AcDbHandle handle = id.handle();
          scanTypes.Count(outcome.scanType, handle);
          ScanGroup& group = index.Groups()[outcome.group];
          // Only this entity's read can have founded the group: its symbology is at hand.
          if (outcome.group == outcomesOfGroups.size())
            outcomesOfGroups.push_back(OutcomeOfNewGroup(*this, *symbology, *group.symbology));
          GroupOutcome& groupOutcome = outcomesOfGroups[outcome.group];
          if (groupOutcome.texts) {
            addError(outcome.group, ErrorOf(entity, *groupOutcome.texts));
            errorPages.Reached((errors.size() - firstError) * sizeof(ElementError));
          }
          if (!groupOutcome.texts && !groupOutcome.feature) group.entityIds.append(id);
          groupOfEntity[entry.position] = static_cast<std::uint32_t>(outcome.group);
        }
      }
      GatherGroupHandles(entityIds, groupOfEntity, index.Groups());
      // Their room is not held while the groups are handled.
      entities.reset();
    }

    // The summaries with their large records get their room in one step.
    if (const std::size_t needed = featureSummaries.size() + outcomesOfGroups.size();
        needed > featureSummaries.capacity())
      featureSummaries.reserve(std::max(needed, featureSummaries.capacity() * 2));

    symbologyOfGroup.assign(index.Groups().size(), kGroupNotHandled);
    const EarlierSummaries earlier(featureSummaries, drawingFile);
    int handled = 0;
    for (std::size_t groupIndex = 0; groupIndex < index.Groups().size(); ++groupIndex) {
      ScanGroup& group = index.Groups()[groupIndex];
      GroupOutcome& outcome = outcomesOfGroups[groupIndex];
      const int count = static_cast<int>(group.handles.size());
      if (outcome.feature) {
        AddFeatureSummary(*this, earlier, group, outcome.feature, nullptr, drawingFile);
      } else if (outcome.texts || !AcceptsAsConformingBlock(group)) {
        symbologyOfGroup[groupIndex] = InternGroup(group, outcome, reads);
        if (!outcome.texts) {
          outcome.texts = std::make_unique<SymbologyTexts>(symbology->record, DescribedFeature(*group.symbology));
          for (AcDbObjectId id : group.entityIds) {
            ReadOpened<AcDbEntity> entity(id);
            if (!entity.get()) {
              addError(groupIndex, ElementError());
              continue;
            }
            WalkedEntity walked(*entity.get());
            addError(groupIndex, ErrorOf(walked, *outcome.texts));
          }
        }
        AddFeatureSummary(*this, earlier, group, nullptr, outcome.texts.get(), drawingFile);
      }
      outcome = GroupOutcome();
      handled += count;
      CProgressDlg* progress = showProgress ? CProgressDlg::Instance() : nullptr;
      if (progress) {
        progress->SetPosition(handled);
        progress->SendMessage(CProgressDlg::kProgressMessage, static_cast<WPARAM>(handled), 0);
        if (progress->cancelled) {
          ArrangeErrors(errors, firstError, symbologyOfGroup);
          return false;
        }
      }
    }
    ArrangeErrors(errors, firstError, symbologyOfGroup);
    return true;
  } catch (const std::exception&) {
    ArrangeErrors(errors, firstError, symbologyOfGroup);
    MessageBox(nullptr, L"Exception in checking file ...", L"Normwright", MB_OK);
    return false;
  }
}

const SessionFeature* AnalysisEngine::FindMatchingFeature(const Symbology& symbology, int skipFlags) {
  for (const SessionFeature* feature : Candidates().For(symbology)) {
    if (feature->Flags & skipFlags) continue;
    if (ConformsInMatchForm(symbology, feature->Symbology(), commands_)) return feature;
  }
  return nullptr;
}

FeatureCandidates& AnalysisEngine::Candidates() {
  const bool useRanges = commands_ && commands_->state.allowRanges != 0;
  if (!candidates_ || candidates_->UsesRanges() != useRanges)
    candidates_ = std::make_unique<FeatureCandidates>(sessionTables_, useRanges);
  return *candidates_;
}

bool AnalysisEngine::AcceptsAsConformingBlock(const ScanGroup& group) {
  if (!blockRules.allowUnknownConformingBlocks || group.entityIds.empty() ||
      LookupElementClass(group.symbology->ElementType()) != FEATURETYPE_CELL)
    return false;
  ReadOpened<AcDbBlockReference> first(group.entityIds.front());
  return first.get() && IsBlockContentConforming(first.get());
}

bool AnalysisEngine::MatchGroup(const Symbology& symbology, const SessionFeature** matched) {
  const SessionFeature* feature = FindMatchingFeature(symbology, kFeatureFlagFolder | kFeatureFlagHidden);
  if (matched) *matched = feature;
  return feature != nullptr;
}

bool AnalysisEngine::IsElementMatched(const AcDbEntity* entity) {
  Symbology symbology;
  symbology.ReadFromEntity(entity);
  const int elementType = symbology.record.elm.iType;
  if (!IsCheckedEntity(elementType, entity)) {
    RecordUnsupportedEntity(entity);
    return true;
  }
  CountScanType(LookupElementClass(elementType), entity->getHandle());
  return FindMatchingFeature(symbology, kFeatureFlagFolder | kFeatureFlagNoBlockContent | kFeatureFlagHidden) !=
         nullptr;
}

bool AnalysisEngine::IsBlockContentConforming(const AcDbBlockReference* reference) {
  return IsBlockContentConforming(reference, 0);
}

bool AnalysisEngine::IsBlockContentConforming(const AcDbBlockReference* reference, int depth) {
  if (!reference || depth > kMaxBlockNesting) return false;
  try {
    ReadOpened<AcDbBlockTableRecord> block(reference->blockTableRecord());
    if (!block.get()) return false;
    for (AcDbObjectId id : block.get()->nwEntityIds()) {
      ReadOpened<AcDbEntity> entity(id);
      if (!entity.get()) continue;
      if (const AcDbBlockReference* nested = AcDbBlockReference::cast(entity.get())) {
        if (!blockRules.allowNestedBlocks) return false;
        if (!IsElementMatched(nested) && !IsBlockContentConforming(nested, depth + 1)) return false;
      } else if (!IsElementMatched(entity.get())) {
        return false;
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool AnalysisEngine::DescribeElement(AcDbObjectId entityId, ElementError& error) {
  ReadOpened<AcDbEntity> entity(entityId);
  if (!entity.get()) return false;
  Symbology symbology;
  symbology.ReadFromEntity(entity.get());
  SymbologyTexts texts(symbology.record);
  WalkedEntity walked(*entity.get());
  FillElementError(walked, texts, error);
  return true;
}

void AnalysisEngine::RecordUnsupportedEntity(const AcDbEntity* entity) {
  if (!entity) return;
  const CString className = ClassName(entity);
  if (className.CompareNoCase(L"AcDbViewport") == 0) return;
  ++unsupportedCount;
  ++unsupportedClasses[className];
  unsupportedIds.append(entity->objectId());
  CountScanType(kUnsupportedScanType, entity->getHandle());
}

void AnalysisEngine::CountScanType(int scanType, AcDbHandle handle) {
  ++scanTypeCounts[scanType];
  if (!handle.isNull()) scanTypeHandles[scanType].push_back(handle);
}

const SessionFeatureTable* AnalysisEngine::FindFeatureTableById(int tableId) const {
  for (const std::unique_ptr<SessionFeatureTable>& table : sessionTables_)
    if (table && table->GetTableIndex() == tableId) return table.get();
  return nullptr;
}

void AnalysisEngine::DescribeScanScope(CString& text) const {
  if (!commands_) return;
  CString types;
  if (std::all_of(EnabledScanTypes().begin(), EnabledScanTypes().end(),
                  [](int code) { return Contains(CheckedScanTypes(), code); })) {
    types = L"all";
  } else {
    const std::pair<int, const wchar_t*> named[] = {{0, L"Block"}, {1, L"Linear"}, {3, L"Text and Dimension"}};
    for (const auto& [code, name] : named) {
      if (!Contains(CheckedScanTypes(), code)) continue;
      if (!types.IsEmpty()) types += L", ";
      types += name;
    }
    if (types.IsEmpty()) types = L"no";
  }
  CString layers;
  if (layerScope == 0) {
    layers.Format(L"all layers displayed in view %s", L"Current");
  } else if (layerScope == 1) {
    layers = L"all layers";
  } else {
    layers.Format(L"layers: '%s'", layerListText.GetString());
  }
  DrawingScaleState& scaleState = GetDrawingScaleState();
  CString scale = L"1.000";
  if (scaleState.apply != 0) scale.Format(L"'%.5lf'", scaleState.CurrentScale());
  CString formatted;
  formatted.Format(text.GetString(), types.GetString(), layers.GetString(), L"in the current drawing",
                   scale.GetString());
  if (scaleState.multipleScales != 0)
    formatted.AppendFormat(L"\r\nAlternative scales of '%s' are also allowed.", scaleState.allowedScalesText.GetString());
  text = formatted;
}

bool AnalysisEngine::LoadSessionFeatureTables(const std::vector<CString>& names, CString* failure) {
  if (HasSessionFeatureTables()) {
    if (SessionFeatureTableNames() == names) return true;
    UnloadSessionFeatureTables();
  }
  int tableIndex = 1;
  for (const CString& name : names) {
    std::unique_ptr<SessionFeatureTable> loaded = SessionFeatureTable::Load(name, tableIndex++);
    if (!loaded) {
      UnloadSessionFeatureTables();
      if (failure != nullptr)
        failure->Format(IsValidFeatureTableName(name)
                            ? L"The feature table '%s' is missing from the standards database or cannot be read."
                            : L"'%s' is not a valid feature table name.",
                        name.GetString());
      return false;
    }
    std::erase_if(sessionTables_,
                  [&name](const std::unique_ptr<SessionFeatureTable>& held) { return held->GetName() == name; });
    sessionTables_.push_back(std::move(loaded));
  }
  candidates_.reset();
  ClearDerivedBlockCaches();
  return true;
}

bool AnalysisEngine::HasSessionFeatureTables() const { return !sessionTables_.empty(); }

void AnalysisEngine::UnloadSessionFeatureTables() {
  sessionTables_.clear();
  candidates_.reset();
  ClearDerivedBlockCaches();
}

void AnalysisEngine::EndDrawing() {
  featureSummaries.clear();
  candidates_.reset();
  ClearDerivedBlockCaches();
}

void AnalysisEngine::EndRun() {
  UnloadSessionFeatureTables();
  featureSummaries.clear();
}

std::vector<CString> AnalysisEngine::SessionFeatureTableNames() const {
  std::vector<CString> names;
  for (const std::unique_ptr<SessionFeatureTable>& table : sessionTables_) names.push_back(table->GetName());
  return names;
}


const std::vector<std::shared_ptr<const PackedSymbology>>& GetUnmatchedSymbologyTable() {
  return TheUnmatchedSymbologies().Records();
}

void ClearUnmatchedSymbologyTable() { TheUnmatchedSymbologies().Clear(); }

int InternUnmatchedSymbology(const ScanGroup& group) {
  return TheUnmatchedSymbologies().Intern(group.symbology, group.symbology->Unpacked());
}

bool LoadSessionFeatureTables(const std::vector<CString>& names, CString* failure) {
  return GetAnalysisEngine().LoadSessionFeatureTables(names, failure);
}
bool HasSessionFeatureTables() { return GetAnalysisEngine().HasSessionFeatureTables(); }
void UnloadSessionFeatureTables() { GetAnalysisEngine().UnloadSessionFeatureTables(); }
