// The game's own random numbers: the additive feedback generator of the GNU C
// library's rand(), so a seed gives the same draws on every platform, whatever its
// own C library does (Windows' rand() stops at 32767), and the whole generator is
// a value the World copies with everything else.
#pragma once

#include <array>
#include <cstdint>

struct Rng {
    static constexpr int kMax = 2147483647;  // every draw is 0..kMax
    static constexpr int kDegree = 31;       // words of state
    static constexpr int kSeparation = 3;    // distance of the two words added

    // The words start from seed 1, as rand() does before any srand().
    std::array<std::uint32_t, kDegree> words = seededWords(1);
    int front = kSeparation;  // the word that takes the sum
    int rear = 0;             // the word added to it

    // A generator as srand(seed) leaves rand(); seeds 0 and 1 give the same draws.
    static Rng seeded(unsigned seed) { return Rng{seededWords(seed), kSeparation, 0}; }

    // The next draw: the sum of two words kept, less its weakest bit.
    int next() {
        words[front] += words[rear];
        const auto draw = static_cast<int>(words[front] >> 1);
        front = (front + 1) % kDegree;
        rear = (rear + 1) % kDegree;
        return draw;
    }

private:
    // Fills the words from the seed by the 16807 multiplier (Schrage's method, in
    // 32-bit words as the C library keeps them), then runs the generator 310 times,
    // ten turns of its state, so the seed's pattern is spent. Ten full turns leave
    // the two positions where they started.
    static std::array<std::uint32_t, kDegree> seededWords(unsigned seed) {
        if (seed == 0) seed = 1;
        Rng g{{}, kSeparation, 0};
        auto word = static_cast<std::int32_t>(seed);
        g.words[0] = static_cast<std::uint32_t>(word);
        for (int i = 1; i < kDegree; ++i) {
            const std::int64_t hi = word / 127773;
            const std::int64_t lo = word % 127773;
            word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
            if (word < 0) word += kMax;
            g.words[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(word);
        }
        for (int i = 0; i < kDegree * 10; ++i) g.next();
        return g.words;
    }
};
