#include "autocad/scan/handlelist.h"

#include "autocad/common/acadgfxsupport.h"

HandleList::HandleList(std::initializer_list<const wchar_t*> texts) {
  for (const wchar_t* text : texts) push_back(CString(text));
}

HandleList::HandleList(const std::vector<CString>& texts) {
  reserve(texts.size());
  for (const CString& text : texts) push_back(text);
}

void HandleList::push_back(const CString& text) {
  const AcDbHandle handle(text.GetString());
  if (acadgfx::HandleText(handle) != text) keptTexts_.emplace_back(handles_.size(), text);
  handles_.push_back(handle);
}

std::vector<CString> HandleList::Texts() const {
  std::vector<CString> texts;
  texts.reserve(handles_.size());
  auto kept = keptTexts_.begin();
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (kept != keptTexts_.end() && kept->first == i) {
      texts.push_back((kept++)->second);
    } else {
      texts.push_back(acadgfx::HandleText(handles_[i]));
    }
  }
  return texts;
}

bool HandleList::HoldsNoCase(const CString& text) const {
  // A handle's own text can equal the text only when the handle is the text's own.
  const AcDbHandle handle(text.GetString());
  const bool ownText = acadgfx::HandleText(handle).CompareNoCase(text) == 0;
  auto kept = keptTexts_.begin();
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (kept != keptTexts_.end() && kept->first == i) {
      if ((kept++)->second.CompareNoCase(text) == 0) return true;
    } else if (ownText && handles_[i] == handle) {
      return true;
    }
  }
  return false;
}

bool operator==(const HandleList& a, const HandleList& b) { return a.size() == b.size() && a.Texts() == b.Texts(); }
