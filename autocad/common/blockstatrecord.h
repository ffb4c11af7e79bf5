// BlockStatRecord: the statistics of one block definition, as the scan engine keeps them per
// block name and the host layer's block-size functions fill them (name and blockSize; the
// other fields keep their defaults there). A default record has empty texts and zero numbers.
#pragma once

#include <cstdint>

#include "platform/mfc/afx.h"

struct BlockStatRecord {
  CString name;
  std::int32_t blockSize = 0;     // bytes the block adds to an otherwise empty drawing file
  std::int32_t blockAuxSize = 0;  // always 0
  std::int32_t referenceCount = 0;
  std::int32_t nestedBlockCount = 0;
  std::int32_t totalEntityCount = 0;
  std::int32_t inBlockEntityCount = 0;
  CString errorMessage;
  std::int32_t nestingDepth = 0;
  CString nestingPath;
};
