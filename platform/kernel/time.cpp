/*
 * Time: Sleep, the millisecond counters, the calendar clock and the performance counter, all
 * read from the machine's clock (w32/clock.h).
 *
 * The calendar follows the host's wall clock in real time. On the virtual clock it is a fixed
 * date plus the virtual milliseconds, and local time equals UTC, so that a test that names a
 * file by the date gets the same name on every run and in every time zone.
 */
#include <time.h>
#include <unistd.h>

#include "w32/clock.h"
#include "w32/kernel.h"

namespace {

// 2001-06-15 08:00:00 UTC, a Friday: the calendar's origin on the virtual clock.
constexpr int64_t kVirtualEpochSeconds = 992592000;

void to_systemtime(int64_t ms_since_1970, bool local, LPSYSTEMTIME out) {
  time_t secs = static_cast<time_t>(ms_since_1970 / 1000);
  struct tm tm {};
  if (local) {
    localtime_r(&secs, &tm);
  } else {
    gmtime_r(&secs, &tm);
  }
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ms_since_1970 % 1000);
}

void calendar(LPSYSTEMTIME out, bool local) {
  if (!out) return;
  if (w32::clock::is_virtual()) {
    to_systemtime(kVirtualEpochSeconds * 1000 + static_cast<int64_t>(w32::clock::now_ms()), false,
                  out);
    return;
  }
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  to_systemtime(static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, local, out);
}

}  // namespace

void Sleep(DWORD ms) {
  // INFINITE is a sleep that never ends; on the virtual clock it would jump time to the end.
  if (ms == INFINITE) {
    for (;;) pause();
  }
  w32::clock::sleep_ms(ms);
}

DWORD GetTickCount(void) {
  return static_cast<DWORD>(w32::clock::now_ms());
}
DWORD timeGetTime(void) {
  return static_cast<DWORD>(w32::clock::now_ms());
}

void GetLocalTime(LPSYSTEMTIME out) {
  calendar(out, true);
}
void GetSystemTime(LPSYSTEMTIME out) {
  calendar(out, false);
}

// Microseconds: the machine's clock in real time is the host's monotonic clock, read here with
// finer resolution; on the virtual clock the counter advances with it, in whole milliseconds.
BOOL QueryPerformanceFrequency(LONGLONG* freq) {
  if (!freq) return FALSE;
  *freq = 1000000;
  return TRUE;
}

BOOL QueryPerformanceCounter(LONGLONG* count) {
  if (!count) return FALSE;
  if (w32::clock::is_virtual()) {
    *count = static_cast<LONGLONG>(w32::clock::now_ms()) * 1000;
  } else {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    *count = static_cast<LONGLONG>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  }
  return TRUE;
}
