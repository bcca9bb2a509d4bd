/*
 * Turns design text into a record and back. Parsing takes each line through comment removal, a
 * split at '=' and a split at blanks to a typed store in a local record, copied to the caller's
 * after the last line passes. Helpers throw LineError; parse catches it and adds the place. Both
 * directions walk TeapotProperties::forEachField, so the member's type picks the assign or
 * appendField overload and field names are not listed here.
 */
#include "model/DesignFile.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// '\r' counts as blank because readLine removes only '\n'; lines ending in "\r\n" thus read the
// same.
constexpr const char* kBlanks = " \t\r";
constexpr char kComment = '#';
// Left in place, these three bytes would become part of the first field's name.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Longer words are cut short in messages.
constexpr std::size_t kLongestQuote = 40;

// The fault of one line, without its place; the caller adds the file and line.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Byte 0x1b becomes \x1b: high half 1, low half 0xb. The unsigned type keeps both table indices
// within 0..15.
void appendEscaped(std::string& text, unsigned char byte)
{
    constexpr const char* kHex = "0123456789abcdef";
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 0xf];
}

// A word of the file as a message may show it: printable ASCII as it is, every other byte as
// \xNN, so neither control bytes nor broken UTF-8 reach a terminal or a message box.
std::string quotedWord(std::string_view word)
{
    std::string text = "'";
    for (std::size_t i = 0; i < word.size() && i < kLongestQuote; ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        // The backslash is escaped too (\x5c), so one in the file cannot pass for the start of an
        // escape.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            appendEscaped(text, byte);
        }
    }
    // The limit counts bytes of the word, not of the message: 40 escaped bytes take 160
    // characters.
    if (word.size() > kLongestQuote) {
        text += "...";
    }
    return text + "'";
}

// A file name as a message may show it: its characters (UTF-8 included) as they are, but control
// bytes as \xNN, since a name can hold them as well.
std::string shownName(std::string_view name)
{
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            appendEscaped(text, byte);
        } else {
            text += c;
        }
    }
    return text;
}

// The result is a view into the caller's storage; empty or all-blank text gives an empty view.
std::string_view trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

// A run of blanks separates once: " 1  2" gives "1" and "2", and empty text gives no words. The
// words point into `text` and must not outlive it.
std::vector<std::string_view> splitBlanks(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t begin = text.find_first_not_of(kBlanks);
    while (begin != std::string_view::npos) {
        const std::size_t end = text.find_first_of(kBlanks, begin);
        words.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        begin = end == std::string_view::npos ? end : text.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Declared without a general body, so a field type that lacks a specialisation fails the build
// instead of being misread.
template <typename T>
T parseValue(std::string_view word);

template <>
bool parseValue<bool>(std::string_view word)
{
    if (word == "true" || word == "1") {
        return true;
    }
    if (word == "false" || word == "0") {
        return false;
    }
    throw LineError(quotedWord(word) + " is not a boolean (true, false, 1 or 0)");
}

// The whole word as a number of type T; `type` and `kind` name it in the messages.
template <typename T>
T parseNumber(std::string_view word, const char* type, const char* kind)
{
    T value{};
    const char* const end = word.data() + word.size();
    // from_chars ignores the locale and skips no blanks. On "12abc" it succeeds but stops at 'a',
    // so the comparison of `stop` with `end` below is what refuses it.
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error == std::errc::result_out_of_range) {
        throw LineError(quotedWord(word) + " does not fit a " + type);
    }
    if (error != std::errc() || stop != end) {
        throw LineError(quotedWord(word) + " is not " + kind);
    }
    return value;
}

template <>
int32_t parseValue<int32_t>(std::string_view word)
{
    return parseNumber<int32_t>(word, "32-bit integer", "an integer");
}

template <>
float parseValue<float>(std::string_view word)
{
    const float value = parseNumber<float>(word, "32-bit float", "a number");
    // from_chars also accepts "inf" and "nan", which a design may not hold.
    if (!std::isfinite(value)) {
        throw LineError(quotedWord(word) + " is not a number");
    }
    return value;
}

// Shortest form that reads back to the same value.
template <typename T>
std::string numberText(T value)
{
    // An int32_t takes at most 11 characters and a shortest float about 15, so 32 are enough.
    // to_chars writes no terminating zero; the string is built from the end pointer.
    std::array<char, 32> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Must run before a word is indexed: it is what keeps words[i] in range in both assign overloads.
void expectCount(const std::string& name, const std::vector<std::string_view>& words, std::size_t count)
{
    if (words.size() != count) {
        throw LineError(name + " takes " + std::to_string(count) + (count == 1 ? " value" : " values") + ", got " +
                        std::to_string(words.size()));
    }
}

template <typename T>
void assign(const std::string& name, std::atomic<T>& field, const std::vector<std::string_view>& words)
{
    expectCount(name, words, 1);
    field.store(parseValue<T>(words[0]));
}

// A bad third element leaves the first two stored; they sit in parse's local record, which is
// dropped with the error.
template <typename T, std::size_t N>
void assign(const std::string& name, std::array<std::atomic<T>, N>& field, const std::vector<std::string_view>& words)
{
    expectCount(name, words, N);
    for (std::size_t i = 0; i < N; ++i) {
        field[i].store(parseValue<T>(words[i]));
    }
}

void assignField(const std::string& name, const std::vector<std::string_view>& words, TeapotProperties& record)
{
    bool known = false;
    // The lambda is generic because each member pointer has its own type; only the field with the
    // matching name is assigned.
    TeapotProperties::forEachField([&](const char* fieldName, auto member) {
        if (name == fieldName) {
            known = true;
            assign(name, record.*member, words);
        }
    });
    if (!known) {
        throw LineError("unknown field " + quotedWord(name));
    }
}

// Reads one line without its end into `line`; false at the end of the text. A line longer than
// the longest allowed throws before it is held whole.
bool readLine(std::istream& text, std::string& line)
{
    line.clear();
    char c = 0;
    // Tells a last line without '\n' from the end of the text: "a\nb" gives "a", "b", then false,
    // while "a\n" gives "a", then false.
    bool any = false;
    while (text.get(c)) {
        any = true;
        if (c == '\n') {
            return true;
        }
        // Tested before appending, so a line of exactly 4096 bytes passes and one more byte
        // throws.
        if (line.size() == DesignFile::kLongestLine) {
            throw LineError("line longer than " + std::to_string(DesignFile::kLongestLine) + " bytes");
        }
        line += c;
    }
    return any;
}

std::string_view withoutComment(std::string_view line)
{
    // Without a '#', find returns npos and substr keeps the whole line. The cut comes before the
    // trim, so blanks ahead of a comment go too.
    return trim(line.substr(0, line.find(kComment)));
}

template <typename T>
void appendValue(std::string& text, T value)
{
    // to_chars takes no bool, so the branch must be decided at compile time.
    if constexpr (std::is_same_v<T, bool>) {
        text += value ? "true" : "false";
    } else {
        text += numberText(value);
    }
}

template <typename T>
void appendField(std::string& text, const std::atomic<T>& field)
{
    appendValue(text, field.load());
}

// Single spaces between elements and none at the end, which splitBlanks takes apart again.
template <typename T, std::size_t N>
void appendField(std::string& text, const std::array<std::atomic<T>, N>& field)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            text += ' ';
        }
        appendValue(text, field[i].load());
    }
}

} // namespace

