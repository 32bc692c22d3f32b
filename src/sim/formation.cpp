#include "sim/formation.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct RowKind {
    int type;
    float baseHp;
};

// The top row hardens from wave 3; row 1 is the yellow line; rows 2-4 the heavies.
RowKind rowKind(int row, int wave) {
    if (row == 0) return wave >= 3 ? RowKind{3, 2.5f} : RowKind{1, 1.0f};
    if (row == 1) return {2, 1.2f};
    return {4, 3.0f};
}

}  // namespace

void spawnFormation(int wave, std::vector<Enemy>& enemies) {
    enemies.clear();
    const int rows = std::min(wave / 2 + 1, 5);
    const int columns = wave % 5 + 3;
    const float scale = 1.0f + static_cast<float>(wave - 1) * 0.25f;
    for (int row = 0; row < rows; ++row) {
        const RowKind kind = rowKind(row, wave);
        for (int col = 0; col < columns; ++col) {
            Enemy e{};
            e.type = kind.type;
            e.hp = kind.baseHp * scale;
            e.x = static_cast<float>(col * 65 + 80);
            e.y = static_cast<float>(row * 50 + 50);
            e.w = 36;
            e.h = 26;
            e.alive = true;
            e.swayTime = 0;
            e.vx = col % 2 == 0 ? 40.0f : -40.0f;
            e.vy = static_cast<float>(15 + std::rand() % 15);
            e.swayPhase = static_cast<float>(std::rand() % 10);
            enemies.push_back(e);
        }
    }
}

// The rest of the formation rules arrive with the ship-and-waves work.
void updateFormation(World&, float) {}
void enemyFire(World&, float) {}
void checkWaveClear(World&) {}
void spawnBoss(World&, int) {}
