#include "play/PuzzleSounds.h"

#include "play/BoardState.h"

namespace play {

namespace {

// Sound names live as strings for the whole run, so a touch that plays a
// note builds no string.
const std::string kDoremi[10] = {"",
                                 "piano1_1do.mp3",
                                 "piano1_2re.mp3",
                                 "piano1_3mi.mp3",
                                 "piano1_4fa.mp3",
                                 "piano1_5so.mp3",
                                 "piano1_6ra.mp3",
                                 "piano1_7si.mp3",
                                 "piano1_8do.mp3",
                                 "piano1_c_chord.mp3"};
const std::string kChord = "piano1_c_chord.mp3";
const std::string kButtonSound = "button71.mp3";

}  // namespace

const std::string& buttonSound() { return kButtonSound; }

const std::string& moveSound(const MoveResult& r, const BoardState& bs) {
    if (r.newlyCompleted) return kChord;
    if (r.placed && bs.runNumber != 0 && r.placedDigit != 0) return kDoremi[bs.runLength > 9 ? 9 : bs.runLength];
    return kButtonSound;
}

}  // namespace play
