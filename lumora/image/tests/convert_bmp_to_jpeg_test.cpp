/*
 * The BMP to JPEG conversion end to end: the JPEG read back with libjpeg (orientation, colours,
 * padding, the JFIF parameters and quality 80's tables), what happens to the BMP file, and
 * every refusal and failure with the message the user sees.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bmp_builder.h"
#include "jpeg_readback.h"
#include "lumora/image/jpeg_writer.h"
#include "lumora/product.h"
#include "message_boxes.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"

namespace {

using namespace lumora::image::testing;
namespace fs = std::filesystem;

constexpr char kBmp[] = "C:\\Kestrane\\Pic0.TMP";
constexpr char kJpeg[] = "C:\\SnapShot\\snap001.jpg";

class ConvertBmpToJpegTest : public w32test::MachineTest {
 protected:
  void SetUp() override { fs::create_directories(machine_.host("C:\\SnapShot")); }

  void convert(const std::string& bmp_bytes) {
    machine_.write_file(kBmp, bmp_bytes);
    ConvertBmpToJpeg(kJpeg, kBmp);
  }
  bool bmp_exists() { return fs::exists(machine_.host(kBmp)); }
  bool jpeg_exists() { return fs::exists(machine_.host(kJpeg)); }
  DecodedJpeg decoded() {
    DecodedJpeg d;
    std::string error;
    EXPECT_TRUE(read_jpeg(machine_.host(kJpeg), d, &error)) << error;
    return d;
  }

  w32test::Responders responders_;
  BoxRecorder refusals_{responders_, lumora::kApplicationTitle};
  BoxRecorder library_errors_{responders_, "JPEG Library Error"};
};

bool near(const std::array<int, 3>& got, std::array<int, 3> want, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

std::string bmp24(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
  return bmp_file(simple_dib(width, height, 24, pixel));
}

TEST_F(ConvertBmpToJpegTest, WritesTheLastStoredRowOnTopAndDeletesTheBmp) {
  // Top eight rows (the last ones stored) green, the rest dark grey.
  convert(bmp24(320, 240, [](int, int y) { return y < 8 ? 0x00FF00u : 0x404040u; }));
  EXPECT_FALSE(bmp_exists());
  ASSERT_TRUE(jpeg_exists());
  DecodedJpeg d = decoded();
  ASSERT_EQ(d.width, 320);
  ASSERT_EQ(d.height, 240);
  EXPECT_EQ(d.components, 3);
  EXPECT_TRUE(near(d.pixel(160, 3), {0, 255, 0}, 12));
  EXPECT_TRUE(near(d.pixel(160, 236), {64, 64, 64}, 12));
  EXPECT_TRUE(refusals_.texts().empty());
  EXPECT_TRUE(library_errors_.texts().empty());
}

TEST_F(ConvertBmpToJpegTest, WritesBaselineJfifWithLibjpegDefaultsAtQuality80) {
  convert(bmp24(64, 48, [](int x, int y) { return static_cast<uint32_t>(x * 4 << 16 | y * 5); }));
  DecodedJpeg d = decoded();
  EXPECT_TRUE(d.jfif);
  EXPECT_EQ(d.density_unit, 0);
  EXPECT_EQ(d.x_density, 1);
  EXPECT_EQ(d.y_density, 1);
  EXPECT_FALSE(d.progressive);
  EXPECT_FALSE(d.arithmetic);
  EXPECT_EQ(d.colour_space, 3 /* JCS_YCbCr */);
  EXPECT_EQ(d.h_sampling, (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(d.v_sampling, (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(d.quant_tables, reference_quant_tables(80, true));
  EXPECT_NE(d.quant_tables, reference_quant_tables(75, true));
}

TEST_F(ConvertBmpToJpegTest, FiveFiveFivePixelsKeepTheirColours) {
  // Bands of 16 columns, one macroblock wide, so each band's colour is not mixed with the next.
  const uint16_t bands[] = {0x7C00, 0x03E0, 0x001F, 0xFC00};
  convert(bmp_file(simple_dib(64, 16, 16, [&](int x, int) { return bands[x / 16]; })));
  EXPECT_FALSE(bmp_exists());
  DecodedJpeg d = decoded();
  EXPECT_TRUE(near(d.pixel(8, 8), {248, 0, 0}, 8));
  EXPECT_TRUE(near(d.pixel(24, 8), {0, 248, 0}, 8));
  EXPECT_TRUE(near(d.pixel(40, 8), {0, 0, 248}, 8));
  EXPECT_TRUE(near(d.pixel(56, 8), {248, 0, 0}, 8));  // bit 15 set: the same red
}

TEST_F(ConvertBmpToJpegTest, PaddedRowsGiveNoSlant) {
  // A white bar over columns 80..95 of a black picture 175 pixels wide (3 bytes of padding):
  // a slant would move it by one pixel per row.
  convert(bmp24(175, 64, [](int x, int) { return x >= 80 && x < 96 ? 0xFFFFFFu : 0u; }));
  DecodedJpeg d = decoded();
  ASSERT_EQ(d.width, 175);
  for (int y = 0; y < d.height; ++y) {
    ASSERT_GT(d.pixel(88, y)[1], 200) << y;
    ASSERT_LT(d.pixel(60, y)[1], 50) << y;
    ASSERT_LT(d.pixel(120, y)[1], 50) << y;
  }
}

TEST_F(ConvertBmpToJpegTest, FileIsByteForByteTheEncodingOfTheTopDownRgbPicture) {
  // The converter encodes the BMP's rows where they lie; the file must be the one that the
  // picture turned top-down and red first gives, at every width's padding.
  for (int width : {175, 176, 177, 178}) {
    SCOPED_TRACE(width);
    const int height = 37;
    auto pixel = [](int x, int y) {
      return static_cast<uint32_t>((x * 7 + y * 3) & 255) << 16 |
             static_cast<uint32_t>((x * y) & 255) << 8 | static_cast<uint32_t>((x ^ y * 5) & 255);
    };
    std::vector<BYTE> rgb;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t v = pixel(x, y);
        rgb.insert(rgb.end(),
                   {static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)});
      }
    WriteJpegFile("C:\\SnapShot\\direct.jpg", rgb.data(), width, height, 80);
    convert(bmp24(width, height, pixel));
    ASSERT_TRUE(jpeg_exists());
    EXPECT_EQ(machine_.read_file(kJpeg), machine_.read_file("C:\\SnapShot\\direct.jpg"));
  }
}

struct Refused {
  const char* name;
  std::string (*bmp)();
  const char* message;
};

InfoHeader header(int32_t width, int32_t height, uint16_t bits) {
  InfoHeader h;
  h.width = width;
  h.height = height;
  h.bits = bits;
  return h;
}

const Refused kRefused[] = {
    {"eight_bits", [] { return bmp_file(simple_dib(16, 16, 8, [](int x, int) { return x; })); },
     "something error"},
    {"thirty_two_bits", [] { return bmp_file(simple_dib(4, 4, 32, [](int, int) { return 0; })); },
     "something error"},
    {"ten_bytes", [] { return bmp24(4, 4, [](int, int) { return 0; }).substr(0, 10); },
     "Header Size not correct!"},
    {"empty", [] { return std::string(); }, "Header Size not correct!"},
    {"file_size_beyond_the_file",
     [] {
       std::string dib = simple_dib(8, 8, 24, [](int, int) { return 0; });
       return bmp_file(dib, static_cast<uint32_t>(14 + dib.size() + 1));
     },
     "something error"},
    {"file_size_below_the_headers",
     [] { return bmp_file(simple_dib(8, 8, 24, [](int, int) { return 0; }), 20); },
     "something error"},
    {"width_times_height_overflowing",
     [] { return bmp_file(header(0x40000000, 0x40000000, 24).bytes() + std::string(64, 0)); },
     "something error"},
    {"height_beyond_the_data",
     [] {
       std::string rows = pixel_rows(320, 240, 24, [](int, int) { return 0; });
       return bmp_file(header(320, 241, 24).bytes() + rows);
     },
     "something error"},
    {"rows_cut_short",
     [] {
       std::string file = bmp24(40, 40, [](int, int) { return 0; });
       file.resize(file.size() - 1);
       return file;
     },
     "something error"},
    {"negative_height", [] { return bmp_file(header(8, -8, 24).bytes() + std::string(8 * 24, 0)); },
     "something error"},
    {"zero_width", [] { return bmp_file(header(0, 8, 24).bytes() + std::string(64, 0)); },
     "something error"},
    {"core_header", [] { return bmp_file(core_header(4, 4, 24) + std::string(48, 0)); },
     "something error"},
    {"header_size_108",
     [] {
       InfoHeader h = header(4, 4, 24);
       h.header_size = 108;
       return bmp_file(h.bytes() + std::string(68 + 48, 0));
     },
     "something error"},
};

TEST_F(ConvertBmpToJpegTest, RefusedPicturesWriteNoJpegAndKeepTheBmp) {
  for (const Refused& r : kRefused) {
    SCOPED_TRACE(r.name);
    const size_t before = refusals_.texts().size();
    convert(r.bmp());
    ASSERT_EQ(refusals_.texts().size(), before + 1);
    EXPECT_EQ(refusals_.texts().back(), r.message);
    EXPECT_FALSE(jpeg_exists());
    EXPECT_TRUE(bmp_exists());
  }
  EXPECT_TRUE(library_errors_.texts().empty());
}

TEST_F(ConvertBmpToJpegTest, MissingBmpIsAnOpenError) {
  ConvertBmpToJpeg(kJpeg, "C:\\Kestrane\\none.TMP");
  ASSERT_EQ(refusals_.texts().size(), 1u);
  EXPECT_EQ(refusals_.texts()[0], "file open error!");
  EXPECT_FALSE(jpeg_exists());
}

TEST_F(ConvertBmpToJpegTest, JpegInAMissingFolderIsReportedOnTheErrorStream) {
  machine_.write_file(kBmp, bmp24(16, 16, [](int, int) { return 0x123456u; }));
  ::testing::internal::CaptureStderr();
  ConvertBmpToJpeg("C:\\NoSuchFolder\\snap.jpg", kBmp);
  // Named as the host names it, after the program's name.
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string host = (machine_.root() / "drive_c" / "NoSuchFolder" / "snap.jpg").string();
  EXPECT_EQ(said, std::string(program_invocation_short_name) + ": can't open " + host + "\n");
  EXPECT_FALSE(fs::exists(machine_.host("C:\\NoSuchFolder")));
  EXPECT_TRUE(bmp_exists());
  EXPECT_TRUE(refusals_.texts().empty());
  EXPECT_TRUE(library_errors_.texts().empty());
}

// libjpeg refuses pictures wider than 65500 pixels from inside jpeg_start_compress: its message
// is shown, this conversion is abandoned without a file, and the next one works.
TEST_F(ConvertBmpToJpegTest, LibraryErrorIsShownAndTheProgramCarriesOn) {
  convert(bmp24(70000, 1, [](int, int) { return 0x808080u; }));
  ASSERT_EQ(library_errors_.texts().size(), 1u);
  EXPECT_NE(library_errors_.texts()[0].find("65500"), std::string::npos)
      << library_errors_.texts()[0];
  EXPECT_TRUE(library_errors_.icons()[0]);
  EXPECT_FALSE(jpeg_exists());
  EXPECT_TRUE(bmp_exists());

  convert(bmp24(32, 32, [](int, int) { return 0x808080u; }));
  EXPECT_TRUE(jpeg_exists());
  EXPECT_FALSE(bmp_exists());
  EXPECT_TRUE(refusals_.texts().empty());
}

TEST_F(ConvertBmpToJpegTest, LibraryErrorAfterTheFileWasCreatedRemovesIt) {
  // An error after the output file was created: an empty picture is refused by libjpeg once
  // compression starts, when the file already exists.
  WriteJpegFile(kJpeg, nullptr, 0, 16, 80);
  ASSERT_EQ(library_errors_.texts().size(), 1u);
  EXPECT_FALSE(jpeg_exists());
}

}  // namespace
