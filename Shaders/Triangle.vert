#version 450

layout(set = 0, binding = 0) uniform UniformBlock {
    mat4 model;
    mat4 view;
    mat4 proj;
} transforms;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inColor;
layout(location = 2) in vec2 inTexCoord;

layout(location = 0) out vec3 fragColor;
layout(location = 1) out vec2 fragTexCoord;
layout(location = 2) out vec3 viewPosition;

void main()
{
    vec4 position = transforms.view * transforms.model * vec4(inPosition, 1.0);
    viewPosition = position.xyz;
    fragColor = inColor;
    fragTexCoord = inTexCoord;
    gl_Position = transforms.proj * position;
}
