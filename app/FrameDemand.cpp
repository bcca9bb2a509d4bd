#include "app/FrameDemand.h"

FrameAction FrameDemand::decide(const FrameCauses& causes)
{
    if (causes.failed || causes.held || causes.emptyView) {
        return FrameAction::Sleep;
    }
    if (causes.turnKeyHeld || causes.rotating) {
        return FrameAction::DrawAndContinue;
    }
    if (causes.shapeChanged || causes.frameRequested) {
        return FrameAction::Draw;
    }
    return FrameAction::Sleep;
}
