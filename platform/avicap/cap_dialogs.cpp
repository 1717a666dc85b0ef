/*
 * The driver's dialogs, modal "#32770" dialogs built in memory and owned by the capture window:
 * "Video Source" (the device's controls; one the device holds inactive is shown disabled, and a
 * value the device refuses is said in the dialog, which then stays open), "Video Format" (the
 * sizes the device makes itself, then those it scales, the formats and the device's frame
 * rates), "Video Display", and "Video Compression" (in cap_compression_dialog.cpp). Each
 * answers TRUE once it has run, whichever button closed it; changes take effect with OK. None
 * opens while a capture runs.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "avicap/capture_session.h"
#include "avicap/capture_window.h"
#include "user/texts/platform_texts.h"
#include "w32/machine.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"

namespace w32::avicap {
namespace {

constexpr WORD kFirstControl = 100;  // control i of the source dialog: 100 + i
constexpr WORD kSizeList = 200;
constexpr WORD kFormatList = 201;
constexpr WORD kRateList = 202;
constexpr WORD kSourceStatus = 99;
constexpr WORD kCameraList = 98;

struct FormatChoice {
  const char* name;
  DWORD compression;
  int bits;
};
constexpr FormatChoice kFormats[] = {{"RGB 24", BI_RGB, 24},
                                     {"RGB 5-5-5", BI_RGB, 16},
                                     {"I420", kFourccI420, 12},
                                     {"YV12", kFourccYV12, 12}};

struct DialogContext {
  CaptureWindow* window = nullptr;
  std::vector<Control> controls;
  std::vector<FrameSize> sizes;
  std::vector<uint32_t> intervals;    // microseconds
  size_t native_count = 0;            // sizes made by the device itself lead the list
  std::vector<CameraChoice> cameras;  // offered when the machine has several
  int camera_sel = -1, camera_chosen = -1;
};

DialogContext* context_of(HWND dlg) {
  return reinterpret_cast<DialogContext*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

INT_PTR run(CaptureWindow& w, const w32::dlg::Template& t, DLGPROC proc, DialogContext& ctx) {
  std::vector<uint8_t> bytes = t.build();
  return DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), w.hwnd,
                                 proc, reinterpret_cast<LPARAM>(&ctx));
}

void add_ok_cancel(w32::dlg::Template& t, short y) {
  t.items.push_back(w32::dlg::def_push_button(w32::text::tr("OK"), IDOK, t.cx - 112, y, 50, 14));
  t.items.push_back(w32::dlg::push_button(w32::text::tr("Cancel"), IDCANCEL, t.cx - 56, y, 50, 14));
}

// ---- Video Source ----

INT_PTR CALLBACK source_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    auto* ctx = reinterpret_cast<DialogContext*>(lp);
    for (size_t i = 0; i < ctx->controls.size(); ++i) {
      const Control& c = ctx->controls[i];
      int id = kFirstControl + static_cast<int>(i);
      if (c.type == Control::Type::Boolean) {
        CheckDlgButton(dlg, id, c.value ? BST_CHECKED : BST_UNCHECKED);
      } else if (c.type == Control::Type::Menu) {
        for (const std::string& item : c.items)
          SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        auto at = std::find(c.item_values.begin(), c.item_values.end(), c.value);
        if (at != c.item_values.end())
          SendDlgItemMessageA(dlg, id, CB_SETCURSEL,
                              static_cast<WPARAM>(at - c.item_values.begin()), 0);
      } else {
        SetDlgItemInt(dlg, id, static_cast<UINT>(c.value), TRUE);
      }
      if (c.inactive) EnableWindow(GetDlgItem(dlg, id), FALSE);
    }
    for (const CameraChoice& c : ctx->cameras)
      SendDlgItemMessageA(dlg, kCameraList, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(c.label.c_str()));
    if (ctx->camera_sel >= 0)
      SendDlgItemMessageA(dlg, kCameraList, CB_SETCURSEL, static_cast<WPARAM>(ctx->camera_sel), 0);
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    DialogContext* ctx = context_of(dlg);
    if (LOWORD(wp) == IDOK && ctx && ctx->window->camera) {
      std::string refused;
      {
        std::lock_guard<std::mutex> g(ctx->window->camera->mu);
        Device& d = *ctx->window->camera->device;
        for (size_t i = 0; i < ctx->controls.size(); ++i) {
          Control& c = ctx->controls[i];
          int id = kFirstControl + static_cast<int>(i);
          int32_t v = c.value;
          if (c.inactive) continue;
          if (c.type == Control::Type::Boolean) {
            v = IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0;
          } else if (c.type == Control::Type::Menu) {
            LRESULT sel = SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0);
            if (sel >= 0 && static_cast<size_t>(sel) < c.item_values.size())
              v = c.item_values[static_cast<size_t>(sel)];
          } else {
            BOOL ok = FALSE;
            int typed = static_cast<int>(GetDlgItemInt(dlg, id, &ok, TRUE));
            if (ok) v = std::clamp<int32_t>(typed, c.minimum, c.maximum);
          }
          if (v == c.value) continue;
          if (d.set_control(c.id, v))
            c.value = v;
          else
            refused += (refused.empty() ? "" : ", ") + c.name;
        }
      }
      if (!refused.empty()) {
        SetDlgItemTextA(dlg, kSourceStatus,
                        (std::string(w32::text::tr("The camera refused: ")) + refused).c_str());
        return TRUE;
      }
      if (!ctx->cameras.empty())
        ctx->camera_chosen =
            static_cast<int>(SendDlgItemMessageA(dlg, kCameraList, CB_GETCURSEL, 0, 0));
    }
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

BOOL video_source(CaptureWindow& w) {
  DialogContext ctx;
  ctx.window = &w;
  std::string name;
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    ctx.controls = w.camera->device->controls();
    name = w.camera->device->name();
  }
  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.caption = w32::text::tr("Video Source");
  t.cx = 220;
  short y = 8;
  std::vector<CameraChoice> cameras = machine_cameras();
  if (cameras.size() > 1) {
    ctx.cameras = std::move(cameras);
    for (size_t i = 0; i < ctx.cameras.size(); ++i)
      if (ctx.cameras[i].connected) ctx.camera_sel = static_cast<int>(i);
    t.items.push_back(w32::dlg::ltext(w32::text::tr("Camera:"), 0xFFFF, 8, y + 2, 80, 10));
    t.items.push_back(
        w32::dlg::combo_box(kCameraList, 92, y, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
  } else {
    t.items.push_back(w32::dlg::ltext(w32::text::tr("Device: ") + name, 0xFFFF, 8, y, 204, 10));
  }
  y += 16;
  for (size_t i = 0; i < ctx.controls.size(); ++i) {
    const Control& c = ctx.controls[i];
    WORD id = static_cast<WORD>(kFirstControl + i);
    if (c.type == Control::Type::Boolean) {
      t.items.push_back(w32::dlg::auto_check_box(c.name, id, 8, y, 200, 12));
    } else {
      t.items.push_back(w32::dlg::ltext(c.name + ":", 0xFFFF, 8, y + 2, 80, 10));
      if (c.type == Control::Type::Menu) {
        t.items.push_back(w32::dlg::combo_box(id, 92, y, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
      } else {
        t.items.push_back(w32::dlg::edit_text(id, 92, y, 50, 12));
        char range[48];
        std::snprintf(range, sizeof range, "(%d to %d)", static_cast<int>(c.minimum),
                      static_cast<int>(c.maximum));
        t.items.push_back(w32::dlg::ltext(range, 0xFFFF, 146, y + 2, 66, 10));
      }
    }
    y += 16;
  }
  t.items.push_back(w32::dlg::ltext("", kSourceStatus, 8, y, 204, 10));
  y += 14;
  add_ok_cancel(t, y);
  t.cy = static_cast<short>(y + 20);
  INT_PTR r = run(w, t, source_proc, ctx);
  if (r == IDOK && ctx.camera_chosen >= 0 && ctx.camera_chosen != ctx.camera_sel &&
      static_cast<size_t>(ctx.camera_chosen) < ctx.cameras.size()) {
    // Another camera: the machine's capture setting names it from now on, and the driver
    // connects to it (the current one stays when it cannot be reached).
    std::string before = w32::machine::capture_device();
    w32::machine::set_setting("machine", "capture",
                              ctx.cameras[static_cast<size_t>(ctx.camera_chosen)].setting);
    if (auto device = open_machine_device()) {
      bool previewing = w.preview, overlaying = w.overlay;
      disconnect_driver(w);
      w.camera = std::make_shared<Camera>();
      w.camera->device = std::move(device);
      w.driver_index = 0;
      w.preview = previewing;
      w.overlay = overlaying;
      restart_preview_timer(w);
      apply_preview_rate(w);
    } else {
      w32::machine::set_setting("machine", "capture", before);
    }
  }
  return r > 0;
}

// ---- Video Format ----

INT_PTR CALLBACK format_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    auto* ctx = reinterpret_cast<DialogContext*>(lp);
    VideoFormat now;
    {
      std::lock_guard<std::mutex> g(ctx->window->camera->mu);
      now = ctx->window->camera->device->format();
    }
    int size_sel = 0, format_sel = 0;
    for (size_t i = 0; i < ctx->sizes.size(); ++i) {
      char text[48];
      std::snprintf(text, sizeof text, "%d x %d%s", ctx->sizes[i].width, ctx->sizes[i].height,
                    i < ctx->native_count ? "" : w32::text::tr(" (scaled)"));
      SendDlgItemMessageA(dlg, kSizeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      if (ctx->sizes[i].width == now.width && ctx->sizes[i].height == now.height)
        size_sel = static_cast<int>(i);
    }
    for (size_t i = 0; i < std::size(kFormats); ++i) {
      SendDlgItemMessageA(dlg, kFormatList, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(kFormats[i].name));
      if (kFormats[i].compression == now.compression && kFormats[i].bits == now.bits)
        format_sel = static_cast<int>(i);
    }
    SendDlgItemMessageA(dlg, kSizeList, CB_SETCURSEL, static_cast<WPARAM>(size_sel), 0);
    SendDlgItemMessageA(dlg, kFormatList, CB_SETCURSEL, static_cast<WPARAM>(format_sel), 0);
    for (uint32_t us : ctx->intervals) {
      char text[32];
      std::snprintf(text, sizeof text, "%.4g fps", 1e6 / us);
      SendDlgItemMessageA(dlg, kRateList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    DialogContext* ctx = context_of(dlg);
    if (LOWORD(wp) == IDOK && ctx && ctx->window->camera) {
      LRESULT s = SendDlgItemMessageA(dlg, kSizeList, CB_GETCURSEL, 0, 0);
      LRESULT f = SendDlgItemMessageA(dlg, kFormatList, CB_GETCURSEL, 0, 0);
      if (s >= 0 && static_cast<size_t>(s) < ctx->sizes.size() && f >= 0 &&
          static_cast<size_t>(f) < std::size(kFormats)) {
        VideoFormat want{ctx->sizes[s].width, ctx->sizes[s].height, kFormats[f].compression,
                         kFormats[f].bits};
        LRESULT r = SendDlgItemMessageA(dlg, kRateList, CB_GETCURSEL, 0, 0);
        bool changed;
        {
          std::lock_guard<std::mutex> g(ctx->window->camera->mu);
          Device& d = *ctx->window->camera->device;
          changed = d.set_format(want);
          if (r >= 0 && static_cast<size_t>(r) < ctx->intervals.size())
            d.set_frame_interval(ctx->intervals[static_cast<size_t>(r)]);
        }
        if (changed) {
          ctx->window->shown.reset();
          InvalidateRect(ctx->window->hwnd, nullptr, TRUE);
        }
      }
    }
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

BOOL video_format(CaptureWindow& w) {
  DialogContext ctx;
  ctx.window = &w;
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    Device& d = *w.camera->device;
    ctx.sizes = d.native_sizes();
    ctx.native_count = ctx.sizes.size();
    for (const FrameSize& s : d.sizes())
      if (std::find(ctx.sizes.begin(), ctx.sizes.end(), s) == ctx.sizes.end())
        ctx.sizes.push_back(s);
    ctx.intervals = d.frame_intervals();
  }
  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.caption = w32::text::tr("Video Format");
  // The label column is wide enough for the longest label of the platform's languages.
  t.cx = 220;
  t.cy = ctx.intervals.empty() ? 76 : 96;
  const short buttons = ctx.intervals.empty() ? 54 : 74;
  t.items.push_back(w32::dlg::ltext(w32::text::tr("Image size:"), 0xFFFF, 8, 10, 80, 10));
  t.items.push_back(w32::dlg::combo_box(kSizeList, 92, 8, 120, 100, CBS_DROPDOWNLIST | WS_VSCROLL));
  t.items.push_back(w32::dlg::ltext(w32::text::tr("Format:"), 0xFFFF, 8, 30, 80, 10));
  t.items.push_back(
      w32::dlg::combo_box(kFormatList, 92, 28, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
  if (!ctx.intervals.empty()) {
    t.items.push_back(w32::dlg::ltext(w32::text::tr("Frame rate:"), 0xFFFF, 8, 50, 80, 10));
    t.items.push_back(
        w32::dlg::combo_box(kRateList, 92, 48, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
  }
  add_ok_cancel(t, buttons);
  return run(w, t, format_proc, ctx) > 0;
}

// ---- Video Display ----

INT_PTR CALLBACK simple_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

BOOL video_display(CaptureWindow& w) {
  DialogContext ctx;
  ctx.window = &w;
  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.cx = 200;
  t.cy = 56;
  t.caption = w32::text::tr("Video Display");
  t.items.push_back(w32::dlg::ltext(w32::text::tr("The picture is drawn into the capture window."),
                                    0xFFFF, 8, 10, 184, 10));
  add_ok_cancel(t, 34);
  return run(w, t, simple_proc, ctx) > 0;
}

}  // namespace

LRESULT on_dialog_message(CaptureWindow& w, UINT msg, WPARAM, LPARAM) {
  if (!w.camera || (w.session && w.session->capturing())) return FALSE;
  switch (msg) {
    case WM_CAP_DLG_VIDEOSOURCE:
      return video_source(w);
    case WM_CAP_DLG_VIDEOFORMAT:
      return video_format(w);
    case WM_CAP_DLG_VIDEODISPLAY:
      return video_display(w);
    case WM_CAP_DLG_VIDEOCOMPRESSION:
      return video_compression_dialog(w);
  }
  return FALSE;
}

}  // namespace w32::avicap
