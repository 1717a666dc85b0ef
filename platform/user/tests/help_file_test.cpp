/*
 * Reading help files: what the format holds, the languages a reader gets, and the damaged or
 * hostile files it refuses with the line at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "user/help/help_file.h"

namespace {

using namespace w32::help;

// Topics before the first %language line belong to English. German leaves out "record" on purpose
// of nothing more than its own two topics. The picture's base64 is split over two lines and
// decodes to "hello".
const char kGuide[] =
    "%help 1\n"
    "%title Camera Help\n"
    "%topic contents Contents\n"
    "# Using the camera\n"
    "- [[snap]]\n"
    "- [[record|Recording a clip]]\n"
    "%topic snap Taking a snapshot\n"
    "%context 1005\n"
    "Click the button with the camera\n"
    "on it. See [[contents]].\n"
    "\n"
    "![shot]\n"
    "%picture shot\n"
    "aGVs\n"
    "bG8=\n"
    "%end\n"
    "%topic record Recording\n"
    "Text.\n"
    "%language de\n"
    "%topic contents Inhalt\n"
    "- [[snap]]\n"
    "%topic snap Schnappschuss\n"
    "Klicken.\n";

TEST(HelpFile, ReadsTopicsBlocksLinksPicturesAndLanguages) {
  ParseError err;
  auto f = parse_help(kGuide, &err);
  ASSERT_TRUE(f) << err.line << ": " << err.message;
  EXPECT_EQ(f->title, "Camera Help");
  ASSERT_EQ(f->languages.size(), 2u);
  const Language& en = f->languages[0];
  EXPECT_EQ(en.tag, "en");
  ASSERT_EQ(en.topics.size(), 3u);
  EXPECT_EQ(en.topics[0].id, "contents");  // the first topic is the contents page
  const Topic* snap = en.find("snap");
  ASSERT_TRUE(snap);
  EXPECT_EQ(en.find_context(1005), snap);
  // The blank line ends the paragraph, so the picture reference becomes a second block and not
  // part of the first.
  ASSERT_EQ(snap->blocks.size(), 2u);
  // Lines of a paragraph join with one blank; a link keeps its place among the words.
  const Block& para = snap->blocks[0];
  ASSERT_EQ(para.spans.size(), 3u);
  EXPECT_EQ(para.spans[0].text, "Click the button with the camera on it. See ");
  // A bare [[contents]] yields a span with a target and no text of its own; the form with a bar,
  // as in the list item checked below, supplies the text.
  EXPECT_EQ(para.spans[1].link, "contents");
  EXPECT_EQ(para.spans[1].text, "");
  EXPECT_EQ(para.spans[2].text, ".");
  EXPECT_EQ(snap->blocks[1].kind, Block::Kind::Picture);
  EXPECT_EQ(f->pictures.at("shot"), std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}));
  // Index 2 because the heading and the link to "snap" come first.
  const Block& item = en.topics[0].blocks[2];
  EXPECT_EQ(item.kind, Block::Kind::ListItem);
  EXPECT_EQ(item.spans[0].text, "Recording a clip");
  EXPECT_EQ(item.spans[0].link, "record");
  EXPECT_TRUE(broken_links(*f).empty());
}

TEST(HelpFile, OddButHarmlessLinesAreRead) {
  // A heading of hashes alone, a lone dash, a picture reference with blanks, CR LF line ends.
  auto f = parse_help("%help 1\r\n%topic a A\r\n###\r\n-\r\n![ p ]\r\n");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->languages[0].topics[0].blocks.size(), 3u);
  // A heading without words is kept as a block with no spans, while a dash with nothing after it
  // is read as ordinary text.
  EXPECT_TRUE(f->languages[0].topics[0].blocks[0].spans.empty());
  EXPECT_EQ(f->languages[0].topics[0].blocks[1].spans[0].text, "-");
  EXPECT_EQ(f->languages[0].topics[0].blocks[2].picture, "p");
}

TEST(HelpFile, EachReaderGetsTheNearestLanguage) {
  auto f = parse_help(kGuide);
  ASSERT_TRUE(f);
  // "de-AT" has no exact match and falls back to its base language "de"; "fr" and "auto" match
  // nothing in the file and get English.
  const struct {
    const char* asked;
    const char* got;
  } cases[] = {{"de", "de"}, {"de-AT", "de"}, {"en", "en"}, {"fr", "en"}, {"auto", "en"}};
  for (const auto& c : cases) EXPECT_EQ(f->language_for(c.asked)->tag, c.got) << c.asked;
}

TEST(HelpFile, LinksToMissingTopicsOrPicturesAreFound) {
  auto f = parse_help(
      "%help 1\n%topic a A\n[[b]] and [[gone]]\n%topic b B\n![nothing]\n%language de\n"
      "%topic a A\n[[b]]\n");
  ASSERT_TRUE(f);
  const auto broken = broken_links(*f);
  // Links are looked up within their own language: "b" exists in English, so only the German
  // page's link to it is reported. The results follow the order of the file.
  EXPECT_EQ(broken,
            (std::vector<std::string>{"en: a -> gone", "en: b -> picture nothing", "de: a -> b"}));
}

TEST(HelpFile, DamagedFilesAreRefusedWithTheLineAtFault) {
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"", 0},
      {"%help 2\n%topic a A\n", 1},
      {"not a help file at all", 1},
      {"%help 1\ntext before any topic\n", 2},
      {"%help 1\n%topic a A\nsee [[a\n", 3},  // found when the file ends the paragraph
      {"%help 1\n%topic a A\n%topic a Again\n", 3},
      {"%help 1\n%topic bad/id A\n", 2},
      {"%help 1\n%topic a A\n[[../../etc/passwd]]\n", 3},
      {"%help 1\n%topic a A\n%picture p\nnot*base64\n%end\n", 5},
      {"%help 1\n%topic a A\n%picture p\nAAAA\n", 4},
      {"%help 1\n%topic a A\n%context 99999999999\n", 3},
      {"%help 1\n%topic a A\n%frobnicate\n", 3},
      {"%help 1\n%language de\n", 2},
      {"%help 1\n%topic a A\n" + std::string(kMaxLineBytes + 1, 'x') + "\n", 3},
  };
  for (const auto& c : cases) {
    // A fresh error for each case, so a line or message left from the previous one cannot satisfy
    // the checks.
    ParseError err;
    EXPECT_FALSE(parse_help(c.text, &err)) << c.text.substr(0, 60);
    EXPECT_EQ(err.line, c.line) << c.text.substr(0, 60) << ": " << err.message;
    EXPECT_FALSE(err.message.empty());
  }
}

TEST(HelpFile, Base64RoundTripsEveryLength) {
  // Lengths 0 to 69 cover the empty input and all three remainders modulo 3, and so endings with
  // no, one and two padding signs.
  for (size_t n = 0; n < 70; ++n) {
    std::vector<uint8_t> bytes(n);
    // The product is cut to a byte. As 37 is odd, no value repeats within 70 bytes, so swapped or
    // lost bytes would show.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    auto back = decode_base64(encode_base64(bytes, 16));
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, bytes) << n;
  }
  // Padding may stand only at the end, and a single character holds 6 bits, too few for one byte.
  EXPECT_FALSE(decode_base64("AB=C"));
  EXPECT_FALSE(decode_base64("A==="));
}

}  // namespace
