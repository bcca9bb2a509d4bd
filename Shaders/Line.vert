#version 450

// A segment of an overlay line as a ribbon of a fixed width on screen, one instance per segment:
// wide lines are an optional device feature, so its four corners come from the vertex index.

layout(set = 0, binding = 0) uniform UniformBlock {
    mat4 model;
    mat4 view;
    mat4 proj;
} transforms;

layout(push_constant) uniform Lines {
    vec2 pixel; // one pixel in normalised device units, across and down
} lines;

layout(location = 0) in vec3 inFrom;
layout(location = 1) in vec3 inTo;
layout(location = 2) in vec3 inColour;
layout(location = 3) in float inWidth;
layout(location = 4) in float inOverSurface;

layout(location = 0) out vec3 colour;

// Two triangles over the ribbon: which end (0 from, 1 to) and which side of the line.
const vec2 kCorners[6] = vec2[](vec2(0.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                vec2(1.0, 1.0), vec2(0.0, 1.0), vec2(0.0, -1.0));
// The ends are drawn this much nearer the eye, in the model's units, along the line of sight: the
// surface under the line stays behind it, while a part of the surface in front still hides it.
const float kDepthPull = 0.02;

vec4 pulledClip(vec3 position)
{
    vec4 eye = transforms.view * transforms.model * vec4(position, 1.0);
    eye.xyz -= normalize(eye.xyz) * kDepthPull;
    return transforms.proj * eye;
}

void main()
{
    vec4 from = pulledClip(inFrom);
    vec4 to = pulledClip(inTo);
    vec2 corner = kCorners[gl_VertexIndex];
    // The direction in pixels, where the width is measured; a segment seen end-on keeps some direction.
    vec2 along = (to.xy / to.w - from.xy / from.w) / lines.pixel;
    vec2 direction = length(along) > 1e-6 ? normalize(along) : vec2(1.0, 0.0);
    vec2 across = vec2(-direction.y, direction.x) * corner.y * 0.5 * inWidth * lines.pixel;
    vec4 end = corner.x < 0.5 ? from : to;
    colour = inColour;
    gl_Position = end + vec4(across * end.w, 0.0, 0.0);
    // On the near plane a line passes the depth test wherever the surface lies.
    if (inOverSurface > 0.5) {
        gl_Position.z = 0.0;
    }
}
