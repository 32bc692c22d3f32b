/*
 * Maps a game state to its tune; a value outside the enumerators falls through to silence.
 */
#include "app/soundtrack.h"

Tune tuneFor(GameState s) {
    switch (s) {
        case GameState::Title:
        case GameState::HighScores: return Tune::Title;
        case GameState::Playing:
        case GameState::BossFight:
        case GameState::Armory: return Tune::Play;
        case GameState::GameOver: return Tune::None;
    }
    return Tune::None;
}
