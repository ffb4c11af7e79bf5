// File search of the editor: a name as given (absolute, or relative to the current folder),
// then in each folder of the support path (the profile setting "ACAD", folders separated by
// ';'), then in the host's install folder and its "Support" folder, then beside the current
// drawing. Font hints also look in fontconfig's font folders. Names are matched without case
// through the path resolver.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace nw::ed {

// Search hints as AcDbHostApplicationServices::findFile numbers them.
enum class FindHint { Default = 0, FontFile = 1, CompiledShapeFile = 2, TrueTypeFontFile = 3, XRefDrawing = 5, PatternFile = 6 };

std::optional<std::filesystem::path> findSupportFile(std::wstring_view name, FindHint hint = FindHint::Default);
// The folders searched, in order (without the drawing's folder).
std::vector<std::filesystem::path> supportFolders();
// The host's install folder: the folder of the running program.
std::filesystem::path installFolder();

}  // namespace nw::ed
