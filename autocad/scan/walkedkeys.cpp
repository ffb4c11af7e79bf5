#include "autocad/scan/walkedkeys.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "autocad/common/acadgfxlayouts.h"
#include "autocad/scan/coordinatetext.h"
#include "autocad/scan/spaceentities.h"
#include "platform/cad/dbents.h"

namespace {

// Fewer entities than this are read on the walk's thread: starting workers would not pay.
constexpr std::size_t kEntitiesForWorkers = 32768;
// The walk leaves other work to the machine: its own thread and a few readers keep ahead of it.
constexpr unsigned kMostWorkers = 3;
// A reader that numbered more publishes its numbers at most once in this many entities (and at
// the end of each chunk): each publication copies them.
constexpr std::size_t kEntitiesPerPublication = 256;

// Both certification entities derive from the block reference; other entities skip the names.
bool IsCertificationClass(const AcRxClass* cls) {
  return cls->isDerivedFrom(AcDbBlockReference::desc()) &&
         (IsKindOfClassNamed(cls, kWatermarkClassName) || IsKindOfClassNamed(cls, kMarkerClassName));
}

}  // namespace

bool IsWalkedClass(const AcRxClass* cls) {
  return cls && cls->isDerivedFrom(AcDbEntity::desc()) && !IsCertificationClass(cls);
}

bool ReadKey(SymbologyKey& key, WalkedEntity& entity) {
  if (!entity.Stored()) return key.Read(entity.Opened());
  return key.Read(entity.Class(), *entity.Stored(), entity.Id().database(), [&entity] { return entity.Opened(); });
}

StoredPoint PointFromGroups(StoredPointTextsReader reader, const nw::cad::GroupsView& groups) {
  if (!reader) return std::nullopt;
  const std::optional<std::pair<std::string_view, std::string_view>> texts = reader(groups);
  if (!texts) return std::nullopt;
  const std::optional<double> x = CoordinateOfStoredText(texts->first), y = CoordinateOfStoredText(texts->second);
  if (!x || !y) return std::nullopt;
  return std::pair(*x, *y);
}

// The workers and the ring of chunks they fill: chunk c of the space's entities goes to slot
// c % slots, which a worker fills once the walk is done with chunk c - slots. The lock guards the
// counters, the slots' chunk numbers and the published numbers; a slot's reads belong to the
// worker filling it until its chunk number is set, then to the walk until it is done with it.
class WalkedKeys::Workers {
 public:
  // What a worker read of one walked entity, or left to the walk's thread.
  struct Read {
    std::size_t position = 0;
    const AcRxClass* cls = nullptr;  // null: the walk's thread asks the database
    bool byWalk = true;               // the walk's thread reads the key (none below)
    bool keyed = false;
    std::optional<nw::cad::StoredGroups> stored;
    std::string key;
    std::optional<StoredPoint> point;  // of an entity keyed here
  };

