/*
 * The driver's dialogs, modal "#32770" dialogs built in memory and owned by the capture window:
 * "Video Source" (the device's controls), "Video Format" (the sizes and formats the device
 * offers), "Video Display" and "Video Compression" (the one choice this service has, full
 * frames). Each answers TRUE once it has run, whichever button closed it; changes take effect
 * with OK. None opens while a capture runs.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "avicap/capture_session.h"
#include "avicap/capture_window.h"
#include "user/texts/platform_texts.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"

namespace w32::avicap {
namespace {

constexpr WORD kFirstControl = 100;  // control i of the source dialog: 100 + i
constexpr WORD kSizeList = 200;
constexpr WORD kFormatList = 201;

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
  CaptureWindow* window;
  std::vector<Control> controls;
  std::vector<FrameSize> sizes;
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
  t.items.push_back(w32::dlg::def_push_button("OK", IDOK, t.cx - 112, y, 50, 14));
  t.items.push_back(w32::dlg::push_button("Cancel", IDCANCEL, t.cx - 56, y, 50, 14));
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
        SendDlgItemMessageA(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(c.value - c.minimum), 0);
      } else {
        SetDlgItemInt(dlg, id, static_cast<UINT>(c.value), TRUE);
      }
    }
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    DialogContext* ctx = context_of(dlg);
    if (LOWORD(wp) == IDOK && ctx && ctx->window->camera) {
      std::lock_guard<std::mutex> g(ctx->window->camera->mu);
      Device& d = *ctx->window->camera->device;
      for (size_t i = 0; i < ctx->controls.size(); ++i) {
        const Control& c = ctx->controls[i];
        int id = kFirstControl + static_cast<int>(i);
        int32_t v = c.value;
        if (c.type == Control::Type::Boolean) {
          v = IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0;
        } else if (c.type == Control::Type::Menu) {
          LRESULT sel = SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0);
          if (sel >= 0) v = c.minimum + static_cast<int32_t>(sel);
        } else {
          BOOL ok = FALSE;
          int typed = static_cast<int>(GetDlgItemInt(dlg, id, &ok, TRUE));
          if (ok) v = std::clamp<int32_t>(typed, c.minimum, c.maximum);
        }
        if (v != c.value) d.set_control(c.id, v);
      }
    }
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

BOOL video_source(CaptureWindow& w) {
  DialogContext ctx{&w, {}, {}};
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
  t.items.push_back(w32::dlg::ltext("Device: " + name, 0xFFFF, 8, y, 204, 10));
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
  y += 4;
  add_ok_cancel(t, y);
  t.cy = static_cast<short>(y + 20);
  return run(w, t, source_proc, ctx) > 0;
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
      char text[32];
      std::snprintf(text, sizeof text, "%d x %d", ctx->sizes[i].width, ctx->sizes[i].height);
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
        bool changed;
        {
          std::lock_guard<std::mutex> g(ctx->window->camera->mu);
          changed = ctx->window->camera->device->set_format(want);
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
  DialogContext ctx{&w, {}, {}};
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    ctx.sizes = w.camera->device->sizes();
  }
  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.caption = w32::text::tr("Video Format");
  t.cx = 200;
  t.cy = 76;
  t.items.push_back(w32::dlg::ltext("Image size:", 0xFFFF, 8, 10, 60, 10));
  t.items.push_back(w32::dlg::combo_box(kSizeList, 72, 8, 120, 100, CBS_DROPDOWNLIST | WS_VSCROLL));
  t.items.push_back(w32::dlg::ltext("Format:", 0xFFFF, 8, 30, 60, 10));
  t.items.push_back(
      w32::dlg::combo_box(kFormatList, 72, 28, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
  add_ok_cancel(t, 54);
  return run(w, t, format_proc, ctx) > 0;
}

// ---- Video Display and Video Compression ----

INT_PTR CALLBACK simple_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    if (GetDlgItem(dlg, kFormatList)) {
      SendDlgItemMessageA(dlg, kFormatList, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>("Full Frames (Uncompressed)"));
      SendDlgItemMessageA(dlg, kFormatList, CB_SETCURSEL, 0, 0);
    }
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

BOOL simple_dialog(CaptureWindow& w, bool compression) {
  DialogContext ctx{&w, {}, {}};
  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.cx = 200;
  t.cy = 56;
  if (compression) {
    t.caption = w32::text::tr("Video Compression");
    t.items.push_back(w32::dlg::ltext("Compressor:", 0xFFFF, 8, 10, 60, 10));
    t.items.push_back(w32::dlg::combo_box(kFormatList, 72, 8, 120, 60, CBS_DROPDOWNLIST));
  } else {
    t.caption = w32::text::tr("Video Display");
    t.items.push_back(
        w32::dlg::ltext("The picture is drawn into the capture window.", 0xFFFF, 8, 10, 184, 10));
  }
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
      return simple_dialog(w, false);
    case WM_CAP_DLG_VIDEOCOMPRESSION:
      return simple_dialog(w, true);
  }
  return FALSE;
}

}  // namespace w32::avicap
