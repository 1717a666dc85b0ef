/*
 * A mail message as MIME (RFC 2045-2049): headers, a plain-text part and the attachments in
 * base64. Texts that reach a header come from the caller, so line breaks and quotes are
 * removed from them: a name or subject can never add a header of its own.
 */
#ifndef W32_MAPI_MIME_MESSAGE_H
#define W32_MAPI_MIME_MESSAGE_H

#include <string>
#include <vector>

namespace w32::mapi {

struct Attachment {
  std::string name;   // the name the recipient sees
  std::string bytes;  // the file's contents
};

struct Message {
  std::string subject;
  std::string body;
  std::vector<std::string> to;  // addresses
  std::vector<Attachment> attachments;
};

std::string base64(const std::string& bytes);
// The MIME type a file name suggests.
std::string content_type_for(const std::string& name);
// A header-safe form of a caller's text: printable ASCII, without quotes or backslashes.
std::string header_text(const std::string& text);
// The complete message, with CRLF line ends; boundary must not occur in any part.
std::string compose(const Message& m, const std::string& boundary, const std::string& date);

}  // namespace w32::mapi

#endif
