// The control model for a template's window class name (compared without case); a plain CWnd
// for classes that have no model here. Internal to the UI layer.
#pragma once

#include <memory>
#include <string_view>

class CWnd;

namespace nw::ui {

std::unique_ptr<CWnd> makeControl(std::wstring_view className);

}  // namespace nw::ui
