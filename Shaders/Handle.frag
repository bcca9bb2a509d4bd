#version 450

// A filled square, or only its border for a row that continuity derives.

layout(location = 0) in vec3 colour;
layout(location = 1) in vec2 corner;
layout(location = 2) in float hollow;

layout(location = 0) out vec4 outColor;

// Inside this much of the half side a hollow handle is empty: a border of about two pixels.
const float kHollowInside = 0.45;

void main()
{
    if (hollow > 0.5 && max(abs(corner.x), abs(corner.y)) < kHollowInside) {
        discard;
    }
    outColor = vec4(colour, 1.0);
}
