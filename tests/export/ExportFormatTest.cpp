#include "export/ExportFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Which format a chosen file name means, and the name the file then gets.
namespace {

struct ChoiceCase {
    const char* typed;  // the name as typed in the dialog
    const char* filter; // the extension of the filter chosen
    const char* format; // the extension of the format written
    const char* path;   // the file written
};

// The typed extension wins where it names a format; otherwise the filter's format is written
// and its extension added.
TEST(ExportFormat, TypedExtensionOrFilterDecides)
{
    const ChoiceCase cases[] = {
        {"/home/a/Teapot.glb", "glb", "glb", "/home/a/Teapot.glb"},
        {"/home/a/Teapot", "stl", "stl", "/home/a/Teapot.stl"},
        {"/home/a/Teapot.STL", "glb", "stl", "/home/a/Teapot.STL"},
        {"/home/a/Teapot.gltf", "glb", "gltf", "/home/a/Teapot.gltf"},
        {"/home/a/my.teapot", "ply", "ply", "/home/a/my.teapot.ply"},
        {"/home/a.obj/Teapot", "dae", "dae", "/home/a.obj/Teapot.dae"},
        {"/home/a/.obj", "dae", "dae", "/home/a/.obj.dae"},
        {"/home/a/Teapot", "step", "step", "/home/a/Teapot.step"},
        {"/home/a/Teapot.STP", "glb", "step", "/home/a/Teapot.STP"},
        {"/home/a/Teapot.iges", "step", "igs", "/home/a/Teapot.iges"},
        {"/home/a/Teapot.igs.bak", "igs", "igs", "/home/a/Teapot.igs.bak.igs"},
    };
    for (const ChoiceCase& c : cases) {
        const ExportFormat* filter = ExportFormat::forPath(std::string("x.") + c.filter);
        ASSERT_NE(filter, nullptr) << c.filter;
        const ExportFormat& format = ExportFormat::forChoice(c.typed, *filter);
        EXPECT_EQ(std::string(format.extension), c.format) << c.typed;
        EXPECT_EQ(format.completePath(c.typed), c.path) << c.typed;
    }
}

TEST(ExportFormat, UnknownOrMissingExtensionNamesNoFormat)
{
    for (const char* path : {"Teapot.fbx", "Teapot", "Teapot.", "dae", "Teapot.dae.tmp", "Teapot.st", "Teapot.ige"}) {
        EXPECT_EQ(ExportFormat::forPath(path), nullptr) << path;
    }
}

// The table is what a dialog's filters and the stored choice rely on: one format per extension,
// found again by its position; STEP and IGES by either of their two extensions.
TEST(ExportFormat, EveryFormatIsFoundByItsExtensionAndPosition)
{
    std::set<std::string> extensions;
    for (const ExportFormat* format = ExportFormat::begin(); format != ExportFormat::end(); ++format) {
        EXPECT_EQ(ExportFormat::forPath(std::string("Teapot.") + format->extension), format);
        EXPECT_EQ(ExportFormat::at(format->index()), format);
        extensions.insert(format->extension);
        if (format->otherExtension != nullptr) {
            EXPECT_EQ(ExportFormat::forPath(std::string("Teapot.") + format->otherExtension), format);
            extensions.insert(format->otherExtension);
        }
    }
    EXPECT_EQ(extensions,
              (std::set<std::string> {"dae", "glb", "gltf", "obj", "ply", "stl", "step", "stp", "igs", "iges", "3mf"}));
    EXPECT_EQ(ExportFormat::at(ExportFormat::count()), nullptr);
}

} // namespace
