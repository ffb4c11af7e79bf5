// A second process for the platform tests: writes and reads registry values, faults on
// purpose, and signals or waits for named events, as told on its command line.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/faulthandler.h"
#include "platform/win/filewrite.h"
#include "platform/win/namedevent.h"
#include "platform/win/registry.h"

namespace {

// Every text other than exactly "HKLM", the empty one included, selects the current user's hive.
HKEY hiveOf(const std::string& name) { return name == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// The result becomes the exit code: 0 when the value is stored, 2 when the key cannot be opened or
// created, 3 when the value is refused.
int regSet(const std::string& hive, const std::string& key, const std::string& name, const std::string& type,
           const std::string& value) {
  HKEY k = nullptr;
  if (RegCreateKeyExW(hiveOf(hive), nw::fromAnsi(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr))
    return 2;
  LSTATUS rc;
  if (type == "dword") {
    const DWORD v = static_cast<DWORD>(std::stoul(value));
    rc = RegSetValueExW(k, nw::fromAnsi(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  } else {
    const std::wstring text = nw::fromAnsi(value);
    // The size is in bytes and counts the terminating zero: "old" is passed as 4 * sizeof(WCHAR).
    rc = RegSetValueExW(k, nw::fromAnsi(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }
  RegCloseKey(k);
  return rc == ERROR_SUCCESS ? 0 : 3;
}

int regGet(const std::string& hive, const std::string& key, const std::string& name) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(hiveOf(hive), nw::fromAnsi(key).c_str(), 0, KEY_READ, &k)) return 2;
  BYTE data[4096];
  // The size goes in as the buffer's capacity and comes back as the value's own size; a value over
  // 4096 bytes fails the query and ends in exit code 3.
  DWORD size = sizeof data, type = 0;
  const LSTATUS rc = RegQueryValueExW(k, nw::fromAnsi(name).c_str(), nullptr, &type, data, &size);
  RegCloseKey(k);
  if (rc) return 3;
  if (type == REG_DWORD)
    std::printf("dword:%u\n", *reinterpret_cast<DWORD*>(data));
  else
    std::printf("sz:%s\n", nw::toUtf8(reinterpret_cast<const wchar_t*>(data)).c_str());
  return 0;
}

// Rewrites one value with ever-changing texts of the same kind until killed; each text is
// "<n>:" followed by n copies of 'x', so a reader can tell a whole value from a torn one.
int regChurn(const std::string& hive, const std::string& key, const std::string& name) {
  // Flushed at once, because this process normally ends by being killed and buffered output would
  // be lost.
  std::puts("churning");
  std::fflush(stdout);
  // The length runs from 1 to 5000 and starts over (5000 % 5000 + 1 is 1), so the longest text is
  // "5000:" and 5000 letters, 5005 characters. The loop ends by itself only when a write fails.
  for (unsigned n = 1;; n = n % 5000 + 1)
    if (regSet(hive, key, name, "sz", std::to_string(n) + ":" + std::string(n, 'x'))) return 3;
}

void describe(EXCEPTION_POINTERS* fault, char* text, std::size_t size) {
  std::snprintf(text, size, "described code %08x", static_cast<unsigned>(fault->ExceptionRecord->ExceptionCode));
}

// The faults are the point here, so the sanitizers must not stop them first.
__attribute__((no_sanitize("undefined", "address"))) int fault(const std::string& kind, const std::string& file,
                                                                 bool described) {
  nw::installFaultHandler();
  if (described) nw::setFaultDescriber(describe);
  nw::setFaultContextCommand(L"QVSCHECK");
  nw::setFaultContextDrawing(L"/drawings/plan \u00e9.dxf");
  // The save is begun and half written but not finished here, so it is still pending when the
  // fault strikes.
  nw::AtomicFile save(file);
  if (!save.open() || !save.write("half of a new file")) return 2;
  // Volatile keeps the compiler from working out the division and the null store in advance and
  // dropping them.
  volatile int zero = 0;
  volatile int* nowhere = nullptr;
  if (kind == "segv") *nowhere = 1;
  if (kind == "fpe") zero = 10 / zero;
  if (kind == "abort") std::abort();
  if (kind == "ill") __builtin_trap();
  return 4;
}

int eventSignal(const std::string& name) {
  // This opens an existing event and does not create one, so a signal sent before the waiter has
  // made the event ends with 2.
  HANDLE e = OpenEventW(EVENT_MODIFY_STATE, FALSE, nw::fromAnsi(name).c_str());
  if (!e) return 2;
  const BOOL ok = SetEvent(e);
  CloseHandle(e);
  return ok ? 0 : 3;
}

int eventWait(const std::string& name, const std::string& ms) {
  // Manual reset and not signalled at first; if the name exists already, that event is opened
  // instead.
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nw::fromAnsi(name).c_str());
  if (!e) return 2;
  // Printed after the event exists, so whoever reads this line can signal it by name.
  std::puts("waiting");
  std::fflush(stdout);
  const DWORD rc = WaitForSingleObject(e, static_cast<DWORD>(std::stoul(ms)));
  CloseHandle(e);
  return rc == WAIT_OBJECT_0 ? 0 : rc == WAIT_TIMEOUT ? 5 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // A missing argument reads as an empty string instead of reaching past the end of argv.
  auto arg = [&](int i) { return i < argc ? std::string(argv[i]) : std::string(); };
  if (command == "reg-set") return regSet(arg(2), arg(3), arg(4), arg(5), arg(6));
  if (command == "reg-get") return regGet(arg(2), arg(3), arg(4));
  if (command == "reg-churn") return regChurn(arg(2), arg(3), arg(4));
  if (command == "fault") return fault(arg(2), arg(3), false);
  if (command == "fault-described") return fault(arg(2), arg(3), true);
  if (command == "event-signal") return eventSignal(arg(2));
  if (command == "event-wait") return eventWait(arg(2), arg(3));
  if (command == "exit") return std::stoi(arg(2));
  std::fprintf(stderr, "nwwin_helper: unknown command %s\n", command.c_str());
  return 64;
}
