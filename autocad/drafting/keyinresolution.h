// How a feature's keyin becomes a host command when the feature drafts or shows its keyins:
// the keyin's keyword and command template from the commands mapping, and the value that fills
// the template's "%s" — the feature's own value where it has one, else the keyin's argument.
//
// A keyin the mapping does not know (or every keyin, without Commands or a mapping) is a user
// keyin: ResolveKeyin gives nothing for it. Templates "internal" and "not used" (any case) stand
// for keyins that send nothing. Main thread only.
#pragma once

#include <optional>

#include "platform/mfc/afx.h"

class Feature;

struct ResolvedKeyin {
  CString keyword;   // the MappingCommands key
  CString command;   // its template: at most one "%s", or "internal" / "not used"
  CString value;
  // Whether the template sends a command at all.
  bool SendsCommand() const;
};

std::optional<ResolvedKeyin> ResolveKeyin(const Feature& feature, const CString& keyin);
// A user keyin that is sent to the host as it stands: one beginning with "_" or "(".
bool IsRunnableUserKeyin(const CString& keyin);
