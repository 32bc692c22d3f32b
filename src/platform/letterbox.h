// Where the game's fixed logical picture goes in a window of any size, and how
// large the window may start. Pure arithmetic, so it is tested without SDL.
#pragma once

#include <algorithm>

struct PixelSize {
    int w, h;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
    int x, y, w, h;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest picture of the logical shape that fits `out`, rounded down.
inline PixelSize fitShape(PixelSize out, PixelSize logical) {
    // Compare out.w / logical.w with out.h / logical.h without dividing.
    if (static_cast<long long>(out.w) * logical.h <= static_cast<long long>(out.h) * logical.w) {
        return {out.w, static_cast<int>(static_cast<long long>(out.w) * logical.h / logical.w)};
    }
    return {static_cast<int>(static_cast<long long>(out.h) * logical.w / logical.h), out.h};
}

// The picture centred in the output, black bars on the two free sides.
inline PixelRect letterbox(PixelSize out, PixelSize logical) {
    const PixelSize s = fitShape(out, logical);
    return {(out.w - s.w) / 2, (out.h - s.h) / 2, s.w, s.h};
}

// The picture is the logical one pixel for pixel: drawn straight, no extra pass.
inline bool isIdentity(PixelSize out, PixelSize logical) { return out == logical; }

// A whole-number enlargement stays crisp with nearest-pixel scaling; any other
// scale, and every reduction, is filtered so thin strokes of the font survive.
inline bool isWholeScale(const PixelRect& picture, PixelSize logical) {
    return picture.w % logical.w == 0 && picture.h % logical.h == 0 && picture.w / logical.w == picture.h / logical.h;
}

// The largest whole multiple of the picture that fits, centred; where not even 1x fits,
// the largest picture of its shape, as letterbox gives.
inline PixelRect wholeLetterbox(PixelSize out, PixelSize logical) {
    const int k = std::min(out.w / logical.w, out.h / logical.h);
    if (k < 1) return letterbox(out, logical);
    const PixelSize s{logical.w * k, logical.h * k};
    return {(out.w - s.w) / 2, (out.h - s.h) / 2, s.w, s.h};
}

// The window's size at start: as asked where the usable area holds it, otherwise
// the largest of the same shape that fits.
inline PixelSize fitWindow(PixelSize wanted, PixelSize usable) {
    if (wanted.w <= usable.w && wanted.h <= usable.h) return wanted;
    if (usable.w <= 0 || usable.h <= 0) return wanted;  // nothing known about the screen
    return fitShape(usable, wanted);
}

// The window a desktop opens: the largest whole multiple of the picture that the usable
// area holds (in the screen's own units, so a screen at 200 % gets 2x the pixels of its
// units), or, where not even 1x fits, the largest of the same shape that does.
inline PixelSize openingSize(PixelSize wanted, PixelSize usable) {
    if (usable.w <= 0 || usable.h <= 0) return wanted;  // nothing known about the screen
    const int k = std::min(usable.w / wanted.w, usable.h / wanted.h);
    if (k < 1) return fitWindow(wanted, usable);
    return {wanted.w * k, wanted.h * k};
}
