// PackedSymbology: a Symbology kept small — its record's non-zero stretches only — for the many
// distinct symbologies a check of a large drawing holds at once (a record is about 32 KB, mostly
// zero). Records that are equal byte for byte pack equally, so two packed symbologies hold the
// same record exactly when SameSymbology says so of the records. The entity id is not kept.
// Plain value type.
#pragma once

#include <cstddef>
#include <span>

#include "autocad/symbology/symbology.h"
#include "autocad/symbology/zeroruns.h"

class PackedSymbology {
 public:
  explicit PackedSymbology(const Symbology& symbology);
  // The same of a symbology ReadFromEntity read into a fresh one: only the parts of the record the
  // read writes are looked at.
  static PackedSymbology OfRead(const Symbology& read);

  // The symbology again into `symbology` (its entity id is set null).
  void UnpackInto(Symbology& symbology) const;
  // The same into a symbology whose record is zero (a fresh one, or one cleared with
  // ClearHolder): only the record's non-zero words are written.
  void UnpackIntoCleared(Symbology& symbology) const;
  // Its record alone again into `record`.
  void UnpackRecordInto(SymbologyRecord& record) const;
  // The same into a record that is zero: only the non-zero words are written.
  void UnpackRecordIntoCleared(SymbologyRecord& record) const;
  // Clears this one's non-zero words in a record written with them: only those words are written.
  void ClearRecordHolder(SymbologyRecord& record) const;
  Symbology Unpacked() const;
  bool SameRecord(const PackedSymbology& other) const { return record_ == other.record_; }
  // Whether `record` is the record packed here, compared in place without packing it.
  bool Holds(const SymbologyRecord& record) const;
  // Back to a fresh Symbology, for one whose record is the one packed here (see Holds): only the
  // words that are not zero are cleared.
  void ClearHolder(Symbology& symbology) const;
  int ElementType() const { return elementType_; }
  // MainFieldsHash of the record.
  std::size_t MainFieldsHash() const { return mainFieldsHash_; }

 private:
  PackedSymbology(const Symbology& symbology, std::span<const ZeroRuns::WordSpan> nonZeroWithin);
  // The entity id (null) and the flags, as unpacking sets them.
  void SetAllButRecord(Symbology& symbology) const;

  ZeroRuns record_;
  int elementType_;
  std::size_t mainFieldsHash_;
  int xrefStrict_;
  unsigned char replaced_;
};
