#include <exception>
#include <iostream>

#include "model/TeapotMeshGenerator.h"

int main()
{
    try {
        VertexLists vertexLists;
        IndexLists indexLists;
        generateTeapotMesh(vertexLists, indexLists);
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
