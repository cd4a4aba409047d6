// A fresh folder under the temporary directory, removed with its files.
#pragma once

#include <string>
#include <vector>

#include "platform/text_rules.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

class TempFolder {
 public:
  // Builds the name from the system temporary path, the process id and a counter kept across every
  // TempFolder in the process, so folders made in one run, or by test processes running side by
  // side, get distinct names; the second folder of process 1234 ends in "tomarigi-test-1234-2".
  // GetTempPathW's result already ends in a backslash, so no separator is added before the prefix.
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static int counter = 0;
    path_ = FromWide(base) + u"tomarigi-test-" + DecimalText(GetCurrentProcessId()) + u"-" +
            DecimalText(++counter);
    CreateDirectoryW(Wide(path_), nullptr);
  }
  ~TempFolder() { RemoveTree(path_); }
  // Copying is deleted because each copy's destructor would remove the same tree.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::u16string& path() const { return path_; }

  // Writes a file into the folder and returns its path.
  std::u16string Put(const std::u16string& name, const std::string& bytes) {
    const std::u16string file = path_ + u"\\" + name;
    // CREATE_ALWAYS truncates a file already under that name, and share mode 0 keeps other openers
    // out until the handle closes at the end of this call.
    const FileHandle handle(CreateFileW(Wide(file), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    WriteAll(handle.Get(), bytes.data(), bytes.size());
    return file;
  }

  // Gives the names of the entries directly in the folder, files and subfolders alike, in the
  // order the search returns them; an empty or missing folder gives an empty list.
  std::vector<std::u16string> FileNames() const {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    const FindHandle find(FindFirstFileW(Wide(path_ + u"\\*"), &data));
    if (!find.Valid()) return names;
    do {
      const std::u16string name = FromWide(data.cFileName);
      if (name != u"." && name != u"..") names.push_back(name);
    } while (FindNextFileW(find.Get(), &data));
    return names;
  }

 private:
  // Depth-first removal: each entry's attributes are set to normal first so read-only, hidden or
  // system files can be deleted, subfolders are emptied recursively, and the folder itself is
  // removed last, once it is empty.
  static void RemoveTree(const std::u16string& folder) {
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(Wide(folder + u"\\*"), &data));
    if (find.Valid()) {
      do {
        const std::u16string name = FromWide(data.cFileName);
        if (name == u"." || name == u"..") continue;
        const std::u16string child = folder + u"\\" + name;
        SetFileAttributesW(Wide(child), FILE_ATTRIBUTE_NORMAL);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(child);
        } else {
          DeleteFileW(Wide(child));
        }
      } while (FindNextFileW(find.Get(), &data));
      find.Close();  // the folder can go only once its search is closed
    }
    RemoveDirectoryW(Wide(folder));
  }

  std::u16string path_;
};

}  // namespace tomarigi::win32
