// The bits of a user's privilege word (usersfile.h keeps the word; the logged-in user's word is
// the privileges in force that every command checks).
#pragma once

#include <cstdint>

namespace nw::plugin {

inline constexpr std::uint32_t kPrivAdministrator = 0x1;
inline constexpr std::uint32_t kPrivEditFeatureTable = 0x2;
inline constexpr std::uint32_t kPrivConform = 0x8;
inline constexpr std::uint32_t kPrivManageMarkers = 0x80;
inline constexpr std::uint32_t kPrivGenerateReports = 0x10;
inline constexpr std::uint32_t kPrivLockFeatureDatabase = 0x20;
inline constexpr std::uint32_t kPrivDraftingMenu = 0x100;
inline constexpr std::uint32_t kPrivAllowRememberedPasswords = 0x200;
inline constexpr std::uint32_t kPrivAllowConfigure = 0x400;
inline constexpr std::uint32_t kPrivCertify = 0x800;
inline constexpr std::uint32_t kPrivViewFeatureTables = 0x1000;
inline constexpr std::uint32_t kPrivLockFeatureTables = 0x2000;
inline constexpr std::uint32_t kPrivAutoStartDraft = 0x4000;
inline constexpr std::uint32_t kPrivAllowOtherFeatureTables = 0x8000;
inline constexpr std::uint32_t kPrivViewUserManager = 0x2000000;
inline constexpr std::uint32_t kPrivBrandDrawing = 0x4000000;
inline constexpr std::uint32_t kPrivUnbrandExistingFile = 0x8000000;

// The privileges of the first user of an empty users file (an administrator).
inline constexpr std::uint32_t kFirstUserPrivileges = 0x200151F;

}  // namespace nw::plugin
