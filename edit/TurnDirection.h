#pragma once

// Which way Control and an arrow key turn the view. Each value is the direction code the frame
// hands to the renderer's updateTransforms.
enum class TurnDirection : int { Left = 0, Right = 1, Up = 2, Down = 3, NoTurn = 4 };
