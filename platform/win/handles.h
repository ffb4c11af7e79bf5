// Kernel-object handles: events, processes and file searches share one handle space.
//
// A HANDLE is a number, never an address: a closed or unknown handle is refused with
// ERROR_INVALID_HANDLE instead of being dereferenced. WaitForSingleObject waits on events and
// processes in real time (not the manual test clock).
#pragma once

#include <memory>

#include "platform/win/wintypes.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

BOOL CloseHandle(HANDLE handle);
// WAIT_OBJECT_0 when the object is signalled within the time, WAIT_TIMEOUT, or WAIT_FAILED
// (GetLastError tells why).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

namespace nw {

// What a handle stands for; the platform modules derive their objects from it.
class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waits until signalled: WAIT_OBJECT_0, or WAIT_TIMEOUT. Objects that cannot be waited on
  // (the default) set ERROR_INVALID_HANDLE and give WAIT_FAILED.
  virtual DWORD wait(DWORD milliseconds);
};

HANDLE addHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> handleObject(HANDLE handle);

template <typename T>
std::shared_ptr<T> handleObjectAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(handleObject(handle));
}

}  // namespace nw
