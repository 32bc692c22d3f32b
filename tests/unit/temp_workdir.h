// A fresh, empty working directory for tests that read or write the high-score table,
// or show that play writes nothing: the table is highscores.dat in the working
// directory (frames never write it; the saver does, for main), and the build tree
// must stay clean.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/highscores.h"

struct InTempDir : ::testing::Test {
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::path dir;

    void SetUp() override {
        // A name no other test run holds: create_directory fails on one that exists.
        std::random_device seed;
        for (int tries = 0; dir.empty() && tries < 100; ++tries) {
            const auto candidate = std::filesystem::temp_directory_path() / ("quorix-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(candidate)) dir = candidate;
        }
        ASSERT_FALSE(dir.empty());
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    bool dirIsEmpty() const { return std::filesystem::is_empty(dir); }
    // How often the table file holds `score`: a lost game saves its score exactly once.
    static long timesSaved(int score) {
        const std::vector<int> table = loadHighScores();
        return std::count(table.begin(), table.end(), score);
    }
};
