/*
 * Reading help files; the format is described in help_file.h.
 */
#include "user/help/help_file.h"

#include <algorithm>

namespace w32::help {

namespace {

// Parses line-based help text into languages, topics, blocks and spans, and provides lookups, a
// link check and base64 for the result. Parser::run fetches lines and take sorts them into picture
// data, comments, directives, blocks and paragraph text. Paragraph lines gather in paragraph_
// until end_paragraph makes a block of them, which has to happen before another block starts or
// topic_ changes. Errors travel up as false with the reason in why_, and run turns the first one
// into a ParseError, with no partial result.
bool is_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

// The narrow character set matters outside the parser too: the HTML writer puts ids into links and
// file names without escaping them.
bool valid_id(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), is_id_char);
}

// Returns a view into the same characters, so the result must not outlive the text it came from.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The first word of a directive's argument and the rest after it.
std::pair<std::string_view, std::string_view> split_word(std::string_view s) {
  // "intro  Getting started" gives "intro" and "Getting started"; a single word leaves the rest
  // empty.
  s = trim(s);
  size_t end = s.find_first_of(" \t");
  if (end == std::string_view::npos) return {s, {}};
  return {s.substr(0, end), trim(s.substr(end))};
}

// Splits paragraph text into plain spans and [[id]] / [[id|text]] links.
bool parse_spans(std::string_view text, std::vector<Span>& out, std::string& why) {
  // Ordinary characters gather in plain and are flushed before each link to keep the order: "see
  // [[a|b]]." gives the text "see ", a link to a labelled b, and the text ".".
  std::string plain;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "[[") == 0) {
      size_t close = text.find("]]", i + 2);
      if (close == std::string_view::npos) {
        why = "a link is not closed with ]]";
        return false;
      }
      std::string_view inner = text.substr(i + 2, close - i - 2);
      size_t bar = inner.find('|');
      std::string_view id = trim(bar == std::string_view::npos ? inner : inner.substr(0, bar));
      // Without a bar the label stays empty, and the HTML writer then looks up a title to show.
      std::string_view label =
          bar == std::string_view::npos ? std::string_view{} : trim(inner.substr(bar + 1));
      if (!valid_id(id)) {
        why = "a link names no valid topic id";
        return false;
      }
      if (!plain.empty()) out.push_back({std::move(plain), {}});
      // A moved-from string has no specified content, so it must be cleared before collecting goes
      // on.
      plain.clear();
      out.push_back({std::string(label), std::string(id)});
      i = close + 2;
    } else {
      plain += text[i++];
    }
  }
  if (!plain.empty()) out.push_back({std::move(plain), {}});
  return true;
}

