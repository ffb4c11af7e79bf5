// Sending a file by mail: an RFC 5322 message with the file attached (MIME, base64), written
// into the outbox folder of the settings or handed to /usr/sbin/sendmail -t.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "kelnorlib/knsystem.h"
#include "kelnorlib/libtext.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/registry.h"

extern char** environ;

namespace kn {
namespace {

constexpr const wchar_t* kSettingsKey = L"Software\\Kelnor Software\\KelnorLib";
constexpr const char* kSendmail = "/usr/sbin/sendmail";

std::wstring setting(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  wchar_t data[1024] = L"";
  DWORD type = 0, bytes = sizeof data - sizeof(wchar_t);
  LSTATUS rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &bytes);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) ? std::wstring(data) : std::wstring();
}

std::string base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t column = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    if ((column += 4) >= 76) {
      out += "\r\n";
      column = 0;
    }
  }
  return out + "\r\n";
}

// A header value: plain ASCII as it is, anything else as an RFC 2047 encoded word; line
// breaks are removed so no header can be added through a value.
std::string headerValue(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (c != '\r' && c != '\n') clean += c;
  bool ascii = true;
  for (unsigned char c : clean) ascii = ascii && c < 0x80;
  if (ascii) return clean;
  std::string encoded = base64(clean);
  encoded.erase(encoded.find_last_not_of("\r\n") + 1);
  std::string word;
  for (char c : encoded)
    if (c != '\r' && c != '\n') word += c;
  return "=?UTF-8?B?" + word + "?=";
}

std::string composeMessage(const std::string& to, const std::string& toName, const std::string& subject,
                           const std::string& note, const std::filesystem::path& file, const std::string& content) {
  char date[64];
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  std::string boundary = "=_kelnorlib_" + std::to_string(now) + "_" + std::to_string(getpid());
  std::string name = headerValue(file.filename().string());
  std::string m;
  m += "Date: " + std::string(date) + "\r\n";
  if (!to.empty()) m += "To: " + (toName.empty() ? "" : headerValue(toName) + " ") + "<" + headerValue(to) + ">\r\n";
  m += "Subject: " + headerValue(subject) + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  m += base64(note);
  m += "--" + boundary + "\r\nContent-Type: application/octet-stream; name=\"" + name +
       "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
  m += base64(content);
  m += "--" + boundary + "--\r\n";
  return m;
}

bool sendThroughSendmail(const std::string& message) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  char name[] = "sendmail", flagT[] = "-t", flagI[] = "-oi";
  char* argv[] = {name, flagT, flagI, nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, kSendmail, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
  if (rc != 0) {
    close(pipeEnds[1]);
    return false;
  }
  std::size_t written = 0;
  while (written < message.size()) {
    ssize_t n = write(pipeEnds[1], message.data() + written, message.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  return written == message.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knMAPI_sendFileToMailRecipient(void* owner, const char* path, const char* subject, const char* note) {
  if (path == nullptr || *path == 0) return -1;
  nw::ResolvedPath file = nw::resolveExisting(std::wstring_view(widen(path)));
  std::string content;
  if (!file || !nw::readFile(file.path, content)) return -1;
  std::string to = narrow(setting(L"MailRecipient")), toName = narrow(setting(L"MailRecipientName"));
  std::wstring outbox = setting(L"MailOutbox");
  std::string message = composeMessage(to, toName, subject ? subject : "", note ? note : "", file.path, content);
  if (!outbox.empty()) {
    // Without a recipient the message waits in the outbox for the user to address it.
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    std::filesystem::path target =
        nw::fromWindowsPath(outbox) / ("message-" + std::to_string(stamp.count()) + "-" + std::to_string(getpid()) + ".eml");
    return nw::writeFileAtomic(target, message) ? 0 : -1;
  }
  if (to.empty() || ::access(kSendmail, X_OK) != 0) return -1;
  return sendThroughSendmail(message) ? 0 : -1;
}

}  // extern "C"
