// Fuzz target of the users file (.pwl) reader. The input is read as it stands (most lines fail
// their check value and are left out) and again, decoded as the reader decodes it, with every
// line given its right check value, so that the fields behind the check are reached: then every
// line is a user (an empty line one with an empty login, which the next validation reports) and
// none is rejected. The users read are written, and the written file reads back the same users.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "autocad/main/usersfile.h"
#include "kelnorlib/knmath.h"
#include "platform/win/codepage.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

constexpr std::size_t kSignedFields = 13;  // the fields the check value (the next one) covers
constexpr std::size_t kFieldCount = 18;

std::vector<std::wstring> Fields(const std::wstring& line) {
  std::vector<std::wstring> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(L';', start);
    fields.push_back(line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return fields;
    start = end + 1;
  }
}

// The lines with their check values put right, CR LF ended; `lines` counts them.
std::wstring Signed(const std::wstring& text, int& lines) {
  std::wstring out;
  lines = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (!line.empty()) {
      std::vector<std::wstring> fields = Fields(line);
      fields.resize(std::max(fields.size(), kFieldCount));
      std::wstring covered = fields[0];
      for (std::size_t i = 1; i < kSignedFields; ++i) covered += L";" + fields[i];
      fields[kSignedFields] = std::to_wstring(static_cast<std::int32_t>(knMath_encodeStringW(covered.c_str())));
      line = fields[0];
      for (std::size_t i = 1; i < fields.size(); ++i) line += L";" + fields[i];
    }
    out += line + L"\r\n";
    ++lines;
  }
  return out;
}

bool SameUsers(const std::vector<nw::plugin::UserRecord>& a, const std::vector<nw::plugin::UserRecord>& b) {
  const auto fields = [](const nw::plugin::UserRecord& u) {
    return std::tie(u.login, u.fullName, u.password, u.passwordLength, u.privileges, u.featureDataSource,
                    u.reportDataSource, u.markerBlock, u.watermarkBlock, u.lockedFeatureTables, u.blockLibrary);
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](const auto& x, const auto& y) { return fields(x) == fields(y); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = nwfuzz::InputText(data, size);
  std::vector<nw::plugin::UserRecord> users;
  int rejected = 0;
  if (nw::plugin::ReadUsersFile(nwfuzz::WriteInputFile("input.pwl", input).wstring(), users, &rejected) !=
      nw::plugin::kUsersFileOk)
    nwfuzz::Fail("an existing file reads");

  // Signed as the reader takes the text: a byte-order mark (UTF-8 or UTF-16) is no part of it,
  // and one the signed file began with would be taken off again, so none is left at its start.
  std::wstring text = nw::fromTextFileBytes(input);
  while (text.starts_with(L'\uFEFF')) text.erase(0, 1);
  // The signed file is UTF-8, in which a unit no character stands for (a lone surrogate of a
  // broken UTF-16 input) reads back as another: the lines are signed as they will be read.
  text = nw::fromTextFileBytes(nw::toUtf8(text));
  int lines = 0;
  const std::string signedText = nw::toUtf8(Signed(text, lines));
  const auto signedFile = nwfuzz::WriteInputFile("signed.pwl", signedText);
  if (nw::plugin::ReadUsersFile(signedFile.wstring(), users, &rejected) != nw::plugin::kUsersFileOk)
    nwfuzz::Fail("a signed file reads");
  if (rejected != 0 || static_cast<int>(users.size()) != lines) nwfuzz::Fail("every signed line is a user");

  const std::wstring written = (signedFile.parent_path() / "written.pwl").wstring();
  std::vector<nw::plugin::UserRecord> reread;
  if (nw::plugin::WriteUsersFile(written, users) != nw::plugin::kUsersFileOk ||
      nw::plugin::ReadUsersFile(written, reread, &rejected) != nw::plugin::kUsersFileOk)
    nwfuzz::Fail("the users read are written and read again");
  if (rejected != 0 || !SameUsers(reread, users)) nwfuzz::Fail("written users read back the same");
  return 0;
}
