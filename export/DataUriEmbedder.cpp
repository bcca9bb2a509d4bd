/*
 * Encodes bytes as base64 and puts them, as a data URI, in place of a file reference in a JSON
 * text. The reference is found by its exact spelling, one space after the colon included, so it
 * must match what the JSON writer produces. Only the first match is replaced.
 */
#include "export/DataUriEmbedder.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr const char* kUriPrefix = "data:application/octet-stream;base64,";
constexpr std::size_t kGroupBytes = 3;
constexpr std::size_t kGroupDigits = 4;
constexpr unsigned int kDigitBits = 6;
constexpr unsigned int kDigitMask = 0x3f;

// How the JSON writer quotes a file name.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c;
    }
    return result + "\"";
}

} // namespace

std::string DataUriEmbedder::base64(const std::string& bytes)
{
    std::string digits;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 digits.
    digits.reserve((bytes.size() + kGroupBytes - 1) / kGroupBytes * kGroupDigits);
    for (std::size_t start = 0; start < bytes.size(); start += kGroupBytes) {
        const std::size_t count = std::min(kGroupBytes, bytes.size() - start);
        unsigned long group = 0;
        for (std::size_t i = 0; i < kGroupBytes; ++i) {
            // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended
            // over the group's other bytes. Places past the end count as zero.
            const unsigned long byte = i < count ? static_cast<unsigned char>(bytes[start + i]) : 0;
            group = (group << 8) | byte;
        }
        for (std::size_t d = 0; d < kGroupDigits; ++d) {
            const unsigned int shift = kDigitBits * static_cast<unsigned int>(kGroupDigits - 1 - d);
            // A group of count bytes fills count + 1 digits and the rest is padding. The single
            // byte 0x4D makes the group 0x4D0000, whose first two digits are 19 and 16, so the
            // result is "TQ==".
            digits += d <= count ? kAlphabet[(group >> shift) & kDigitMask] : '=';
        }
    }
    return digits;
}

std::string DataUriEmbedder::embed(const std::string& text, const std::string& name, const std::string& bytes)
{
    const std::string reference = "\"uri\": " + quoted(name);
    const std::size_t at = text.find(reference);
    if (at == std::string::npos) {
        throw std::runtime_error("The exporter wrote \"" + name + "\", which its file does not refer to");
    }
    return text.substr(0, at) + "\"uri\": \"" + kUriPrefix + base64(bytes) + "\"" + text.substr(at + reference.size());
}
