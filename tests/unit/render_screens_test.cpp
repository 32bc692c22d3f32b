// The menu screens and the status panel as draw lists: exact texts, places, colour
// changes, value formatting and the score board each screen is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/states.h"
#include "core/world.h"
#include "render/screens.h"
#include "render_test_support.h"
#include "sim/flow.h"
#include "sim/powerups.h"

namespace {

// Shared by the expected lists below, where white follows each heading's own colour.
const Cmd kWhite = setColourCmd(255, 255, 255);

// The screen of the World's state, as its row in the table of states names it.
std::vector<Cmd> screenOf(const World& w, const ScoreBoard& scores = {}) {
    DrawList list;
    // The zeros are the shake offsets, so the coordinates compared in these tests are the
    // unshifted ones.
    stateRow(w.state).screen(list, w, scores, 0, 0);
    return commandsOf(list);
}

std::vector<Cmd> panelOf(const World& w) {
    DrawList list;
    drawStatusPanel(list, w);
    return commandsOf(list);
}

// Colour changes are dropped, so an index into the result counts text lines only: 0 is the
// heading, 1 the first line under it.
std::vector<std::string> textsOf(const std::vector<Cmd>& cmds) {
    std::vector<std::string> out;
    for (const Cmd& c : cmds) {
        if (c.op == DrawOp::Text) out.push_back(c.text);
    }
    return out;
}

// Builds a plain World instead of calling makeWorld, so a test sets just the fields its screen
// reads.
World inState(GameState s) {
    World w;
    w.state = s;
    return w;
}

// The whole command list is compared, colour changes included. A second white between the five
// lines would fail the test just as a moved or reworded line would.
TEST(Screens, TitleHeadingThenWhiteOnceForTheFiveLines) {
    EXPECT_EQ(screenOf(inState(GameState::Title)), (std::vector<Cmd>{
                                                       setColourCmd(0, 255, 200),
                                                       textCmd(240, 300, "ZORVAK: MASTER RELEASE"),
                                                       kWhite,
                                                       textCmd(240, 410, "PRESS ENTER TO START"),
                                                       textCmd(250, 460, "PRESS H FOR HIGHSCORES"),
                                                       textCmd(260, 510, "MOVE: A / D | FIRE: SPACE"),
                                                       textCmd(270, 550, "BOMB: B"),
                                                       textCmd(270, 600, "O OPTIONS   V REPLAYS"),
                                                   }));
}

TEST(Screens, ArmoryShowsCreditsAndTheFiveOffers) {
    World w = inState(GameState::Armory);
    // Four digits against a width of five, so the expected line shows the zero padding: 1234
    // becomes 01234.
    w.player.credits = 1234;
    EXPECT_EQ(screenOf(w), (std::vector<Cmd>{
                               setColourCmd(100, 255, 200),
                               textCmd(260, 260, "--- INTERMISSION ARMORY ---"),
                               kWhite,
                               textCmd(220, 310, "CREDITS AVAILABLE: 01234 CR"),
                               textCmd(190, 380, "[1] UPGRADE WEAPON LVL (300 CR)"),
                               textCmd(190, 430, "[2] HYPER-THRUSTERS (+SPD) (200 CR)"),
                               textCmd(190, 480, "[3] ENERGY CAPACITOR (-CD) (250 CR)"),
                               textCmd(190, 530, "[4] REPAIR / EXTRA LIFE   (400 CR)"),
                               textCmd(190, 580, "[5] SWITCH WEAPON CLASS  (350 CR)"),
                               textCmd(210, 650, "PRESS SPACE TO SKIP SHOP"),
                           }));
}

// The game-over screen with the credits saved for a continue. A failed save, as the
// board says, adds one line under the prompt, in the heading's colour and the screen's
// font; a save that works leaves the screen exactly as it is without one.
TEST(Screens, GameOverShowsTheSavedCreditsTheContinueAndOnlyAFailedSave) {
    const std::vector<Cmd> screen{
        setColourCmd(255, 50, 50),
        textCmd(300, 380, "GAME OVER"),
        kWhite,
        textCmd(220, 430, "SAVED CREDITS: 00500 CR"),
        textCmd(210, 480, "[C] CONTINUE / REVIVE (500 CR)"),
        textCmd(240, 530, "PRESS R TO RESTART MENU"),
    };
    World w = inState(GameState::GameOver);
    w.player.credits = 500;
    // The note needs its own colour change because white is in force after the heading. It sits at
    // y 580, 50 below the prompt at 530, and everything before it must match the plain screen
    // command for command.
    std::vector<Cmd> noted = screen;
    noted.push_back(setColourCmd(255, 50, 50));
    noted.push_back(textCmd(240, 580, "SCORE NOT SAVED"));
    for (const bool notSaved : {false, true}) {
        // A table on the board is the high-score screen's; this one shows none of it.
        const ScoreBoard board{{999999, 5}, notSaved};
        // The same picture is reached by two routes. Here the state's row must take the credits
        // from the player and the flag from the board; below, drawGameOver gets the bare values
        // 500 and notSaved. Checking both shows that the row passes on the right fields.
        EXPECT_EQ(screenOf(w, board), notSaved ? noted : screen) << (notSaved ? "not saved" : "saved");
        DrawList list;
        drawGameOver(list, 500, notSaved);
        EXPECT_EQ(commandsOf(list), notSaved ? noted : screen) << (notSaved ? "not saved" : "saved");
    }
}

TEST(Screens, CreditWidthPadsAndNeverCuts) {
    // Five is the least width, not a limit: 0 fills up to 00000, while 123456 and the largest int
    // keep all their digits. A minus sign takes one of the five places, so -42 reads -0042 and not
    // -00042.
    const struct {
        int credits;
        const char* armory;
        const char* gameOver;
    } cases[] = {
        {0, "CREDITS AVAILABLE: 00000 CR", "SAVED CREDITS: 00000 CR"},
        {123456, "CREDITS AVAILABLE: 123456 CR", "SAVED CREDITS: 123456 CR"},
        {-42, "CREDITS AVAILABLE: -0042 CR", "SAVED CREDITS: -0042 CR"},
        {2147483647, "CREDITS AVAILABLE: 2147483647 CR", "SAVED CREDITS: 2147483647 CR"},
    };
    for (const auto& c : cases) {
        World w = inState(GameState::Armory);
        w.player.credits = c.credits;
        // Index 1 is the credits line on both screens, right after the heading. Putting another
        // text between them would break this test as well as the exact lists above.
        EXPECT_EQ(textsOf(screenOf(w))[1], c.armory);
        // The same World moves on to the second screen, so both lines are formatted from one
        // credits value.
        w.state = GameState::GameOver;
        EXPECT_EQ(textsOf(screenOf(w))[1], c.gameOver);
    }
}

TEST(Screens, PlayStatesShowTheFieldAndNoMenuText) {
    for (GameState s : {GameState::Playing, GameState::BossFight}) {
        const std::vector<Cmd> field = screenOf(inState(s));
        // Without this check an empty draw list would pass the next one, since a list with no
        // commands has no texts either.
        EXPECT_FALSE(field.empty()) << static_cast<int>(s);
        EXPECT_TRUE(textsOf(field).empty()) << static_cast<int>(s);
    }
}

// The best five of whatever table it is given, largest first, each row in the
// heading's colour and every one of them clear of the return line.
TEST(Screens, HighScoreTableDrawsTheBestFiveInTheHeadingColour) {
    DrawList list;
    // Seven entries for five rows. The two zeros are equal and still get a row each, the two
    // negative scores fall off the end, and 1234567 runs past the six-digit padding uncut. The
    // last value is the smallest int, written as a subtraction because 2147483648 doesn't fit an
    // int literal.
    drawHighScores(list, {1234567, 50000, 42, 0, 0, -7, -2147483647 - 1});
    EXPECT_EQ(commandsOf(list), (std::vector<Cmd>{
                                    setColourCmd(255, 220, 50),
                                    textCmd(290, 250, "HIGH SCORES"),
                                    textCmd(300, 320, "1234567"),
                                    textCmd(300, 360, "050000"),
                                    textCmd(300, 400, "000042"),
                                    textCmd(300, 440, "000000"),
                                    textCmd(300, 480, "000000"),
                                    kWhite,
                                    textCmd(250, 560, "PRESS R TO RETURN"),
                                }));
}

TEST(Screens, HighScoreRowsAreTheTablesBestFive) {
    using Texts = std::vector<std::string>;
    // The rows are picked by value, not by position: in the second table 3 and -4 are dropped
    // although 3 comes first. A short table is not filled up, so two scores give two rows, and an
    // empty one leaves just the heading and the return line.
    const struct {
        std::vector<int> table;
        Texts rows;
    } cases[] = {
        {{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {"000015", "000014", "000013", "000012", "000011"}},
        {{3, 90, -4, 700, 12, 55, 8}, {"000700", "000090", "000055", "000012", "000008"}},  // in any order
        {{700, 300}, {"000700", "000300"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        DrawList list;
        drawHighScores(list, c.table);
        // The expected texts are the heading, the case's rows and the return line, so a sixth row
        // or a missing one changes the length and fails the comparison.
        Texts want{"HIGH SCORES"};
        want.insert(want.end(), c.rows.begin(), c.rows.end());
        want.push_back("PRESS R TO RETURN");
        EXPECT_EQ(textsOf(commandsOf(list)), want) << c.table.size() << " entries";
    }
}

// The high-score screen draws the table on the board it is given, and nothing of a
// failed save: that note is the game-over screen's.
TEST(Screens, HighScoreScreenShowsTheBoardItIsGiven) {
    const World w = inState(GameState::HighScores);
    for (const ScoreBoard& board :
         {ScoreBoard{{}, false}, ScoreBoard{{700, 300}, true}, ScoreBoard{{9, 8, 7, 6, 5, 4, 3}, false}}) {
        DrawList expected;
        // The expected list is drawn from the table alone, since drawHighScores is given no save
        // flag. The second board has notSaved set, so a note added by the screen would show up as
        // a difference.
        drawHighScores(expected, board.table);
        EXPECT_EQ(screenOf(w, board), commandsOf(expected)) << board.table.size() << " entries";
    }
}

// A hand-edited file longer than a save keeps: five rows, the lowest of them a
// whole line above "PRESS R TO RETURN".
TEST(Screens, ALongTableShowsItsBestFiveClearOfThePrompt) {
    // The scores rise, so the best five are the last entries: 160 down to 120. Code that took the
    // first five would show 10 to 50.
    const ScoreBoard board{{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}, false};
    const std::vector<Cmd> screen = screenOf(inState(GameState::HighScores), board);
    EXPECT_EQ(textsOf(screen), (std::vector<std::string>{"HIGH SCORES", "000160", "000150", "000140", "000130",
                                                         "000120", "PRESS R TO RETURN"}));
    float lowestRow = 0, prompt = 0;
    for (const Cmd& c : screen) {
        if (c.op != DrawOp::Text) continue;
        if (c.text == "PRESS R TO RETURN") {
            prompt = c.rect.y;
        } else {
            // Larger y is lower on the screen, so the maximum finds the lowest row. The heading
            // takes part too, but it lies above the rows and doesn't affect the result.
            lowestRow = std::max(lowestRow, c.rect.y);
        }
    }
    // With the places tested above, the fifth row is at y 480 and the prompt at 560, so 480 + 16 =
    // 496 leaves room to spare. The check still holds if the spacing changes, as long as that gap
    // remains.
    EXPECT_LE(lowestRow + 2 * 8, prompt);
}

// This is the one panel test that pins places and colours as well as texts. The panel tests below
// compare texts only, so a change of layout should show up here alone.
TEST(StatusPanel, StartUpValues) {
    EXPECT_EQ(panelOf(makeWorld()), (std::vector<Cmd>{
                                        setColourCmd(200, 220, 255),
                                        textCmd(725, 40, "--- PILOT STATUS ---"),
                                        kWhite,
                                        textCmd(725, 90, "SCORE:    000000"),
                                        textCmd(725, 125, "CREDITS:  00000 CR"),
                                        textCmd(725, 160, "COMBO:    1x"),
                                        textCmd(725, 195, "LIVES:    3"),
                                        textCmd(725, 230, "BOMBS:    2"),
                                        textCmd(725, 265, "WAVE:     1 (INF)"),
                                        setColourCmd(100, 255, 200),
                                        textCmd(725, 330, "--- WEAPON RIG ---"),
                                        kWhite,
                                        textCmd(725, 375, "CLASS:    SPREAD"),
                                        textCmd(725, 410, "POWER LVL:1/3"),
                                        setColourCmd(255, 180, 100),
                                        textCmd(725, 475, "--- SHIP MODULES ---"),
                                        kWhite,
                                        textCmd(725, 520, "THRUSTERS:LV 1"),
                                        textCmd(725, 555, "CAPACITOR:LV 1"),
                                        textCmd(725, 590, "DRONES:   2/4"),
                                    }));
}

// Each value differs from its start-up one, so a line that ignored its field would show. Score and
// credits are one digit wider than their padding, six and five places, and must push the rest of
// the line along instead of losing a digit.
TEST(StatusPanel, ValuesAsTheyStandWithWidthsThatNeverCut) {
    World w;
    w.score = 1234567;
    w.combo = 8;
    w.wave = 25;
    w.player.credits = 100000;
    w.player.lives = 0;
    w.player.bombs = 12;
    w.player.weaponClass = WeaponClass::Piercing;
    w.player.powerLevel = 3;
    w.player.thrusterLevel = 10;
    w.player.capacitorLevel = 7;
    w.player.drones.resize(4);
    EXPECT_EQ(textsOf(panelOf(w)),
              (std::vector<std::string>{"--- PILOT STATUS ---", "SCORE:    1234567", "CREDITS:  100000 CR",
                                        "COMBO:    8x", "LIVES:    0", "BOMBS:    12", "WAVE:     25 (INF)",
                                        "--- WEAPON RIG ---", "CLASS:    PIERCING", "POWER LVL:3/3",
                                        "--- SHIP MODULES ---", "THRUSTERS:LV 10", "CAPACITOR:LV 7", "DRONES:   4/4"}));
}

// The caps the panel quotes are the ones play stops at: power raised and drones
// collected far past their caps read "N/N".
TEST(StatusPanel, QuotedCapsAreWherePlayStops) {
    World w = makeWorld();
    // Ten rounds go well past the caps of 3 and 4 that the panel quotes. Each round adds a fresh
    // power-up lying within the ship's start-up box, so the update has one to collect every time.
    for (int i = 0; i < 10; ++i) {
        boostPower(w.player);
        w.powerUps.push_back({340, 790, 22, 22, 160, PowerUpKind::ExtraDrone, true});  // over the ship
        updatePowerUps(w, 0);
    }
    const std::vector<std::string> texts = textsOf(panelOf(w));
    // The expected numbers are read from the World after play has stopped raising them. If either
    // the cap in play or the one in the panel changes alone, the two halves of N/N no longer
    // match.
    const std::string power = std::to_string(w.player.powerLevel);
    const std::string drones = std::to_string(w.player.drones.size());
    // Counting headings, the power line is text 9 and the drones line text 13, the last one. A
    // line inserted above them shifts both indexes.
    EXPECT_EQ(texts[9], "POWER LVL:" + power + "/" + power);
    EXPECT_EQ(texts[13], "DRONES:   " + drones + "/" + drones);
}

TEST(StatusPanel, WeaponClassNamesWithUnknownClassesAsSpread) {
    const struct {
        int weaponClass;
        const char* line;
    } cases[] = {{0, "CLASS:    SPREAD"},   {1, "CLASS:    LASER"},  {2, "CLASS:    HOMING"},
                 {3, "CLASS:    PIERCING"}, {4, "CLASS:    SPREAD"}, {-1, "CLASS:    SPREAD"}};
    for (const auto& c : cases) {
        World w;
        // The cast lets the World hold values outside the four named classes. Both 4, just past
        // the last, and -1 must fall back to SPREAD, so a bare table lookup by class would not do.
        w.player.weaponClass = static_cast<WeaponClass>(c.weaponClass);
        EXPECT_EQ(textsOf(panelOf(w))[8], c.line) << "class " << c.weaponClass;
    }
}

TEST(StatusPanel, DroneCountIsTheLengthOfTheList) {
    // The count is shown as it stands, not held to the cap: seven drones read 7/4. An empty list
    // still gets its line, as 0/4.
    for (std::size_t n : {0u, 1u, 4u, 7u}) {
        World w;
        w.player.drones.resize(n);
        EXPECT_EQ(textsOf(panelOf(w)).back(), "DRONES:   " + std::to_string(n) + "/4");
    }
}

}  // namespace
