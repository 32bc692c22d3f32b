// The benchmark scenes, built by code from the game's own functions.
#pragma once

#include <string>
#include <vector>

#include "core/input.h"
#include "core/world.h"

struct Scene {
    std::string name;
    World world;
    Input input;  // held through the frame: fire and steer in play
};

// Title screen, wave 1, wave 9 mid-fight, stage-3 boss; heaviest last.
std::vector<Scene> buildScenes();
