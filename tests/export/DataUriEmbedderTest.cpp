#include "export/DataUriEmbedder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// A text glTF's buffer folded into the text.
namespace {

// Every length of the last group, and bytes with the high bit set.
TEST(DataUriEmbedder, Base64OfKnownBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00\x80", 4), "//4AgA=="},
    };
    for (const auto& [bytes, digits] : cases) {
        EXPECT_EQ(DataUriEmbedder::base64(bytes), digits) << digits;
    }
}

TEST(DataUriEmbedder, ReplacesTheReferenceByName)
{
    const std::string text = R"({"buffers": [{"byteLength": 3, "uri": "My \"Tea\".bin"}], "uri": "other.bin"})";
    EXPECT_EQ(DataUriEmbedder::embed(text, "My \"Tea\".bin", "foo"),
              R"({"buffers": [{"byteLength": 3, "uri": "data:application/octet-stream;base64,Zm9v"}], )"
              R"("uri": "other.bin"})");
    EXPECT_THROW(DataUriEmbedder::embed(text, "Teapot.bin", "foo"), std::runtime_error);
}

} // namespace
