#include "platform/codepage.h"

namespace tomarigi::cp932 {

std::string_view CutWithoutSplitting(std::string_view bytes, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < bytes.size()) {
    const std::size_t width =
        IsLeadByte(static_cast<unsigned char>(bytes[end])) && end + 1 < bytes.size() ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return bytes.substr(0, end);
}

}  // namespace tomarigi::cp932
