// The time-format catalogue of the clock's format dialog: the tokens, their
// descriptions, the presets and the presets' examples, by string-table ID.
// The texts live in time_format_catalogue.inc, which the program's string
// table (language 1041) is built from too; this table is the same list for
// the code and the tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tomarigi::res {

struct CatalogueString {
  std::uint16_t id;
  std::u16string_view text;
};

// Ascending by ID.
inline constexpr CatalogueString kTimeFormatCatalogue[] = {
#define CATALOGUE_STRING(id, text) {id, u"" text},
#include "resources/time_format_catalogue.inc"
#undef CATALOGUE_STRING
};

// The string table's language: Japanese (LANG_JAPANESE, SUBLANG_DEFAULT).
inline constexpr std::uint16_t kCatalogueLanguage = 1041;

// Token n (1-based) has the ID kTokenIds + n, its description
// kDescriptionIds + n; preset n has kPresetIds + n, its example
// kExampleIds + n.
inline constexpr std::uint16_t kTokenIds = 100;
inline constexpr std::uint16_t kDescriptionIds = 200;
inline constexpr std::uint16_t kPresetIds = 300;
inline constexpr std::uint16_t kExampleIds = 400;
inline constexpr int kTokenCount = 38;
inline constexpr int kPresetCount = 12;

// The text of `id`, or nothing when the catalogue has no such string.
constexpr std::optional<std::u16string_view> CatalogueText(int id) {
  for (const CatalogueString& entry : kTimeFormatCatalogue) {
    if (entry.id == id) return entry.text;
  }
  return std::nullopt;
}

}  // namespace tomarigi::res
