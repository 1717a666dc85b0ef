/*
 * The platform's help files: the document model and its reader.
 *
 * A help file is UTF-8 text of our own design, small enough to write by hand and to check with
 * a text editor:
 *
 *   %help 1                          first line: the format and its version
 *   %title Lumora Help               the viewer's caption
 *   %language de                     the topics that follow are German (before any: English)
 *   %topic contents Contents         a topic: its id (letters, digits, - _ .) and its title;
 *   %context 1001                    the first topic of a language is its contents page;
 *                                    %context numbers it for HELP_CONTEXT
 *   # A heading                      topic body: headings,
 *   - an item of a list              list items,
 *   ![live]                          a picture on a line of its own,
 *   Text with a [[snapshots|link]].  and paragraphs (ended by a blank line) with links to
 *                                    topics: [[id]] shows the topic's title, [[id|text]] the text
 *   %picture live                    an embedded PNG, in base64 on the lines up to %end
 *   iVBORw0KGgo...
 *   %end
 *
 * Lines starting with "%%" are comments. The reader accepts only what it can show: anything
 * else is an error with its line number, and the sizes are bounded (kMax* below) so a damaged
 * or hostile file cannot make the viewer allocate without limit.
 */
#ifndef W32_USER_HELP_HELP_FILE_H
#define W32_USER_HELP_HELP_FILE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "w32/test_seam.h"

namespace w32::help {

constexpr size_t kMaxFileBytes = 32u << 20;
constexpr size_t kMaxTopics = 2000;
constexpr size_t kMaxPictureBytes = 8u << 20;
constexpr size_t kMaxLineBytes = 64u << 10;

// One piece of a paragraph: plain text, or a link to a topic.
struct Span {
  std::string text;
  std::string link;  // the target topic's id; empty for plain text
};

struct Block {
  enum class Kind { Paragraph, Heading, ListItem, Picture };
  Kind kind = Kind::Paragraph;
  std::vector<Span> spans;  // Paragraph, Heading, ListItem
  std::string picture;      // Picture: the name of an embedded picture
};

struct Topic {
  std::string id;
  std::string title;
  std::optional<uint32_t> context;
  std::vector<Block> blocks;
};

// The topics of one language, in file order; the first is the contents page.
struct W32_TEST_SEAM Language {
  std::string tag;  // "en", "de", "zh-TW" ...
  std::vector<Topic> topics;
  const Topic* find(std::string_view id) const;
  const Topic* find_context(uint32_t context) const;
};

struct W32_TEST_SEAM HelpFile {
  std::string title;
  std::vector<Language> languages;
  std::map<std::string, std::vector<uint8_t>> pictures;  // PNG bytes by name

  // The language closest to the tag (the tag itself, then the same language of another
  // region, then English, then the first); nullptr when the file has no topics.
  const Language* language_for(std::string_view tag) const;
};

struct ParseError {
  int line = 0;
  std::string message;
};

// Reads a help file's text; on failure `error` says where and why.
W32_TEST_SEAM std::optional<HelpFile> parse_help(std::string_view text,
                                                 ParseError* error = nullptr);

// Every link of every topic whose target does not exist in its language ("de: snapshots ->
// viewr"); empty when the file is whole.
W32_TEST_SEAM std::vector<std::string> broken_links(const HelpFile& file);

// Base64 as the pictures are stored; nullopt for anything that is not base64.
std::optional<std::vector<uint8_t>> decode_base64(std::string_view text);
std::string encode_base64(const std::vector<uint8_t>& bytes, size_t line_length = 76);

}  // namespace w32::help

#endif
