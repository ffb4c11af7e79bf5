#include "switchyard/strings.h"

#include <map>

namespace nw::switchyard {

namespace {

const std::map<UINT, const wchar_t*>& table() {
  static const std::map<UINT, const wchar_t*> strings = {
      {1001, L"&Save"},
      {1003, L"Commands Mapping"},
      {1005, L"Your changes will be lost. Do you wish to continue?"},
      {1006, L"MicroStation"},
      {1007, L"AutoCAD"},
      {1014, L"MicroStation Synonyms"},
      {1015, L"MicroStation Commands"},
      {1016, L"Focus Item Description:"},
      {1017, L"This will delete %d items from the list.\nDo you want to continue with this operation?"},
      {1018, L"Select File"},
      {1019, L"This is not a recognized MicroStation generated file."},
      {1020, L"Cannot read file: Access denied.\nMake sure this file is not opened in another process and try again."},
      {5001, L"<H>Save<D>Saves the changes and closes the window."},
      {5002, L"<H>Cancel<D>Closes the dialog without applying changes."},
      {5003, L"<H>Line Weights Mapping List<D>This list contains mappings for Line Weights from MicroStation to AutoCAD"},
      {5004, L"<H>Line Weights Mapping Insert<D>Inserts a new row or updates the selected row with the active Line Weights settings."},
      {5005, L"<H>Line Weights Mapping Delete<D>Deletes the selected row(s) from the Line Weights mapping list."},
      {5006, L"<H>MicroStation Weights<D>Defines the active MicroStation Line Weight."},
      {5007, L"<H>AutoCAD Line Weights<D>Defines the active AutoCAD Line Weight."},
      {5008, L"<H>Colors Mapping List<D>This list contains color mapping from MicroStation to AutoCAD"},
      {5009, L"<H>Colors Mapping Insert<D>Inserts a new row or updates the selected row with the active Color settings."},
      {5010, L"<H>Colors Mapping Delete<D>Deletes the selected row(s) from the Colors Mapping list."},
      {5011, L"<H>MicroStation Colors<D>Defines the active MicroStation Color."},
      {5012, L"<H>AutoCAD Colors<D>Defines the active AutoCAD Color."},
      {5013, L"<H>Aliases Mapping List<D>This list contains all known equivalents to existing MicroStation commands."},
      {5014, L"<H>Aliases Mapping Insert<D>Inserts a new row or updates the selected row with the active Aliases."},
      {5015, L"<H>Aliases Mapping Delete Aliases<D>Deletes the selected row(s) from the Alias mappings list."},
      {5016, L"<H>Aliases Synonym Command<D>Defines the original MicroStation Command."},
      {5017, L"<H>Aliases MicroStation Command<D>Defines one or more synonyms or aliases for the active MicroStation Command."},
      {5018, L"<H>Mapping Commands List<D>This list contains command mappings from AutoCAD to MicroStation."},
      {5019, L"<H>Mapping Commands Insert<D>Inserts a new row or updates the selected row with the active Command settings."},
      {5020, L"<H>Mappings Commands Delete<D>Deletes the selected row(s) from the Mapping Commands list."},
      {5021, L"<H>AutoCAD Mapping Commands<D>Defines the active AutoCAD Mapping Command."},
      {5022, L"<H>MicroStation Mapping Command<D>Defines the active MicroStation Mapping Command."},
      {5023, L"<H>Line Styles Mapping List<D>This list contains mappings for MicroStation Line Styles into AutoCAD Line Types."},
      {5024, L"<H>Line Styles Mapping Insert<D>Inserts a new row or updates the selected row with the active Line Style / Line Type."},
      {5025, L"<H>Line Styles Mapping Delete<D>Deletes the selected row(s) from the Line Styles / Types Mapping list."},
      {5026, L"<H>AutoCAD Line Type<D>Defines the active AutoCAD Line Type."},
      {5027, L"<H>MicroStation Line Style<D>Defines the active MicroStation Line Style."},
      {5028, L"<H>Blocks/Cells Mapping List<D>This list contains mappings from MicroStation Cell Names into AutoCAD Block Names."},
      {5029, L"<H>Blocks/Cells Mapping Insert<D>Inserts a new row or updates the selected row with the active Cell / Block Name."},
      {5030, L"<H>Blocks/Cells Mapping Delete<D>Deletes the selected row(s) from the Cells Mapping list."},
      {5031, L"<H>AutoCAD Block<D>Defines the AutoCAD Block Name."},
      {5032, L"<H>MicroStation Cell<D>Defines the MicroStation Cell Name."},
      {5033, L"<H>Layers/Levels Mapping List<D>This list contains mappings from MicroStation Levels into AutoCAD Layers."},
      {5034, L"<H>Layers/Levels Mapping Insert<D>Inserts a new row or updates the selected row with the active Level / Layer Name."},
      {5035, L"<H>Layers/Levels Mapping Delete<D>Deletes the selected row(s) from the Levels / Layers Mapping list."},
      {5036, L"<H>AutoCAD Layer<D>Defines the AutoCAD Layer Name."},
      {5037, L"<H>MicroStation Level<D>Defines the MicroStation Level Name."},
      {5038, L"<H>Colors Load Table<D>Replaces the Colors mapping list with a MicroStation color table, each color mapped to the nearest AutoCAD color."},
      {5040, L"Load Color Table"},
  };
  return strings;
}

}  // namespace

CString LoadEditorString(UINT id) {
  const auto found = table().find(id);
  return found != table().end() ? CString(found->second) : CString();
}

}  // namespace nw::switchyard
