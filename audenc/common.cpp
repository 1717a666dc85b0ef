// Tables computed once when the library loads (matrixing cosines, scale factors and their
// reciprocals) and the selection and expansion of the Layer II allocation tables.
#include "common.h"

#include <cmath>
#include <numbers>

namespace audenc {

namespace {

struct ComputedTables {
  float matrixT[64][kSubbands];
  float scale[64];
  float scaleReciprocal[64];

  ComputedTables() {
    for (int i = 0; i < 64; ++i) {
      for (int k = 0; k < kSubbands; ++k) {
        matrixT[i][k] =
            static_cast<float>(std::cos((2 * k + 1) * (i - 16) * std::numbers::pi / 64.0));
      }
    }
    for (int i = 0; i < 63; ++i) {
      scale[i] = static_cast<float>(std::exp2(1.0 - i / 3.0));
      scaleReciprocal[i] = static_cast<float>(std::exp2(i / 3.0 - 1.0));
    }
    // Index 63 never carries samples; its tiny value keeps the table monotonic.
    scale[63] = 1e-20f;
    scaleReciprocal[63] = 1e20f;
  }
};

const ComputedTables gComputed;

}  // namespace

const float (&kMatrixT)[64][kSubbands] = gComputed.matrixT;
const float (&kScale)[64] = gComputed.scale;
const float (&kScaleReciprocal)[64] = gComputed.scaleReciprocal;

int selectAllocTable(int kbpsPerChannel, int samplingFrequency) {
  const double khz = kSamplingKhz[samplingFrequency];
  const int br = kbpsPerChannel;
  if ((khz == 48.0 && br >= 56) || (br >= 56 && br <= 80)) return 0;
  if (khz != 48.0 && br >= 96) return 1;
  if (khz != 32.0 && br <= 48) return 2;
  return 3;
}

bool loadAllocTable(int which, AllocTable& table) {
  if (which < 0 || which > 3) return false;
  const AllocSource& src = kAllocSources[which];
  table = AllocTable{};
  table.sblimit = src.sblimit;
  for (int r = 0; r < src.rowCount; ++r) {
    const AllocRow& row = src.rows[r];
    if (row.subband >= src.sblimit || row.index >= kMaxAllocIndices) return false;
    AllocEntry& e = table.entry[row.subband][row.index];
    e.steps = row.steps;
    e.bits = row.bits;
    e.grouping = row.grouping;
    e.quantClass = row.quantClass;
    if (row.index == 0) table.nbal[row.subband] = row.bits;
  }
  // Every subband below the limit needs an allocation field and all 2^nbal - 1 entries.
  for (int sb = 0; sb < src.sblimit; ++sb) {
    const int nbal = table.nbal[sb];
    if (nbal < 2 || nbal > 4) return false;
    for (int i = 1; i < (1 << nbal); ++i) {
      const AllocEntry& e = table.entry[sb][i];
      if (e.quantClass < 0 || e.quantClass >= kQuantClasses ||
          e.steps != kClassSteps[e.quantClass] || e.bits <= 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace audenc
