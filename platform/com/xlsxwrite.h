// Writing a new workbook with libxlsxwriter, whole or not at all.
//
// libxlsxwriter writes to a file name as it goes, so a failure part way (a full disk, a size
// limit) would leave an empty or cut workbook under the user's name. writeNewXlsx lets the
// caller fill a workbook that is written to a private scratch file, and only when it closed
// cleanly are its bytes put in place of the target in one step (nw::writeFileAtomic). A failure
// names the target and the system's cause, and leaves the previous file, if any, as it was.
// Part of the workbook module (workbookmodule.h).
#pragma once

#include <xlsxwriter.h>

#include <filesystem>
#include <functional>

#include "platform/win/filewrite.h"

namespace nw::com {

// `fill` adds the sheets and cells to the open workbook and says whether all went in; the
// workbook is closed by writeNewXlsx, whatever `fill` answers.
nw::FileStatus writeNewXlsx(const std::filesystem::path& target, const std::function<bool(lxw_workbook*)>& fill);

}  // namespace nw::com
