// One-line summary of an open drawing, as the host prints it with --summary:
//   "plan.dxf: DXF 2018, 1234 entities (1200 in model space), 2 layouts, 17 layers, 9 blocks"
#pragma once

#include <string>

class AcApDocument;

namespace nwhost {

std::wstring drawingSummary(AcApDocument& document);

}  // namespace nwhost
