/*
 * The capture window class: creation, the table of live capture windows, and the window
 * procedure that hands each WM_CAP_* message to the handler of its group.
 *
 * A message to a window that no longer exists never gets here (the window manager answers 0),
 * and a window going away stops its capture and releases its driver. When a test reopens the
 * machine, every window is forgotten without WM_DESTROY; the reopen listener does the same
 * cleanup for the capture windows that were still open.
 */
#include <map>

#include "avicap/capture_session.h"
#include "avicap/capture_window.h"
#include "user/internal.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace w32::avicap {
namespace {

// Creates windows of one system class and keeps a shared CaptureWindow for each in a table guarded
// by a mutex. WM_NCCREATE adds the entry with default settings, later messages look it up by
// handle, and WM_NCDESTROY removes it after WM_DESTROY has stopped the capture. Callback pointers
// and user data are stored right here, while the other capture messages go to handlers that
// receive the state by reference. The lookup, error reporting and end-of-capture message id are
// also used by the capture code, partly from its own thread.
constexpr char kClassName[] = "ClsCapWin";

struct Table {
  std::mutex mu;
  std::map<HWND, std::shared_ptr<CaptureWindow>> windows;
};
// Allocated once and not freed, so the table stays usable while other static objects are destroyed
// at exit.
Table& table() {
  static Table* t = new Table;
  return *t;
}

void forget_all_windows() {
  std::map<HWND, std::shared_ptr<CaptureWindow>> old;
  {
    std::lock_guard<std::mutex> g(table().mu);
    // The entries are moved out so that the teardown runs unlocked. It waits for capture threads
    // while answering sent messages, and those look up their window under this same mutex, which
    // cannot be locked twice by one thread.
    old.swap(table().windows);
  }
  for (auto& [hwnd, w] : old) end_capture_for_teardown(*w);
}

LRESULT CALLBACK capture_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto w = std::make_shared<CaptureWindow>();
    w->hwnd = hwnd;
    w->parms = default_capture_parms();
    w->audio = default_audio_format();
    std::lock_guard<std::mutex> g(table().mu);
    table().windows[hwnd] = w;
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  auto w = find_capture_window(hwnd);
  if (!w) return DefWindowProcA(hwnd, msg, wp, lp);
  if (msg == first_frame_message()) {
    on_first_frame_message(*w);
    return 0;
  }
  if (msg == capture_ended_message()) {
    on_capture_ended(*w);
    if (!drop_lost_device(*w, false))  // a capture tells of a lost device itself
      apply_preview_rate(*w);
    return 0;
  }
  switch (msg) {
    case WM_TIMER: {
      const bool connected = w->camera != nullptr;
      on_preview_timer(*w);
      // A tick that called back into no program (no frame callback, no lost camera to report)
      // and reached the window through its own procedure rather than a program's subclass
      // only put a picture on the screen.
      if (connected && w->camera && !w->frame_cb.load() &&
          reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == capture_proc)
        w32::wm::dispatch_changed_nothing();
      return 0;
    }
    case WM_ERASEBKGND:
      if (w->shown) return 1;  // the picture covers it
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint_window(*w, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      end_capture_for_teardown(*w);
      break;
    case WM_NCDESTROY: {
      std::lock_guard<std::mutex> g(table().mu);
      table().windows.erase(hwnd);
      break;
    }
    default:
      if (msg >= WM_CAP_START && msg <= WM_CAP_END) {
        switch (msg) {
          case WM_CAP_SET_CALLBACK_ERRORA:
            w->error_cb = reinterpret_cast<CAPERRORCALLBACKA>(lp);
            return TRUE;
          case WM_CAP_SET_CALLBACK_STATUSA:
            w->status_cb = reinterpret_cast<CAPSTATUSCALLBACKA>(lp);
            return TRUE;
          case WM_CAP_SET_CALLBACK_YIELD:
            w->yield_cb = reinterpret_cast<CAPYIELDCALLBACK>(lp);
            return TRUE;
          case WM_CAP_SET_CALLBACK_FRAME:
            w->frame_cb = reinterpret_cast<CAPVIDEOCALLBACK>(lp);
            return TRUE;
          case WM_CAP_SET_CALLBACK_VIDEOSTREAM:
            w->video_cb = reinterpret_cast<CAPVIDEOCALLBACK>(lp);
            return TRUE;
          case WM_CAP_SET_CALLBACK_WAVESTREAM:
            w->wave_cb = reinterpret_cast<CAPWAVECALLBACK>(lp);
            return TRUE;
          case WM_CAP_GET_USER_DATA:
            return w->user_data;
          case WM_CAP_SET_USER_DATA:
            w->user_data = lp;
            return TRUE;
          case WM_CAP_DLG_VIDEOFORMAT:
          case WM_CAP_DLG_VIDEOSOURCE:
          case WM_CAP_DLG_VIDEODISPLAY:
          case WM_CAP_DLG_VIDEOCOMPRESSION:
            return on_dialog_message(*w, msg, wp, lp);
          case WM_CAP_FILE_SAVEDIBA:
            return save_dib(*w, reinterpret_cast<const char*>(lp));
          case WM_CAP_SET_PREVIEW:
          case WM_CAP_SET_OVERLAY:
          case WM_CAP_SET_PREVIEWRATE:
          case WM_CAP_SET_SCALE:
          case WM_CAP_SET_SCROLL:
          case WM_CAP_GRAB_FRAME:
          case WM_CAP_GRAB_FRAME_NOSTOP:
            return on_preview_message(*w, msg, wp, lp);
          case WM_CAP_GET_STATUS:
          case WM_CAP_SEQUENCE:
          case WM_CAP_SEQUENCE_NOFILE:
          case WM_CAP_SET_SEQUENCE_SETUP:
          case WM_CAP_GET_SEQUENCE_SETUP:
          case WM_CAP_STOP:
          case WM_CAP_ABORT:
          case WM_CAP_FILE_SET_CAPTURE_FILEA:
          case WM_CAP_FILE_GET_CAPTURE_FILEA:
          case WM_CAP_SET_AUDIOFORMAT:
          case WM_CAP_GET_AUDIOFORMAT:
            return on_sequence_message(*w, msg, wp, lp);
          default:
            return on_driver_message(*w, msg, wp, lp);
        }
      }
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Only the reopen listener is added once; the class itself is registered on every call, which must
// come before the window is created.
void register_class_once() {
  static std::once_flag once;
  std::call_once(once, [] { w32::machine::add_reopen_listener(forget_all_windows); });
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = capture_proc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  w32::user::register_system_class(wc);
}

}  // namespace

// The lock covers the lookup alone. The returned reference keeps the state valid after the entry
// is erased; an unknown handle gives null.
std::shared_ptr<CaptureWindow> find_capture_window(HWND hwnd) {
  std::lock_guard<std::mutex> g(table().mu);
  auto it = table().windows.find(hwnd);
  return it == table().windows.end() ? nullptr : it->second;
}

UINT capture_ended_message() {
  static UINT id = RegisterWindowMessageA("W32CaptureEnded");
  return id;
}

// Also called on the capture thread. The pointer is loaded once, so the one tested is the one
// called even if it is changed in between. The text is valid only during the call.
void report_error(CaptureWindow& w, int id, const std::string& text) {
  if (CAPERRORCALLBACKA cb = w.error_cb.load()) cb(w.hwnd, id, text.c_str());
}

// 66667 microseconds is about 15 frames a second. Fields not set here are zero: fLimitEnabled is
// off, so the 30 second limit has no effect until enabled, and fYield is off, so a start returns
// only when the capture is over.
CAPTUREPARMS default_capture_parms() {
  CAPTUREPARMS p{};
  p.dwRequestMicroSecPerFrame = 66667;
  p.wPercentDropForError = 10;
  p.dwIndexSize = 34952;
  p.wNumVideoRequested = 5;
  p.fCaptureAudio = waveInGetNumDevs() > 0;
  p.wNumAudioRequested = 4;
  p.vKeyAbort = VK_ESCAPE;
  p.fAbortLeftMouse = TRUE;
  p.fAbortRightMouse = TRUE;
  p.wTimeLimit = 30;
  p.AVStreamMaster = AVSTREAMMASTER_AUDIO;
  return p;
}

// One channel of 8 bits makes 1 byte per sample, hence 11025 bytes a second. The capture thread
// derives sound times from these fields, so they must agree. With the default parameters its
// buffer is the larger of 5512 and 10240 bytes, about 0.93 seconds.
WAVEFORMATEX default_audio_format() {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 1;
  f.nSamplesPerSec = 11025;
  f.wBitsPerSample = 8;
  f.nBlockAlign = 1;
  f.nAvgBytesPerSec = 11025;
  return f;
}

}  // namespace w32::avicap

using namespace w32::avicap;

HWND capCreateCaptureWindowA(LPCSTR name, DWORD style, int x, int y, int width, int height,
                             HWND parent, int id) {
  // CreateWindowExA finds the class by name, so it has to be registered first.
  register_class_once();
  return CreateWindowExA(0, kClassName, name ? name : "", style, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}
