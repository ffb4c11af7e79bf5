// The multi edit of the feature table editor: CAcadFTEAttributes (template 215, "Multi Edit
// Symbology") lists the symbology properties that the selected features share, one row each
// with an action ("Do Nothing", "Reset Toggle", "Set Value") chosen in place and, for Set
// Value, a value picked in CAcadFTEAttributesSet. Accepting applies the rows to every selected
// feature and regenerates its key-ins.
//
// Promises:
// - The four common rows (Layer, Color, Linetype, Weight) come first; the rows of an element
//   class follow only when every selected feature has that class (multiline rows only when all
//   are Linear features drafted with "_MLINE" alone). No class row ever reaches a feature of
//   another class.
// - Reset Toggle clears a property's check; Set Value sets the check and the value. A Set Value
//   without a value changes nothing, except on the rows that need none.
// - Values are checked before they are taken: a number must be a non-negative number, and a
//   linetype or hatch scale above 0 ("Invalid input!!!"), a text must fit its field in the
//   feature ("The value is too long ..."), so a feature never holds a cut text.
// - Cancel changes no feature. Main thread only; the dialog does not own the features.
#pragma once

#include <vector>

#include "autocad/fte/combolistctrl.h"
#include "platform/ui/dialog.h"

class Feature;

struct AttributeItem {
  static constexpr int kDoNothing = 0;
  static constexpr int kResetToggle = 1;
  static constexpr int kSetValue = 2;

  CString name;
  int id = 0;
  int kind = -1;
  int action = kDoNothing;
  CString value;
};

// The rows for the selected features (the selection's element classes decide which).
std::vector<AttributeItem> BuildAttributeItems(const std::vector<Feature*>& features);
// The choices of a value kind, in their order; false when a drawing listing failed. Kinds
// without a list (typed values, none) give true and no choices.
bool AttributeChoices(int kind, CStringList& choices);
// The value dialog mode of a kind: 0 colours, 1 lineweights, 4 and 5 typed, 100 positions,
// -1 names.
int AttributeDialogMode(int kind);
// The most characters a row's value may have (the feature field's size less its terminator);
// 0 for rows whose value is a number or that take none.
int AttributeValueCapacity(int id);

class CAcadFTEAttributes : public CDialog {
 public:
  static constexpr UINT kTemplateId = 215;
  static constexpr int kList = 4190;
  static constexpr int kNameColumn = 0, kActionColumn = 1, kValueColumn = 2;

  explicit CAcadFTEAttributes(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Applies the rows, then closes with IDOK.
  void OnOK() override;

  // The position of the row with the property id; -1 when the dialog has none.
  int FindItem(int id) const;
  // The row's Action cell decides its action; Set Value asks for the value.
  void EditRow(int row);
  // Applies the rows to every feature in selection order; true when a row changed one.
  bool ApplyToFeatures();
  // Whether the last ApplyToFeatures changed something.
  bool Changed() const { return changed_; }

  std::vector<Feature*> features;
  std::vector<AttributeItem> items;
  CComboListCtrl list;

 protected:
  afx_msg LRESULT OnGetComboItems(WPARAM column, LPARAM choices);
  afx_msg LRESULT OnCellEdited(WPARAM controlId, LPARAM info);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return keepFocus_; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The value dialog of the row's kind; true when the row got a value.
  void AskValue(AttributeItem& item, int row);
  void SetActionCell(int row, int action);
  bool FocusInsideDialog() const;

  int keepFocus_ = 1;
  bool changed_ = false;
};
