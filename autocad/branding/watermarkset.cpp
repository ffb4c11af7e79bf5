// The watermarks of each drawing, kept by a database reactor.
#include "autocad/branding/watermarkset.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "autocad/branding/kndbwatermark.h"
#include "platform/cad/dbreactor.h"

namespace {

class WatermarkSets : public AcDbDatabaseReactor {
 public:
  const std::vector<AcDbObjectId>& of(AcDbDatabase& database, const std::function<std::vector<AcDbObjectId>()>& walk) {
    auto [at, isNew] = sets_.try_emplace(&database);
    Set& set = at->second;
    if (isNew) database.addReactor(this);
    if (isNew || set.serial != database.nwContentsSerial()) {
      set.serial = database.nwContentsSerial();
      set.ids = walk();
    }
    return set.ids;
  }

  bool knownEmpty(const AcDbDatabase& database) {
    const Set* set = find(&database);
    return set != nullptr && set->serial == database.nwContentsSerial() && set->ids.empty();
  }

  void objectAppended(const AcDbDatabase* database, const AcDbObject* object) override {
    Set* set = find(database);
    if (set == nullptr || KnDbWatermark::cast(object) == nullptr) return;
    std::vector<AcDbObjectId>& ids = set->ids;
    if (std::find(ids.begin(), ids.end(), object->objectId()) == ids.end()) ids.push_back(object->objectId());
  }

  void goodbye(const AcDbDatabase* database) override {
    sets_.erase(database);
    last_ = {};
  }

 private:
  struct Set {
    std::uint64_t serial = 0;  // the database's contents the ids belong to
    std::vector<AcDbObjectId> ids;
  };
  // Every change to a drawing asks for its set, mostly of the same drawing over and over: the
  // last one found is remembered (a set stays where it is until its drawing says goodbye).
  Set* find(const AcDbDatabase* database) {
    if (database != last_.database || last_.set == nullptr) {
      const auto at = sets_.find(database);
      if (at == sets_.end()) return nullptr;
      last_ = {database, &at->second};
    }
    return last_.set;
  }
  std::unordered_map<const AcDbDatabase*, Set> sets_;
  struct Found {
    const AcDbDatabase* database = nullptr;
    Set* set = nullptr;
  };
  Found last_;
};

// Never destroyed: a drawing a static holds may say goodbye at exit.
WatermarkSets& TheSets() {
  static auto* sets = new WatermarkSets;
  return *sets;
}

}  // namespace

const std::vector<AcDbObjectId>& KeptWatermarkIds(AcDbDatabase& database,
                                                  const std::function<std::vector<AcDbObjectId>()>& walk) {
  return TheSets().of(database, walk);
}

bool KeptNoWatermarkIds(const AcDbDatabase& database) { return TheSets().knownEmpty(database); }
