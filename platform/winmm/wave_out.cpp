/*
 * Wave output (waveOut*): buffers played in the order written, each marked done (and its
 * callback run) once it has been played, on a thread of the device's own.
 *
 * Where the sound goes follows the machine's audio setting: with "auto", ALSA's default
 * playback device when one opens (ALSA paces the writes itself); otherwise, and whenever
 * the device fails, a silent output that holds each buffer for its duration on the machine's
 * clock, so programs see the same timing with or without a sound card. The silent output
 * only reads the clock: in tests the buffers finish as the test moves virtual time.
 */
#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "w32/clock.h"
#include "w32/machine.h"
#include "w32/mmsystem.h"
#include "w32/user.h"
#include "winmm/alsa_library.h"
#include "winmm/wave_source.h"

namespace {

using w32::winmm::alsa::snd;

snd_pcm_t* open_playback(const WAVEFORMATEX& f) {
  std::string setting = w32::machine::audio_input();
  for (char& c : setting) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (setting != "auto" && !setting.empty()) return nullptr;
  // Without ALSA installed the output is silent, as on a machine without a sound card.
  if (!w32::winmm::alsa::library()) return nullptr;
  snd_pcm_t* pcm = nullptr;
  if (snd().snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  bool ok = snd().snd_pcm_type(pcm) != SND_PCM_TYPE_NULL &&
            snd().snd_pcm_set_params(
                pcm, f.wBitsPerSample == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8,
                SND_PCM_ACCESS_RW_INTERLEAVED, f.nChannels, f.nSamplesPerSec, 1, 200000) >= 0;
  if (!ok) {
    snd().snd_pcm_close(pcm);
    return nullptr;
  }
  return pcm;
}

struct Device {
  WAVEFORMATEX format{};
  DWORD callback_type = CALLBACK_NULL;
  DWORD_PTR callback = 0;
  DWORD_PTR instance = 0;
  snd_pcm_t* pcm = nullptr;

  std::mutex mu;
  std::condition_variable cv;
  std::deque<WAVEHDR*> queue;
  // Silent output: when each queued buffer is due to end on the clock. A buffer starts when
  // it is written or when the one before it ends, whichever is later, so the timing does not
  // depend on when this device's thread gets to it.
  std::deque<uint64_t> ends;
  uint64_t schedule_end = 0;
  uint64_t paused_at = 0;
  bool paused = false;
  bool ending = false;
  bool flush = false;          // reset: drop what is queued
  uint64_t played = 0;         // bytes of finished buffers
  uint64_t current_start = 0;  // clock time the current buffer began (silent output)
  bool current_running = false;
  std::thread thread;
};

std::mutex g_live_mu;
std::unordered_set<const void*> g_live;

Device* live(HWAVEOUT h) {
  std::lock_guard<std::mutex> g(g_live_mu);
  return g_live.count(h) ? reinterpret_cast<Device*>(h) : nullptr;
}

void tell(Device& d, UINT msg, WAVEHDR* hdr) {
  HWAVEOUT self = reinterpret_cast<HWAVEOUT>(&d);
  switch (d.callback_type & CALLBACK_TYPEMASK) {
    case CALLBACK_FUNCTION: {
      using Fn = void(CALLBACK*)(HWAVEOUT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
      auto fn = reinterpret_cast<Fn>(d.callback);
      if (fn) fn(self, msg, d.instance, reinterpret_cast<DWORD_PTR>(hdr), 0);
      break;
    }
    case CALLBACK_WINDOW:
      if (d.callback)
        PostMessageA(reinterpret_cast<HWND>(d.callback), msg, reinterpret_cast<WPARAM>(self),
                     reinterpret_cast<LPARAM>(hdr));
      break;
    default:
      break;
  }
}

uint64_t duration_ms(const Device& d, const WAVEHDR* h) {
  return d.format.nAvgBytesPerSec ? h->dwBufferLength * 1000ull / d.format.nAvgBytesPerSec : 0;
}

// Plays one buffer; false when a reset or close cut it short.
bool play(Device& d, std::unique_lock<std::mutex>& lock, WAVEHDR* h) {
  if (d.pcm) {
    lock.unlock();
    const auto* p = reinterpret_cast<const uint8_t*>(h->lpData);
    snd_pcm_uframes_t frames = h->dwBufferLength / std::max<WORD>(1, d.format.nBlockAlign);
    while (frames > 0) {
      snd_pcm_sframes_t n = snd().snd_pcm_writei(d.pcm, p, frames);
      if (n < 0) n = snd().snd_pcm_recover(d.pcm, static_cast<int>(n), 1) < 0 ? -1 : 0;
      if (n < 0) {
        // The device went away: the rest of the sound is silent.
        snd().snd_pcm_close(d.pcm);
        d.pcm = nullptr;
        break;
      }
      frames -= static_cast<snd_pcm_uframes_t>(n);
      p += n * d.format.nBlockAlign;
    }
    lock.lock();
    return !d.flush && !d.ending;
  }
  const uint64_t end = d.ends.empty() ? w32::clock::now_ms() : d.ends.front();
  d.current_start = end - duration_ms(d, h);
  d.current_running = true;
  // On the real clock the wait can be the buffer's rest; the virtual one moves in jumps the
  // thread must notice, so it looks often.
  while (!d.flush && !d.ending && (d.paused || w32::clock::now_ms() < end)) {
    uint64_t now = w32::clock::now_ms();
    uint64_t rest = d.paused || now >= end ? 2 : end - now;
    d.cv.wait_for(lock, std::chrono::milliseconds(w32::clock::is_virtual() ? 2 : rest));
  }
  d.current_running = false;
  return !d.flush && !d.ending;
}

void run(Device* d) {
  std::unique_lock<std::mutex> lock(d->mu);
  for (;;) {
    d->cv.wait(lock, [&] { return d->ending || d->flush || (!d->queue.empty() && !d->paused); });
    if (d->flush || (d->ending && d->queue.empty())) {
      std::deque<WAVEHDR*> dropped;
      dropped.swap(d->queue);
      d->ends.clear();
      d->schedule_end = 0;
      d->flush = false;
      for (WAVEHDR* h : dropped) {
        h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        lock.unlock();
        tell(*d, WOM_DONE, h);
        lock.lock();
      }
      d->cv.notify_all();
      if (d->ending) return;
      continue;
    }
    if (d->ending) {
      d->flush = true;
      continue;
    }
    WAVEHDR* h = d->queue.front();
    if (!play(*d, lock, h)) continue;
    d->queue.pop_front();
    if (!d->ends.empty()) d->ends.pop_front();
    d->played += h->dwBufferLength;
    h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    lock.unlock();
    tell(*d, WOM_DONE, h);
    lock.lock();
    d->cv.notify_all();
  }
}

}  // namespace

UINT waveOutGetNumDevs(void) {
  return 1;  // the machine always has its output, silent or not
}

MMRESULT waveOutOpen(LPHWAVEOUT out, UINT id, LPCWAVEFORMATEX f, DWORD_PTR cb, DWORD_PTR inst,
                     DWORD flags) {
  if (id != 0 && id != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
  if (!f) return MMSYSERR_INVALPARAM;
  if (!w32::winmm::pcm_format_valid(*f)) return WAVERR_BADFORMAT;
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  if (!out) return MMSYSERR_INVALPARAM;
  auto* d = new Device;
  d->format = *f;
  d->format.cbSize = 0;
  d->callback_type = flags & CALLBACK_TYPEMASK;
  d->callback = cb;
  d->instance = inst;
  d->pcm = open_playback(*f);
  {
    std::lock_guard<std::mutex> g(g_live_mu);
    g_live.insert(d);
  }
  d->thread = std::thread(run, d);
  *out = reinterpret_cast<HWAVEOUT>(d);
  tell(*d, WOM_OPEN, nullptr);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT h) {
  Device* d = live(h);
  if (!d) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> g(d->mu);
    if (!d->queue.empty()) return WAVERR_STILLPLAYING;
    d->ending = true;
  }
  d->cv.notify_all();
  d->thread.join();
  {
    std::lock_guard<std::mutex> g(g_live_mu);
    g_live.erase(d);
  }
  tell(*d, WOM_CLOSE, nullptr);
  if (d->pcm) {
    snd().snd_pcm_drop(d->pcm);
    snd().snd_pcm_close(d->pcm);
  }
  delete d;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  if (!live(h)) return MMSYSERR_INVALHANDLE;
  if (!hdr || size < sizeof(WAVEHDR) || !hdr->lpData) return MMSYSERR_INVALPARAM;
  hdr->dwFlags = (hdr->dwFlags & ~WHDR_DONE) | WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  Device* d = live(h);
  if (!d) return MMSYSERR_INVALHANDLE;
  if (!hdr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> g(d->mu);
  if (hdr->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  hdr->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  Device* d = live(h);
  if (!d) return MMSYSERR_INVALHANDLE;
  if (!hdr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if (!(hdr->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  {
    std::lock_guard<std::mutex> g(d->mu);
    if (hdr->dwFlags & WHDR_INQUEUE) return MMSYSERR_INVALPARAM;
    hdr->dwFlags = (hdr->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    d->queue.push_back(hdr);
    uint64_t start = std::max(d->schedule_end, w32::clock::now_ms());
    d->schedule_end = start + duration_ms(*d, hdr);
    d->ends.push_back(d->schedule_end);
  }
  d->cv.notify_all();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT h) {
  Device* d = live(h);
  if (!d) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::mutex> g(d->mu);
  if (!d->paused) d->paused_at = w32::clock::now_ms();
  d->paused = true;
  if (d->pcm) snd().snd_pcm_pause(d->pcm, 1);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT h) {
  Device* d = live(h);
  if (!d) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> g(d->mu);
    if (d->paused) {
      uint64_t held = w32::clock::now_ms() - d->paused_at;
      for (uint64_t& e : d->ends) e += held;
      d->schedule_end += held;
    }
    d->paused = false;
    if (d->pcm) snd().snd_pcm_pause(d->pcm, 0);
  }
  d->cv.notify_all();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT h) {
  Device* d = live(h);
  if (!d) return MMSYSERR_INVALHANDLE;
  std::unique_lock<std::mutex> lock(d->mu);
  d->flush = true;
  d->paused = false;
  if (d->pcm) snd().snd_pcm_drop(d->pcm), snd().snd_pcm_prepare(d->pcm);
  d->cv.notify_all();
  d->cv.wait(lock, [&] { return d->queue.empty() && !d->flush; });
  d->played = 0;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT h, LPMMTIME t, UINT size) {
  Device* d = live(h);
  if (!d) return MMSYSERR_INVALHANDLE;
  if (!t || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> g(d->mu);
  uint64_t bytes = d->played;
  if (d->current_running && !d->queue.empty()) {
    uint64_t ms = w32::clock::now_ms() - d->current_start;
    bytes += std::min<uint64_t>(
        d->queue.front()->dwBufferLength,
        ms * d->format.nAvgBytesPerSec / 1000 / d->format.nBlockAlign * d->format.nBlockAlign);
  }
  if (t->wType == TIME_MS) {
    t->u.ms = static_cast<DWORD>(bytes * 1000 / d->format.nAvgBytesPerSec);
  } else if (t->wType == TIME_SAMPLES) {
    t->u.sample = static_cast<DWORD>(bytes / d->format.nBlockAlign);
  } else {
    t->wType = TIME_BYTES;
    t->u.cb = static_cast<DWORD>(bytes);
  }
  return MMSYSERR_NOERROR;
}
