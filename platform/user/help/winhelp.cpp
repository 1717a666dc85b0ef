/*
 * WinHelpA: the programs' way into their help files.
 *
 * A file that cannot be found or read as a help file is the platform's message box, owned by
 * the asking window, and a failure result; nothing is opened. With `help = browser` in
 * machine.ini the topics go to the desktop's browser instead of the viewer.
 */
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "user/help/help_browser.h"
#include "user/help/help_file.h"
#include "user/help/help_viewer.h"
#include "user/texts/platform_texts.h"
#include "w32/resources.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/user_dialogs.h"
#include "w32/winhelp.h"

namespace {

using namespace w32::help;

// Carries out a program's help request: it checks the command, resolves the file name, and reuses
// the viewer already open for that file or loads the file anew. A newly loaded file goes to the
// browser if the setting asks for it, otherwise to a new viewer, which is then moved to the
// requested topic and brought to the front. Failures to find or read the file are shown to the
// user first and set as the last error afterwards, since the message box may change that value.
const char* caption() {
  return w32::text::tr("Help");
}

std::string name_of(const std::string& path) {
  // Cuts after the last separator or drive colon: "C:\HELP\APP.HLP" gives "APP.HLP", and a bare
  // name comes back unchanged.
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void not_found(HWND owner, const std::string& path) {
  const std::string msg = w32::text::tr_with(
      "Cannot find the %s file.\nCheck that the file exists and that its name is spelled "
      "correctly.",
      name_of(path));
  MessageBoxA(owner, msg.c_str(), caption(), MB_OK | MB_ICONEXCLAMATION);
  SetLastError(ERROR_FILE_NOT_FOUND);
}

// The file read and parsed, or a message box saying why not.
std::shared_ptr<const HelpFile> load(HWND owner, const std::string& full) {
  std::filesystem::path host;
  std::string text;
  bool found = w32::path::to_host(full, host) && std::filesystem::is_regular_file(host);
  if (found) {
    std::ifstream in(host, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
    // The buffer iterators leave the stream's own flags alone, so this is false when the file
    // could not be opened; that case is reported as not found.
    found = static_cast<bool>(in) || in.eof();
  }
  if (!found) {
    not_found(owner, full);
    return nullptr;
  }
  auto file = parse_help(text);
  // A file that parses but holds no language is refused as well, so a viewer is not opened with
  // nothing to show.
  if (!file || file->languages.empty()) {
    const std::string msg = w32::text::tr_with(
        "The file %s is not a help file, or the file is damaged.", name_of(full));
    MessageBoxA(owner, msg.c_str(), caption(), MB_OK | MB_ICONEXCLAMATION);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return std::make_shared<const HelpFile>(std::move(*file));
}

bool to_browser(const HelpFile& file, const std::string& full, const std::string& topic) {
  const Language* lang = file.language_for(w32::res::language_tag(w32::res::machine_language()));
  std::filesystem::path temp;
  if (!lang || !w32::path::to_host(w32::machine::windows_directory() + "\\TEMP", temp))
    return false;
  std::string base = name_of(full);
  // Dots and blanks are replaced to form a plain folder name: the German pages of "APP.HLP" go to
  // APP_HLP-help/de under TEMP.
  for (char& c : base)
    if (c == '.' || c == ' ') c = '_';
  const auto page = render_html(file, *lang, temp / (base + "-help") / lang->tag, topic);
  // False here, as above, makes the caller fall back to the viewer.
  return !page.empty() && open_in_browser(page);
}

}  // namespace

BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
  // Handled before the name is checked, because a null name is valid here and means all viewers of
  // this owner. Quitting succeeds even if no viewer was open.
  if (uCommand == HELP_QUIT) {
    if (!lpszHelp) {
      close_viewers_of(hWndMain);
      return TRUE;
    }
    std::string full;
    if (w32::path::full(lpszHelp, full))
      if (HWND v = find_viewer(full)) DestroyWindow(v);
    return TRUE;
  }
  if (!lpszHelp || !*lpszHelp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (uCommand != HELP_CONTENTS && uCommand != HELP_FINDER && uCommand != HELP_CONTEXT &&
      uCommand != HELP_FORCEFILE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string full;
  DWORD error = 0;
  if (!w32::path::full(lpszHelp, full, &error)) {
    not_found(hWndMain, lpszHelp);
    // Replaces the code that not_found has set with the reason the path was rejected, so it has to
    // come second.
    SetLastError(error);
    return FALSE;
  }

  // If the file is already open, it is neither read again nor sent to the browser, whatever the
  // setting says.
  HWND viewer = find_viewer(full);
  if (!viewer) {
    auto file = load(hWndMain, full);
    if (!file) return FALSE;
    if (w32::machine::setting("machine", "help") == "browser") {
      // Stays empty for the other commands and for a context number the file does not have.
      std::string topic;
      if (uCommand == HELP_CONTEXT &&
          file->language_for(w32::res::language_tag(w32::res::machine_language())))
        if (const Topic* t =
                file->language_for(w32::res::language_tag(w32::res::machine_language()))
                    ->find_context(static_cast<uint32_t>(dwData)))
          topic = t->id;
      if (to_browser(*file, full, topic)) return TRUE;
      // No browser to be had: the viewer serves instead.
    }
    // The file is handed over only now, since to_browser still needed it above.
    viewer = open_viewer(hWndMain, full, std::move(file));
    if (!viewer) return FALSE;
    // Gives a new viewer a page even for HELP_FORCEFILE, which picks no topic below. For
    // HELP_CONTEXT it puts the contents page into the history, so Back leads there.
    show_contents(viewer);
  }
  if (uCommand == HELP_CONTEXT) {
    const std::string id = topic_for_context(viewer, static_cast<uint32_t>(dwData));
    if (id.empty()) {
      MessageBoxA(hWndMain,
                  "The topic does not exist. Contact your application vendor for an "
                  "updated Help file.",
                  caption(), MB_OK | MB_ICONEXCLAMATION);
      // An unknown number is reported, but the call goes on with the contents page and returns
      // TRUE.
      show_contents(viewer);
    } else {
      show_topic(viewer, id);
    }
  } else if (uCommand != HELP_FORCEFILE) {
    show_contents(viewer);
  }
  // A minimized viewer is restored first, as raising it would not bring back its contents.
  if (IsIconic(viewer)) ShowWindow(viewer, SW_RESTORE);
  SetWindowPos(viewer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(viewer);
  return TRUE;
}