DesignFile::FieldLines DesignFile::read(const std::string& path, TeapotProperties& record)
{
    std::error_code ignored;
    // On some platforms a directory opens like a file and fails only when read. The error_code
    // overload does not throw; a path it cannot examine is left for the open below to report.
    if (std::filesystem::is_directory(path, ignored)) {
        throw refusal(path, 0, "cannot be read: is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw refusal(path, 0, "cannot be read: " + std::generic_category().message(errno));
    }
    return parse(file, path, record);
}

DesignFile::FieldLines DesignFile::parse(std::istream& text, const std::string& name, TeapotProperties& record)
{
    TeapotProperties design;
    FieldLines named;
    std::string line;
    int lineNumber = 0;
    try {
        // The number goes up before the read, so an overlong line that makes readLine throw is
        // reported under its own number.
        while (++lineNumber, readLine(text, line)) {
            // A view into `line`, valid until the next readLine clears it; the field name is
            // therefore copied to a string below.
            std::string_view content = line;
            if (lineNumber == 1 && content.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
                content.remove_prefix(kByteOrderMark.size());
            }
            content = withoutComment(content);
            if (content.empty()) {
                continue;
            }
            // The first '=' splits the line; a second one falls among the values and fails to
            // parse there.
            const auto equals = content.find('=');
            if (equals == std::string_view::npos) {
                throw LineError("expected 'name = value ...', got " + quotedWord(content));
            }
            const std::string field(trim(content.substr(0, equals)));
            if (field.empty()) {
                throw LineError("missing field name before '='");
            }
            // emplace leaves an existing entry alone and returns false, which reveals the
            // duplicate.
            if (!named.emplace(field, lineNumber).second) {
                throw LineError("field " + quotedWord(field) + " given twice");
            }
            assignField(field, splitBlanks(content.substr(equals + 1)), design);
        }
    } catch (const LineError& error) {
        throw refusal(name, lineNumber, error.what());
    }
    // A read error ends the loop just as the end of the text does; without this test a design cut
    // short would be accepted.
    if (text.bad()) {
        throw refusal(name, 0, "cannot be read");
    }
    record.copyFrom(design);
    return named;
}

// `fault` goes in as it is, so words taken from the file must pass through quotedWord first.
DesignFile::Error DesignFile::refusal(const std::string& name, int line, const std::string& fault)
{
    const std::string place = line > 0 ? ":" + std::to_string(line) : "";
    return Error(shownName(name) + place + ": " + fault);
}

std::string DesignFile::format(const TeapotProperties& record)
{
    // Starts with kComment, so parse skips this line when the text is read back.
    std::string text = "# Kettlewright teapot design\n";
    TeapotProperties::forEachField([&](const char* name, auto member) {
        text += name;
        text += " = ";
        appendField(text, record.*member);
        text += '\n';
    });
    return text;
}

// For example, 0.1f gives "0.1", not "0.100000001".
std::string DesignFile::valueText(float value)
{
    return numberText(value);
}
