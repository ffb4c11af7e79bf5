// The discipline picker: named working setups of a drafting trade (template layers chosen by
// name keywords with their layer filters, a profile, a workspace, a tool palette group) read
// from the server's "config\DisciplinePicker.cfg", the "DisciplinePicker" pull-down menu that
// lists them, and the switch of the working drawing and the host to one of them.
//
// One global configuration, empty until the first Load; the Layer Filter palette loads it at
// every refresh and carries out the switches the menu asks for. Main thread only.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

inline constexpr const wchar_t* kDisciplinePopup = L"DisciplinePicker";

struct Discipline {
  CString name;
  std::vector<CString> layerKeywords;
  CString profile;
  CString workspace;
  CString toolPaletteGroup;
};

// The keywords of a "layerkeywords" text: the trimmed non-empty pieces around ';'; a text
// without ';' is the one keyword as it stands (none when empty).
std::vector<CString> ParseLayerKeywords(const CString& text);

class DisciplinePickerConfig {
 public:
  // 1 when the file was read (the list replaced), 0 when it is missing, cannot be opened for
  // reading and writing, or fails to parse (the contents kept).
  int Load();
  // Copies the discipline's template layers and their filters into the working drawing, then
  // switches profile, workspace and tool palette group. An index outside the list does nothing.
  // A template that cannot be read or layers that cannot be copied stop the switch after their
  // box and fail the command (or idle step) it runs in.
  void SwitchDiscipline(int index);

  CString layersFile;
  std::vector<Discipline> disciplines;
};

extern DisciplinePickerConfig GlobalDisciplinePickerConfig;

// Puts the "DisciplinePicker" popup on the menu bar, creating it with one item per discipline
// when the menu group has none yet. False, after an error box, when the menu cannot be made.
bool BuildDisciplineMenu(const DisciplinePickerConfig& config);
// BuildDisciplineMenu on the global configuration while the Layer Filter set exists.
void ReloadDisciplineMenu();
// The profile reactor's hook; nothing depends on the profile here.
void DisciplinePickerProfileChanged(DisciplinePickerConfig& config);
