/*
 * Gives each outermost Still scope a fresh non-zero number, by which cached work can be tied to
 * one frame, and goes back to 0 when the scope ends.
 */
#include "engine/render/FramePose.h"

namespace Engine {

namespace {
// Main thread only, like the scene the frame shows.
int gDepth = 0;
uint64_t gCounter = 0, gCurrent = 0;
int gMovedFrame = -1;
bool gEnabled = true;
}  // namespace

FramePose::Still::Still() {
    // The counter never restarts, so a number kept from an earlier frame cannot match a later one.
    if (gDepth++ == 0 && gEnabled) gCurrent = ++gCounter;
}

FramePose::Still::~Still() {
    if (--gDepth == 0) gCurrent = 0;
}

uint64_t FramePose::current() { return gCurrent; }

void FramePose::NoteMoved(int frame) { gMovedFrame = frame; }
int FramePose::lastMovedFrame() { return gMovedFrame; }

void FramePose::SetEnabled(bool on) { gEnabled = on; }
bool FramePose::enabled() { return gEnabled; }

}  // namespace Engine
