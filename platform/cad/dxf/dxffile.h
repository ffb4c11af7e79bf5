// Reading a drawing file's bytes into memory.
//
// The bytes go straight into room that is not cleared first, read in a few pieces side by side:
// a large file's pages are then first touched (and cleared by the system) on several threads
// rather than one, and no byte passes through a second buffer. The result is the whole file as
// a sequential read would give it, however its length changes while it is read.
#pragma once

#include <filesystem>

#include "platform/cad/dxf/dxftags.h"
#include "platform/win/filewrite.h"

namespace nw::dxf {

// Reads a whole file; on failure the status names the file as nw::readFile's does.
FileStatus readFileBytes(const std::filesystem::path& path, FileBytes& bytes);

}  // namespace nw::dxf
