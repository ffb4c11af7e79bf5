/*
 * Walks a key-in text by loading it into the shared IFeatureCommands object and popping items from
 * there, and supplies the small text helpers used to write, compare and check key-ins.
 */
#include "qvslib/src/ftm/keyinwalk.h"

#include "platform/win/numtext.h"
#include "qvslib/src/ftm/featurecommands.h"

KeyinWalk::KeyinWalk(IFeatureCommands& commands, const CString& text) : commands_(commands) {
  commands_.keyinList = text;
  commands_.pendingKeyins = text;
}

KeyinWalk::~KeyinWalk() { commands_.pendingKeyins.Empty(); }

bool KeyinWalk::Next(CString& keyin) {
  if (ended_) return false;
  keyin = commands_.PopNextKeyin();
  // The short item that ends the walk is already in `keyin` here, so a caller uses the text only
  // after true.
  ended_ = keyin.GetLength() < 2;
  return !ended_;
}

CString KeyinPrefix(const IFeatureCommands* commands, const CString& keyword) {
  if (commands && commands->mapping) return commands->mapping->KeyinPrefixForAlias(keyword);
  return keyword + L" ";
}

bool IsKeyword(const CString& text, const wchar_t* keyword) { return text.CompareNoCase(keyword) == 0; }

CString FixedValue(double value) { return CString(nw::formatDoubleExact(value, 6).c_str()); }

CString KeyinCannotHold(const CString& name, const CString& what) {
  return name.Find(L';') >= 0 ? what + L" holds \";\", which ends a key-in." : CString();
}
