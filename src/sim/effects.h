// Shared bookkeeping of play: feedback timers, particles, floating texts and the sweep.
#pragma once

#include <string_view>

#include "core/world.h"

// Runs down the shake and combo timers; a lapsed combo falls back to 1.
void tickTimers(World& w, float dt);

// The game's two particle bursts; their rows are in effects.cpp.
enum class Burst { Kill, BossHit };
inline constexpr int kBurstCount = static_cast<int>(Burst::BossHit) + 1;

// Appends one burst at (x, y), drawing each particle's two draws before the next's.
void spawnParticles(World& w, Burst burst, float x, float y);

// The game's three floating texts; their rise, life and colour are in effects.cpp.
enum class TextKind { Kill, BombWipe, BombOnBoss };
inline constexpr int kTextKindCount = static_cast<int>(TextKind::BombOnBoss) + 1;

// Appends one floating text of that kind with the given text at (x, y).
void pushText(World& w, TextKind kind, std::string_view text, float x, float y);

// Moves and ages every particle and floating text.
void updateEffects(World& w, float dt);

// Removes inactive bullets and power-ups and expired particles and floating texts, keeping order.
void sweepDead(World& w);
