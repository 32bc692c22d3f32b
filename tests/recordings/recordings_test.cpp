// Whole games recorded as the loop runs them and replayed through the real frame
// function: every frame's World must be the one the game had.
#include <gtest/gtest.h>

#include "bot_games.h"

namespace {

TEST(Recordings, EveryFrameOfAReplayIsTheWorldThatWasPlayed) {
    // Two games a session: the second starts from a title the first left untidy.
    const struct {
        const char* name;
        Pace pace;
        std::uint64_t seed;
    } cases[] = {{"60hz", Pace::Hz60, 7}, {"jitter", Pace::Jitter, 11}, {"500hz", Pace::Hz500, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto games = playGames(c.pace, c.seed, 2, 40);
        ASSERT_EQ(games.size(), 2u);
        for (const RecordedGame& g : games) {
            ASSERT_EQ(g.hashes.size(), g.replay.ending.frames);
            const replay::Decoded d = replay::decode(replay::encode(g.replay));
            ASSERT_EQ(d.error, "");
            const std::vector<std::uint64_t> replayed = replayHashes(d.replay);
            ASSERT_EQ(replayed.size(), g.hashes.size());
            for (std::size_t i = 0; i < replayed.size(); ++i) {
                ASSERT_EQ(replayed[i], g.hashes[i]) << "frame " << i << " of " << replayed.size();
            }
            EXPECT_EQ(replayed.back(), d.replay.ending.worldHash);
        }
    }
}

}  // namespace
