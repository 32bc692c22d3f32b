// The colour-blind-safe palette keeps every pair a player must tell apart at a colour
// difference of at least 40 for everyone, and for a player without red or without green
// cones. Dichromacy is simulated with Machado, Oliveira and Fernandes' matrices
// (severity 1) on linear sRGB; the difference is CIE 1976 ΔE*ab in CIELAB under D65.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/view.h"

namespace {

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

enum class Vision { Normal, Deuteranopia, Protanopia };

constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};

double linear(std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Vec times(const Matrix& m, const Vec& v) {
    Vec out{};
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

Vec lab(Colour c, Vision vision) {
    Vec rgb{linear(c.r), linear(c.g), linear(c.b)};
    if (vision != Vision::Normal) {
        rgb = times(vision == Vision::Deuteranopia ? kDeuteranopia : kProtanopia, rgb);
        for (double& x : rgb) x = std::clamp(x, 0.0, 1.0);
    }
    constexpr Matrix kToXyz{
        {{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}}};
    const Vec xyz = times(kToXyz, rgb);
    constexpr Vec kWhite{0.95047, 1.0, 1.08883};
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(xyz[0] / kWhite[0]), fy = f(xyz[1] / kWhite[1]), fz = f(xyz[2] / kWhite[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE(Colour a, Colour b, Vision v) {
    const Vec x = lab(a, v), y = lab(b, v);
    return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

struct Named {
    const char* name;
    Colour colour;
};

// What a player must tell apart: what hurts (enemy fire, the enemies, the boss) from what
// is theirs or helps them (their shots and drones, the pick-ups), and the pick-ups from
// their own shots and drones. Enemy types differ in colour only, and the boss never
// shares the field with the formation.
std::vector<std::pair<Named, Named>> pairsOf(const FieldPalette& p) {
    const Named hurts[] = {{"enemy fire", p.hostileShot}, {"enemy 1", p.enemies[0]}, {"enemy 2", p.enemies[1]},
                           {"enemy 3", p.enemies[2]},     {"enemy 4", p.enemies[3]}, {"boss", p.boss}};
    const Named ours[] = {{"ship shot", p.shipShot}, {"drone", p.drone}, {"pick-up", p.powerUp}};
    std::vector<std::pair<Named, Named>> pairs;
    for (const Named& o : ours) {
        for (const Named& h : hurts) pairs.emplace_back(o, h);
    }
    pairs.emplace_back(ours[2], ours[0]);
    pairs.emplace_back(ours[2], ours[1]);
    return pairs;
}

constexpr Vision kVisions[] = {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia};
constexpr Colour kBackdrop{6, 8, 18, 255};

TEST(Palette, TheColourBlindSetKeepsEveryPairApartForEveryVision) {
    std::printf("%-10s %-10s %8s %8s %8s\n", "", "", "normal", "deutan", "protan");
    for (const auto& [a, b] : pairsOf(kColourSafePalette)) {
        std::printf("%-10s %-10s", a.name, b.name);
        for (Vision v : kVisions) {
            const double d = deltaE(a.colour, b.colour, v);
            std::printf(" %8.1f", d);
            EXPECT_GE(d, 40.0) << a.name << " / " << b.name << " vision " << static_cast<int>(v);
        }
        std::printf("\n");
    }
    // And each stands out from the backdrop as well.
    for (const auto& [a, b] : pairsOf(kColourSafePalette)) {
        for (Vision v : kVisions) EXPECT_GE(deltaE(a.colour, kBackdrop, v), 40.0) << a.name;
    }
}

// The measure itself, on the rules' colours: red fire and green pick-ups are far apart for
// most players and fall close together without green cones; drones and cyan enemies, and
// the ship's shots and yellow enemies, are close for everyone.
TEST(Palette, TheRulesColoursFallTogetherWhereThePlayersSaySo) {
    const FieldPalette& p = kRulesPalette;
    EXPECT_NEAR(deltaE(p.hostileShot, p.powerUp, Vision::Normal), 149.7, 0.1);
    EXPECT_NEAR(deltaE(p.hostileShot, p.powerUp, Vision::Deuteranopia), 23.7, 0.1);
    EXPECT_NEAR(deltaE(p.drone, p.enemies[0], Vision::Normal), 12.0, 0.1);
    EXPECT_NEAR(deltaE(p.drone, p.enemies[0], Vision::Deuteranopia), 1.9, 0.1);
    EXPECT_NEAR(deltaE(p.shipShot, p.enemies[1], Vision::Normal), 10.4, 0.1);
}

}  // namespace
