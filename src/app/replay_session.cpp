/*
 * Switches between the live game, a replay being watched and the list of kept replays. stepSession
 * runs first in a pass and, while watching or listing, uses it up; otherwise it returns an unused
 * pass, and afterLivePass later looks for the keys that start a session. Each start goes through
 * openList or beginWatching, and each return to play through backToLive. WatchedFrom decides what
 * the end of a replay does: go back to the untouched live game, or put the watched one in its
 * place. drawSession picks the picture by the same mode.
 */
#include "app/replay_session.h"

#include "app/states.h"
#include "render/render.h"

namespace {

void beginWatching(ReplaySession& s, const replay::Replay& r, WatchedFrom from, std::uint64_t ticks) {
    beginWatch(*s.watch, r, ticks);
    s.mode = ReplayMode::Watching;
    s.from = from;
}

void openList(ReplaySession& s) {
    // Reads the folder afresh at each opening. rows is built one for one from entries, so chosen
    // indexes both.
    s.entries = listReplays();
    s.rows.clear();
    for (const ReplayEntry& e : s.entries) {
        s.rows.push_back({replayDate(e.recordedAt), e.score, e.wave,
                          e.error.empty() ? "" : e.file.filename().string() + ": " + e.error});
    }
    s.chosen = 0;
    s.note.clear();
    s.mode = ReplayMode::Listing;
}

// The window's events are the session's this pass; whether it can be seen stays the loop's.
void takeVisibility(LoopState& loop) {
    if (loop.events.visibility == Visibility::Hidden) loop.hidden = true;
    if (loop.events.visibility == Visibility::Shown) loop.hidden = false;
    // Cleared so that the loop does not act on the same events again after the session.
    loop.events = {};
}

// Back to the live game, which takes up from now as after a pause.
void backToLive(ReplaySession& s, FrameClock& liveClock, LoopState& loop, std::uint64_t ticks, const Input& in) {
    s.mode = ReplayMode::None;
    // Without this the time spent watching or listing would count as time passed in the live game.
    liveClock.lastTicks = ticks;
    loop.redraw = true;
    // An Escape still down here would otherwise reach the live game on the next pass.
    s.swallowEscape = in.held(Key::Escape) || in.pressed(Key::Escape);
}

SessionPass stepWatching(ReplaySession& s, World& live, FrameClock& liveClock, LoopState& loop, std::uint64_t ticks,
                         Input& in) {
    SessionPass out;
    out.used = true;
    Watch& w = *s.watch;
    // Out of sight or out of focus, watching pauses as play does.
    if (loop.events.focusLost || loop.events.visibility == Visibility::Hidden) w.paused = true;
    // Has to follow the pause test above, because it empties the events that test reads.
    takeVisibility(loop);
    const WatchPass p = stepWatch(w, ticks, in);
    out.quit = p.quit;
    out.ranFrame = p.ranFrame;
    out.cues = p.cues;
    // Points into the Watch that the session owns, so it stays valid after this returns, even when
    // the mode changes below.
    out.sounding = &w.world;
    out.paused = w.paused;
    if (p.left) {
        if (s.from == WatchedFrom::List) {
            // The list comes back as it was, with the same entries and chosen row; the folder is
            // not read again.
            s.mode = ReplayMode::Listing;
            s.swallowEscape = true;
        } else {
            backToLive(s, liveClock, loop, ticks, in);
        }
    } else if (p.ended) {
        // A file's game carries on as if played here, on its own game-over screen;
        // the game just watched is the live one already.
        if (s.from != WatchedFrom::Live) {
            live = w.world;
            // The recorder takes over the file's game along with its World, so W and S on the
            // game-over screen then work on that game.
            s.recorder.adopt(s.watched);
            s.note.clear();
        }
        backToLive(s, liveClock, loop, ticks, in);
    }
    return out;
}

SessionPass stepListing(ReplaySession& s, const World& live, FrameClock& liveClock, LoopState& loop,
                        std::uint64_t ticks, Input& in) {
    SessionPass out;
    out.used = true;
    out.sounding = &live;
    takeVisibility(loop);
    out.quit = in.quitRequested;
    // Until the Escape that left a replay is let go, the list takes no keys at all; a quit request
    // has already been passed on.
    if (s.swallowEscape) return out;
    if (in.pressed(Key::Escape) || in.pressed(Key::R)) {
        backToLive(s, liveClock, loop, ticks, in);
        return out;
    }
    if (in.pressed(Key::Up) && s.chosen > 0) --s.chosen;
    // Written as chosen + 1 because size() - 1 would wrap on an empty list. With 3 entries the
    // cursor stops at 2.
    if (in.pressed(Key::Down) && s.chosen + 1 < s.entries.size()) ++s.chosen;
    if ((in.pressed(Key::Return) || in.pressed(Key::Space)) && s.chosen < s.entries.size()) {
        // Read again from disk, since the file may have changed or gone since it was listed. A
        // failure stays on the list and shows its reason.
        const replay::Decoded d = loadReplay(s.entries[s.chosen].file);
        if (!d.error.empty()) {
            s.note = d.error;
        } else {
            // Kept in the session because stepWatching needs it when the replay ends.
            s.watched = d.replay;
            s.note.clear();
            beginWatching(s, s.watched, WatchedFrom::List, ticks);
        }
    }
    return out;
}

}  // namespace