  Workers(const SpaceEntities& walked, SymbologyKey& key, const Plan& plan)
      : walked_(walked),
        key_(key),
        chunk_(plan.chunk),
        chunks_((walked.Ids().size() + plan.chunk - 1) / plan.chunk),
        slots_(std::max<std::size_t>(1, plan.chunksAhead)) {
    for (Slot& slot : slots_) slot.reads.resize(chunk_);
    // The walk's thread reads the first chunk itself: its reader numbers what the workers then
    // follow, once it has published (PublishIfMore).
    LeaveToWalk(slots_.front(), 0, 0);
    slots_.front().chunk = 0;
    toFill_ = 1;
    try {
      for (unsigned i = 0; i < plan.workers; ++i) threads_.emplace_back([this] { Work(); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Workers() { Stop(); }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // The next read in the space's order; null at the end.
  Read* Next() {
    for (;;) {
      if (taking_ && index_ < taking_->count) {
        if (++sincePublished_ >= kEntitiesPerPublication) PublishIfMore();
        return &taking_->reads[index_++];
      }
      std::unique_lock lock(mutex_);
      if (taking_) {
        ++done_;
        taking_ = nullptr;
        freed_.notify_all();
      }
      if (!numbering_ || key_.NumberedMore()) {
        numbering_ = key_.Published();
        freed_.notify_all();
      }
      sincePublished_ = 0;
      if (done_ == chunks_) return nullptr;
      Slot& slot = slots_[done_ % slots_.size()];
      const std::size_t wanted = done_;
      // No worker has begun the chunk (on a busy machine they may wait for a processor): the walk
      // reads it itself rather than wait.
      if (toFill_ == wanted) {
        ++toFill_;
        LeaveToWalk(slot, wanted, 0);
        slot.chunk = wanted;
      }
      filled_.wait(lock, [&] { return slot.chunk == wanted; });
      taking_ = &slot;
      index_ = 0;
    }
  }

 private:
  static constexpr std::size_t kNoChunk = static_cast<std::size_t>(-1);
  struct Slot {
    std::vector<Read> reads;  // room for a chunk, made once
    std::size_t count = 0;
    std::size_t chunk = kNoChunk;  // the chunk whose reads it holds, once filled
  };

  void PublishIfMore() {
    sincePublished_ = 0;
    if (!key_.NumberedMore()) return;
    std::shared_ptr<const SymbologyKey::Numbering> published = key_.Published();
    {
      const std::lock_guard lock(mutex_);
      numbering_ = std::move(published);
    }
    freed_.notify_all();
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    freed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  void Work() {
    Reader reader;
    std::unique_lock lock(mutex_);
    for (;;) {
      freed_.wait(lock, [&] {
        return stopping_ || toFill_ == chunks_ || (numbering_ && toFill_ < done_ + slots_.size());
      });
      if (stopping_ || toFill_ == chunks_) return;
      const std::size_t chunk = toFill_++;
      Slot& slot = slots_[chunk % slots_.size()];
      std::shared_ptr<const SymbologyKey::Numbering> numbering = numbering_;
      lock.unlock();
      Fill(slot, chunk, reader, std::move(numbering));
      lock.lock();
      slot.chunk = chunk;
      filled_.notify_all();
    }
  }

  std::shared_ptr<const SymbologyKey::Numbering> Published() {
    const std::lock_guard lock(mutex_);
    return numbering_;
  }

  // A worker's own state: its key reader, its verdicts on which classes are walked and how each
  // class keeps its point's texts.
  struct Reader {
    SymbologyKey follower;
    PerClass<bool> walkedClasses;
    PerClass<StoredPointTextsReader> pointTexts;
  };

  // Reads the chunk's walked entities into the slot. A key read by numbers that lacked what it
  // needed is tried once more at the end with the numbers published meanwhile.
  void Fill(Slot& slot, std::size_t chunk, Reader& reader, std::shared_ptr<const SymbologyKey::Numbering> numbering) {
    const std::vector<AcDbObjectId>& ids = walked_.Ids();
    const std::size_t begin = chunk * chunk_, end = std::min(begin + chunk_, ids.size());
    slot.count = 0;
    bool missed = false;
    try {
      for (std::size_t position = begin; position < end; ++position) {
        Read& read = slot.reads[slot.count];
        read.position = position;
        read.cls = nullptr;
        read.byWalk = true;
        read.stored.reset();
        read.point.reset();
        const std::optional<const AcRxClass*> cls = walked_.ClassKnownAt(position);
        if (cls && !reader.walkedClasses.Of(*cls, IsWalkedClass)) continue;
        ++slot.count;
        if (!cls) continue;
        read.cls = *cls;
        read.stored = nwStoredGroups(ids[position], *cls);
        missed = !ReadFollowing(read, reader, numbering) || missed;
      }
      if (!missed) return;
      std::shared_ptr<const SymbologyKey::Numbering> later = Published();
      if (later == numbering) return;
      for (std::size_t i = 0; i < slot.count; ++i)
        if (slot.reads[i].byWalk && slot.reads[i].cls) ReadFollowing(slot.reads[i], reader, later);
    } catch (...) {
      // Whatever failed, the walk's thread reads the rest of the chunk as it reads without workers.
      LeaveToWalk(slot, chunk, slot.count);
    }
  }

  // The chunk's entities from the `from`th on left to the walk's thread, which asks their
  // classes and reads their keys as it does without workers.
  void LeaveToWalk(Slot& slot, std::size_t chunk, std::size_t from) {
    const std::size_t begin = chunk * chunk_, end = std::min(begin + chunk_, walked_.Ids().size());
    for (slot.count = from; begin + slot.count < end; ++slot.count) {
      Read& read = slot.reads[slot.count];
      read.position = begin + slot.count;
      read.cls = nullptr;
      read.byWalk = true;
    }
  }

  // The read's key by the numbers, and its point while its groups are at hand; false where it
  // is left to the walk's thread.
  bool ReadFollowing(Read& read, Reader& reader, const std::shared_ptr<const SymbologyKey::Numbering>& numbering) const {
    if (!read.stored) return false;
    const std::optional<bool> keyed =
        reader.follower.ReadFollowing(read.cls, *read.stored, walked_.Ids()[read.position].database(), numbering);
    if (!keyed) return false;
    read.keyed = *keyed;
    if (read.keyed) reader.follower.SwapBytes(read.key);
    read.point = PointFromGroups(reader.pointTexts.Of(read.cls, AcadGfxStoredPointTextsReader), read.stored->body);
    read.byWalk = false;
    return true;
  }

  const SpaceEntities& walked_;
  SymbologyKey& key_;  // the walk's, read on its thread only
  const std::size_t chunk_, chunks_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable filled_, freed_;
  std::size_t toFill_ = 0;  // the next chunk a worker takes
  std::size_t done_ = 0;    // the chunks the walk is done with
  bool stopping_ = false;
  // The walk's reader's numbers as last published; none until it first publishes.
  std::shared_ptr<const SymbologyKey::Numbering> numbering_;
  // The walk's place, on its thread only.
  Slot* taking_ = nullptr;
  std::size_t index_ = 0;
  std::size_t sincePublished_ = 0;
  std::vector<std::thread> threads_;
};

WalkedKeys::Plan WalkedKeys::PlanFor(std::size_t entities) {
  Plan plan;
  if (entities < kEntitiesForWorkers) return plan;
  const unsigned processors = std::thread::hardware_concurrency();
  plan.workers = processors > 1 ? std::min(kMostWorkers, processors - 1) : 0;
  plan.chunksAhead = 4 * std::max(1u, plan.workers);
  return plan;
}

WalkedKeys::WalkedKeys(const SpaceEntities& walked, SymbologyKey& key, Plan plan) : walked_(walked), key_(key) {
  if (plan.workers == 0 || plan.chunk == 0 || walked.Ids().empty()) return;
  try {
    workers_ = std::make_unique<Workers>(walked, key, plan);
  } catch (const std::system_error&) {
    // No thread to be had: the walk reads every key itself.
  }
}

WalkedKeys::~WalkedKeys() = default;

bool WalkedKeys::ReadHere(std::size_t position, const AcRxClass* cls, Entry& entry) {
  if (!walkedClasses_.Of(cls, IsWalkedClass)) return false;
  entry.position = position;
  entry.entity.emplace(walked_.Ids()[position], cls);
  // A failure waits for its entity, so the entities before it are handled as they were.
  try {
    entry.keyed = ReadKey(key_, *entry.entity);
    if (entry.keyed) key_.SwapBytes(entry.key);
  } catch (...) {
    entry.failed = std::current_exception();
  }
  return true;
}

bool WalkedKeys::Next(Entry& entry) {
  if (!workers_) {
    const std::size_t count = walked_.Ids().size();
    while (next_ < count) {
      const std::size_t position = next_++;
      if (ReadHere(position, walked_.ClassAt(position), entry)) return true;
    }
    return false;
  }
  while (Workers::Read* read = workers_->Next()) {
    if (read->byWalk) {
      if (ReadHere(read->position, read->cls ? read->cls : walked_.ClassAt(read->position), entry)) return true;
      continue;
    }
    entry.position = read->position;
    entry.entity.emplace(walked_.Ids()[read->position], read->cls, read->stored, read->point);
    entry.keyed = read->keyed;
    if (read->keyed) entry.key.swap(read->key);
    return true;
  }
  return false;
}
