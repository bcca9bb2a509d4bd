#pragma once

#include <assimp/scene.h>

#include <memory>

// The frame of every exported scene: one root node, one mesh of triangles and one empty material.
class SceneBuilder {
public:
    static constexpr unsigned int kCornersPerFace = 3;
    static constexpr unsigned int kUvComponents = 2;

    // The scene with room for the mesh's positions, normals, texture coordinates and triangles,
    // all left for the caller to fill. The scene owns every record and array it points to.
    static std::unique_ptr<aiScene> oneMesh(unsigned int vertexCount, unsigned int faceCount);
};
