#version 450

// The surface in the analysis modes: its position from the vertex, its exact normal and
// curvatures from the shading vertex beside it.

layout(set = 0, binding = 0) uniform UniformBlock {
    mat4 model;
    mat4 view;
    mat4 proj;
} transforms;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inCurvature; // mean, Gaussian, in units of their scale's end

layout(location = 0) out vec3 viewPosition;
layout(location = 1) out vec3 viewNormal;
layout(location = 2) out vec2 curvature;

void main()
{
    mat4 modelView = transforms.view * transforms.model;
    vec4 position = modelView * vec4(inPosition, 1.0);
    viewPosition = position.xyz;
    // Model and view only turn and move: their upper 3 x 3 part carries normals as it is.
    viewNormal = mat3(modelView) * inNormal;
    curvature = inCurvature;
    gl_Position = transforms.proj * position;
}
