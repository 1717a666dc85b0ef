/*
 * The titles of the driver's dialogs. Programs find a driver's dialog while it runs its own
 * modal loop by its title, so the title each dialog shows and the one programs are told come
 * from this one table, translated once.
 */
#include <cstring>

#include "avicap/capture_window.h"
#include "kernel/internal.h"
#include "user/internal.h"

namespace w32::avicap {
namespace {

struct DialogTitle {
  UINT message;
  const char* english;
};

constexpr DialogTitle kTitles[] = {
    {WM_CAP_DLG_VIDEOSOURCE, "Video Source"},
    {WM_CAP_DLG_VIDEOFORMAT, "Video Format"},
    {WM_CAP_DLG_VIDEODISPLAY, "Video Display"},
    {WM_CAP_DLG_VIDEOCOMPRESSION, "Video Compression"},
};

}  // namespace

std::string driver_dialog_title(UINT dialog_message) {
  for (const DialogTitle& t : kTitles)
    if (t.message == dialog_message) return w32::text::tr(t.english);
  return {};
}

}  // namespace w32::avicap

int capGetDriverDialogTitleA(UINT dialog_message, LPSTR title, int size) {
  const std::string text = w32::avicap::driver_dialog_title(dialog_message);
  if (text.empty() || !title || size <= 0) return 0;
  // A short buffer takes whole characters only, as the window text functions give them.
  const size_t n = w32::text::whole_characters(text, static_cast<size_t>(size - 1));
  std::memcpy(title, text.data(), n);
  title[n] = '\0';
  return static_cast<int>(n);
}
