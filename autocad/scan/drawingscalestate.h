// DrawingScaleState: the one process-wide record of the drawing scale in force, and the list
// text of allowed scales.
//
// The state is shared by all drawings: a refresh (RefreshDrawingScaleState) re-reads only the
// working drawing's saved scale and allowed list; the apply and follow flags, and the current
// scale when the drawing has no positive saved scale, carry over from the drawing read before.
// A saved scale of -33.0 (stored while a drawing followed the annotation scale) is not a
// positive scale and so leaves the current scale and the flags as they were. While the follow
// flag is set the current scale is 1 / CANNOSCALEVALUE. Main thread only; no lock.
#pragma once

#include "autocad/scan/shownscales.h"
#include "platform/mfc/afxstr.h"

// The stored current scale that marks a drawing following the host's annotation scale.
inline constexpr double kFollowAnnotationScale = -33.0;

class DrawingScaleState {
 public:
  explicit DrawingScaleState(double defaultScale) : currentScale(defaultScale) {}

  // 1 / CANNOSCALEVALUE (1.0 when unreadable), stored, while following; else currentScale.
  double CurrentScale();
  // HasSavedDrawingScale of the working drawing.
  bool HasSavedScale() const;
  // Saved scale 0.0, saved allowed-scales text empty, multiple scales off. Returns 1.
  int ClearSources();
  // A positive saved scale becomes the current scale (true); otherwise false and nothing
  // changes. A non-empty saved list text becomes the allowed-scales text and switches multiple
  // scales on.
  bool ChooseScale();
  // The hook the editor reactor calls on every change of CANNOSCALE with the new factor. While
  // applying and following, a value other than the current scale becomes current, is merged
  // into the allowed list (multiple scales on) and ApplyState runs.
  void OnScaleVariableChanged(double newScale);
  // When applying: stores -33.0 (following) or CurrentScale as the working drawing's saved
  // scale, and the allowed-scales text as its allowed list when multiple scales is on.
  void ApplyState();
  // What the checks match against: empty unless multiple scales is on; else the allowed-scales
  // text with each item written as the exact scale it stands for ("%.3f" where that is exact, so
  // 0.12345 shown "0.123" is matched as 0.12345). Items that are no number stay as they are.
  CString MatchedScalesText() const;

  int apply = 1;                  // "Apply Scale"
  int followAnnotationScale = 0;  // the current scale is 1 / CANNOSCALEVALUE
  int multipleScales = 0;         // "Multiple Scales": the allowed scales take part in matching
  CString allowedScalesText;
  double savedScale = 1.0;
  CString savedAllowedScalesText;
  // The exact scales behind the items of both list texts, which show them "%.3f".
  ShownScales allowedScaleValues;
  double currentScale;
};

// The instance, made on first call with DrawingScaleDefaultValue() as its current scale.
DrawingScaleState& GetDrawingScaleState();
// Frees the instance (the plug-in's unload); the next GetDrawingScaleState makes a new one.
void FreeDrawingScaleState();
// The configured default scale (_NORMWRIGHT_DRAWINGSCALE_DEFAULT_VALUE; 1.0 until the settings
// reader sets it), used when the state is made.
double& DrawingScaleDefaultValue();
// ClearSources, QuerySavedDrawingScale into the saved scale, FormatSavedScaleList into the
// saved list text, then ChooseScale, whose result it returns.
bool RefreshDrawingScaleState();
// The same, starting from `base` instead of what the drawing read before left in the state: a
// run over several drawings passes the state it began with, so a drawing without a saved scale
// of its own is checked as a run over it alone checks it, not at the previous drawing's scale.
bool RefreshDrawingScaleStateFrom(const DrawingScaleState& base);

// Merges `scale` into the list text: the first 32 numbers of the text (cut at ",", blanks
// removed, each item at most 128 characters; an item `shown` made stands for its exact scale),
// `scale` added unless one lies within 0.001, sorted ascending, of two values within 0.001 of
// each other the later kept, written "%.3f" through `shown` joined by ", " up to 1,023
// characters. The result replaces the text.
void MergeScaleIntoList(CString& text, double scale, ShownScales& shown);
// The ascending comparator: 0 when either is null or both are equal, -1 when *a < *b, else 1.
int CompareScaleValues(const double* a, const double* b);
