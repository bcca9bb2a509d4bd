#pragma once

// What the frame loop knows when the toolkit has nothing else to do.
struct FrameCauses {
    bool failed = false;         // a frame failed: nothing more is drawn
    bool held = false;           // the loop is held (tests look at the marks the controls leave)
    bool emptyView = false;      // the panel has no area, so there is nothing to draw into
    bool shapeChanged = false;   // the record changed since the mesh was built
    bool frameRequested = false; // something on screen changed once: an option, an expose, a resize
    bool turnKeyHeld = false;    // Control with an arrow key
    bool dragHeld = false;       // the left button drags the view
    bool rotating = false;       // the "Rotate" button is on
    bool lighterShown = false;   // the last frame showed the lighter mesh of a moving view
};

enum class FrameAction {
    Sleep,           // nothing changed: no frame until something asks for one
    Draw,            // one frame of the full mesh, then sleep
    DrawAndContinue, // the view is moving: a frame of the lighter mesh, and another as soon as the toolkit is idle
};

// The frame loop's redraw rule: draw only when something changed.
class FrameDemand {
public:
    static FrameAction decide(const FrameCauses& causes);
};
