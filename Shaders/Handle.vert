#version 450

// A handle of the control net: a square of a fixed size on screen around its control point, one
// instance per handle, its corners from the vertex index.

layout(set = 0, binding = 0) uniform UniformBlock {
    mat4 model;
    mat4 view;
    mat4 proj;
} transforms;

layout(push_constant) uniform Handles {
    vec2 halfSize; // half the square's side in normalised device units
} handles;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inColour;
layout(location = 2) in float inHollow;

layout(location = 0) out vec3 colour;
layout(location = 1) out vec2 corner;
layout(location = 2) out float hollow;

// Two triangles over the square's corners.
const vec2 kCorners[6] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                vec2(1.0, 1.0), vec2(-1.0, 1.0), vec2(-1.0, -1.0));
// A handle is drawn a hair nearer the eye than its point, so the net's lines through it stay behind it.
const float kDepthPull = 2e-6;

void main()
{
    vec4 centre = transforms.proj * transforms.view * transforms.model * vec4(inPosition, 1.0);
    corner = kCorners[gl_VertexIndex];
    colour = inColour;
    hollow = inHollow;
    gl_Position = centre + vec4(corner * handles.halfSize * centre.w, -kDepthPull * centre.w, 0.0);
}
