/*
 * Keeps kernel objects in one mutex-guarded map from number to shared object and gives the numbers
 * out as handles. CloseHandle drops the map's reference, while WaitForSingleObject takes its own
 * reference first and waits with the table unlocked. A long wait therefore does not block other
 * handle calls, and a handle closed meanwhile leaves the object alive until the wait returns.
 */
#include "platform/win/handles.h"

#include <map>
#include <mutex>

namespace nw {
namespace {

struct HandleTable {
  std::mutex mutex;
  std::map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  std::uintptr_t next = 0x100004;
};

HandleTable& table() {
  static HandleTable t;
  return t;
}

}  // namespace

DWORD KernelObject::wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

HANDLE addHandle(std::shared_ptr<KernelObject> object) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  const auto id = t.next;
  // Numbers are not reused after a close: the first is 0x100004, the next 0x100008, so a stale
  // handle does not come to name a newer object.
  t.next += 4;
  t.objects.emplace(id, std::move(object));
  return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> handleObject(HANDLE handle) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

}  // namespace nw

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<nw::KernelObject> object;  // destroyed after the lock is released
  {
    auto& t = nw::table();
    std::lock_guard lock(t.mutex);
    const auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    t.objects.erase(it);
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  const auto object = nw::handleObject(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->wait(milliseconds);
}
