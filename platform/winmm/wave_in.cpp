/*
 * Wave input: waveInOpen and the buffers it records into.
 *
 * Each open device has a recording thread that fills the queued buffers in order and hands
 * each back (WHDR_DONE and the callback the caller chose) when it is full. The tone is paced
 * by the machine's clock: the buffer holding bytes [a, b) comes back once b / bytes-per-second
 * has passed since the start, so under the virtual clock a test gets its buffers as it moves
 * time (a lone recorder with nobody moving the clock advances it itself, see clock.h). A live
 * device is polled for what it has recorded.
 */
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32/mmsystem.h"
#include "w32/user.h"
#include "winmm/wave_source.h"

namespace w32::winmm {
namespace {

struct WaveIn {
  HWAVEIN handle = nullptr;
  WAVEFORMATEX format{};
  DWORD_PTR callback = 0, instance = 0;
  DWORD flags = 0;
  std::unique_ptr<WaveSource> source;
  std::mutex mu;
  std::condition_variable cv;
  std::deque<WAVEHDR*> queue;
  bool running = false, closing = false;
  uint64_t position = 0;   // bytes recorded since the open or the last reset
  uint64_t origin_ms = 0;  // clock time at which position 0 was recorded (the tone)
  std::thread thread;
};

struct Table {
  std::mutex mu;
  std::map<HWAVEIN, std::shared_ptr<WaveIn>> open;
  uintptr_t next = 0x5A000;
};
Table& table() {
  static Table* t = new Table;
  return *t;
}

std::shared_ptr<WaveIn> find(HWAVEIN h) {
  std::lock_guard<std::mutex> g(table().mu);
  auto it = table().open.find(h);
  return it == table().open.end() ? nullptr : it->second;
}

void notify(const WaveIn& w, UINT msg, DWORD_PTR param) {
  switch (w.flags & CALLBACK_TYPEMASK) {
    case CALLBACK_FUNCTION:
      if (w.callback)
        reinterpret_cast<WAVECALLBACK>(w.callback)(w.handle, msg, w.instance, param, 0);
      break;
    case CALLBACK_EVENT:
      if (w.callback) SetEvent(reinterpret_cast<HANDLE>(w.callback));
      break;
    case CALLBACK_WINDOW:
      PostMessageA(reinterpret_cast<HWND>(w.callback), msg, reinterpret_cast<WPARAM>(w.handle),
                   static_cast<LPARAM>(param));
      break;
    case CALLBACK_THREAD:
      PostThreadMessageA(static_cast<DWORD>(w.callback), msg, reinterpret_cast<WPARAM>(w.handle),
                         static_cast<LPARAM>(param));
      break;
    default:
      break;
  }
}

// Takes the front buffer off the queue as done; returns it for the callback. Lock held.
WAVEHDR* finish_front(WaveIn& w) {
  WAVEHDR* h = w.queue.front();
  w.queue.pop_front();
  h->dwFlags = (h->dwFlags & ~static_cast<DWORD>(WHDR_INQUEUE)) | WHDR_DONE;
  return h;
}

void record(WaveIn* w) {
  const uint64_t rate = w->format.nAvgBytesPerSec;
  const size_t block = w->format.nBlockAlign;
  std::vector<uint8_t> live(rate / 10 + block);
  std::unique_lock<std::mutex> lk(w->mu);
  while (!w->closing) {
    if (!w->running || w->queue.empty()) {
      w->cv.wait(lk);
      continue;
    }
    WAVEHDR* h = w->queue.front();
    size_t room = h->dwBufferLength - h->dwBytesRecorded;
    room -= room % block;
    if (room > 0 && w->source->paced_by_clock()) {
      uint64_t now = w32::clock::now_ms();
      uint64_t recorded = (now > w->origin_ms ? now - w->origin_ms : 0) * rate / 1000;
      recorded -= recorded % block;
      size_t take = recorded > w->position
                        ? static_cast<size_t>(std::min<uint64_t>(room, recorded - w->position))
                        : 0;
      if (take == 0) {
        uint64_t due = w->origin_ms + ((w->position + room) * 1000 + rate - 1) / rate;
        w32::clock::wait_until(lk, w->cv, due, [&] {
          return w->closing || !w->running || w->queue.empty() || w->queue.front() != h;
        });
        continue;
      }
      w->source->read(reinterpret_cast<uint8_t*>(h->lpData) + h->dwBytesRecorded, take);
      h->dwBytesRecorded += static_cast<DWORD>(take);
      w->position += take;
      room -= take;
    } else if (room > 0) {
      size_t want = std::min(room, live.size() - live.size() % block);
      lk.unlock();
      size_t got = w->source->read(live.data(), want);
      lk.lock();
      if (got == SIZE_MAX) {
        w->running = false;  // the device went away: recording ends, the buffers stay queued
        continue;
      }
      if (got == 0) {
        w->cv.wait_for(lk, std::chrono::milliseconds(10));
        continue;
      }
      // The buffer may have been handed back by a stop or reset while the device was read.
      if (w->queue.empty() || w->queue.front() != h || !w->running) continue;
      std::memcpy(h->lpData + h->dwBytesRecorded, live.data(), got);
      h->dwBytesRecorded += static_cast<DWORD>(got);
      w->position += got;
      room -= got;
    }
    if (room == 0) {
      WAVEHDR* done = finish_front(*w);
      lk.unlock();
      notify(*w, WIM_DATA, reinterpret_cast<DWORD_PTR>(done));
      lk.lock();
    }
  }
}

}  // namespace
}  // namespace w32::winmm

