#pragma once

#include <cstdint>

// What a slider of the control panel edits; the row kinds come first, in TeapotPart order.
enum SliderKind : int32_t {
    BodyRow = 0,
    HandleRow = 1,
    SpoutRow = 2,
    LidRow = 3,
    HeightScale = 4,
    HandleScale = 5,
    SpoutScale = 6,
    HandleMoveBase = 7,
    HandleMoveTop = 8,
    SpoutMove = 9,
};
