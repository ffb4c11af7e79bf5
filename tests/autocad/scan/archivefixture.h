// Archives on a temporary file: one function writes through a storing archive, another reads
// the same bytes through a loading one.
#pragma once

#include <functional>
#include <string>

#include "platform/mfc/afxarch.h"
#include "tests/support/testenv.h"

namespace archivefixture {

class ArchiveFile {
 public:
  // Writes with `store` and returns the file's bytes.
  std::string Store(const std::function<void(CArchive&)>& store) {
    {
      CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
      CArchive archive(&file, CArchive::store);
      store(archive);
      archive.Close();
      file.Close();
    }
    return nwtest::readText(dir_ / "archive.bin");
  }
  void Load(const std::function<void(CArchive&)>& load) {
    CFile file(Path(), CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    load(archive);
  }
  void SetBytes(const std::string& bytes) { nwtest::writeText(dir_ / "archive.bin", bytes); }

 private:
  CString Path() const { return CString((dir_ / "archive.bin").wstring()); }
  nwtest::TempDir dir_;
};

}  // namespace archivefixture
