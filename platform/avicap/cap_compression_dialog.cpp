/*
 * The driver's "Video Compression" dialog: the installed compressors that can take the
 * current video format, and for the chosen one its quality (0 to 100, the platform's 0 to
 * 10000 in hundreds), its key-frame interval and its data rate where the codec has them. OK
 * makes the choice the window's compression: captures into a file are compressed with it and
 * the format the window reports carries its FOURCC.
 */
#include <string>
#include <vector>

#include "avicap/capture_window.h"
#include "user/internal.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"

namespace w32::avicap {
namespace {

// Runs one modal dialog on a working copy of the window's compression. video_compression_dialog
// copies it into a Context on its stack, collects the compressors that take the camera's current
// frame size, and passes the Context to compression_proc as the creation parameter. The procedure
// fills the controls from the copy and on OK replaces the copy, which the caller then stores in
// the window. Combo box positions double as indexes into the offered list, so both must keep the
// same order.
constexpr WORD kCompressorList = 201;
constexpr WORD kQuality = 210;
constexpr WORD kKeyFrames = 211;
constexpr WORD kDataRate = 212;

struct Context {
  CaptureWindow* window = nullptr;
  std::vector<const vfw::Compressor*> offered;
  CaptureCompression chosen;
};

const vfw::Compressor* selected(HWND dlg, const Context& ctx) {
  LRESULT sel = SendDlgItemMessageA(dlg, kCompressorList, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when nothing is selected, as with an empty list; it is
  // tested before the cast would turn it into a huge index.
  if (sel < 0 || static_cast<size_t>(sel) >= ctx.offered.size()) return nullptr;
  return ctx.offered[static_cast<size_t>(sel)];
}

// Each setting the chosen codec lacks is shown disabled.
void enable_settings(HWND dlg, const Context& ctx) {
  // With no selection c is null and all three fields go grey. A greyed field keeps its number, but
  // OK skips it by testing the same flags.
  const vfw::Compressor* c = selected(dlg, ctx);
  EnableWindow(GetDlgItem(dlg, kQuality), c && c->quality);
  EnableWindow(GetDlgItem(dlg, kKeyFrames), c && c->key_frames);
  EnableWindow(GetDlgItem(dlg, kDataRate), c && c->data_rate);
}

INT_PTR CALLBACK compression_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* ctx = reinterpret_cast<Context*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    ctx = reinterpret_cast<Context*>(lp);
    // Entry 0 is preselected when the current handler is not among those offered, so OK then
    // switches to that entry.
    int sel = 0;
    for (size_t i = 0; i < ctx->offered.size(); ++i) {
      const vfw::Compressor* c = ctx->offered[i];
      std::string name = c->handler ? c->name : w32::text::tr(c->name);
      SendDlgItemMessageA(dlg, kCompressorList, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(name.c_str()));
      if (c->handler == ctx->chosen.handler) sel = static_cast<int>(i);
    }
    SendDlgItemMessageA(dlg, kCompressorList, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    const vfw::CompressorSettings& s = ctx->chosen.settings;
    DWORD quality = s.quality > 10000 ? 7500 : s.quality;
    // Rounds to the nearest hundred: 7549 shows as 75 and 7550 as 76. A stored value above 10000
    // shows as 75.
    SetDlgItemInt(dlg, kQuality, (quality + 50) / 100, FALSE);
    SetDlgItemInt(dlg, kKeyFrames, s.key_frame_every, FALSE);
    SetDlgItemInt(dlg, kDataRate, s.bytes_per_second / 1024, FALSE);
    enable_settings(dlg, *ctx);
    return TRUE;
  }
  // Messages sent before WM_INITDIALOG find no Context stored yet, hence the null test.
  if (msg != WM_COMMAND || !ctx) return FALSE;
  if (LOWORD(wp) == kCompressorList && HIWORD(wp) == CBN_SELCHANGE) {
    enable_settings(dlg, *ctx);
    return TRUE;
  }
  if (LOWORD(wp) == IDOK) {
    if (const vfw::Compressor* c = selected(dlg, *ctx)) {
      // Starts from default settings, not the previous ones, so a field that is unreadable or that
      // the codec lacks falls back to its default.
      CaptureCompression next{c->handler, {}};
      BOOL ok = FALSE;
      UINT v = GetDlgItemInt(dlg, kQuality, &ok, FALSE);
      if (c->quality && ok) next.settings.quality = std::min<UINT>(v, 100) * 100;
      v = GetDlgItemInt(dlg, kKeyFrames, &ok, FALSE);
      if (c->key_frames && ok) next.settings.key_frame_every = std::min<UINT>(v, 3000);
      v = GetDlgItemInt(dlg, kDataRate, &ok, FALSE);
      // The cap keeps the product within 32 bits: 1048576 KB becomes 1073741824 bytes.
      if (c->data_rate && ok) next.settings.bytes_per_second = std::min<UINT>(v, 1u << 20) * 1024;
      ctx->chosen = next;
    }
    EndDialog(dlg, IDOK);
    return TRUE;
  }
  if (LOWORD(wp) == IDCANCEL) {
    EndDialog(dlg, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL video_compression_dialog(CaptureWindow& w) {
  Context ctx;
  ctx.window = &w;
  ctx.chosen = w.compression;
  VideoFormat now;
  {
    // The lock covers just the format read and is released before the modal loop starts.
    std::lock_guard<std::mutex> g(w.camera->mu);
    now = w.camera->device->format();
  }
  for (const vfw::Compressor* c : vfw::installed_compressors())
    if (vfw::takes_size(*c, now.width, now.height)) ctx.offered.push_back(c);

  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.caption = driver_dialog_title(WM_CAP_DLG_VIDEOCOMPRESSION);
  t.cx = 220;
  t.cy = 112;
  auto label = [&](const char* text, short y) {
    t.items.push_back(w32::dlg::ltext(w32::text::tr(text), 0xFFFF, 8, y + 2, 80, 10));
  };
  label("Compressor:", 8);
  // CBS_SORT must stay out of this style, or positions would no longer match the offered list.
  t.items.push_back(
      w32::dlg::combo_box(kCompressorList, 92, 8, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
  label("Quality (0 to 100):", 28);
  t.items.push_back(w32::dlg::edit_text(kQuality, 92, 28, 40, 12, ES_NUMBER));
  label("Key frame every:", 46);
  t.items.push_back(w32::dlg::edit_text(kKeyFrames, 92, 46, 40, 12, ES_NUMBER));
  t.items.push_back(w32::dlg::ltext(w32::text::tr("frames"), 0xFFFF, 136, 48, 76, 10));
  label("Data rate:", 64);
  t.items.push_back(w32::dlg::edit_text(kDataRate, 92, 64, 40, 12, ES_NUMBER));
  t.items.push_back(w32::dlg::ltext(w32::text::tr("KB/sec"), 0xFFFF, 136, 66, 76, 10));
  t.items.push_back(w32::dlg::def_push_button(w32::text::tr("OK"), IDOK, t.cx - 112, 90, 50, 14));
  t.items.push_back(
      w32::dlg::push_button(w32::text::tr("Cancel"), IDCANCEL, t.cx - 56, 90, 50, 14));
  std::vector<uint8_t> bytes = t.build();
  INT_PTR r = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                      w.hwnd, compression_proc, reinterpret_cast<LPARAM>(&ctx));
  if (r == IDOK) w.compression = ctx.chosen;
  // Cancel also answers TRUE, since IDCANCEL is positive; a dialog that could not be created gives
  // 0 or -1, hence FALSE.
  return r > 0;
}

}  // namespace w32::avicap
