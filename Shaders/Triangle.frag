#version 450

// The vertex carries no normal: the face normal comes from how the view-space position changes
// across the pixel. Along a line both derivatives point the same way, so a (nearly) vanishing
// cross product marks the control net, which is drawn unlit in its own colours.

layout(set = 0, binding = 1) uniform sampler2D diffuseTexture;

layout(location = 0) in vec3 fragColor;
layout(location = 1) in vec2 fragTexCoord;
layout(location = 2) in vec3 viewPosition;

layout(location = 0) out vec4 outColor;

const vec3 kLightDirection = normalize(vec3(0.4, 0.8, 0.6)); // view space, from upper right front
const float kAmbient = 0.25;
const float kDiffuse = 0.75;
const float kSpecular = 0.35;
const float kShininess = 32.0;
const float kLineThreshold = 1e-3;

void main()
{
    vec3 dx = dFdx(viewPosition);
    vec3 dy = dFdy(viewPosition);
    vec3 faceNormal = cross(dx, dy);
    float spread = length(dx) * length(dy);
    if (length(faceNormal) <= kLineThreshold * spread || spread == 0.0) {
        outColor = vec4(fragColor, 1.0);
        return;
    }

    vec3 normal = normalize(faceNormal);
    vec3 toEye = normalize(-viewPosition);
    // Cull mode is none: light the side that faces the eye.
    if (dot(normal, toEye) < 0.0) {
        normal = -normal;
    }
    float diffuse = max(dot(normal, kLightDirection), 0.0);
    vec3 halfway = normalize(kLightDirection + toEye);
    float specular = diffuse > 0.0 ? pow(max(dot(normal, halfway), 0.0), kShininess) : 0.0;

    vec3 base = fragColor * texture(diffuseTexture, fragTexCoord).rgb;
    outColor = vec4(base * (kAmbient + kDiffuse * diffuse) + vec3(kSpecular * specular), 1.0);
}
