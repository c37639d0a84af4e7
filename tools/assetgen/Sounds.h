/*
 * Builds short mono effects as float sample buffers, using no input but the constants written
 * here. Tonal clips start as silence and have notes mixed in at given start times; noisy ones
 * shape filtered white noise with envelopes. Levels may pass 1.0 while parts are summed, because
 * each clip is scaled to its peak at the very end. That order matters: echo lengthens a clip,
 * fading must then act on the new end, and normalizing comes last since a fade can lower the peak.
 */
#pragma once

#include "Synth.h"

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// Finger on foil: band-passed noise in three quick strokes with a little grit. It starts and
// ends at silence because the cell restarts it while the finger keeps moving.
inline Clip scratchSound() {
    // The noise and the grit draw from this one generator in turn, so a change to the noise length
    // also moves and rescales every click.
    Prng rng(0x5C7A7C11u);
    Clip noise = whiteNoise(0.42, rng);
    Biquad band = Biquad::bandPass(3200.0, 0.7);
    Biquad low = Biquad::highPass(900.0, 0.7);
    band.run(noise);
    low.run(noise);
    // Each stroke lasts 0.15 s, so neighbours overlap slightly (0.14 to 0.15 s, 0.27 to 0.29 s)
    // and the last ends with the clip at 0.42 s. Taking the larger envelope, not the sum, keeps
    // the overlaps from swelling.
    const double strokes[] = {0.0, 0.14, 0.27};
    for (std::size_t i = 0; i < noise.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double env = 0.0;
        for (const double start : strokes) {
            const double local = (t - start) / 0.15;
            if (local > 0.0 && local < 1.0) {
                env = std::max(env, std::sin(local * std::numbers::pi) *
                                        (0.75 + 0.25 * std::sin(local * 19.0)));
            }
        }
        noise[i] *= static_cast<float>(env);
    }
    // grit: sparse clicks of the coin edge catching the foil
    for (int k = 0; k < 60; ++k) {
        // Stopping 40 samples short of the end leaves room for the 30 samples written from here
        // without a bounds check.
        const std::size_t at =
            static_cast<std::size_t>(rng.range(0, static_cast<int>(noise.size()) - 40));
        const float amp = rng.between(0.2f, 0.6f);
        for (std::size_t j = 0; j < 30; ++j) {
            noise[at + j] += amp * std::exp(-static_cast<float>(j) / 5.0f) *
                             ((j % 2 == 0) ? 1.0f : -1.0f) * 0.3f;
        }
    }
    // Has to follow the grit, which ignores the stroke envelope and can land right at either edge.
    fadeEdges(noise, 0.01, 0.03);
    normalize(noise, 0.6f);
    return noise;
}

// Bright major arpeggio ending in a ringing chord.
inline Clip winArpeggio() {
    Clip clip = silence(1.4);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        addTone(clip, 0.1 * i, 0.5, noteHz(notes[i]), 0.35, bellPartials());
    }
    // The chord enters while the last arpeggio note (0.4 to 0.9 s) still sounds, and ends at 1.4
    // s, exactly the clip's length.
    for (const int n : {72, 76, 79, 84}) {
        addTone(clip, 0.55, 0.85, noteHz(n), 0.22, bellPartials(), {0.004, 0.4});
    }
    // Three repeats of 0.09 s add 0.27 s, so the clip grows from 1.4 to 1.67 s.
    addEcho(clip, 0.09, 0.25, 3);
    fadeEdges(clip, 0.002, 0.15);
    normalize(clip, 0.8f);
    return clip;
}

// Chimes climbing a scale, then a sprinkle of high twinkles.
inline Clip winChimes() {
    Prng rng(0xC41A3E5u);
    Clip clip = silence(1.6);
    const int run[] = {79, 83, 86, 91, 95};
    for (int i = 0; i < 5; ++i) {
        addTone(clip, 0.07 * i, 0.6, noteHz(run[i]), 0.32, bellPartials());
    }
    const int pentatonic[] = {91, 93, 96, 98, 100, 103};
    for (int i = 0; i < 9; ++i) {
        // Drawn in its own statement, before the pitch: two draws among one call's arguments would
        // have no fixed order, and compilers could disagree on the result.
        const double at = 0.42 + 0.09 * i + rng.between(0.0f, 0.03f);
        // The upper bound is exclusive, so 6 must match the number of pitches in the table.
        addTone(clip, at, 0.45, noteHz(pentatonic[rng.range(0, 6)]), 0.14, bellPartials());
    }
    // These two end at 1.65 s, past the 1.6 s reserved; addTone grows the clip to fit.
    addTone(clip, 0.35, 1.3, noteHz(67), 0.25, bellPartials(), {0.01, 0.5});
    addTone(clip, 0.35, 1.3, noteHz(79), 0.18, bellPartials(), {0.01, 0.5});
    addEcho(clip, 0.11, 0.3, 3);
    fadeEdges(clip, 0.002, 0.2);
    normalize(clip, 0.8f);
    return clip;
}

