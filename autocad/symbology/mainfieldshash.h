// Hashes of symbology records for indexes that look records up by the fields the conformance
// comparison checks first.
//
// Promises: names equal without case (as CompareWithFeature compares names) have the same
// NameHash; two records whose colours and weights are equal and whose layer and linetype names
// are equal without case have the same MainFieldsHash, and so do byte-equal records. Any other
// agreement is chance.
#pragma once

#include <cstddef>
#include <string_view>

#include "qvslib/src/ftm/symbologyrecord.h"

std::size_t NameHash(std::wstring_view name);
std::size_t MainFieldsHash(const SymbologyRecord& record);

