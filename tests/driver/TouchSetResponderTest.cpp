/*
 * Checks how the driver model answers touch set packets. A command sent to a screen queues two
 * responses for that screen, and each read takes one; the size query puts the size in bytes 3 and
 * 4 of its first response once the configured attempt is reached. SizeAttempt runs the whole
 * exchange for the tests about attempts, while the others send and read packets directly to look
 * at the queue.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "sim/driver/TouchDriverModel.h"

namespace sim {
namespace {

using Pair = std::pair<uint8_t, uint8_t>;

// The exchange a caller makes to learn a screen's size: a status command read twice, then the
// size query read twice; gives bytes 3 and 4 of the first size response.
Pair SizeAttempt(TouchDriverModel& model, int32_t screen) {
  halvo::TouchSetPacket packet{screen, {'u', 'S', 0, 0, 0, 0, 0, 0}};
  model.SendTouchsetCommand(packet);
  model.GetTouchsetResponse(packet);
  // Both queued status responses have to be read; one left behind would be returned in place of
  // the size response further down.
  model.GetTouchsetResponse(packet);
  // Refilled completely because the reads have overwritten the command bytes.
  packet = {screen, {'u', 'C', 0, 0, 0, 0, 0, 0}};
  model.SendTouchsetCommand(packet);
  model.GetTouchsetResponse(packet);
  // Saved now, since the last read, which empties the queue for the next attempt, overwrites the
  // packet.
  const Pair answer{packet.Bytes[3], packet.Bytes[4]};
  model.GetTouchsetResponse(packet);
  return answer;
}

// An empty answer means the screen never gives its size, whatever the attempt number says.
ScreenSetup Answering(std::optional<std::array<uint8_t, 2>> answer, int on_attempt) {
  ScreenSetup s;
  s.size_answer = answer;
  s.answer_on_attempt = on_attempt;
  return s;
}

struct AttemptCase {
  const char* name;
  std::optional<std::array<uint8_t, 2>> answer;
  int answer_on_attempt;
  std::array<bool, 4> answers_on;  // attempts 1..4
};

class SizeQueryTest : public ::testing::TestWithParam<AttemptCase> {};

// All four attempts run on one model, because the count of size queries lives there. Once its
// attempt is reached, a screen goes on answering.
TEST_P(SizeQueryTest, AnswersFromItsAttemptOn) {
  const AttemptCase& c = GetParam();
  TouchDriverModel model(DriverSetup{0, {Answering(c.answer, c.answer_on_attempt)}, {}});
  const Pair expected = c.answer ? Pair{(*c.answer)[0], (*c.answer)[1]} : Pair{0, 0};
  for (size_t attempt = 0; attempt < c.answers_on.size(); ++attempt) {
    const Pair got = SizeAttempt(model, 0);
    if (c.answers_on[attempt]) {
      EXPECT_EQ(got, expected) << "attempt " << attempt + 1;
    } else {
      // Before that attempt the exact bytes are left open; they just must not match one of the
      // three sizes used in this suite.
      EXPECT_NE(got, Pair(39, 30)) << "attempt " << attempt + 1;
      EXPECT_NE(got, Pair(48, 36)) << "attempt " << attempt + 1;
      EXPECT_NE(got, Pair(53, 42)) << "attempt " << attempt + 1;
    }
  }
}

// With attempt 2 configured, the first exchange gives no size and exchanges 2 to 4 do. The last
// case has attempt 1 but no answer, so it stays silent throughout.
INSTANTIATE_TEST_SUITE_P(
    Screens, SizeQueryTest,
    ::testing::Values(
        AttemptCase{
            "FifteenInchAtOnce", std::array<uint8_t, 2>{48, 36}, 1, {true, true, true, true}},
        AttemptCase{
            "TwelveInchOnTheSecond", std::array<uint8_t, 2>{39, 30}, 2, {false, true, true, true}},
        AttemptCase{"SeventeenInchOnTheThird",
                    std::array<uint8_t, 2>{53, 42},
                    3,
                    {false, false, true, true}},
        AttemptCase{"Never", std::nullopt, 1, {false, false, false, false}}),
    [](const ::testing::TestParamInfo<AttemptCase>& param_info) { return param_info.param.name; });

// Only the first of the two responses carries the size. Reading an empty queue is no error: it
// returns status 0 and fills the packet bytes with zeros.
TEST(TouchSetResponder, ReadsFollowTheCommandsAndThenGiveZeroPackets) {
  TouchDriverModel model(DriverSetup{0, {Answering(std::array<uint8_t, 2>{48, 36}, 1)}, {}});
  halvo::TouchSetPacket packet{0, {'u', 'C', 0, 0, 0, 0, 0, 0}};
  ASSERT_EQ(model.SendTouchsetCommand(packet), 0);
  ASSERT_EQ(model.GetTouchsetResponse(packet), 0);
  EXPECT_EQ(packet.Bytes[3], 48);
  EXPECT_EQ(packet.Bytes[4], 36);
  ASSERT_EQ(model.GetTouchsetResponse(packet), 0);
  EXPECT_EQ(packet.Bytes[3], 0) << "the second response is a plain one";
  ASSERT_EQ(model.GetTouchsetResponse(packet), 0);
  for (uint8_t byte : packet.Bytes) EXPECT_EQ(byte, 0);
}

// This screen would answer a size query at once, yet its status responses echo the command and
// have 0 in byte 3, so the size is tied to the size query.
TEST(TouchSetResponder, StatusCommandQueuesTwoPlainResponses) {
  TouchDriverModel model(DriverSetup{0, {Answering(std::array<uint8_t, 2>{48, 36}, 1)}, {}});
  halvo::TouchSetPacket packet{0, {'u', 'S', 0, 0, 0, 0, 0, 0}};
  model.SendTouchsetCommand(packet);
  for (int read = 0; read < 2; ++read) {
    model.GetTouchsetResponse(packet);
    EXPECT_EQ(packet.Bytes[0], 'u');
    EXPECT_EQ(packet.Bytes[1], 'S');
    EXPECT_EQ(packet.Bytes[3], 0);
  }
  model.GetTouchsetResponse(packet);
  EXPECT_EQ(packet.Bytes[0], 0) << "the queue is empty after two";
}

TEST(TouchSetResponder, ScreensKeepTheirOwnQueuesAndCounts) {
  TouchDriverModel model(DriverSetup{
      0,
      {Answering(std::array<uint8_t, 2>{39, 30}, 2), Answering(std::array<uint8_t, 2>{53, 42}, 1)},
      {}});
  // Screen 0 needs two size queries and screen 1 only one, so screen 1 answers on its first while
  // screen 0 does so on its own second.
  EXPECT_EQ(SizeAttempt(model, 0), Pair(0, 0));
  EXPECT_EQ(SizeAttempt(model, 1), Pair(53, 42));
  EXPECT_EQ(SizeAttempt(model, 0), Pair(39, 30));

  halvo::TouchSetPacket packet{1, {'u', 'S', 0, 0, 0, 0, 0, 0}};
  model.SendTouchsetCommand(packet);
  // Reads from screen 0 while screen 1 has responses waiting; the packet's Screen member picks the
  // queue.
  halvo::TouchSetPacket other{0, {}};
  model.GetTouchsetResponse(other);
  EXPECT_EQ(other.Bytes[0], 0) << "screen 0 has nothing queued";
  model.GetTouchsetResponse(packet);
  EXPECT_EQ(packet.Bytes[1], 'S');
}

// The same packet is reused for all three reads and its Screen chooses the queue each time. The
// third read finds the queue empty and clears the bytes; clearing the index too would send later
// reads to screen 0.
TEST(TouchSetResponder, ReadKeepsTheScreenIndex) {
  TouchDriverModel model(DriverSetup{0, {ScreenSetup{}, ScreenSetup{}}, {}});
  halvo::TouchSetPacket packet{1, {'u', 'S', 0, 0, 0, 0, 0, 0}};
  model.SendTouchsetCommand(packet);
  model.GetTouchsetResponse(packet);
  EXPECT_EQ(packet.Screen, 1);
  model.GetTouchsetResponse(packet);
  model.GetTouchsetResponse(packet);
  EXPECT_EQ(packet.Screen, 1);
}

}  // namespace
}  // namespace sim
