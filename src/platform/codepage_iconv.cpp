// Code page 932 through glibc's iconv, for the native (non-Windows) build.
#include <errno.h>
#include <iconv.h>

#include <stdexcept>

#include "platform/codepage.h"

namespace tomarigi::cp932 {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open reports a failure with this sentinel, not with a null handle.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; returns false at an invalid sequence and
  // leaves `in`/`inLeft` pointing at it.
  bool Run(char*& in, size_t& inLeft, std::string& out) {
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string FromUtf16(std::u16string_view text) {
  Converter converter("CP932", "UTF-16LE");
  std::string out;
  std::u16string copy(text);
  char* in = reinterpret_cast<char*>(copy.data());
  size_t inLeft = copy.size() * 2;
  while (!converter.Run(in, inLeft, out)) {
    out.push_back('?');
    // One '?' per UTF-16 unit, as the system converter has it: a character
    // beyond 16 bits costs two, and a surrogate without its partner costs
    // one and nothing of what follows.
    in += 2;
    inLeft -= 2;
  }
  return out;
}

std::u16string ToUtf16(std::string_view bytes) {
  Converter converter("UTF-16LE", "CP932");
  std::string raw;
  std::string copy(bytes);
  char* in = copy.data();
  size_t inLeft = copy.size();
  while (!converter.Run(in, inLeft, raw)) {
    raw.append("\xFB\x30", 2);  // U+30FB, little-endian
    const size_t skip = (IsLeadByte(static_cast<unsigned char>(in[0])) && inLeft >= 2) ? 2 : 1;
    in += skip;
    inLeft -= skip;
  }
  std::u16string out(raw.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                   (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
  }
  return out;
}

}  // namespace tomarigi::cp932
