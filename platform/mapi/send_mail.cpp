/*
 * MAPISendMail: the message the program hands over, delivered where the machine's "mail"
 * setting says (see w32/mapi.h).
 *
 * The desktop's composer is started without a shell, each attachment as its own argument.
 * That is not enough: the launcher between us and the composer may fold its arguments into one
 * option string of its own (quotes, commas and "=" passing through), so a file name could still
 * add a recipient or a body. The composer therefore never sees a name of the user's: it is
 * given copies, kept in the outbox, under names made only of letters, digits and "._-" (the
 * composer reads attachments after this call has returned and the program may already have
 * deleted them, the framework's temporary files, so the copies are needed anyway). The
 * launcher has no way to give an attachment another name than its file's, so the recipient
 * sees the safe name; the outbox's messages keep the original one in their MIME headers.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "mapi/mime_message.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/mapi.h"

extern char** environ;

namespace fs = std::filesystem;

namespace w32::mapi {

// Read again at each send, so a changed setting takes effect at once. Case is ignored, and a value
// other than "outbox" or "none" counts as "auto", so callers have three results to handle.
std::string delivery() {
  std::string s = w32::machine::setting("machine", "mail", "auto");
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s == "outbox" || s == "none" ? s : "auto";
}

}  // namespace w32::mapi

namespace {

using w32::mapi::Attachment;
using w32::mapi::Message;

// The colon is a separator too, so "C:x.avi" gives "x.avi" just as "C:\App\x.avi" does.
std::string name_of(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A name unique in the outbox: the time and a random part.
std::string unique_stem() {
  std::random_device rd;
  char stamp[32];
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::ostringstream s;
  s << "message-" << stamp << "-" << std::hex << (rd() & 0xFFFFFF);
  return s.str();
}

std::string rfc2822_date() {
  char buf[64];
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // The day and month names come from tables because a mail date needs the English ones, whatever
  // the locale. gmtime_r gives UTC, which is what makes the fixed "+0000" correct.
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday],
                tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return buf;
}

bool outbox_folder(fs::path& host) {
  if (!w32::path::to_host(w32::mapi::kOutbox, host)) return false;
  std::error_code ec;
  // The error is not looked at here: the is_directory test below decides, and it also accepts a
  // folder that was there before.
  fs::create_directories(host, ec);
  return fs::is_directory(host, ec);
}

// Writes a new file that did not exist before; false if it did or the write failed.
bool write_new(const fs::path& p, const std::string& bytes) {
  // O_EXCL makes the existence check and the creation one step, so two senders cannot both get the
  // same name.
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done. An error or a zero
    // count leaves done short, which the comparison at the end turns into false.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // close comes first in the condition so that the descriptor is released even after a short
  // write; its result counts because some file systems report a write error only then.
  return ::close(fd) == 0 && done == bytes.size();
}

constexpr std::string_view kPartial = ".partial-";

// Messages that a process ended in the middle of writing: their writer is gone.
void remove_dead_partials(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t at = name.rfind(kPartial);
    if (at == std::string::npos) continue;
    const std::string pid = name.substr(at + kPartial.size());
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) {
      std::error_code gone;
      fs::remove(it->path(), gone);
    }
  }
}

// A message a mail program may pick up is complete: it is written under a name no reader
// takes for a message and gets its own name only once all of it is on the disk.
ULONG to_outbox(const Message& m) {
  fs::path folder;
  if (!outbox_folder(folder)) return MAPI_E_FAILURE;
  remove_dead_partials(folder);
  std::string stem = unique_stem();
  std::string boundary = "----=_Part_" + stem;
  std::string text = w32::mapi::compose(m, boundary, rfc2822_date());
  const fs::path file = folder / (stem + ".eml");
  fs::path part = file;
  part += std::string(kPartial) + std::to_string(::getpid());
  std::error_code ec;
  if (!write_new(part, text)) {
    fs::remove(part, ec);
    return MAPI_E_DISK_FULL;
  }
  fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    return MAPI_E_FAILURE;
  }
  return SUCCESS_SUCCESS;
}

// A name for a copy that no launcher can read as anything but a file name.
std::string safe_file_name(const std::string& name) {
  std::string out;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    out += (u < 0x80 && std::isalnum(u)) || c == '.' || c == '_' || c == '-' ? c : '_';
  }
  if (out.find_first_not_of('.') == std::string::npos) return "attachment";
  return out;
}

ULONG to_composer(const Message& m) {
  fs::path folder;
  if (!outbox_folder(folder)) return MAPI_E_FAILURE;
  fs::path copies = folder / "attachments" / unique_stem();
  std::error_code ec;
  fs::create_directories(copies, ec);
  std::vector<std::string> args = {"xdg-email", "--utf8"};
  // A subject the program left out is the attachment's name: the safe one, for the same reason.
  std::string subject = m.subject.empty() && !m.attachments.empty()
                            ? safe_file_name(m.attachments.front().name)
                            : w32::mapi::header_text(m.subject);
  if (!subject.empty()) args.insert(args.end(), {"--subject", subject});
  if (!m.body.empty()) args.insert(args.end(), {"--body", m.body});
  for (size_t i = 0; i < m.attachments.size(); ++i) {
    const Attachment& a = m.attachments[i];
    // Each copy in a folder of its own: two attachments of one name (or of two names made the
    // same) stay two files.
    fs::path folder = copies / std::to_string(i + 1);
    fs::create_directories(folder, ec);
    fs::path copy = folder / safe_file_name(a.name);
    if (!write_new(copy, a.bytes)) {
      fs::remove(copy, ec);
      return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    }
    args.insert(args.end(), {"--attach", copy.string()});
  }
  // An address is never taken for one of the composer's options.
  for (const std::string& to : m.to)
    if (!to.empty() && to[0] != '-') args.push_back(w32::mapi::header_text(to));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-email", nullptr, nullptr, argv.data(), environ) != 0)
    return MAPI_E_FAILURE;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

bool read_all(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // Copying an empty file sets the fail bit on s, not on in, so an empty attachment is read as ""
  // and still succeeds.
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

}  // namespace

ULONG WINAPI MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage msg, FLAGS, ULONG) {
  if (!msg) return MAPI_E_INVALID_MESSAGE;
  if (msg->nFileCount && !msg->lpFiles) return MAPI_E_ATTACHMENT_NOT_FOUND;
  if (msg->nRecipCount && !msg->lpRecips) return MAPI_E_UNKNOWN_RECIPIENT;
  std::string how = w32::mapi::delivery();
  if (how == "none") return MAPI_E_FAILURE;
  Message m;
  if (msg->lpszSubject) m.subject = msg->lpszSubject;
  if (msg->lpszNoteText) m.body = msg->lpszNoteText;
  for (ULONG i = 0; i < msg->nRecipCount; ++i) {
    const MapiRecipDesc& r = msg->lpRecips[i];
    std::string address = r.lpszAddress ? r.lpszAddress : (r.lpszName ? r.lpszName : "");
    if (address.rfind("SMTP:", 0) == 0 || address.rfind("smtp:", 0) == 0) address.erase(0, 5);
    if (!address.empty()) m.to.push_back(address);
  }
  for (ULONG i = 0; i < msg->nFileCount; ++i) {
    const MapiFileDesc& f = msg->lpFiles[i];
    if (!f.lpszPathName || !*f.lpszPathName) return MAPI_E_ATTACHMENT_NOT_FOUND;
    fs::path host;
    std::error_code ec;
    if (!w32::path::to_host(f.lpszPathName, host) || !fs::is_regular_file(host, ec))
      return MAPI_E_ATTACHMENT_NOT_FOUND;
    Attachment a;
    a.name = f.lpszFileName && *f.lpszFileName ? f.lpszFileName : name_of(f.lpszPathName);
    if (!read_all(host, a.bytes)) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    m.attachments.push_back(std::move(a));
  }
  if (how != "outbox") return to_composer(m);
  if (m.subject.empty() && !m.attachments.empty()) m.subject = m.attachments.front().name;
  return to_outbox(m);
}
