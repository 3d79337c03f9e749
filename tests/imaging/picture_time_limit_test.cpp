// A picture that takes longer than its time limit is given up; without a limit it is read.
#include "imaging/picture_time_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "imaging/picture_reader.h"
#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

using namespace std::chrono_literals;

TEST(PictureTimeLimitTest, ReadStopsOnceTheTimeIsUpAndNotWithoutALimit) {
  fixtures::StartVips();
  fixtures::TempFolder dir;
  const auto file = dir / "photo.png";
  fixtures::Quadrants(600, 400).write_to_file(file.c_str());

  // A limit of 0.001 s, then a 5 ms sleep, so the time is surely up before the read starts; the
  // read must then throw a PictureReadError whose message names the limit.
  const PictureTimeLimit limit(0.001);
  std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(PictureTimeIsUp());
  try {
    ReadPicture(file, {});
    ADD_FAILURE() << "read past its time limit";
  } catch (const PictureReadError& error) {
    EXPECT_NE(std::string(error.what()).find("stopped after 0.001 s"), std::string::npos)
        << error.what();
  }
  {
    // A limit of 0 means no limit, and as the innermost limit it outweighs the expired outer one
    // until this scope ends.
    const PictureTimeLimit none(0);  // the inner scope applies
    EXPECT_FALSE(PictureTimeIsUp());
    EXPECT_EQ(ReadPicture(file, {}).Width(), 600);
  }
  EXPECT_TRUE(PictureTimeIsUp()) << "the outer limit applies again";
}

TEST(PictureTimeLimitTest, OutsideStopIsCalledWhenTheTimeIsUp) {
  std::atomic<int> stops{0};
  {
    const PictureTimeLimit limit(0.02);
    const StopWhenTimeIsUp stop([&] { ++stops; });
    // Polls at most 200 times 5 ms, about one second, and stops as soon as the callback has fired;
    // exactly one call is expected.
    for (int i = 0; i < 200 && stops == 0; ++i) std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(stops, 1);
  {
    const PictureTimeLimit none(0);
    const StopWhenTimeIsUp stop([&] { ++stops; });
    // 30 ms is longer than the 0.02 s limit above, so a call here could only come from the absent
    // limit.
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_EQ(stops, 1) << "no limit, no stop";
}

}  // namespace
}  // namespace velliro
