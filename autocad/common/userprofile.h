// UserProfile: one user of the users file. The core fills and owns the profiles; this layer
// reads only the privilege flags word.
#pragma once

#include <cstdint>

#include "platform/mfc/afx.h"

// Privilege flags of a profile.
inline constexpr std::uint32_t kPrivilegeAdministrator = 0x1;
inline constexpr std::uint32_t kPrivilegeEditFeatureTables = 0x2;
// Cleared whenever the state defaults are written.
inline constexpr std::uint32_t kPrivilegeResetOnDefaults = 0x400;

struct UserProfile {
  CString login;
  CString userName;
  std::uint32_t privileges = 0;  // the privilege flags word
};
