/*
 * MIME messages; see mime_message.h.
 */
#include "mapi/mime_message.h"

#include <cctype>

namespace w32::mapi {

// Builds the text of a multipart mail from a Message. compose writes the headers and joins the
// parts, sending recipients, subject and attachment names through header_text, the body through
// crlf and attachment contents through base64. content_type_for picks each attachment's label from
// its cleaned name. The functions share no state and return new strings.
std::string base64(const std::string& in) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(in.size() * 4 / 3 + in.size() / 38 + 8);
  size_t line = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    // Bytes missing from the last group stay zero in n, and '=' replaces the digits that would
    // hold none of the input. The single byte "M" (0x4D) gives n = 0x4D0000, digits 19 and 16,
    // hence "TQ==".
    uint32_t n = static_cast<uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<uint8_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= static_cast<uint8_t>(in[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kDigits[n & 63] : '=';
    line += 4;
    if (line == 76) {  // the longest line MIME allows
      out += "\r\n";
      line = 0;
    }
  }
  // Ends a short last line. After exactly 57 input bytes the loop has already broken the 76-digit
  // line and line is 0, so no blank line follows. compose relies on this break to start the next
  // boundary on its own line.
  if (line) out += "\r\n";
  return out;
}

std::string content_type_for(const std::string& name) {
  std::string ext;
  // The last dot counts, so "a.b.BMP" gives "bmp". A name without a dot leaves ext empty and falls
  // through to the general type.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    for (char c : name.substr(dot + 1))
      ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "avi") return "video/x-msvideo";
  if (ext == "bmp") return "image/bmp";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "mpg" || ext == "mpeg") return "video/mpeg";
  if (ext == "txt") return "text/plain";
  return "application/octet-stream";
}

std::string header_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E || c == '"' || c == '\\')
      out += u == '\t' ? ' ' : '_';
    else
      out += c;
  }
  return out;
}

namespace {
// Body text with bare line ends made CRLF.
std::string crlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An existing CRLF is left alone: "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}
}  // namespace

std::string compose(const Message& m, const std::string& boundary, const std::string& date) {
  std::string out;
  out += "Date: " + date + "\r\n";
  if (!m.to.empty()) {
    out += "To: ";
    for (size_t i = 0; i < m.to.size(); ++i) out += (i ? ", " : "") + header_text(m.to[i]);
    out += "\r\n";
  }
  out += "Subject: " + header_text(m.subject) + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  // Mail programs open a message marked unsent as a draft, ready to be addressed and sent.
  out += "X-Unsent: 1\r\n";
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
  out += "\r\nThis is a multi-part message in MIME format.\r\n";
  out += "--" + boundary + "\r\n";
  out += "Content-Type: text/plain; charset=us-ascii\r\n";
  out += "Content-Transfer-Encoding: 7bit\r\n\r\n";
  out += crlf(m.body);
  // The line end before a boundary belongs to the boundary, so the body needs this one even when
  // it already ends in a line break.
  out += "\r\n";
  for (const Attachment& a : m.attachments) {
    std::string name = header_text(a.name);
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + content_type_for(name) + "; name=\"" + name + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
    out += base64(a.bytes);
  }
  // The two dashes after the boundary mark the end of the last part.
  out += "--" + boundary + "--\r\n";
  return out;
}

}  // namespace w32::mapi
