/*
 * The driver's dialogs, modal "#32770" dialogs built in memory and owned by the capture window:
 * "Video Source" (the device's controls; one the device holds inactive is shown disabled, and a
 * value the device refuses is said in the dialog, which then stays open), "Video Format" (the
 * sizes the device makes itself, then those it scales, the formats, and the device's own
 * formats with their rates), "Video Display", and "Video Compression" (in
 * cap_compression_dialog.cpp). Each answers TRUE once it has run, whichever button closed it.
 * As a capture driver's own dialogs do, Video Source and Video Format apply each change to the
 * device as it is made, and either button keeps it; Video Compression takes effect with OK.
 * Their layout follows their texts in the dialog font, so no camera's name or control is cut.
 * None opens while a capture runs.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "avicap/capture_session.h"
#include "avicap/capture_window.h"
#include "user/internal.h"
#include "w32/machine.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"

namespace w32::avicap {
namespace {

constexpr WORD kFirstControl = 100;  // control i of the source dialog: 100 + i
constexpr WORD kSizeList = 200;
constexpr WORD kFormatList = 201;
constexpr WORD kRateList = 202;
constexpr WORD kFormatStatus = 203;
constexpr WORD kSourceStatus = 99;
constexpr WORD kCameraList = 98;
constexpr WORD kColumnLabel = 0xFFFE;  // the labels before the value column

// Compression and bits identify a format only together: the two RGB rows share BI_RGB and differ
// in depth alone.
struct FormatChoice {
  const char* name;
  DWORD compression;
  int bits;
};
// The row number is the position in the format list: the third entry reads back as 2 and gives
// I420 with 12 bits.
constexpr FormatChoice kFormats[] = {{"RGB 24", BI_RGB, 24},
                                     {"RGB 5-5-5", BI_RGB, 16},
                                     {"I420", kFourccI420, 12},
                                     {"YV12", kFourccYV12, 12}};

struct DialogContext {
  CaptureWindow* window = nullptr;
  std::vector<Control> controls;
  std::vector<FrameSize> sizes;
  std::vector<uint32_t> intervals;    // microseconds, for a device without its own formats
  std::vector<SourceMode> modes;      // the device's own formats and rates at the current size
  size_t native_count = 0;            // sizes made by the device itself lead the list
  std::vector<CameraChoice> cameras;  // offered when the machine has several
  // Both index cameras. camera_sel stays -1 when none is marked connected, camera_chosen until OK
  // is accepted with a camera list on show.
  int camera_sel = -1, camera_chosen = -1;
};

// Gives null for messages that arrive before WM_INITDIALOG has stored the pointer, so callers test
// the result.
DialogContext* context_of(HWND dlg) {
  return reinterpret_cast<DialogContext*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

// Returns the button id given to EndDialog, or 0 or -1 when the dialog could not be shown. The
// template bytes and ctx only need to outlive this call, because it is modal.
INT_PTR run(CaptureWindow& w, const w32::dlg::Template& t, DLGPROC proc, DialogContext& ctx) {
  std::vector<uint8_t> bytes = t.build();
  return DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), w.hwnd,
                                 proc, reinterpret_cast<LPARAM>(&ctx));
}

// Places the buttons from the right edge, so t.cx must be set first. With cx 220, OK spans 108 to
// 158 and Cancel 164 to 214, which leaves 6 units between them and at the edge.
void add_ok_cancel(w32::dlg::Template& t, short y) {
  t.items.push_back(w32::dlg::def_push_button(w32::text::tr("OK"), IDOK, t.cx - 112, y, 50, 14));
  t.items.push_back(w32::dlg::push_button(w32::text::tr("Cancel"), IDCANCEL, t.cx - 56, y, 50, 14));
}

std::string text_of(HWND c) {
  char text[512] = {};
  GetWindowTextA(c, text, sizeof text);
  return text;
}

// The width of a text in a control's font, in pixels.
int text_width(HWND c, const std::string& s) {
  HDC dc = GetDC(c);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
  SIZE ext{};
  GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &ext);
  SelectObject(dc, old);
  ReleaseDC(c, dc);
  return ext.cx;
}

RECT child_rect(HWND dlg, HWND c) {
  RECT r;
  GetWindowRect(c, &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void move_child(HWND c, const RECT& r) {
  SetWindowPos(c, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the dialog out again for its texts, measured in its own font: the label column widens
// with the longest label (the value column moving with it), a label, check box or combo box
// entry (a camera's name) wider than its control widens the control, and the dialog grows to
// hold them, its buttons staying at its right edge. Names and languages differ in length;
// none is cut.
void fit_texts(HWND dlg) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  int shift = 0, column_right = 0;
  for (HWND c : children) {
    if (GetDlgCtrlID(c) != kColumnLabel) continue;
    const RECT r = child_rect(dlg, c);
    column_right = std::max(column_right, static_cast<int>(r.right));
    shift = std::max(shift, text_width(c, text_of(c)) + 2 - static_cast<int>(r.right - r.left));
  }
  RECT client;
  GetClientRect(dlg, &client);
  RECT margin{0, 0, 8, 4};
  MapDialogRect(dlg, &margin);
  int right = 0;
  for (HWND c : children) {
    const int id = GetDlgCtrlID(c);
    if (id == IDOK || id == IDCANCEL) continue;
    RECT r = child_rect(dlg, c);
    if (shift > 0 && id == kColumnLabel) {
      r.right += shift;
    } else if (shift > 0 && r.left >= column_right) {
      r.left += shift;
      r.right += shift;
    }
    char cls[16] = {};
    GetClassNameA(c, cls, sizeof cls);
    const std::string kind = cls;
    int need = 0;
    if (kind == "ComboBox") {
      RECT cr;
      GetClientRect(c, &cr);
      const int edges = static_cast<int>(r.right - r.left - cr.right);  // its frame
      const LRESULT n = SendMessageA(c, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < n; ++i) {
        char item[512] = {};
        SendMessageA(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        need = std::max(need, text_width(c, item) + GetSystemMetrics(SM_CXVSCROLL) + 8 + edges);
      }
    } else if (kind == "Button") {
      need = text_width(c, text_of(c)) + 18;  // the box and its gap
    } else if (kind == "Static" && id != kColumnLabel) {
      need = text_width(c, text_of(c)) + 2;
    }
    if (need > r.right - r.left) r.right = r.left + need;
    move_child(c, r);
    right = std::max(right, static_cast<int>(r.right));
  }
  const int grow = std::max(0, right + margin.right - static_cast<int>(client.right));
  if (grow == 0) return;
  RECT wr;
  GetWindowRect(dlg, &wr);
  SetWindowPos(dlg, nullptr, wr.left - grow / 2, wr.top, wr.right - wr.left + grow,
               wr.bottom - wr.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND c : children) {
    const int id = GetDlgCtrlID(c);
    if (id != IDOK && id != IDCANCEL) continue;
    RECT r = child_rect(dlg, c);
    OffsetRect(&r, grow, 0);
    move_child(c, r);
  }
}

// The button the user clicked closes the dialog; every change was applied as it was made, so
// either keeps them (a program may show only one of them).
bool closing(WPARAM wp) {
  return LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL;
}

// ---- Video Source ----

// Shows the device's controls as they now are (a change may make another active or not).
void show_control_states(HWND dlg, DialogContext& ctx) {
  std::vector<Control> now;
  {
    std::lock_guard<std::mutex> g(ctx.window->camera->mu);
    now = ctx.window->camera->device->controls();
  }
  for (size_t i = 0; i < ctx.controls.size(); ++i)
    for (const Control& n : now)
      if (n.id == ctx.controls[i].id) {
        ctx.controls[i].inactive = n.inactive;
        ctx.controls[i].value = n.value;
        EnableWindow(GetDlgItem(dlg, kFirstControl + static_cast<int>(i)), !n.inactive);
      }
}

void show_control_value(HWND dlg, const Control& c, int id) {
  if (c.type == Control::Type::Boolean) {
    CheckDlgButton(dlg, id, c.value ? BST_CHECKED : BST_UNCHECKED);
  } else if (c.type == Control::Type::Menu) {
    auto at = std::find(c.item_values.begin(), c.item_values.end(), c.value);
    if (at != c.item_values.end())
      SendDlgItemMessageA(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(at - c.item_values.begin()),
                          0);
  } else {
    SetDlgItemInt(dlg, id, static_cast<UINT>(c.value), TRUE);
  }
}

// Gives the device what control i shows, if that differs from its value; false when the
// device refused it (the control then shows the device's value again).
bool apply_control(HWND dlg, DialogContext& ctx, size_t i) {
  Control& c = ctx.controls[i];
  const int id = kFirstControl + static_cast<int>(i);
  if (c.inactive) return true;
  int32_t v = c.value;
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
  if (v == c.value) return true;
  bool taken;
  {
    std::lock_guard<std::mutex> g(ctx.window->camera->mu);
    taken = ctx.window->camera->device->set_control(c.id, v);
  }
  if (taken) {
    c.value = v;
    show_control_states(dlg, ctx);
  } else {
    show_control_value(dlg, c, id);
  }
  return taken;
}

void say_refused(HWND dlg, const std::string& names) {
  SetDlgItemTextA(
      dlg, kSourceStatus,
      names.empty() ? "" : (std::string(w32::text::tr("The camera refused: ")) + names).c_str());
}

INT_PTR CALLBACK source_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    auto* ctx = reinterpret_cast<DialogContext*>(lp);
    for (size_t i = 0; i < ctx->controls.size(); ++i) {
      const Control& c = ctx->controls[i];
      int id = kFirstControl + static_cast<int>(i);
      if (c.type == Control::Type::Menu)
        for (const std::string& item : c.items)
          SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      show_control_value(dlg, c, id);
      if (c.inactive) EnableWindow(GetDlgItem(dlg, id), FALSE);
    }
    for (const CameraChoice& c : ctx->cameras)
      SendDlgItemMessageA(dlg, kCameraList, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(c.label.c_str()));
    if (ctx->camera_sel >= 0)
      SendDlgItemMessageA(dlg, kCameraList, CB_SETCURSEL, static_cast<WPARAM>(ctx->camera_sel), 0);
    fit_texts(dlg);
    return TRUE;
  }
  DialogContext* ctx = context_of(dlg);
  if (msg != WM_COMMAND || !ctx || !ctx->window->camera) return FALSE;
  const int id = LOWORD(wp), code = HIWORD(wp);
  const size_t index = static_cast<size_t>(id - kFirstControl);
  if (id >= kFirstControl && index < ctx->controls.size()) {
    // A check box as it is clicked, a menu as an entry is chosen, a number as the user leaves
    // its field.
    const Control::Type type = ctx->controls[index].type;
    if ((type == Control::Type::Boolean && code == BN_CLICKED) ||
        (type == Control::Type::Menu && code == CBN_SELCHANGE) ||
        (type == Control::Type::Integer && code == EN_KILLFOCUS))
      say_refused(dlg, apply_control(dlg, *ctx, index) ? "" : ctx->controls[index].name);
    return TRUE;
  }
  if (!closing(wp)) return FALSE;
  // What was typed or chosen without a notification yet is applied now; a refusal keeps the
  // dialog open, naming the control (it shows the camera's value again).
  std::string refused;
  for (size_t i = 0; i < ctx->controls.size(); ++i)
    if (!apply_control(dlg, *ctx, i))
      refused += (refused.empty() ? "" : ", ") + ctx->controls[i].name;
  if (!refused.empty()) {
    say_refused(dlg, refused);
    return TRUE;
  }
  if (!ctx->cameras.empty())
    ctx->camera_chosen =
        static_cast<int>(SendDlgItemMessageA(dlg, kCameraList, CB_GETCURSEL, 0, 0));
  EndDialog(dlg, id);
  return TRUE;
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
  t.caption = driver_dialog_title(WM_CAP_DLG_VIDEOSOURCE);
  t.cx = 220;
  short y = 8;
  std::vector<CameraChoice> cameras = machine_cameras();
  if (cameras.size() > 1) {
    ctx.cameras = std::move(cameras);
    for (size_t i = 0; i < ctx.cameras.size(); ++i)
      if (ctx.cameras[i].connected) ctx.camera_sel = static_cast<int>(i);
    t.items.push_back(w32::dlg::ltext(w32::text::tr("Camera:"), kColumnLabel, 8, y + 2, 80, 10));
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
      t.items.push_back(w32::dlg::ltext(c.name + ":", kColumnLabel, 8, y + 2, 80, 10));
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
  if (r > 0 && ctx.camera_chosen >= 0 && ctx.camera_chosen != ctx.camera_sel &&
      static_cast<size_t>(ctx.camera_chosen) < ctx.cameras.size()) {
    // Another camera: the machine's capture setting names it from now on, and the driver
    // connects to it (the current one stays when it cannot be reached).
    std::string before = w32::machine::capture_device();
    w32::machine::set_setting("machine", "capture",
                              ctx.cameras[static_cast<size_t>(ctx.camera_chosen)].setting);
    if (auto device = open_machine_device()) {
      bool previewing = w.preview, overlaying = w.overlay;
      VideoFormat keep;
      {
        std::lock_guard<std::mutex> g(w.camera->mu);
        keep = w.camera->device->format();
      }
      disconnect_driver(w);
      device->set_format(keep);  // the program's format stays where the new camera can give it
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

std::string rate_text(uint32_t us) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g fps", 1e6 / us);
  return text;
}

// Fills the rate list for the format now in use: the device's own formats with their rates
// ("MJPEG 30 fps"), or its rates alone, the one in use selected.
void fill_rates(HWND dlg, DialogContext& ctx) {
  SourceMode now;
  uint32_t now_us = 0;
  {
    std::lock_guard<std::mutex> g(ctx.window->camera->mu);
    Device& d = *ctx.window->camera->device;
    ctx.modes = d.source_modes();
    now = d.source_mode();
    if (ctx.modes.empty()) ctx.intervals = d.frame_intervals();
    now_us = now.interval_us;
  }
  SendDlgItemMessageA(dlg, kRateList, CB_RESETCONTENT, 0, 0);
  int sel = -1;
  if (!ctx.modes.empty()) {
    for (size_t i = 0; i < ctx.modes.size(); ++i) {
      const std::string text = ctx.modes[i].name + " " + rate_text(ctx.modes[i].interval_us);
      SendDlgItemMessageA(dlg, kRateList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      if (ctx.modes[i] == now) sel = static_cast<int>(i);
    }
  } else {
    for (size_t i = 0; i < ctx.intervals.size(); ++i) {
      SendDlgItemMessageA(dlg, kRateList, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(rate_text(ctx.intervals[i]).c_str()));
      if (ctx.intervals[i] == now_us) sel = static_cast<int>(i);
    }
  }
  SendDlgItemMessageA(dlg, kRateList, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
}

// Selects the size and format entries of the format now in use.
void show_format(HWND dlg, DialogContext& ctx) {
  VideoFormat now;
  {
    std::lock_guard<std::mutex> g(ctx.window->camera->mu);
    now = ctx.window->camera->device->format();
  }
  for (size_t i = 0; i < ctx.sizes.size(); ++i)
    if (ctx.sizes[i].width == now.width && ctx.sizes[i].height == now.height)
      SendDlgItemMessageA(dlg, kSizeList, CB_SETCURSEL, i, 0);
  for (size_t i = 0; i < std::size(kFormats); ++i)
    if (kFormats[i].compression == now.compression && kFormats[i].bits == now.bits)
      SendDlgItemMessageA(dlg, kFormatList, CB_SETCURSEL, i, 0);
}

// Gives the device the size and format the lists show, when they differ from its own; false
// when it refused them (the lists then show what it delivers).
bool apply_format(HWND dlg, DialogContext& ctx) {
  LRESULT s = SendDlgItemMessageA(dlg, kSizeList, CB_GETCURSEL, 0, 0);
  LRESULT f = SendDlgItemMessageA(dlg, kFormatList, CB_GETCURSEL, 0, 0);
  if (s < 0 || static_cast<size_t>(s) >= ctx.sizes.size() || f < 0 ||
      static_cast<size_t>(f) >= std::size(kFormats))
    return true;
  const VideoFormat want{ctx.sizes[s].width, ctx.sizes[s].height, kFormats[f].compression,
                         kFormats[f].bits};
  bool same, changed = false;
  {
    std::lock_guard<std::mutex> g(ctx.window->camera->mu);
    Device& d = *ctx.window->camera->device;
    same = d.format() == want;
    if (!same) changed = d.set_format(want);
  }
  if (same) return true;
  if (changed) {
    ctx.window->shown.reset();
    InvalidateRect(ctx.window->hwnd, nullptr, TRUE);
    fill_rates(dlg, ctx);
    SetDlgItemTextA(dlg, kFormatStatus, "");
    return true;
  }
  char text[96];
  std::snprintf(text, sizeof text, "%s%d x %d %s", w32::text::tr("The camera refused: "),
                want.width, want.height, kFormats[f].name);
  SetDlgItemTextA(dlg, kFormatStatus, text);
  show_format(dlg, ctx);
  return false;
}

// Gives the device the rate (or its own format and rate) the list shows.
void apply_rate(HWND dlg, DialogContext& ctx) {
  LRESULT r = SendDlgItemMessageA(dlg, kRateList, CB_GETCURSEL, 0, 0);
  if (r < 0) return;
  const auto i = static_cast<size_t>(r);
  bool refused = false;
  {
    std::lock_guard<std::mutex> g(ctx.window->camera->mu);
    Device& d = *ctx.window->camera->device;
    if (i < ctx.modes.size()) {
      if (!(d.source_mode() == ctx.modes[i])) refused = !d.set_source_mode(ctx.modes[i]);
    } else if (ctx.modes.empty() && i < ctx.intervals.size()) {
      d.set_frame_interval(ctx.intervals[i]);
    }
  }
  ctx.window->shown.reset();
  SetDlgItemTextA(dlg, kFormatStatus,
                  refused ? (std::string(w32::text::tr("The camera refused: ")) +
                             ctx.modes[i].name + " " + rate_text(ctx.modes[i].interval_us))
                                .c_str()
                          : "");
  if (refused) fill_rates(dlg, ctx);
}

INT_PTR CALLBACK format_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    auto* ctx = reinterpret_cast<DialogContext*>(lp);
    for (size_t i = 0; i < ctx->sizes.size(); ++i) {
      char text[48];
      std::snprintf(text, sizeof text, "%d x %d%s", ctx->sizes[i].width, ctx->sizes[i].height,
                    i < ctx->native_count ? "" : w32::text::tr(" (scaled)"));
      SendDlgItemMessageA(dlg, kSizeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    for (const FormatChoice& f : kFormats)
      SendDlgItemMessageA(dlg, kFormatList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name));
    show_format(dlg, *ctx);
    if (GetDlgItem(dlg, kRateList)) fill_rates(dlg, *ctx);
    fit_texts(dlg);
    return TRUE;
  }
  DialogContext* ctx = context_of(dlg);
  if (msg != WM_COMMAND || !ctx || !ctx->window->camera) return FALSE;
  const int id = LOWORD(wp), code = HIWORD(wp);
  if ((id == kSizeList || id == kFormatList) && code == CBN_SELCHANGE) {
    apply_format(dlg, *ctx);
    return TRUE;
  }
  if (id == kRateList && code == CBN_SELCHANGE) {
    apply_rate(dlg, *ctx);
    return TRUE;
  }
  if (!closing(wp)) return FALSE;
  // A choice made without a notification yet is applied now; a refused one is named and the
  // dialog stays open (showing what the device delivers).
  if (!apply_format(dlg, *ctx)) return TRUE;
  if (GetDlgItem(dlg, kRateList)) apply_rate(dlg, *ctx);
  EndDialog(dlg, id);
  return TRUE;
}

BOOL video_format(CaptureWindow& w) {
  DialogContext ctx;
  ctx.window = &w;
  bool rates;
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    Device& d = *w.camera->device;
    ctx.sizes = d.native_sizes();
    ctx.native_count = ctx.sizes.size();
    for (const FrameSize& s : d.sizes())
      if (std::find(ctx.sizes.begin(), ctx.sizes.end(), s) == ctx.sizes.end())
        ctx.sizes.push_back(s);
    rates = !d.source_modes().empty() || !d.frame_intervals().empty();
  }
  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.caption = driver_dialog_title(WM_CAP_DLG_VIDEOFORMAT);
  t.cx = 220;
  t.items.push_back(w32::dlg::ltext(w32::text::tr("Image size:"), kColumnLabel, 8, 10, 80, 10));
  t.items.push_back(w32::dlg::combo_box(kSizeList, 92, 8, 120, 100, CBS_DROPDOWNLIST | WS_VSCROLL));
  t.items.push_back(w32::dlg::ltext(w32::text::tr("Format:"), kColumnLabel, 8, 30, 80, 10));
  t.items.push_back(
      w32::dlg::combo_box(kFormatList, 92, 28, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
  short y = 48;
  if (rates) {
    t.items.push_back(w32::dlg::ltext(w32::text::tr("Frame rate:"), kColumnLabel, 8, 50, 80, 10));
    t.items.push_back(
        w32::dlg::combo_box(kRateList, 92, 48, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL));
    y = 68;
  }
  t.items.push_back(w32::dlg::ltext("", kFormatStatus, 8, y, 204, 10));
  y += 14;
  add_ok_cancel(t, y);
  t.cy = static_cast<short>(y + 20);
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
  t.caption = driver_dialog_title(WM_CAP_DLG_VIDEODISPLAY);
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
