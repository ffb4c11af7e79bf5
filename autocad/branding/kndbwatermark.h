// KnDbWatermark: the certification watermark, a protected block reference that shows the
// certification block and carries the certification record (watermarkDataContainer).
//
// Filed form, after the block reference's part:
//   1 Int32 format version (2)        6 String computername, then CR LF and the certification
//   2 Bool protected                    book when the record has one (certbook.h)
//   3 Bytes(1) state (low byte)        7 String username
//   4 Int32 checked                    8 String datatable
//   5 Int32 errors                     9 Bytes(20) checksum words, little-endian: checksumoldstyle,
//                                        or for a version 1 record its checksum (so it survives)
//                                     10 Bytes(8) timestamp, little-endian
// A watermark read without a book (no CR LF after a non-empty computer name) is an old one:
// record version 1, layout the drawing's current layout, block name its own block's, both levels
// 1.0, field 9 its checksum. With a book, the book is parsed into the record. Registered as class
// "KnDbWatermark", DXF name "ZOROZARIDERADOR", parent AcDbBlockReference (see pluginclass.h),
// so watermarks survive a DXF save and load. State: 0 valid, 1 invalid, 2 modified, 3 conform
// failed. Drawn as its block; state 2 adds a diagonal over its extents (min to max corner),
// state 3 also the other diagonal, both in colour index 1, lineweight 0 and the continuous
// linetype, then the cross override of watermarkcross.h. Main thread only.
#pragma once

#include <cstdint>

#include "autocad/branding/knprotectedreference.h"
#include "autocad/scan/watermarkdata.h"

class KnDbWatermark : public KnProtectedReference {
 public:
  static constexpr std::int32_t kFormatVersion = 2;

  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static KnDbWatermark* cast(const AcRxObject* object) {
    return AcRxObject::castTo<KnDbWatermark>(const_cast<AcRxObject*>(object));
  }
  // The pseudo-constructor the registry makes watermarks with when it reads drawings.
  static AcRxObject* create();
  static void rxInit();
  static void rxUninit();

  // The certification record; REQUIRES open for write for changes.
  watermarkDataContainer& record() { return record_; }
  const watermarkDataContainer& record() const { return record_; }

  int state() const { return state_; }
  // Nothing when unchanged. With redraw the watermark is unprotected for the change, protected
  // again and redrawn. REQUIRES: open for write.
  void setState(int state, bool redraw);

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;

 protected:
  Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) const override;

 private:
  watermarkDataContainer record_;
  std::int32_t formatVersion_ = kFormatVersion;
  std::int32_t state_ = 0;
};

// The state and a copy of the record of a watermark entity; false for any other entity. The
// scan engine reads watermark states through it.
bool ReadWatermarkState(const AcDbEntity& entity, int& state, watermarkDataContainer& record);
