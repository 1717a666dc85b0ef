/*
 * The C exports of videnc. The encoder is a module global, as its callers expect one video
 * stream per process; the outputs handed back live in the session until the next call.
 */
#include <memory>

#include "encoder_session.h"
#include "videnc/videnc.h"

namespace {

std::unique_ptr<videnc::EncoderSession> g_session;

void hand_back(const std::vector<unsigned char>& stream, const std::vector<unsigned char>& info,
               unsigned char** streamBytes, int* streamLength, unsigned char** infoBytes,
               int* infoLength) {
  // The callers only read, but the interface's pointers are not const.
  if (streamBytes)
    *streamBytes = stream.empty() ? nullptr : const_cast<unsigned char*>(stream.data());
  if (streamLength) *streamLength = static_cast<int>(stream.size());
  if (infoBytes) *infoBytes = info.empty() ? nullptr : const_cast<unsigned char*>(info.data());
  if (infoLength) *infoLength = static_cast<int>(info.size());
}

void hand_back_nothing(unsigned char** streamBytes, int* streamLength, unsigned char** infoBytes,
                       int* infoLength) {
  static const std::vector<unsigned char> empty;
  hand_back(empty, empty, streamBytes, streamLength, infoBytes, infoLength);
}

}  // namespace

int MPEG1_openVideo(int width, int height, int pictureRateCode, int bitRate, int reserved1,
                    int reserved2, int reserved3) {
  g_session.reset();
  if (reserved1 != 0 || reserved2 != 0 || reserved3 != 0) return -1;
  try {
    g_session = videnc::EncoderSession::open({width, height, pictureRateCode, bitRate});
  } catch (...) {
    g_session.reset();
  }
  return g_session ? 0 : -1;
}

void MPEG1_setVideoPlaneOrder(int yv12) {
  if (g_session) g_session->set_yv12(yv12 != 0);
}

int MPEG1_encodeVideo(const unsigned char* picture, int reserved, unsigned char** streamBytes,
                      int* streamLength, unsigned char** infoBytes, int* infoLength) {
  hand_back_nothing(streamBytes, streamLength, infoBytes, infoLength);
  if (!g_session || reserved != 0) return -1;
  bool ok = false;
  try {
    ok = g_session->encode(picture);
  } catch (...) {
    ok = false;
  }
  if (!ok) return -2;
  hand_back(g_session->stream(), g_session->info(), streamBytes, streamLength, infoBytes,
            infoLength);
  return 0;
}

int MPEG1_closeVideo(unsigned char** streamBytes, int* streamLength, unsigned char** infoBytes,
                     int* infoLength) {
  // The last output must outlive the session, until the caller's next call into the library.
  static std::vector<unsigned char> last_stream;
  static std::vector<unsigned char> last_info;
  last_stream.clear();
  last_info.clear();
  if (!g_session) {
    hand_back_nothing(streamBytes, streamLength, infoBytes, infoLength);
    return -1;
  }
  try {
    g_session->finish();
    last_stream = g_session->stream();
    last_info = g_session->info();
  } catch (...) {
    last_stream.clear();
    last_info.clear();
  }
  g_session.reset();
  hand_back(last_stream, last_info, streamBytes, streamLength, infoBytes, infoLength);
  return 0;
}
