// Signal-to-mask ratios. No psychoacoustic model runs: every frame and both channels use one
// fixed table, so the allocation depends only on the budget and the scale factor selection.
#include <cstring>

#include "encode.h"

namespace audenc {

namespace {

// dB per subband. Subband 24 carries twice the value of its neighbours.
constexpr float kFixedSmrDb[kSubbands] = {
    -79.398f,  -76.818f,  -73.888f,  -70.758f,  -69.868f,  -70.038f,  -72.788f,  -75.318f,
    -76.588f,  -77.298f,  -78.098f,  -79.168f,  -80.998f,  -83.692f,  -86.331f,  -89.58f,
    -93.527f,  -98.266f,  -103.886f, -110.502f, -118.225f, -127.18f,  -137.493f, -143.978f,
    -287.956f, -143.978f, -143.978f, -158.684f, -170.848f, -170.848f, -171.111f, 0.0f};

}  // namespace

void fixedSmr(int channel, float (&smr)[kMaxChannels][kSubbands]) {
  std::memcpy(smr[channel], kFixedSmrDb, sizeof kFixedSmrDb);
}

}  // namespace audenc
