#version 450

// Zebra stripes of the reflected view direction, or a curvature map on a diverging scale, both
// per pixel from the interpolated exact normal.

layout(push_constant) uniform Shading {
    int mode; // 1 zebra, 2 mean curvature, 3 Gaussian curvature
    vec4 negative;
    vec4 zero;
    vec4 positive;
} shading;

layout(location = 0) in vec3 viewPosition;
layout(location = 1) in vec3 viewNormal;
layout(location = 2) in vec2 curvature;

layout(location = 0) out vec4 outColor;

const int kZebra = 1;
const int kMeanCurvature = 2;
const float kStripes = 9.0; // stripe pairs across the reflected directions
const vec3 kLightDirection = normalize(vec3(0.4, 0.8, 0.6)); // as in the lit picture
// The maps keep a little light, so the shape still reads, without changing a colour's hue.
const float kMapAmbient = 0.65;
const float kMapDiffuse = 0.35;

void main()
{
    vec3 toEye = normalize(-viewPosition);
    // A fully collapsed patch has no normal: it faces the eye.
    vec3 normal = length(viewNormal) > 0.0 ? normalize(viewNormal) : toEye;
    // Cull mode is none: the side that faces the eye is seen.
    if (dot(normal, toEye) < 0.0) {
        normal = -normal;
    }

    if (shading.mode == kZebra) {
        // Light from parallel bands: the stripe follows the reflected ray's sideways direction.
        vec3 reflected = reflect(-toEye, normal);
        float band = fract(kStripes * 0.5 * (reflected.x + 1.0));
        outColor = band < 0.5 ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0);
        return;
    }

    float value = clamp(shading.mode == kMeanCurvature ? curvature.x : curvature.y, -1.0, 1.0);
    vec3 end = value < 0.0 ? shading.negative.rgb : shading.positive.rgb;
    vec3 colour = mix(shading.zero.rgb, end, abs(value));
    float light = kMapAmbient + kMapDiffuse * max(dot(normal, kLightDirection), 0.0);
    outColor = vec4(colour * light, 1.0);
}
