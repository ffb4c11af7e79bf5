// The check for a newer build of the plug-in on the server. Builds live as folders named by
// their build code in "<server or client folder>/bin/<host product name>"; a build folder holds
// the utility library and the plug-in, directly or in "win64". The server's highest build name
// (sorted as text, case counting; folders that hold no build are left out) is offered when it compares greater, without case, than the
// running build's code. Before a build is switched to, both its program files must carry the
// publisher's signature (buildsignature.h); a build that fails is never loaded. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace nw::plugin {

// "8.30.07" → "083007": the parts joined, each one-character part padded to two ("0" behind
// the second part, in front of the others).
std::wstring BuildCode(const std::wstring& version);
std::wstring BuildsFolder(const std::wstring& root, const std::wstring& productName);
bool IsBuildFolder(const std::wstring& folder);
// The build's program files that must verify: the plug-in and the utility library, in the
// folder or its "win64" subfolder.
std::vector<std::wstring> BuildProgramFiles(const std::wstring& folder);
// True when every program file of the build verifies; otherwise false with the message that
// names the file that failed.
bool VerifyBuild(const std::wstring& folder, const std::wstring& publicKeyHex, std::wstring& message);
// The newest server build when it is newer than `runningCode`; empty otherwise.
std::wstring GetNewerServerBuild(const std::wstring& serverDir, const std::wstring& productName,
                                 const std::wstring& runningCode);
// The start-up check, as the two update options of the custom settings say.
void CheckForNewBuild();

}  // namespace nw::plugin
