#include "autocad/main/disciplinecommand.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <optional>

#include "autocad/common/commandfailure.h"
#include "autocad/paletteset/disciplinepicker.h"
#include "autocad/paletteset/layerfilterpalette.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "platform/win/clock.h"

namespace nw::plugin {

namespace {

constexpr ULONGLONG kRepeatWindowMs = 3000;

struct SwitchRequestState {
  int lastIndexPosted = -1;
  // Ticks, not the month clock, which starts again each month; none before the first run.
  std::optional<ULONGLONG> lastRunMs;
};

SwitchRequestState& LastSwitchRequest() {
  static SwitchRequestState state;
  return state;
}

}  // namespace

std::optional<int> ParseDisciplineIndex(const CString& reply) {
  CString text = reply;
  text.Trim();
  if (text.IsEmpty()) return std::nullopt;
  wchar_t* end = nullptr;
  errno = 0;
  const long value = std::wcstol(text.GetString(), &end, 10);
  if (errno != 0 || end == nullptr || *end != L'\0' || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

void CmdSwitchDiscipline() {
  wchar_t reply[133] = L"";
  if (acedGetString(1, L"Input discipline index : ", reply, 133) != RTNORM) std::wcscpy(reply, L"0");
  const std::optional<int> index = ParseDisciplineIndex(CString(reply));
  if (!index) {
    NoteCommandRefusalInBox(adsw_acadMainWnd(), L"Invalid index entry !!!", MB_OK | MB_ICONERROR);
    return;
  }
  SwitchRequestState& state = LastSwitchRequest();
  const ULONGLONG now = GetTickCount64();
  const std::optional<ULONGLONG> previous = state.lastRunMs;
  state.lastRunMs = now;
  if (previous && *index == state.lastIndexPosted && now - *previous <= kRepeatWindowMs) return;
  // The palette carries out the switch: without it the discipline asked for is not switched to.
  if (GlobalLayerFilterPaletteSet == nullptr) {
    nw::ed::commandProcessor().noteFailed(L"The discipline cannot be switched: the Layer Filter palette is not open.");
    return;
  }
  // The palette keeps the disciplines it read last; an index it holds none for would switch to
  // nothing.
  const int count = static_cast<int>(GlobalDisciplinePickerConfig.disciplines.size());
  if (*index < 0 || *index >= count) {
    CString refusal;
    refusal.Format(L"The discipline cannot be switched: there is no discipline of index %d.", *index);
    acutPrintf(L"\n%s\n", refusal.GetString());
    nw::ed::commandProcessor().noteFailed(refusal.GetString());
    return;
  }
  for (int i = 0; i < GlobalLayerFilterPaletteSet->GetPaletteCount(); ++i)
    GlobalLayerFilterPaletteSet->GetPalette(i)->PostMessage(kMsgSwitchDiscipline, static_cast<WPARAM>(*index), 0);
  state.lastIndexPosted = *index;
}

}  // namespace nw::plugin
