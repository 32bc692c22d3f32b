// The program's entry. The media layer owns main and drives the game through the
// four calls below, which app/main.cpp defines: on SDL 3 through SDL's
// main callbacks, whose loop is the desktop's own or the browser's frame callback (a
// page whose main never returns is frozen); on SDL 2 in a loop of its own. What the
// browser does differently stays here and in Platform, as SDL 2 and 3 do.
#pragma once

class Platform;
struct Game;  // the game's own state, defined by app/main.cpp

// What one pass did.
struct PassReport {
    bool running = true;  // false once the program should end
    bool drew = false;    // a picture was presented
    bool inPlay = false;  // a frame of wave play ran (the page times those)
    int screen = 0;       // the state on screen, as its number
};

// Brings the game up. Null on a failed start, having said why, with the status the
// process ends with in `status`.
Game* startGame(int argc, char** argv, int& status);
// The window the game opened: the events SDL hands the entry go to it.
Platform& gamePlatform(Game& game);
// One pass of the loop. A pass that would change nothing may first wait for an event.
PassReport runPass(Game& game);
// Closes the window and the sound, finishes what is being saved and frees the
// game. Returns the status the process ends with.
int finishGame(Game* game);