SessionPass stepSession(ReplaySession& s, World& live, FrameClock& liveClock, LoopState& loop, std::uint64_t ticks,
                        Input& in) {
    // An Escape that left a screen is let go before it means anything again.
    if (s.swallowEscape) {
        s.swallowEscape = in.held(Key::Escape);
        // Also covers the live game, which runs next with this same input when no session is on.
        if (s.swallowEscape) in.set(Key::Escape, false);
    }
    switch (s.mode) {
        case ReplayMode::Watching: return stepWatching(s, live, liveClock, loop, ticks, in);
        case ReplayMode::Listing: return stepListing(s, live, liveClock, loop, ticks, in);
        case ReplayMode::None: break;
    }
    return {};
}

bool afterLivePass(ReplaySession& s, const World& live, const LoopState& loop, std::uint64_t ticks, const Input& in,
                   std::uint64_t now) {
    // Stands before the early returns so that a note from the game-over screen goes once the live
    // game leaves that screen, even while paused.
    if (live.state != GameState::GameOver) s.note.clear();
    if (loop.paused || loop.hidden) return false;
    if (live.state == GameState::Title && in.pressed(Key::V)) openList(s);
    if (live.state != GameState::GameOver || !s.recorder.hasGame()) return false;
    // Checked once for both keys, before a replay is built for either.
    if ((in.pressed(Key::W) || in.pressed(Key::S)) && s.recorder.tooLong()) {
        s.note = "THIS GAME IS TOO LONG TO REPLAY";
        return false;
    }
    bool kept = false;
    // S comes before W, so pressing both in one pass saves the game and then watches it.
    if (in.pressed(Key::S)) {
        const SavedReplay saved = saveReplay(s.recorder.replay(live, now));
        kept = saved.error.empty();
        if (kept) s.lastKept = saved.file.generic_string();
        s.note = kept ? "REPLAY SAVED AS " + saved.file.generic_string() : "REPLAY NOT SAVED: " + saved.error;
    }
    if (in.pressed(Key::W)) {
        // Marked Live, so the end of the replay leaves the live World and the recorder alone.
        s.watched = s.recorder.replay(live, now);
        beginWatching(s, s.watched, WatchedFrom::Live, ticks);
    }
    return kept;
}

void watchDropped(ReplaySession& s, const replay::Replay& r, std::uint64_t ticks) {
    s.watched = r;
    // Live and not Title: stepWatching then skips copying the dropped game over the live one.
    beginWatching(s, s.watched, WatchedFrom::Live, ticks);
}

void watchFile(ReplaySession& s, const replay::Replay& r, std::uint64_t ticks) {
    s.watched = r;
    // Title makes stepWatching copy the final World into the live game and hand the recording to
    // the recorder.
    beginWatching(s, s.watched, WatchedFrom::Title, ticks);
}

void drawSession(const ReplaySession& s, const World& live, const ScoreBoard& scores, const Shake& liveShake,
                 const View& view, DrawList& out) {
    if (s.mode == ReplayMode::Watching) {
        const Watch& w = *s.watch;
        renderFrame(out, w.world, scores, w.shake.x, w.shake.y, stateRow(w.world.state).screen, view);
        drawReplayMarker(out, w.paused, w.fast);
    } else if (s.mode == ReplayMode::Listing) {
        // The live World is drawn without shake, and drawListBackdrop replaces the screen its
        // state would normally get.
        renderFrame(out, live, scores, 0, 0, drawListBackdrop, view);
        drawReplayList(out, s.rows, s.chosen, s.note);
    } else {
        renderFrame(out, live, scores, liveShake.x, liveShake.y, stateRow(live.state).screen, view);
        drawReplayNotes(s, out);
    }
}

void drawReplayNotes(const ReplaySession& s, DrawList& out) {
    if (!s.note.empty()) drawReplayNote(out, s.note);
}
