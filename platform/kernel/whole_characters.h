/*
 * Cutting texts to a byte limit without cutting a character in half.
 *
 * The platform's texts are bytes; ours are UTF-8 when they are valid UTF-8 (the product's
 * translations are) and Windows-1252 otherwise. A buffer of n bytes that would end inside a
 * UTF-8 sequence ends before it instead, so what the caller gets is always readable.
 */
#ifndef W32_KERNEL_WHOLE_CHARACTERS_H
#define W32_KERNEL_WHOLE_CHARACTERS_H

#include <cstddef>
#include <string_view>

namespace w32::text {

bool is_utf8(std::string_view s);

// The length of the longest prefix of s of at most max_bytes that ends on a character
// boundary (any prefix when s is not UTF-8).
size_t whole_characters(std::string_view s, size_t max_bytes);

}  // namespace w32::text

#endif
