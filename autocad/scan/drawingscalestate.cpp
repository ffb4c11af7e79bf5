/*
 * Keeps the scale that checks and drafting work with in step with what the working drawing has
 * saved. A refresh clears the saved values, queries the drawing and lets ChooseScale promote what
 * was found; ApplyState goes the other way and stores the state into the drawing. The list
 * routines rely on allowedScaleValues, which links a shown item such as "0.123" to its exact
 * scale, so a list text and its ShownScales must stay together.
 */
#include "autocad/scan/drawingscalestate.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/scan/namedobjects.h"
#include "kelnorlib/knmath.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/leadingnumber.h"
#include "qvslib/src/ftm/featuredrawingscale.h"

namespace {

constexpr double kScaleTolerance = 0.001;
constexpr std::size_t kMaxListValues = 32;
constexpr int kMaxItemLength = 128;
constexpr int kMaxListLength = 1023;

std::unique_ptr<DrawingScaleState>& Instance() {
  static std::unique_ptr<DrawingScaleState> instance;
  return instance;
}

bool Near(double a, double b) { return knMath_compareDoubles(a, b, kScaleTolerance) == 1; }

// Blanks inside an item are dropped, so "1 2" is read as "12". Empty items are skipped without
// counting towards the limit of 32; start has already moved on by then, and -1 after the last item
// ends the loop.
std::vector<double> ParseListValues(const CString& text, const ShownScales& shown) {
  std::vector<double> values;
  int start = 0;
  while (values.size() < kMaxListValues && start >= 0 && start < text.GetLength()) {
    int comma = text.Find(L',', start);
    CString item = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
    start = comma < 0 ? -1 : comma + 1;
    item.Remove(L' ');
    if (item.IsEmpty()) continue;
    item = item.Left(kMaxItemLength);
    double value = 0;
    values.push_back(shown.ValueOf(item, &value) ? value : LeadingNumber(item));
  }
  return values;
}

}  // namespace

double DrawingScaleState::CurrentScale() {
  if (followAnnotationScale) currentScale = AcadGfxGetAnnotationScaleFactor();
  return currentScale;
}

bool DrawingScaleState::HasSavedScale() const { return HasSavedDrawingScale(DrawingOrWorking(nullptr)); }

int DrawingScaleState::ClearSources() {
  savedScale = 0.0;
  savedAllowedScalesText.Empty();
  multipleScales = 0;
  return 1;
}

// The scale and the list are taken independently, and the result speaks for the scale alone: with
// -33.0 and "1.000, 2.000" saved it returns false, yet the list is adopted and multipleScales
// becomes 1.
bool DrawingScaleState::ChooseScale() {
  const bool chosen = savedScale > 0;
  if (chosen) currentScale = savedScale;
  if (!savedAllowedScalesText.IsEmpty()) {
    allowedScalesText = savedAllowedScalesText;
    multipleScales = 1;
  }
  return chosen;
}

void DrawingScaleState::OnScaleVariableChanged(double newScale) {
  if (!apply || !followAnnotationScale || newScale == currentScale) return;
  multipleScales = 1;
  currentScale = newScale;
  MergeScaleIntoList(allowedScalesText, newScale, allowedScaleValues);
  ApplyState();
}

void DrawingScaleState::ApplyState() {
  if (!apply) return;
  // Following stores the marker, not the factor of the moment. ChooseScale rejects it as not
  // positive, so reading the drawing back does not pin the scale to an old factor.
  SetSavedDrawingScale(nullptr, followAnnotationScale ? kFollowAnnotationScale : CurrentScale());
  // With multipleScales at 0 the drawing's stored list is left alone rather than emptied.
  if (multipleScales) SetSavedAllowedScalesFromText(allowedScalesText, allowedScaleValues);
}

CString DrawingScaleState::MatchedScalesText() const {
  CString matched;
  if (multipleScales == 0) return matched;
  // Cut where the checks cut a scale list: at blanks, commas and tabs.
  int start = 0;
  for (CString item = allowedScalesText.Tokenize(L" ,\t", start); start >= 0;
       item = allowedScalesText.Tokenize(L" ,\t", start)) {
    double value = 0;
    if (allowedScaleValues.ValueOf(item, &value)) item = nw::formatDoubleExact(value, 3).c_str();
    if (!matched.IsEmpty()) matched += L", ";
    matched += item;
  }
  return matched;
}

DrawingScaleState& GetDrawingScaleState() {
  std::unique_ptr<DrawingScaleState>& instance = Instance();
  // The default is read only here, so changing it later does not reach an instance that already
  // exists.
  if (!instance) instance = std::make_unique<DrawingScaleState>(DrawingScaleDefaultValue());
  return *instance;
}

void FreeDrawingScaleState() { Instance().reset(); }

bool DraftingAppliesDrawingScale() { return GetDrawingScaleState().apply != 0; }

double CurrentDrawingScale() { return GetDrawingScaleState().CurrentScale(); }

double& DrawingScaleDefaultValue() {
  static double value = 1.0;
  return value;
}

bool RefreshDrawingScaleState() {
  DrawingScaleState& state = GetDrawingScaleState();
  // The reset comes first so that a query that writes nothing leaves 0.0 and an empty list, not
  // the previous drawing's values.
  state.ClearSources();
  QuerySavedDrawingScale(&state.savedScale);
  FormatSavedScaleList(state.savedAllowedScalesText, state.allowedScaleValues);
  return state.ChooseScale();
}

bool RefreshDrawingScaleStateFrom(const DrawingScaleState& base) {
  GetDrawingScaleState() = base;
  return RefreshDrawingScaleState();
}

void MergeScaleIntoList(CString& text, double scale, ShownScales& shown) {
  std::vector<double> values = ParseListValues(text, shown);
  // The new scale is added after the limit of 32 was applied, so up to 33 values are sorted.
  if (std::none_of(values.begin(), values.end(), [&](double v) { return Near(v, scale); })) values.push_back(scale);
  std::sort(values.begin(), values.end(), [](double a, double b) { return CompareScaleValues(&a, &b) < 0; });
  std::vector<double> kept;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Sorting makes close values neighbours, so comparing each with the next is enough. A chain
    // such as 1.0000, 1.0008, 1.0016 collapses to 1.0016, because each member but the last is near
    // its successor.
    if (i + 1 < values.size() && Near(values[i], values[i + 1])) continue;
    kept.push_back(values[i]);
  }
  CString merged;
  for (double value : kept) {
    const CString item = shown.Show(value);
    const int length = merged.GetLength() + (merged.IsEmpty() ? 0 : 2) + item.GetLength();
    // Stops at the first item that no longer fits; as the list ascends, the largest scales are the
    // ones dropped.
    if (length > kMaxListLength) break;
    if (!merged.IsEmpty()) merged += L", ";
    merged += item;
  }
  text = merged;
}

int CompareScaleValues(const double* a, const double* b) {
  if (!a || !b || *a == *b) return 0;
  return *a < *b ? -1 : 1;
}
