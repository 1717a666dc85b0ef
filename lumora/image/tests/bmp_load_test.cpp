/*
 * Loading BMP files into packed DIBs: what is kept of the file, and which files yield no DIB,
 * including files that describe more picture than they hold.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bmp_builder.h"
#include "lumora/image/dib.h"
#include "w32test/fresh_machine.h"

namespace {

using namespace lumora::image::testing;

// Writes BMP bytes to one path on the test machine, opens that file read-only, hands it to
// LoadDibFromBmpFile and checks the global block that comes back, or that none does. Tests that
// look inside a block lock it, read it with the GetDib functions, then unlock and free it.
// Malformed files come from a table of named builders that a single test walks through.
constexpr char kPath[] = "C:\\pics\\frame.bmp";

class BmpLoad : public w32test::MachineTest {
 protected:
  // The caller owns the returned block and must free it. The file is closed first, so later checks
  // read the block without an open file behind it.
  HGLOBAL load(const std::string& bytes) {
    machine_.write_file(kPath, bytes);
    HANDLE f = CreateFileA(kPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(f, INVALID_HANDLE_VALUE);
    HGLOBAL dib = LoadDibFromBmpFile(f);
    CloseHandle(f);
    return dib;
  }
};

uint32_t gradient(int x, int y) {
  return static_cast<uint32_t>(x * 7 + y * 131);
}

TEST_F(BmpLoad, KeepsAllAfterTheFileHeaderInABlockOfTheFileLength) {
  const std::string file = bmp_file(simple_dib(5, 3, 24, gradient));
  HGLOBAL dib = load(file);
  ASSERT_NE(dib, nullptr);
  // The block keeps the file's length although 14 bytes are dropped. Here 40 header bytes and
  // three 16-byte rows make a 102-byte file: 88 bytes move to the front and the last 14 stay zero.
  EXPECT_EQ(GlobalSize(dib), file.size());
  auto* p = static_cast<const char*>(GlobalLock(dib));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, file.size() - 14), file.substr(14));
  EXPECT_EQ(std::string(p + file.size() - 14, 14), std::string(14, '\0'));
  EXPECT_EQ(GetDibWidth(p), 5);
  EXPECT_EQ(GetDibHeight(p), 3);
  GlobalUnlock(dib);
  GlobalFree(dib);
}

TEST_F(BmpLoad, IgnoresTheFileSizeAndOffsetFields) {
  // The 3 is the stated file size and 0xFFFFFFFF the stated offset of the rows. Loading succeeds,
  // so neither decides whether the file is accepted.
  HGLOBAL dib = load(bmp_file(simple_dib(4, 4, 8, gradient), 3, 0xFFFFFFFF));
  EXPECT_NE(dib, nullptr);
  GlobalFree(dib);
}

TEST_F(BmpLoad, KeepsNegativeSizesForTheOwnerToRefuse) {
  InfoHeader h;
  h.width = 4;
  h.height = -2;
  // Four 24-bit pixels take 12 bytes, so 24 bytes hold both rows of a picture of height -2.
  HGLOBAL dib = load(bmp_file(h.bytes() + std::string(24, '\x11')));
  ASSERT_NE(dib, nullptr);
  auto* p = GlobalLock(dib);
  EXPECT_EQ(GetDibHeight(p), -2);
  GlobalUnlock(dib);
  GlobalFree(dib);
}

TEST_F(BmpLoad, ReadsTheCoreForm) {
  // Sixteen entries of 3 bytes give the 48 checked below. Six 4-bit pixels fill 3 bytes, padded to
  // 4, so two rows need 8.
  std::string table = colour_table([](int i) { return Rgb{uint8_t(i), 0, 0}; }, 16, true);
  HGLOBAL dib = load(bmp_file(core_header(6, 2, 4) + table + std::string(8, '\0')));
  ASSERT_NE(dib, nullptr);
  auto* p = GlobalLock(dib);
  EXPECT_EQ(GetDibColorTableSize(p), 48);
  GlobalUnlock(dib);
  GlobalFree(dib);
}

TEST_F(BmpLoad, ReadsEveryBitCount) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    HGLOBAL dib = load(bmp_file(simple_dib(7, 5, bits, gradient)));
    EXPECT_NE(dib, nullptr) << bits;
    GlobalFree(dib);
  }
}

// The builder is a plain function pointer, so the lambdas in the table must not capture anything.
struct Refusal {
  const char* name;
  std::string (*bytes)();
};

std::string with_header(const InfoHeader& h, size_t rest) {
  return bmp_file(h.bytes() + std::string(rest, '\0'));
}

const Refusal kRefusals[] = {
    {"ten_bytes", [] { return bmp_file(simple_dib(2, 2, 24, gradient)).substr(0, 10); }},
    {"starts_with_MB", [] { return bmp_file(simple_dib(2, 2, 24, gradient), {}, 54, "MB"); }},
    {"file_header_only", [] { return bmp_file(""); }},
    {"header_cut_short", [] { return bmp_file(simple_dib(2, 2, 24, gradient).substr(0, 30)); }},
    {"last_row_missing",
     [] {
       // Ten 24-bit pixels take 30 bytes, padded to 32, so the cut removes exactly one of the ten
       // rows.
       std::string dib = simple_dib(10, 10, 24, gradient);
       return bmp_file(dib.substr(0, dib.size() - 32));
     }},
    {"height_beyond_data",
     [] {
       InfoHeader h;
       h.width = 320;
       h.height = 0x7FFFFFFF;
       return with_header(h, 960 * 4);
     }},
    {"huge_negative_height",
     [] {
       // INT32_MIN has no positive counterpart in 32 bits, so negating it in that width cannot
       // give the row count.
       InfoHeader h;
       h.width = 8;
       h.height = INT32_MIN;
       return with_header(h, 64);
     }},
    {"width_overflowing",
     [] {
       // Width times 32 bits needs more than 32 bits; cut to that size it is 0xFFFFFFE0, or -32
       // when signed, which would make the rows look tiny.
       InfoHeader h;
       h.width = 0x7FFFFFFF;
       h.height = 0x7FFFFFFF;
       h.bits = 32;
       return with_header(h, 64);
     }},
    {"colour_table_beyond_data",
     [] {
       // With no colours-used value, 8 bits mean 256 entries of 4 bytes: 1024 bytes against the
       // 100 present.
       InfoHeader h;
       h.width = 1;
       h.height = 1;
       h.bits = 8;
       return with_header(h, 100);
     }},
    {"colours_used_wrapping_16_bits",
     [] {
       // Cut to 16 bits, 0x10000 becomes 0, and the 4 bytes present would then be enough for the
       // single padded pixel.
       InfoHeader h;
       h.width = 1;
       h.height = 1;
       h.bits = 24;
       h.colours_used = 0x10000;
       return with_header(h, 4);
     }},
    {"bit_count_0",
     [] {
       InfoHeader h;
       h.width = 4;
       h.height = 4;
       h.bits = 0;
       return with_header(h, 64);
     }},
    {"bit_count_7",
     [] {
       InfoHeader h;
       h.width = 4;
       h.height = 4;
       h.bits = 7;
       return with_header(h, 64);
     }},
    // The platform's drawing calls read a 108-byte header as the Windows form while the header
    // readers take it for the core form, so the two would disagree on where the rows end.
    {"header_size_108",
     [] {
       InfoHeader h;
       h.header_size = 108;
       h.width = 2;
       h.height = 2;
       return with_header(h, 68 + 16);
     }},
    {"header_size_beyond_data",
     [] {
       // Adding 16 to this size in 32 bits gives 0, so an offset computed that way would seem to
       // lie inside the file.
       InfoHeader h;
       h.header_size = 0xFFFFFFF0;
       return with_header(h, 16);
     }},
    {"core_rows_beyond_data",
     [] { return bmp_file(core_header(100, 100, 24) + std::string(300, '\0')); }},
};

TEST_F(BmpLoad, RefusesFilesThatDoNotHoldTheirPicture) {
  for (const Refusal& r : kRefusals) {
    HGLOBAL dib = load(r.bytes());
    EXPECT_EQ(dib, nullptr) << r.name;
    if (dib) GlobalFree(dib);
  }
}

TEST_F(BmpLoad, RefusesAnEmptyFile) {
  EXPECT_EQ(load(""), nullptr);
}

}  // namespace
