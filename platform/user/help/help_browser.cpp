/*
 * Help pages for the desktop's browser; see help_browser.h.
 */
#include "user/help/help_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

// Turns a parsed help file into a folder of linked HTML pages and starts the desktop's opener on
// one of them. render_html writes a page per topic through page and spans_html and puts the
// pictures beside them, because the links are relative to that one folder. The language passed in
// must have at least one topic: its first topic serves as the Contents page and as the fallback
// for an unknown topic id.
extern char** environ;

namespace w32::help {

namespace {

// Looks at each input character once, so the ampersands it adds are not escaped again. Double
// quotes are covered because results also go into double-quoted attributes.
std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string spans_html(const std::vector<Span>& spans, const Language& language) {
  std::string out;
  for (const Span& s : spans) {
    if (s.link.empty()) {
      out += escaped(s.text);
      continue;
    }
    std::string label = s.text;
    // A link without its own text shows the title of its target, or the bare id if this language
    // has no such topic.
    if (label.empty())
      if (const Topic* t = language.find(s.link)) label = t->title;
    // Topic ids are letters, digits and - _ . only, so they are safe as file names.
    out += "<a href=\"" + s.link + ".html\">" + escaped(label.empty() ? s.link : label) + "</a>";
  }
  return out;
}

std::string page(const HelpFile& file, const Language& language, const Topic& topic) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + escaped(language.tag) +
                    "\"><head><meta charset=\"utf-8\"><title>" + escaped(topic.title) + " - " +
                    escaped(file.title) +
                    "</title><style>body{font-family:sans-serif;max-width:50em;margin:1em auto;"
                    "padding:0 1em}nav a{margin-right:1em}img{max-width:100%}</style></head>"
                    "<body>\n<nav><a href=\"" +
                    language.topics.front().id + ".html\">Contents</a></nav>\n<h1>" +
                    escaped(topic.title) + "</h1>\n";
  bool in_list = false;
  for (const Block& b : topic.blocks) {
    // Blocks do not mark where a list begins or ends, so that is worked out from neighbours: for
    // paragraph, item, item, heading, the list opens before the first item and closes before the
    // heading.
    const bool item = b.kind == Block::Kind::ListItem;
    if (item && !in_list) out += "<ul>\n";
    if (!item && in_list) out += "</ul>\n";
    in_list = item;
    switch (b.kind) {
      case Block::Kind::Heading:
        out += "<h2>" + spans_html(b.spans, language) + "</h2>\n";
        break;
      case Block::Kind::ListItem:
        out += "<li>" + spans_html(b.spans, language) + "</li>\n";
        break;
      case Block::Kind::Paragraph:
        out += "<p>" + spans_html(b.spans, language) + "</p>\n";
        break;
      case Block::Kind::Picture:
        out += "<p><img src=\"" + b.picture + ".png\" alt=\"\"></p>\n";
        break;
    }
  }
  // A list that runs to the last block has no later block to close it.
  if (in_list) out += "</ul>\n";
  return out + "</body></html>\n";
}

}  // namespace

std::filesystem::path render_html(const HelpFile& file, const Language& language,
                                  const std::filesystem::path& folder, const std::string& topic) {
  // With an error_code, a failure comes back as an empty path and not as an exception; a folder
  // that already exists is no failure.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {};
  for (const Topic& t : language.topics) {
    std::ofstream out(folder / (t.id + ".html"), std::ios::binary | std::ios::trunc);
    out << page(file, language, t);
    // Also catches a failed open, since such a stream stays in its failed state.
    if (!out) return {};
  }
  for (const auto& [name, bytes] : file.pictures) {
    std::ofstream out(folder / (name + ".png"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return {};
  }
  const Topic* shown = language.find(topic);
  return folder / ((shown ? shown->id : language.topics.front().id) + ".html");
}

bool open_in_browser(const std::filesystem::path& page) {
  const std::string target = page.string();
  // The path is an argument of its own, so blanks or quotes in it need no escaping. argv points
  // into target, which must live until the spawn call returns.
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  // The opener hands the page to the browser and ends; reap it without holding up the caller.
  std::thread([pid] {
    // The lambda has its own copy of pid, because the detached thread can outlive this call. The
    // opener's exit status is not reported to anyone.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace w32::help
