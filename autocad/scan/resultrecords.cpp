/*
 * Keeps the handle and point of an unmatched element as plain numbers and makes their texts on
 * request, with a shared side record for whatever the numbers cannot give back. The readers look
 * at the side record first and fall back on the numbers, so each setter has to clear the kept
 * value it replaces. Changes to the side record go through OwnKeptTexts, which leaves other copies
 * of the element untouched. The rest looks up layouts and errors and works out conformance
 * percentages.
 */
#include "autocad/scan/resultrecords.h"

#include <boost/smart_ptr/intrusive_ref_counter.hpp>
#include <cmath>
#include <limits>
#include <optional>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/scan/coordinatetext.h"

struct ElementError::KeptTexts : boost::intrusive_ref_counter<KeptTexts, boost::thread_safe_counter> {
  std::optional<CString> handle;
  std::optional<AcDbHandle> wideHandle;
  std::optional<std::pair<CString, CString>> point;
  CString extra;
};

// The header only declares KeptTexts, so the pointer's count functions are defined here, where the
// type is complete. The call names Boost's namespace because an unqualified one would choose this
// function again and never end.
void intrusive_ptr_add_ref(const ElementError::KeptTexts* texts) {
  boost::sp_adl_block::intrusive_ptr_add_ref(texts);
}

void intrusive_ptr_release(const ElementError::KeptTexts* texts) {
  boost::sp_adl_block::intrusive_ptr_release(texts);
}

AcDbHandle ElementError::HandleNumber() const {
  // handle_ holds 0 while a wide handle is kept, so the wide one must be asked for first.
  if (kept_ && kept_->wideHandle) return *kept_->wideHandle;
  return AcDbHandle(handle_);
}

CString ElementError::Handle() const {
  if (kept_ && kept_->handle) return *kept_->handle;
  return acadgfx::HandleText(HandleNumber());
}

bool ElementError::HasHandle(const HandleTextNoCase& asked) const {
  if (kept_ && kept_->handle) return asked.Is(*kept_->handle);
  return asked.IsTextOf(HandleNumber());
}

CString ElementError::X() const {
  if (kept_ && kept_->point) return kept_->point->first;
  return HasPoint() ? CoordinateText(x_) : CString();
}

CString ElementError::Y() const {
  if (kept_ && kept_->point) return kept_->point->second;
  return HasPoint() ? CoordinateText(y_) : CString();
}

CString ElementError::Location() const {
  const CString x = X(), y = Y();
  // One empty coordinate is still written: an empty x with y "2.000" gives "(, 2.000)".
  if (x.IsEmpty() && y.IsEmpty()) return L"not available";
  return L"(" + x + L", " + y + L")";
}

const CString& ElementError::Extra() const {
  // Lets an element without kept texts return a reference too. A reference into the kept texts may
  // end with the next setter call.
  static const CString none;
  return kept_ ? kept_->extra : none;
}

// Copy on write: the shared record is const to its holders, so a change is made in a fresh copy
// that this element alone holds. It allocates at every call, which is why the setters first check
// that there is something to change.
ElementError::KeptTexts& ElementError::OwnKeptTexts() {
  // A copy starts with a count of its own.
  auto* own = kept_ ? new KeptTexts(*kept_) : new KeptTexts();
  kept_.reset(own);
  return *own;
}

void ElementError::SetHandle(AcDbHandle handle) {
  // FFFFFFFF still fits handle_; 100000000 does not and goes to the kept texts.
  const bool wide = handle.value() > std::numeric_limits<std::uint32_t>::max();
  handle_ = wide ? 0 : static_cast<std::uint32_t>(handle.value());
  if (wide) {
    KeptTexts& kept = OwnKeptTexts();
    kept.handle.reset();
    kept.wideHandle = handle;
  } else if (kept_ && (kept_->handle || kept_->wideHandle)) {
    KeptTexts& kept = OwnKeptTexts();
    kept.handle.reset();
    kept.wideHandle.reset();
  }
}

void ElementError::SetHandle(const CString& text) {
  if (const std::optional<AcDbHandle> handle = HandleWrittenAs(text)) {
    SetHandle(*handle);
  } else {
    // The earlier number stays where it is but no longer shows, since Handle and HasHandle look at
    // the kept text first.
    OwnKeptTexts().handle = text;
  }
}

void ElementError::SetPoint(double x, double y) {
  // Drops a point kept as text, which X and Y would otherwise go on returning in place of the new
  // numbers.
  SetNoPoint();
  // The mark for no point is itself a NaN, so a NaN coordinate stored as a number could read as a
  // missing point. One NaN sends both coordinates to the texts.
  if (std::isnan(x) || std::isnan(y)) {
    OwnKeptTexts().point.emplace(CoordinateText(x), CoordinateText(y));
    return;
  }
  x_ = x;
  y_ = y;
}

void ElementError::SetPoint(const CString& x, const CString& y) {
  const std::optional<double> xValue = CoordinateWrittenAs(x), yValue = CoordinateWrittenAs(y);
  // The pair is kept in one form: if only "0.5" fails to read back from its number, a "2.000"
  // beside it is kept as text as well.
  if (xValue && yValue) {
    SetPoint(*xValue, *yValue);
  } else {
    SetNoPoint();
    if (!x.IsEmpty() || !y.IsEmpty()) OwnKeptTexts().point.emplace(x, y);
  }
}

void ElementError::SetNoPoint() {
  x_ = y_ = kNoPoint;
  if (kept_ && kept_->point) OwnKeptTexts().point.reset();
}

void ElementError::SetExtra(const CString& text) {
  // Setting an empty text on an element that has none allocates nothing.
  if (text != Extra()) OwnKeptTexts().extra = text;
}

CString FileReportResult::GetStatusText() const {
  switch (status) {
    case 0: return L"Ok";
    case 1: return L"File Not Found";
    case 2: return L"File Open Error";
    case 3: return L"Can Not Find Standard";
    case 4: return L"Can Not Login To Standard";
    case 5: return L"No Branding Error";
    case 6: return L"No Drawing Scale Error";
    default: return L"Unknown Error";
  }
}

CString FileReportResult::FigureOrStatus(const CString& figure) const { return status == 0 ? figure : GetStatusText(); }

const LayoutResult* FileReportResult::FindLayout(const CString& layoutName) const {
  for (const LayoutResult& layout : layouts)
    if (layout.name.CompareNoCase(layoutName) == 0) return &layout;
  return nullptr;
}

const ElementError* FindElementError(const CString& handle, const std::vector<ElementError>& errors) {
  // The asked text is prepared once for the whole search, and HasHandle then compares without
  // building a text for each error.
  const HandleTextNoCase asked(handle);
  for (const ElementError& error : errors)
    if (error.HasHandle(asked)) return &error;
  return nullptr;
}

double ConformedPercentOf(long long conformed, long long elements) {
  return elements < 1 ? 100.0 : static_cast<double>(conformed) * 100.0 / static_cast<double>(elements);
}

double RunConformedPercent(long long checkedDrawings, long long conformed, long long elements) {
  // Two checked drawings without elements give 100, no checked drawing gives 0.
  return checkedDrawings < 1 ? 0.0 : ConformedPercentOf(conformed, elements);
}

double LayoutResult::ConformedPercent() const { return ConformedPercentOf(conformingCount, entityCount); }
