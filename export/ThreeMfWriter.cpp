/*
 * Builds a 3MF package in memory from vertex and index arrays through lib3mf's C interface, then
 * hands the finished bytes over to be written to a path. A model is created first, each object is
 * added to it as a mesh with its own build item, and a writer queried from that model streams the
 * package through two callbacks that share one buffer and its write position. Each library call's
 * result goes through one check that turns a failure into an exception, and owning handles release
 * what was already obtained as the exception unwinds.
 */
#include "export/ThreeMfWriter.h"

#include "export/FileReplacer.h"

#include <Common/Platform/NMR_ExportStream_Callback.h>
#include <Model/COM/NMR_DLLInterfaces.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

using namespace NMR;

constexpr std::size_t kCorners = 3;
constexpr const char* kObjectName = "Teapot";

// The library's objects are counted references, each released once.
struct Release {
    void operator()(PLib3MFBase* instance) const { lib3mf_release(instance); }
};
using Owned = std::unique_ptr<PLib3MFBase, Release>;

// `instance` is the object asked for the failure's details; with null, as when no model exists
// yet, the message names only the step.
void check(LIB3MFRESULT result, PLib3MFBase* instance, const char* step)
{
    if (result == LIB3MF_OK) {
        return;
    }
    DWORD code = 0;
    LPCSTR message = nullptr;
    std::string reason;
    if (instance != nullptr && lib3mf_getlasterror(instance, &code, &message) == LIB3MF_OK && message != nullptr) {
        reason = std::string(": ") + message;
    }
    throw std::runtime_error(std::string("the 3MF library could not ") + step + reason);
}

// Takes over the reference the library handed out, so call it once per instance, after the call
// that filled the pointer has been checked.
Owned made(PLib3MFBase* instance)
{
    return Owned(instance);
}

// The package as the writer streams it, seeking back where it fills in the zip's headers: written
// once into memory, where the library's own buffer route writes it twice (once to measure it).
struct Package {
    std::string bytes;
    std::size_t position = 0;
};
constexpr nfUint32 kStreamOk = 0;

nfUint32 LIB3MF_CDECL writeToPackage(nfByte* data, nfUint32 count, void* userData)
{
    Package& package = *static_cast<Package*>(userData);
    // Grows only when the write ends past the current end, so filling in an earlier header keeps
    // what follows: with 100 bytes and position 20, writing 4 replaces bytes 20 to 23 and the size
    // stays 100.
    if (package.bytes.size() < package.position + count) {
        package.bytes.resize(package.position + count);
    }
    std::copy(data, data + count, package.bytes.begin() + static_cast<std::ptrdiff_t>(package.position));
    package.position += count;
    return kStreamOk;
}

nfUint32 LIB3MF_CDECL seekInPackage(nfUint64 position, void* userData)
{
    static_cast<Package*>(userData)->position = position;
    return kStreamOk;
}

// The mesh as an object of the model, placed on the plate as it is.
void addObject(PLib3MFModel* model, const ThreeMfWriter::Object& object)
{
    PLib3MFModelMeshObject* meshInstance = nullptr;
    check(lib3mf_model_addmeshobject(model, &meshInstance), model, "add the mesh");
    const Owned mesh = made(meshInstance);
    check(lib3mf_object_setnameutf8(mesh.get(), object.name.c_str()), mesh.get(), "name the mesh");
    std::vector<MODELMESHVERTEX> points(object.vertices.size());
    for (std::size_t k = 0; k < object.vertices.size(); ++k) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            points[k].m_fPosition[axis] = object.vertices[k].pos[axis];
        }
    }
    std::vector<MODELMESHTRIANGLE> triangles(object.indices.size() / kCorners);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (std::size_t corner = 0; corner < kCorners; ++corner) {
            triangles[t].m_nIndices[corner] = object.indices[kCorners * t + corner];
        }
    }
    check(lib3mf_meshobject_setgeometry(mesh.get(), points.data(), static_cast<DWORD>(points.size()),
                                        triangles.data(), static_cast<DWORD>(triangles.size())),
          mesh.get(), "take the triangles");

    PLib3MFModelBuildItem* itemInstance = nullptr;
    check(lib3mf_model_addbuilditem(model, mesh.get(), nullptr, &itemInstance), model, "place the mesh on the plate");
    // Held only so that the reference is released on return.
    const Owned item = made(itemInstance);
}

} // namespace

std::string ThreeMfWriter::packageOf(const std::vector<Object>& objects)
{
    PLib3MFModel* modelInstance = nullptr;
    check(lib3mf_createmodel(&modelInstance), nullptr, "make a model");
    const Owned model = made(modelInstance);
    check(lib3mf_model_setunit(model.get(), MODELUNIT_MILLIMETER), model.get(), "set the unit");
    for (const Object& object : objects) {
        addObject(model.get(), object);
    }

    PLib3MFModelWriter* writerInstance = nullptr;
    check(lib3mf_model_querywriter(model.get(), MODELWRITERCLASS_3MF, &writerInstance), model.get(), "make a writer");
    // Declared after the model, so it is released before it.
    const Owned writer = made(writerInstance);
    Package package;
    // The typed variables let the compiler check the callbacks' signatures, which the casts to
    // void* below would hide.
    const ExportStream_WriteCallbackType write = &writeToPackage;
    const ExportStream_SeekCallbackType seek = &seekInPackage;
    check(lib3mf_writer_writetocallback(writer.get(), reinterpret_cast<void*>(write), reinterpret_cast<void*>(seek),
                                        &package),
          writer.get(), "write the package");
    // A member of a local is not moved implicitly on return; without the move the whole package
    // would be copied.
    return std::move(package.bytes);
}

std::string ThreeMfWriter::packageOf(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    // The Object only refers to the two arrays; the temporary list lasts until the call has
    // returned its bytes.
    return packageOf({{kObjectName, vertices, indices}});
}

void ThreeMfWriter::write(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                          const std::string& path)
{
    // The package is complete before the path is touched, so a library failure leaves the file
    // alone.
    const std::string package = packageOf(vertices, indices);
    FileReplacer::replaceContents(path, package.data(), package.size());
}
