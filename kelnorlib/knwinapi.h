// KelnorLib's C-style file streams.
//
// Streams: a handle is library memory released only by knWinAPI_fclose/knWinAPI_wfclose, which
// clear the caller's variable. Modes are C mode texts ("r", "w", "a", with "+" anywhere for
// update and "b" for untranslated line ends); without "b", "\n" is written as CR LF and CR LF is
// read as "\n". Wide streams hold UTF-8 text on disk (the ANSI code page here). A stream works
// on the file's bytes in memory and writes them back through the platform's atomic file writer
// on flush and close, so a failed write never leaves a half-written file. Positions are byte
// offsets. Every export accepts a null handle and then does nothing and gives 0.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

int knWinAPI_fopen(void** handle, const char* path, const char* mode);
int knWinAPI_wfopen(void** handle, const wchar_t* path, const wchar_t* mode);
int knWinAPI_fclose(void** handle);
int knWinAPI_wfclose(void** handle);
int knWinAPI_fgetc(void* handle);
int knWinAPI_fgetwc(void* handle);  // the next character, or -1 (WEOF) at the end
char* knWinAPI_fgets(char* buffer, int size, void* handle);
char* knWinAPI_readString(char* buffer, int size, void* handle, int keepLineEnd);
wchar_t* knWinAPI_readWString(wchar_t* buffer, int size, void* handle, int keepLineEnd);
size_t knWinAPI_fread(void* buffer, size_t size, size_t count, void* handle);
size_t knWinAPI_fwrite(const void* data, size_t size, size_t count, void* handle);
int knWinAPI_writeString(const char* text, void* handle, int addLineEnd);
int knWinAPI_writeWString(const wchar_t* text, void* handle, int addLineEnd);
int knWinAPI_fprintfn(void* handle, int size, const char* format, ...);
int knWinAPI_vfprintfn(void* handle, int size, const char* format, va_list args);
int knWinAPI_wvfprintfn(void* handle, int size, const wchar_t* format, va_list args);
int knWinAPI_fseek(void* handle, int32_t offset, int origin);
int32_t knWinAPI_ftell(void* handle);
int knWinAPI_feof(void* handle);
int knWinAPI_fflush(void* handle);

#ifdef __cplusplus
}
#endif
