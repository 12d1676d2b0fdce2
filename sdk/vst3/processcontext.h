// ProcessContext: the host's transport state handed with each block.
#pragma once

#include "sdk/vst3/basetypes.h"

namespace Sdk {
namespace Vst {

// Declares the transport record handed over with each block. ProcessContext gathers sample rate,
// positions, tempo, time signature, cycle, chord, SMPTE and clock fields. Its state word combines
// transport bits with per-field Valid bits.
struct Chord {
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate {
    // These bits are combined in flags; pull-down and drop together give 1 | 2 = 3.
    enum FrameRateFlags : uint32 { kPullDownRate = 1 << 0, kDropRate = 1 << 1 };

    uint32 framesPerSecond;
    uint32 flags;
};

struct ProcessContext {
    // These bits are combined in state; playing with tempo valid is 2 | 1024 = 1026. Bits 0 and 16
    // are left unassigned.
    enum StatesAndFlags : uint32 {
        kPlaying = 1 << 1,
        kCycleActive = 1 << 2,
        kRecording = 1 << 3,
        kSystemTimeValid = 1 << 8,
        kProjectTimeMusicValid = 1 << 9,
        kTempoValid = 1 << 10,
        kBarPositionValid = 1 << 11,
        kCycleValid = 1 << 12,
        kTimeSigValid = 1 << 13,
        kSmpteValid = 1 << 14,
        kClockValid = 1 << 15,
        kContTimeValid = 1 << 17,
        kChordValid = 1 << 18,
    };

    uint32 state;
    double sampleRate;
    TSamples projectTimeSamples;
    int64 systemTime;
    TSamples continousTimeSamples;
    TQuarterNotes projectTimeMusic;
    TQuarterNotes barPositionMusic;
    TQuarterNotes cycleStartMusic;
    TQuarterNotes cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};

}  // namespace Vst
}  // namespace Sdk