// A little fanfare: three pick-up notes and a held chord with a bell on top.
inline Clip winFanfare() {
    Clip clip = silence(1.7);
    const auto brass = brassPartials(0.6);
    const ToneShape shortNote{0.01, 0.04};
    // Notes of 0.13 s every 0.15 s leave a 0.02 s gap, which keeps the repeated pitch from merging
    // into one note.
    addTone(clip, 0.00, 0.13, noteHz(67), 0.16, brass, shortNote);
    addTone(clip, 0.15, 0.13, noteHz(67), 0.16, brass, shortNote);
    addTone(clip, 0.30, 0.13, noteHz(67), 0.16, brass, shortNote);
    const ToneShape held{0.02, 0.45, 5.5, 0.004};
    addTone(clip, 0.46, 1.3, noteHz(72), 0.16, brass, held);
    addTone(clip, 0.46, 1.3, noteHz(76), 0.11, brass, held);
    addTone(clip, 0.46, 1.3, noteHz(79), 0.09, brass, held);
    addTone(clip, 0.46, 1.0, noteHz(96), 0.16, bellPartials());
    addTone(clip, 0.62, 0.9, noteHz(100), 0.12, bellPartials());
    addTone(clip, 0.78, 0.9, noteHz(103), 0.10, bellPartials());
    Biquad soften = Biquad::lowPass(5000.0, 0.7);
    soften.run(clip);
    addEcho(clip, 0.1, 0.2, 2);
    fadeEdges(clip, 0.002, 0.25);
    normalize(clip, 0.8f);
    return clip;
}

// Sad trombone: four falling steps, the last one wobbling.
inline Clip lostTrombone() {
    Clip clip = silence(1.8);
    const auto brass = brassPartials(0.3);
    const int steps[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        addTone(clip, 0.32 * i, 0.3, noteHz(steps[i]), 0.2, brass, {0.02, 0.06});
    }
    // The glide of 0.97 lets the pitch sag by about half a semitone over the note, on top of a 6
    // Hz wobble of 1.2 percent.
    addTone(clip, 0.96, 0.8, noteHz(64), 0.2, brass, {0.02, 0.35, 6.0, 0.012, 0.97});
    Biquad muted = Biquad::lowPass(1800.0, 0.9);
    muted.run(clip);
    fadeEdges(clip, 0.002, 0.1);
    normalize(clip, 0.75f);
    return clip;
}

// Soft falling tones that slide down, a gentle "oh well".
inline Clip lostFall() {
    Clip clip = silence(1.2);
    const std::vector<Partial> soft{{1.0, 1.0, 2.0}, {2.0, 0.25, 4.0}, {3.0, 0.08, 6.0}};
    const int notes[] = {76, 72, 69, 65};
    for (int i = 0; i < 4; ++i) {
        // The first three notes overlap the next by 0.08 s and barely sag; the last is held to 1.2
        // s and slides to 0.89 of its frequency, about two semitones down.
        addTone(clip, 0.2 * i, i == 3 ? 0.6 : 0.28, noteHz(notes[i]), 0.3, soft,
                {0.01, 0.12, 0.0, 0.0, i == 3 ? 0.89 : 0.985});
    }
    addEcho(clip, 0.12, 0.2, 2);
    fadeEdges(clip, 0.002, 0.1);
    normalize(clip, 0.7f);
    return clip;
}

// Short tick for buttons.
inline Clip clickSound() {
    Prng rng(0xC11C4u);
    Clip clip = whiteNoise(0.045, rng);
    Biquad high = Biquad::highPass(2500.0, 0.7);
    high.run(clip);
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The noise dies with a 3 ms time constant and the 1750 Hz tone with 8 ms, so the tick
        // opens as noise and leaves a brief pitched tail.
        clip[i] = static_cast<float>(clip[i] * std::exp(-t / 0.003) * 0.6 +
                                     std::sin(2.0 * std::numbers::pi * 1750.0 * t) *
                                         std::exp(-t / 0.008));
    }
    fadeEdges(clip, 0.0005, 0.01);
    normalize(clip, 0.6f);
    return clip;
}

// Every sound the game loads, by name under Sounds/.
inline std::vector<std::pair<std::string, Clip>> allSounds() {
    // Every call synthesises all the clips again. Those using random numbers seed their own
    // generator, so reordering or adding entries leaves the others unchanged.
    return {{"scratch", scratchSound()}, {"win1", winArpeggio()},   {"win2", winChimes()},
            {"win3", winFanfare()},      {"lost1", lostTrombone()}, {"lost2", lostFall()},
            {"click", clickSound()}};
}

} // namespace assetgen
