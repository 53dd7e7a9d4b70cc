// Where the game finds its pictures, sounds and fonts.
#pragma once

// Points the engine at the game's content: the content folder (under an
// installed game's own prefix, else the build tree's), the folders searched
// for a file name ("images", "screen", "sounds", "fonts") and the same
// folders for the audio. The windowed game's launch and the headless one
// call it, and so do the tests that run a screen.
void setContentPaths();
