#include "autocad/compare/dcundosteps.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/reports/dccomautomation.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbundo.h"

namespace {

constexpr std::int32_t kCounterLimit = 32767;

// The database's document made current (and its database the working one) for the scope, so
// that the drawing's own USERI1 is read and written, and locked, so that a change of it is
// part of the drawing's undo history (joining the caller's group when the caller holds a lock).
class DrawingScope {
 public:
  explicit DrawingScope(AcDbDatabase* database)
      : previousDocument_(MakeCurrent(database)), working_(database), lock_(database) {}
  ~DrawingScope() {
    if (previousDocument_ && previousDocument_ != acDocManager->curDocument())
      acDocManager->setCurDocument(previousDocument_);
  }
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;

 private:
  static AcApDocument* MakeCurrent(AcDbDatabase* database) {
    AcApDocument* previous = acDocManager->curDocument();
    if (AcApDocument* document = database ? acDocManager->document(database) : nullptr)
      acDocManager->setCurDocument(document);
    return previous;
  }

  AcApDocument* previousDocument_;
  acadgfx::WorkingDatabaseSwitch working_;
  acadgfx::DocumentLock lock_;
};

bool ReadCounter(std::int32_t& value) {
  resbuf result{};
  if (acedGetVar(L"USERI1", &result) != RTNORM || result.restype != RTSHORT) return false;
  value = result.resval.rint;
  return true;
}

bool WriteCounter(std::int32_t value) {
  resbuf input{};
  input.restype = RTSHORT;
  input.resval.rint = static_cast<short>(value);
  return acedSetVar(L"USERI1", &input) == RTNORM;
}

bool ElementOpens(const CString& handle) {
  AcDbEntity* entity =
      AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), handle, AcDb::kForRead);
  if (!entity) return false;
  entity->close();
  return true;
}

bool StepBack() { return SendComCommand(L"_UNDO 1 "); }

// Steps back while `keepGoing` holds; false when a step fails or the bound is reached.
template <typename Condition>
bool StepBackWhile(Condition keepGoing) {
  for (int steps = 0; keepGoing(); ++steps) {
    if (steps == kDcMaxUndoSteps || !StepBack()) return false;
  }
  return true;
}

}  // namespace

std::int32_t DcReadUndoCounter(AcDbDatabase* database) {
  try {
    const DrawingScope scope(database);
    std::int32_t value = 0;
    if (ReadCounter(value)) return value;
    return WriteCounter(1) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

std::int32_t DcNextUndoGroupNumber(AcDbDatabase* database) {
  std::int32_t next = 0;
  try {
    const DrawingScope scope(database);
    std::int32_t value = 0;
    next = ReadCounter(value) && value >= 1 && value < kCounterLimit ? value + 1 : 1;
    return WriteCounter(next) ? next : 0;
  } catch (...) {
    return next;
  }
}

bool DcSetUndoMark() {
  try {
    return SendComCommand(L"(command \"_undo\" \"M\")\n");
  } catch (...) {
    return false;
  }
}

bool DcUndoUntil(int mode, const CString& handle, std::int32_t groupNumber) {
  try {
    switch (mode) {
      case kDcUndoUntilExists:
        return StepBackWhile([&] { return !ElementOpens(handle); });
      case kDcUndoUntilGone:
        return StepBackWhile([&] { return ElementOpens(handle); });
      case kDcUndoUntilCounter: {
        AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
        std::int32_t counter = DcReadUndoCounter(working);
        for (int steps = 0; groupNumber < counter; ++steps) {
          if (steps == kDcMaxUndoSteps || !StepBack()) return false;
          counter = DcReadUndoCounter(working);
        }
        return counter == groupNumber;
      }
      default:
        return false;
    }
  } catch (...) {
    return false;
  }
}

std::optional<std::size_t> DcUndoJournalPosition(const CString& fileName) {
  const AcApDocument* document = AcadGfxGetDocument(fileName);
  if (!document || !document->database()) return std::nullopt;
  return document->database()->nwUndo().position();
}