using namespace w32::winmm;

MMRESULT waveInOpen(LPHWAVEIN phwi, UINT device, LPCWAVEFORMATEX pwfx, DWORD_PTR callback,
                    DWORD_PTR instance, DWORD flags) {
  if (!pwfx) return MMSYSERR_INVALPARAM;
  InputKind kind = machine_input();
  if (kind == InputKind::None) return MMSYSERR_NODRIVER;
  if (device != WAVE_MAPPER && device != 0) return MMSYSERR_BADDEVICEID;
  if (!input_supports(kind, *pwfx)) return WAVERR_BADFORMAT;
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  if (!phwi) return MMSYSERR_INVALPARAM;
  DWORD type = flags & CALLBACK_TYPEMASK;
  if (type != CALLBACK_NULL && type != CALLBACK_FUNCTION && type != CALLBACK_EVENT &&
      type != CALLBACK_WINDOW && type != CALLBACK_THREAD)
    return MMSYSERR_INVALFLAG;
  auto w = std::make_shared<WaveIn>();
  w->format = *pwfx;
  w->format.cbSize = 0;
  w->callback = callback;
  w->instance = instance;
  w->flags = flags;
  w->source = open_input(kind, w->format);
  if (!w->source) return MMSYSERR_ALLOCATED;
  {
    std::lock_guard<std::mutex> g(table().mu);
    w->handle = reinterpret_cast<HWAVEIN>(table().next++);
    table().open[w->handle] = w;
  }
  w->thread = std::thread(record, w.get());
  *phwi = w->handle;
  notify(*w, WIM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN hwi) {
  auto w = find(hwi);
  if (!w) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> g(w->mu);
    if (!w->queue.empty()) return WAVERR_STILLPLAYING;
    w->closing = true;
    w->cv.notify_all();
  }
  if (w->thread.joinable()) w->thread.join();
  {
    std::lock_guard<std::mutex> g(table().mu);
    table().open.erase(hwi);
  }
  notify(*w, WIM_CLOSE, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  if (!find(hwi)) return MMSYSERR_INVALHANDLE;
  if (!pwh || cbwh < sizeof(WAVEHDR) || !pwh->lpData) return MMSYSERR_INVALPARAM;
  pwh->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  auto w = find(hwi);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (!pwh || cbwh < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> g(w->mu);
  if (pwh->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  pwh->dwFlags &= ~static_cast<DWORD>(WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  auto w = find(hwi);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (!pwh || cbwh < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> g(w->mu);
  if (!(pwh->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (pwh->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  pwh->dwFlags = (pwh->dwFlags & ~static_cast<DWORD>(WHDR_DONE)) | WHDR_INQUEUE;
  pwh->dwBytesRecorded = 0;
  pwh->lpNext = nullptr;
  w->queue.push_back(pwh);
  w->cv.notify_all();
  return MMSYSERR_NOERROR;
}

MMRESULT waveInStart(HWAVEIN hwi) {
  auto w = find(hwi);
  if (!w) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::mutex> g(w->mu);
  if (!w->running) {
    w->running = true;
    // Time paused by a stop does not count: the tone goes on where it stopped.
    w->origin_ms = w32::clock::now_ms() - w->position * 1000 / w->format.nAvgBytesPerSec;
    w->cv.notify_all();
  }
  return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN hwi) {
  auto w = find(hwi);
  if (!w) return MMSYSERR_INVALHANDLE;
  WAVEHDR* partial = nullptr;
  {
    std::lock_guard<std::mutex> g(w->mu);
    w->running = false;
    if (!w->queue.empty() && w->queue.front()->dwBytesRecorded > 0) partial = finish_front(*w);
    w->cv.notify_all();
  }
  if (partial) notify(*w, WIM_DATA, reinterpret_cast<DWORD_PTR>(partial));
  return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN hwi) {
  auto w = find(hwi);
  if (!w) return MMSYSERR_INVALHANDLE;
  std::vector<WAVEHDR*> done;
  {
    std::lock_guard<std::mutex> g(w->mu);
    w->running = false;
    while (!w->queue.empty()) done.push_back(finish_front(*w));
    w->position = 0;
    w->cv.notify_all();
  }
  for (WAVEHDR* h : done) notify(*w, WIM_DATA, reinterpret_cast<DWORD_PTR>(h));
  return MMSYSERR_NOERROR;
}

MMRESULT waveInGetPosition(HWAVEIN hwi, LPMMTIME pmmt, UINT cbmmt) {
  auto w = find(hwi);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (!pmmt || cbmmt < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> g(w->mu);
  switch (pmmt->wType) {
    case TIME_SAMPLES:
      pmmt->u.sample = static_cast<DWORD>(w->position / w->format.nBlockAlign);
      break;
    case TIME_MS:
      pmmt->u.ms = static_cast<DWORD>(w->position * 1000 / w->format.nAvgBytesPerSec);
      break;
    default:
      pmmt->wType = TIME_BYTES;
      pmmt->u.cb = static_cast<DWORD>(w->position);
      break;
  }
  return MMSYSERR_NOERROR;
}
