/*
 * Cutting texts at whole characters; see whole_characters.h.
 */
#include "kernel/whole_characters.h"

namespace w32::text {

namespace {

size_t sequence_length(unsigned char lead) {
  return lead < 0x80             ? 1
         : (lead & 0xE0) == 0xC0 ? 2
         : (lead & 0xF0) == 0xE0 ? 3
         : (lead & 0xF8) == 0xF0 ? 4
                                 : 0;
}

}  // namespace

bool is_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t len = sequence_length(static_cast<unsigned char>(s[i]));
    if (!len || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

size_t whole_characters(std::string_view s, size_t max_bytes) {
  if (s.size() <= max_bytes) return s.size();
  // The sequence the cut falls in starts at `lead`; the text up to it must be UTF-8, and the
  // bytes of the sequence that are there must be its continuation, for it to be a character
  // cut in half rather than a byte of another encoding.
  size_t lead = max_bytes;
  while (lead > 0 && max_bytes - lead < 3 && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80)
    --lead;
  const size_t len = sequence_length(static_cast<unsigned char>(s[lead]));
  if (lead == max_bytes || len < 2 || lead + len <= max_bytes) return max_bytes;
  for (size_t k = lead + 1; k < lead + len && k < s.size(); ++k)
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return max_bytes;
  return is_utf8(s.substr(0, lead)) ? lead : max_bytes;
}

}  // namespace w32::text
