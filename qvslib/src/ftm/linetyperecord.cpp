/*
 * Copies and compares linetype records.
 */
#include "qvslib/src/ftm/linetyperecord.h"

LinetypeRecord& LinetypeRecord::operator=(const LinetypeRecord& other) {
  name = other.name;
  definition = other.definition;
  description = other.description;
  return *this;
}

bool LinetypeRecord::Compare(const LinetypeRecord& other) {
  // Emptied first, so that a difference left by an earlier call cannot make equal records look
  // different; the result is simply whether this text stayed empty.
  difference.Empty();
  if (name.CompareNoCase(other.name) != 0) difference = L"Different name.";
  else if (definition.CompareNoCase(other.definition) != 0) difference = L"Different definition.";
  else if (description.CompareNoCase(other.description) != 0) difference = L"Different description.";
  return difference.IsEmpty();
}