// Gives -1 for '=' and blanks too, so decode_base64 has to deal with those first.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<HelpFile> run(ParseError* error) {
    if (text_.size() > kMaxFileBytes) return fail(error, "the file is too large");
    std::string_view line;
    if (!next_line(line) || trim(line) != "%help 1")
      return fail(error, "the file does not start with %help 1");
    while (next_line(line)) {
      if (line.size() > kMaxLineBytes) return fail(error, "a line is too long");
      if (!take(line)) return fail(error, why_);
    }
    // The last paragraph may have no blank line or directive after it; without this call its text
    // would be lost.
    if (!end_paragraph()) return fail(error, why_);
    if (in_picture_) return fail(error, "a picture is not ended with %end");
    // A file with no language section at all passes this test, and language_for then returns null.
    for (const Language& l : file_.languages)
      if (l.topics.empty()) return fail(error, "a language section has no topics");
    // Moves the result out, so a Parser is good for one run.
    return std::move(file_);
  }

 private:
  std::optional<HelpFile> fail(ParseError* error, const std::string& message) {
    // line_no_ is the line read last, so problems found after the loop are reported at the end of
    // the text.
    if (error) *error = {line_no_, message};
    return std::nullopt;
  }

  bool next_line(std::string_view& line) {
    // A final line without a newline leaves at_ one past the size, hence >=. A newline at the very
    // end does not produce an extra empty line.
    if (at_ >= text_.size()) return false;
    size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    ++line_no_;
    return true;
  }

  bool error(std::string why) {
    why_ = std::move(why);
    return false;
  }

  Language& language() {
    // Topics that come before any %language line go into an "en" section made here; a later
    // "%language en" then counts as a duplicate.
    if (file_.languages.empty()) file_.languages.push_back({"en", {}});
    return file_.languages.back();
  }

  bool take(std::string_view line) {
    // Comes first so that picture data is not read as text or directives. Until %end, even a %%
    // line counts as data, and it makes the decoding fail.
    if (in_picture_) {
      if (trim(line) == "%end") {
        auto bytes = decode_base64(picture_text_);
        if (!bytes) return error("a picture is not valid base64");
        file_.pictures[picture_name_] = std::move(*bytes);
        in_picture_ = false;
        picture_text_.clear();
        return true;
      }
      picture_text_ += trim(line);
      // Four characters carry three bytes, so the size is judged while collecting, before the
      // whole picture has been gathered or decoded.
      if (picture_text_.size() / 4 * 3 > kMaxPictureBytes) return error("a picture is too large");
      return true;
    }
    // Must precede the directive test, as a comment also starts with %. Both tests use the
    // untrimmed line, so an indented % is ordinary text.
    if (line.rfind("%%", 0) == 0) return true;
    if (!line.empty() && line[0] == '%') return directive(line.substr(1));
    std::string_view body = trim(line);
    if (body.empty()) return end_paragraph();
    if (!topic_) return error("text outside a topic");
    if (body[0] == '#') {
      if (!end_paragraph()) return false;
      // The number of # signs is not kept: "# A" and "## A" give the same heading.
      const size_t text = body.find_first_not_of('#');
      return add_block(Block::Kind::Heading, text == std::string_view::npos
                                                 ? std::string_view{}
                                                 : trim(body.substr(text)));
    }
    if (body.size() > 1 && (body[0] == '-' || body[0] == '*') && body[1] == ' ') {
      if (!end_paragraph()) return false;
      return add_block(Block::Kind::ListItem, trim(body.substr(2)));
    }
    if (body.rfind("![", 0) == 0 && body.back() == ']') {
      if (!end_paragraph()) return false;
      // Drops the two opening characters and the closing bracket: "![map]" has 6 characters, so 3
      // are taken from index 2. Whether the picture exists is left to broken_links, since it may
      // be defined later.
      std::string_view name = trim(body.substr(2, body.size() - 3));
      if (!valid_id(name)) return error("a picture reference names no valid picture");
      Block b;
      b.kind = Block::Kind::Picture;
      b.picture = std::string(name);
      topic_->blocks.push_back(std::move(b));
      return true;
    }
    // Wrapped lines join with one blank, and spans are parsed only from the joined text, so a link
    // may run over a line break.
    if (!paragraph_.empty()) paragraph_ += ' ';
    paragraph_ += body;
    return true;
  }

  bool add_block(Block::Kind kind, std::string_view text) {
    Block b;
    b.kind = kind;
    if (!parse_spans(text, b.spans, why_)) return false;
    topic_->blocks.push_back(std::move(b));
    return true;
  }

  bool end_paragraph() {
    if (paragraph_.empty() || !topic_) return true;
    std::string text = std::move(paragraph_);
    paragraph_.clear();
    return add_block(Block::Kind::Paragraph, text);
  }

  bool directive(std::string_view d) {
    // Closes the paragraph while topic_ still points at the topic it belongs to, so even %title
    // ends a paragraph.
    if (!end_paragraph()) return false;
    auto [name, rest] = split_word(d);
    if (name == "title") {
      file_.title = std::string(rest);
      return true;
    }
    if (name == "language") {
      if (rest.empty() || rest.size() > 16) return error("a language needs a tag");
      for (const Language& l : file_.languages)
        if (l.tag == rest) return error("a language appears twice");
      file_.languages.push_back({std::string(rest), {}});
      // Text before the next %topic is now an error; otherwise it would land in the previous
      // language's last topic.
      topic_ = nullptr;
      return true;
    }
    if (name == "topic") {
      auto [id, title] = split_word(rest);
      if (!valid_id(id)) return error("a topic needs an id of letters, digits, - _ or .");
      Language& lang = language();
      if (lang.find(id)) return error("a topic id appears twice in one language");
      // Counts topics over all languages together.
      if (++topic_count_ > kMaxTopics) return error("too many topics");
      lang.topics.push_back({std::string(id), std::string(title.empty() ? id : title), {}, {}});
      topic_ = &lang.topics.back();
      return true;
    }
    if (name == "context") {
      if (!topic_) return error("%context outside a topic");
      uint64_t v = 0;
      // Ten digits cannot overflow 64 bits, so the range can be tested afterwards: 4294967295
      // passes and 4294967296 is refused.
      if (rest.empty() || rest.size() > 10) return error("a context needs a number");
      for (char c : rest) {
        if (c < '0' || c > '9') return error("a context needs a number");
        v = v * 10 + static_cast<uint64_t>(c - '0');
      }
      if (v > 0xFFFFFFFFu) return error("a context number is too large");
      topic_->context = static_cast<uint32_t>(v);
      return true;
    }
    if (name == "picture") {
      if (!valid_id(rest)) return error("a picture needs a name");
      picture_name_ = std::string(rest);
      in_picture_ = true;
      return true;
    }
    return error("unknown directive %" + std::string(name));
  }

  std::string_view text_;
  size_t at_ = 0;
  int line_no_ = 0;
  HelpFile file_;
  // Points into the topics of the language being read, and is null while no topic is open.
  Topic* topic_ = nullptr;
  size_t topic_count_ = 0;
  std::string paragraph_;
  bool in_picture_ = false;
  std::string picture_name_;
  std::string picture_text_;
  std::string why_;
};

}  // namespace

