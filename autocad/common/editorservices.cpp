#include "autocad/common/editorservices.h"

#include "qvslib/src/base/leadingnumber.h"

FeatureTableEditorServices& GetFeatureTableEditorServices() {
  static FeatureTableEditorServices services;
  return services;
}

void AskFeatureTableEditorToSaveChanges() {
  if (const auto& prompt = GetFeatureTableEditorServices().promptSaveChanges) prompt();
}

bool AskFeatureTableVersion(CWnd* parent, int& major, int& minor) {
  const auto& ask = GetFeatureTableEditorServices().askTableVersion;
  return ask && ask(parent, major, minor);
}

void ProposeNextVersion(const CString& current, int& major, int& minor) {
  const CString version = CString(current).Trim();
  const int point = version.Find(L'.');
  major = point < 0 ? 0 : LeadingNumber(version.Left(point));
  minor = point < 0 ? 0 : LeadingNumber(version.Mid(point + 1));
  if (minor >= kMaxTableVersionNumber) {
    ++major;
    minor = 0;
  } else {
    ++minor;
  }
}
