// KelnorLib's system services, DGN file properties, program launch, accounts and mail.
//
// Results follow the library's conventions: status 0 / 0x8000, predicates 1 / 0, and the
// system's own error codes where an export wraps a system call. Paths accept "/" and "\" and
// go through the platform's path resolver. Programs are started with an argument vector and an
// absolute path, never through a shell and never from the current folder. Mail is written as an
// RFC 5322 message into the outbox folder of the settings, or handed to /usr/sbin/sendmail -t.
// Account lists are library memory released with knDomain_freeAllUsers.
#pragma once

#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

// System services.
int knWinAPI_fileGetAllUsersAppDataPath(wchar_t* out260);
int knWinAPI_fileGetUserAppDataPath(wchar_t* out260);
int knWinAPI_fileGetProgramFilesPath(wchar_t* out260);
int knWinAPI_fileGetSystem32AppDataPath(wchar_t* out270, int native);
int knWinAPI_getComputerNameA(char* out256);
int knWinAPI_getComputerNameW(wchar_t* out256);
int knWinAPI_getFileTimes(const wchar_t* path, int64_t* created, int64_t* lastWritten);
int knWinAPI_getParentDir(wchar_t* out, const wchar_t* path, int addSeparator);
int knWinAPI_makeDirectory(const wchar_t* path);
int knWinAPI_readRegistryValue(wchar_t* out, const wchar_t* root, const wchar_t* subKey, const wchar_t* valueName,
                               int outChars, int view);
int knWinAPI_resizeWindow(void* window, int width, int height);
int knWinAPI_setCurrentDirA(const char* path);
int knWinAPI_setCurrentDirW(const wchar_t* path);
int msapiFile_readColourTableToRGBArray(unsigned char* out768, const char* path);
int knProfile_getProfileString(const char* section, const char* key, const char* defaultValue, char* out, int size,
                               const char* file);
int knProfile_writeProfileString(const char* section, const char* key, const char* value, const char* file);
int qzWin32_getShortPathName(const char* longPath, char* out259);
int knFile_fileExists(const char* path);
int knFile_isDeviceRemote(const wchar_t* root);

// DGN V8 files (OLE compound files with a "Dgn-Md" storage) and their document properties.
int knFile_isV8Dgn(const char* path);
int histo_getV8Prop(const char* path, const char* property, char* out1024);

// Program launch and path quoting.
int qzFile_launchApplication(const wchar_t* program, const wchar_t* parameters, int console, int wait, int unused,
                             void* owner, wchar_t* error256);
int qzFile_quotePathA(char* out, const char* path, int perFolder);

// Accounts of this computer.
int knDomain_getAllUsers(const char* server, char*** names, char*** fullNames, int* count);
void knDomain_freeAllUsers(char** names, char** fullNames, int count);
int knDomain_getCurrentLoginName(char* out, int size);
int knDomain_getUserFullName(const char* server, char* out256, const char* account);

// Mail. The recipient and the outbox folder are the settings "MailRecipient",
// "MailRecipientName" and "MailOutbox" of HKEY_CURRENT_USER\Software\Kelnor Software\KelnorLib.
int knMAPI_sendFileToMailRecipient(void* owner, const char* path, const char* subject, const char* note);

#ifdef __cplusplus
}
#endif
