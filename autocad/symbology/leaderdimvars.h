// The dimension variables of a leader that its symbology reads and sets: DIMASZ, DIMGAP,
// DIMSCALE, DIMTAD, DIMCLRD, DIMLWD and DIMLDRBLK. A leader's own value is its override, kept as
// the host keeps it (extended data "ACAD", "DSTYLE", "{", pairs of a 1070 group code and the
// value, "}"); without one, the value of its dimension style.
#pragma once

#include <string>
#include <string_view>

#include "platform/cad/dbents.h"
#include "platform/mfc/afxstr.h"

// The value as DXF text (a handle in hexadecimal for DIMLDRBLK); empty for an unknown name.
std::string LeaderDimValue(const AcDbLeader* leader, std::wstring_view name);
double LeaderDimReal(const AcDbLeader* leader, std::wstring_view name);
int LeaderDimInt(const AcDbLeader* leader, std::wstring_view name);
// The name of the DIMLDRBLK arrow block; empty for the default arrow.
CString LeaderArrowBlockName(const AcDbLeader* leader);
// Sets the leader's override of the variable (the leader open for write); eInvalidInput for an
// unknown name.
Acad::ErrorStatus SetLeaderDimOverride(AcDbLeader* leader, std::wstring_view name, const std::string& value);