const Topic* Language::find(std::string_view id) const {
  for (const Topic& t : topics)
    if (t.id == id) return &t;
  return nullptr;
}

// The parser accepts the same number in several topics; the first of them wins here.
const Topic* Language::find_context(uint32_t context) const {
  for (const Topic& t : topics)
    if (t.context == context) return &t;
  return nullptr;
}

// Tries the exact tag, then the part before - or _, then "en", then the first section. With
// sections en and de-AT, "de_DE" finds de-AT.
const Language* HelpFile::language_for(std::string_view tag) const {
  if (languages.empty()) return nullptr;
  auto base = [](std::string_view t) { return t.substr(0, t.find_first_of("-_")); };
  for (const Language& l : languages)
    if (l.tag == tag) return &l;
  for (const Language& l : languages)
    if (base(l.tag) == base(tag)) return &l;
  for (const Language& l : languages)
    if (l.tag == "en") return &l;
  return &languages.front();
}

std::optional<HelpFile> parse_help(std::string_view text, ParseError* error) {
  // The parser keeps a pointer to the topic being read; it is taken again after every
  // insertion that could move it.
  Parser p(text);
  return p.run(error);
}

// Links are looked up within their own language, so a target that exists only in another one is
// reported; pictures are shared by all languages.
std::vector<std::string> broken_links(const HelpFile& file) {
  std::vector<std::string> out;
  for (const Language& l : file.languages)
    for (const Topic& t : l.topics)
      for (const Block& b : t.blocks) {
        if (b.kind == Block::Kind::Picture && !file.pictures.count(b.picture))
          out.push_back(l.tag + ": " + t.id + " -> picture " + b.picture);
        for (const Span& s : b.spans)
          if (!s.link.empty() && !l.find(s.link))
            out.push_back(l.tag + ": " + t.id + " -> " + s.link);
      }
  return out;
}

std::optional<std::vector<uint8_t>> decode_base64(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  size_t padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    if (padding) return std::nullopt;  // data after the padding
    int v = base64_value(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // For "TQ==" the values 19 and 16 make 1232 in 12 bits; shifting out the 4 spare bits gives
      // 77, the byte 0x4D. Older bits left in acc are cut off by the cast.
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  // Only an excess of padding is refused; "TQ" without any decodes to the same byte.
  if (padding > 2) return std::nullopt;
  return out;
}

std::string encode_base64(const std::vector<uint8_t>& bytes, size_t line_length) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t column = 0;
  auto put = [&](char c) {
    out += c;
    // A line_length of 0 turns wrapping off; column then stays 0, so the closing newline is left
    // out as well.
    if (line_length && ++column == line_length) {
      out += '\n';
      column = 0;
    }
  };
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) v |= uint32_t{bytes[i + 1]} << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    // Missing input bytes count as zero in v, and the characters that would hold only such bits
    // become '=': one byte gives two characters and "==".
    put(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
    put(i + 2 < bytes.size() ? kAlphabet[v & 63] : '=');
  }
  if (column) out += '\n';
  return out;
}

}  // namespace w32::help
