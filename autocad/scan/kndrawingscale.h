// KnDrawingScale: the drawing scale a drawing keeps under the key "KnDrawingScale" of its
// named-objects dictionary, and the operations that read and write it.
//
// The stored current scale is the drawing scale when positive, -33.0 while the drawing follows
// the host's annotation scale, and 0.0 when the object holds allowed scales only; a new object
// holds 1.0 and no allowed scales. Filed form, after the AcDbObject part: Double current scale,
// Int32 n, n x Double allowed scales in order (in DXF the class's own part: 40, 90, 40 …).
// Registered as "KnDrawingScale", DXF name "RIRIRIVAZUDUZIVIZU" (pluginclass.h).
//
// The operations take a write lock on the drawing's document for their duration (see
// namedobjects.h); host failures are not reported: an operation whose lookup fails does nothing
// more. Where an operation takes no drawing it works on the working database. Main thread only.
#pragma once

#include <vector>

#include "autocad/scan/shownscales.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

class KnDrawingScale : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static KnDrawingScale* cast(const AcRxObject* object) {
    return AcRxObject::castTo<KnDrawingScale>(const_cast<AcRxObject*>(object));
  }
  static AcRxObject* create() { return new KnDrawingScale; }
  static void rxInit();
  static void rxUninit();

  double currentScale() const;
  std::vector<double> allowedScales() const;
  void setCurrentScale(double scale);
  void setAllowedScales(const std::vector<double>& scales);

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;

 private:
  double current_ = 1.0;
  std::vector<double> allowed_;
};

// The stored current scale: 0.0 for a null drawing, -1.0 when it has no scale object (or the
// entry holds another class).
double GetSavedDrawingScale(AcDbDatabase* drawing);
// The working drawing's GetSavedDrawingScale into *scale. Returns 1.
int QuerySavedDrawingScale(double* scale);
// Whether the dictionary holds the key; false for a null drawing.
bool HasSavedDrawingScale(AcDbDatabase* drawing);
// The stored allowed scales in order; empty without an object.
void ReadSavedAllowedScales(AcDbDatabase* drawing, std::vector<double>& scales);
// Appends the working drawing's allowed scales, each "%.3f" through `shown`, joined by ",";
// nothing without an object. Returns 1.
int FormatSavedScaleList(CString& text, ShownScales& shown);
// Whether a number can stand as a drawing scale: positive and finite (an infinite one would
// be filed as a text no reader takes for a number, so the drawing would not open again).
bool IsDrawingScale(double value);
// Stores the current scale; a missing object is made first (1.0, no allowed scales). A null
// drawing means the working one.
void SetSavedDrawingScale(AcDbDatabase* drawing, double scale);
// Replaces the stored allowed scales; a missing object is made first with current scale 1.0.
void SetSavedAllowedScales(AcDbDatabase* drawing, const std::vector<double>& scales);
// Stores the numbers of `text` (cut at "," and blanks, no empty items; an item `shown` made
// stands for its exact scale) as the working drawing's allowed scales; a missing object is made
// first with current scale 0.0. False, storing nothing, when an item is no drawing scale.
bool SetSavedAllowedScalesFromText(const CString& text, const ShownScales& shown);
// Removes the working drawing's scale object. Returns 1.
int RemoveSavedDrawingScale();
