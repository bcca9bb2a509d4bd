#include "app/FrameDemand.h"

FrameAction FrameDemand::decide(const FrameCauses& causes)
{
    if (causes.failed || causes.held || causes.emptyView) {
        return FrameAction::Sleep;
    }
    if (causes.turnKeyHeld || causes.dragHeld || causes.rotating) {
        return FrameAction::DrawAndContinue;
    }
    // A view that has just stopped is shown once more with the full mesh.
    if (causes.shapeChanged || causes.frameRequested || causes.lighterShown) {
        return FrameAction::Draw;
    }
    return FrameAction::Sleep;
}
