/*
 * The media window (MCIWnd): a media file's pictures (AVI, MPEG, Matroska, WebM, MP4, ...)
 * drawn through the GDI at the file's rate, its sound through wave output, and under the
 * picture the standard play/stop button and a position bar (a trackbar) that follows playback
 * and seeks when moved. A file it cannot play is said in one message box that names the file
 * and the reason (unless the caller asked for no error dialogs), and no window is made.
 *
 * Playback time is the machine's clock from the moment play started, so a window plays at
 * the file's rate in programs and exactly under a test's virtual clock. The window sizes
 * itself to the picture plus its bar when the file opens, and tells its parent of its size
 * (MCIWNDF_NOTIFYSIZE), its position (MCIWNDF_NOTIFYPOS) and its mode (MCIWNDF_NOTIFYMODE).
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "vfw/media_window.h"

#include "user/internal.h"
#include "vfw/media_decoder.h"
#include "w32/clock.h"
#include "w32/commctrl.h"
#include "w32/gdi.h"
#include "w32/machine.h"
#include "w32/mmsystem.h"
#include "w32/user.h"
#include "w32/user_controls.h"
#include "w32/vfw.h"

namespace {

// Each window keeps one MediaWindow record on the heap, its address in the window's extra bytes,
// and media_proc turns messages, button clicks and bar moves into play, stop and seek on it. While
// playing, a timer calls tick, which works out the due frame from the clock, feeds sound ahead of
// it, moves the decoder on and invalidates the picture area; paint then draws the picture the
// decoder holds. Play and seek record a start time and a start frame together, and the count of
// sound bytes starts from zero with them, so pictures, position and sound measure from one moment.
constexpr int kBarHeight = 26;
constexpr int kButtonWidth = 40;
constexpr UINT_PTR kPlayTimer = 1;
constexpr WORD kButtonId = 1;
constexpr WORD kBarId = 2;
constexpr size_t kWaveBlock = 16384;
// Has to stay well above the longest timer period, 100 ms in play, or the output would run dry
// between two ticks.
constexpr uint64_t kSoundAheadMs = 500;

// Owned through a unique_ptr because the output keeps the addresses of both header and bytes until
// the block is done: neither may move or be freed before then.
struct WaveBuffer {
  WAVEHDR header{};
  std::string bytes;
};

struct MediaWindow {
  HWND hwnd = nullptr;
  DWORD flags = 0;
  std::unique_ptr<w32::vfw::MediaDecoder> decoder;
  HWND button = nullptr;
  HWND bar = nullptr;
  int mode = MCI_MODE_NOT_READY;
  uint64_t play_start_ms = 0;
  long play_start_pos = 0;
  long pos = 0;
  SIZE last_size{-1, -1};
  HWAVEOUT wave = nullptr;
  std::deque<std::unique_ptr<WaveBuffer>> buffers;
  uint64_t sound_fed = 0;  // bytes written since play started or the last seek
};

MediaWindow* self(HWND h) {
  return reinterpret_cast<MediaWindow*>(GetWindowLongPtrA(h, 0));
}

int bar_height(const MediaWindow& m) {
  return (m.flags & MCIWNDF_NOPLAYBAR) ? 0 : kBarHeight;
}

// A client area lower than the bar gives an empty rectangle, not an inverted one: 20 pixels high
// less 26 would be -6, and the top, 0, is taken instead.
RECT video_rect(const MediaWindow& m) {
  RECT c;
  GetClientRect(m.hwnd, &c);
  c.bottom = std::max(c.top, c.bottom - bar_height(m));
  return c;
}

void notify(const MediaWindow& m, DWORD flag, UINT msg, LPARAM l) {
  HWND parent = GetParent(m.hwnd);
  if ((m.flags & flag) && parent) SendMessageA(parent, msg, reinterpret_cast<WPARAM>(m.hwnd), l);
}

void set_mode(MediaWindow& m, int mode) {
  if (m.mode == mode) return;
  m.mode = mode;
  if (m.button) SetWindowTextA(m.button, mode == MCI_MODE_PLAY ? "Stop" : "Play");
  notify(m, MCIWNDF_NOTIFYMODE, MCIWNDM_NOTIFYMODE, mode);
}

void show_position(MediaWindow& m, long pos) {
  if (pos == m.pos) return;
  m.pos = pos;
  if (m.bar) SendMessageA(m.bar, TBM_SETPOS, TRUE, pos);
  notify(m, MCIWNDF_NOTIFYPOS, MCIWNDM_NOTIFYPOS, pos);
}

// Blocks finish in the order they were written, so the scan ends at the first one not yet done. A
// header is unprepared before pop_front frees it and its bytes.
void recycle_sound(MediaWindow& m) {
  while (!m.buffers.empty() && (m.buffers.front()->header.dwFlags & WHDR_DONE)) {
    waveOutUnprepareHeader(m.wave, &m.buffers.front()->header, sizeof(WAVEHDR));
    m.buffers.pop_front();
  }
}

void stop_sound(MediaWindow& m) {
  m.sound_fed = 0;
  if (!m.wave) return;
  // The reset hands every queued block back as done, which lets recycle_sound empty the whole
  // queue.
  waveOutReset(m.wave);
  recycle_sound(m);
}

// An output with blocks still queued refuses to close, hence the stop first. The null handle makes
// a second call do nothing, and WM_DESTROY and WM_NCDESTROY both make one.
void close_sound(MediaWindow& m) {
  if (!m.wave) return;
  stop_sound(m);
  waveOutClose(m.wave);
  m.wave = nullptr;
}

// Tops the output up to half a second past frame target: frame 30 at 15 frames a second is 2000
// ms, so sound is decoded up to 2500 ms. The output is opened with the first sound that arrives
// and then kept through stops and seeks until close_sound.
void feed_sound(MediaWindow& m, long target) {
  if (!m.decoder->has_audio()) return;
  uint64_t now_ms = static_cast<uint64_t>(target / m.decoder->rate() * 1000.0);
  m.decoder->read_audio_until(now_ms + kSoundAheadMs);
  std::string sound = m.decoder->take_audio();
  if (sound.empty()) return;
  if (!m.wave && waveOutOpen(&m.wave, WAVE_MAPPER, &m.decoder->audio_format(), 0, 0,
                             CALLBACK_NULL) != MMSYSERR_NOERROR) {
    m.wave = nullptr;
    return;  // no sound for this window; the pictures play on
  }
  for (size_t at = 0; at < sound.size(); at += kWaveBlock) {
    auto b = std::make_unique<WaveBuffer>();
    b->bytes = sound.substr(at, kWaveBlock);
    b->header.lpData = b->bytes.data();
    b->header.dwBufferLength = static_cast<DWORD>(b->bytes.size());
    if (waveOutPrepareHeader(m.wave, &b->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) break;
    if (waveOutWrite(m.wave, &b->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(m.wave, &b->header, sizeof(WAVEHDR));
      break;
    }
    m.sound_fed += b->header.dwBufferLength;
    m.buffers.push_back(std::move(b));
  }
}

// With sound, a stop in mid-file moves the decoder back to the frame shown. At the end of the file
// it stays where it is, and the next play sees at_end() and starts over.
void stop(MediaWindow& m) {
  KillTimer(m.hwnd, kPlayTimer);
  bool was_playing = m.mode == MCI_MODE_PLAY;
  stop_sound(m);
  // The sound read ahead was dropped with the output's queue: the next play takes it again
  // from the position shown.
  if (was_playing && m.decoder && m.decoder->has_audio() && !m.decoder->at_end())
    m.decoder->seek(m.pos);
  if (m.decoder) set_mode(m, MCI_MODE_STOP);
}

void seek(MediaWindow& m, long pos) {
  if (!m.decoder) return;
  bool playing = m.mode == MCI_MODE_PLAY;
  stop_sound(m);
  // With a length of 30, 45 becomes 30 and -3 becomes 0.
  pos = std::clamp(pos, 0L, std::max(0L, m.decoder->length()));
  m.decoder->seek(pos);
  // No position is -1, so show_position cannot take its early return, and the bar and the parent
  // are told even when the frame is the same.
  m.pos = -1;
  show_position(m, pos);
  m.play_start_ms = w32::clock::now_ms();
  m.play_start_pos = pos;
  if (playing) feed_sound(m, pos);
  RECT v = video_rect(m);
  InvalidateRect(m.hwnd, &v, FALSE);
}

void play(MediaWindow& m) {
  if (!m.decoder || m.mode == MCI_MODE_PLAY) return;
  // tick leaves the position at the length when a file has played out, so the next play starts
  // again from frame 0.
  if (m.decoder->at_end() || (m.decoder->length() > 0 && m.pos >= m.decoder->length())) seek(m, 0);
  m.play_start_ms = w32::clock::now_ms();
  m.play_start_pos = m.pos;
  set_mode(m, MCI_MODE_PLAY);
  feed_sound(m, m.pos);
  // Two ticks a frame: 33 ms at 15 frames a second. At 200 the 2.5 ms become 5, and at 2 the 250
  // ms become 100.
  UINT period = static_cast<UINT>(std::clamp(500.0 / m.decoder->rate(), 5.0, 100.0));
  SetTimer(m.hwnd, kPlayTimer, period, nullptr);
}

void tick(MediaWindow& m) {
  if (!m.decoder || m.mode != MCI_MODE_PLAY) return;
  uint64_t elapsed = w32::clock::now_ms() - m.play_start_ms;
  // Worked out from the start each time, not added up tick by tick, so late timers skip pictures
  // and cause no drift. Started at frame 30 with 15 frames a second, 1000 ms later the target is
  // 45.
  long target = m.play_start_pos + static_cast<long>(elapsed * m.decoder->rate() / 1000.0);
  long shown = m.decoder->picture_frame();
  feed_sound(m, target);
  bool more = m.decoder->advance_to(target);
  recycle_sound(m);
  if (m.decoder->picture_frame() != shown) {
    RECT v = video_rect(m);
    InvalidateRect(m.hwnd, &v, FALSE);
  }
  long length = m.decoder->length();
  show_position(m, length > 0 ? std::min(target, length) : target);
  // The end: the last picture shown and the sound written has had its time on the clock.
  const WAVEFORMATEX& f = m.decoder->audio_format();
  // 352800 bytes at 176400 a second are 2000 ms. Sound longer than the pictures keeps the timer
  // going until its time is up, and a format without a byte rate is not divided by.
  uint64_t sound_ms = f.nAvgBytesPerSec ? m.sound_fed * 1000 / f.nAvgBytesPerSec : 0;
  if (!more && elapsed >= sound_ms) {
    if (length > 0) show_position(m, length);
    stop(m);
  }
}

// Runs on WM_SIZE and once more from open_file, as a file that leaves the size unchanged brings no
// WM_SIZE. Comparing with last_size keeps that second run from telling the parent twice.
void layout(MediaWindow& m) {
  RECT c;
  GetClientRect(m.hwnd, &c);
  if (m.button) {
    int top = c.bottom - kBarHeight + 2;
    MoveWindow(m.button, 2, top, kButtonWidth, kBarHeight - 4, TRUE);
    MoveWindow(m.bar, kButtonWidth + 4, top,
               std::max(10, static_cast<int>(c.right) - kButtonWidth - 6), kBarHeight - 4, TRUE);
  }
  SIZE now{c.right - c.left, c.bottom - c.top};
  if (now.cx != m.last_size.cx || now.cy != m.last_size.cy) {
    m.last_size = now;
    notify(m, MCIWNDF_NOTIFYSIZE, MCIWNDM_NOTIFYSIZE, 0);
  }
  InvalidateRect(m.hwnd, nullptr, FALSE);
}

// Covers the whole client area, picture and bar strip, because WM_ERASEBKGND erases nothing.
void paint(MediaWindow& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.hwnd, &ps);
  RECT c, v = video_rect(m);
  GetClientRect(m.hwnd, &c);
  RECT bar{c.left, v.bottom, c.right, c.bottom};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
  const auto& pic = m.decoder ? m.decoder->picture() : std::vector<uint32_t>();
  if (!pic.empty()) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = m.decoder->width();
    bi.bmiHeader.biHeight = -m.decoder->height();  // the rows are top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, v.left, v.top, v.right - v.left, v.bottom - v.top, 0, 0, m.decoder->width(),
                  m.decoder->height(), pic.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  } else {
    FillRect(dc, &v, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  EndPaint(m.hwnd, &ps);
}

bool open_file(MediaWindow& m, const char* name) {
  std::filesystem::path host;
  std::string why;
  if (!name || !*name || !w32::path::to_host(name, host))
    why = "The file does not exist.";
  else
    m.decoder = w32::vfw::MediaDecoder::open(host, &why);
  if (!m.decoder) {
    if (!(m.flags & MCIWNDF_NOERRORDLG)) {
      // Owned by the parent's top-level window, which the box disables while it is up.
      HWND parent = GetParent(m.hwnd);
      HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
      std::string text(512 + (name ? std::strlen(name) : 0), '\0');
      text.resize(static_cast<size_t>(std::snprintf(
          text.data(), text.size(), w32::text::tr("Cannot play '%s'."), name ? name : "")));
      text += "\n\n";
      text += w32::text::tr(why.c_str());
      MessageBoxA(owner, text.c_str(), "MCI Error", MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
  }
  m.pos = 0;
  set_mode(m, MCI_MODE_STOP);
  if (m.bar) {
    SendMessageA(m.bar, TBM_SETRANGEMIN, FALSE, 0);
    SendMessageA(m.bar, TBM_SETRANGEMAX, TRUE, std::max(1L, m.decoder->length()));
    SendMessageA(m.bar, TBM_SETPAGESIZE, 0, std::max(1L, static_cast<long>(m.decoder->rate())));
  }
  if (!(m.flags & MCIWNDF_NOAUTOSIZEWINDOW)) {
    RECT r{0, 0, m.decoder->width(), m.decoder->height() + bar_height(m)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(m.hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(m.hwnd, GWL_EXSTYLE)));
    SetWindowPos(m.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  layout(m);
  return true;
}

LRESULT CALLBACK media_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  MediaWindow* m = self(h);
  switch (msg) {
    case WM_NCCREATE: {
      auto* mw = new MediaWindow;
      mw->hwnd = h;
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
      mw->flags = static_cast<DWORD>(cs->style) & 0xFFFF;
      SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(mw));
      break;
    }
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
      if (!(m->flags & MCIWNDF_NOPLAYBAR)) {
        m->button = CreateWindowExA(0, "Button", "Play", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0,
                                    0, kButtonWidth, kBarHeight - 4, h,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)),
                                    nullptr, nullptr);
        m->bar = CreateWindowExA(
            0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | TBS_NOTICKS, 0, 0, 100, kBarHeight - 4,
            h, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kBarId)), nullptr, nullptr);
      }
      const char* file = static_cast<const char*>(cs->lpCreateParams);
      // -1 makes CreateWindowExA destroy the window and return null. A null file name ends the
      // same way, but without the message box.
      return file && open_file(*m, file) ? 0 : -1;
    }
    case WM_NCDESTROY:
      // The last message of the window, and so the place to free the record; WM_DESTROY comes
      // earlier and only stops the timer and the output.
      if (m) {
        close_sound(*m);
        delete m;
        SetWindowLongPtrA(h, 0, 0);
      }
      break;
    case WM_DESTROY:
      KillTimer(h, kPlayTimer);
      close_sound(*m);
      break;
    case WM_SIZE:
      layout(*m);
      return 0;
    case WM_PAINT:
      paint(*m);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (w == kPlayTimer) tick(*m);
      return 0;
    case WM_COMMAND:
      if (LOWORD(w) == kButtonId && HIWORD(w) == BN_CLICKED) {
        if (m->mode == MCI_MODE_PLAY)
          stop(*m);
        else
          play(*m);
      }
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(l) == m->bar && LOWORD(w) == TB_ENDTRACK)
        seek(*m, static_cast<long>(SendMessageA(m->bar, TBM_GETPOS, 0, 0)));
      return 0;
    case MCI_PLAY:
      play(*m);
      return 0;
    case MCI_STOP:
      stop(*m);
      return 0;
    case MCI_SEEK:
      seek(*m, static_cast<long>(l));
      return 0;
    case MCI_CLOSE:
      stop(*m);
      close_sound(*m);
      // The record lives on without a decoder: play, seek and tick return at once, and paint shows
      // black.
      m->decoder.reset();
      m->mode = MCI_MODE_NOT_READY;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case MCIWNDM_GETPOSITIONA:
      return m->decoder ? m->pos : 0;
    case MCIWNDM_GETLENGTH:
      return m->decoder ? m->decoder->length() : 0;
    case MCIWNDM_GETMODEA:
      return m->mode;
  }
  return DefWindowProcA(h, msg, w, l);
}

void register_class() {
  // Asked each time: a test's fresh machine starts with no classes of programs.
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(nullptr, MCIWND_WINDOW_CLASS, &existing)) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = media_proc;
  // Room for the one pointer that self reads at offset 0.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = MCIWND_WINDOW_CLASS;
  RegisterClassExA(&wc);
}

}  // namespace

HWND MCIWndCreateA(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file) {
  register_class();
  DWORD window_style = style & 0xFFFF0000u;
  if (!(window_style & (WS_CHILD | WS_POPUP)))
    window_style |= parent ? WS_CHILD : WS_OVERLAPPEDWINDOW;
  // Only when the caller gives no window styles at all: MCIWNDF_NOPLAYBAR alone with a parent
  // gives a visible child with a border.
  if (!(style & 0xFFFF0000u)) window_style |= WS_VISIBLE | WS_BORDER;
  // The window's own flags travel in the low word of the style, as the platform has it.
  return CreateWindowExA(0, MCIWND_WINDOW_CLASS, "", window_style | (style & 0xFFFF), 0, 0, 320,
                         240, parent, nullptr, instance, const_cast<char*>(file));
}

namespace w32::vfw {

// The class name is checked before self, because the extra bytes of another class's window would
// be taken for a record's address. A stop sets the count back to 0.
uint64_t media_window_sound_ms(HWND h) {
  char cls[64] = {};
  if (!IsWindow(h) || !GetClassNameA(h, cls, sizeof cls) || std::string(cls) != MCIWND_WINDOW_CLASS)
    return 0;
  MediaWindow* m = self(h);
  if (!m || !m->wave || !m->decoder) return 0;
  const DWORD rate = m->decoder->audio_format().nAvgBytesPerSec;
  return rate ? m->sound_fed * 1000 / rate : 0;
}

}  // namespace w32::vfw
