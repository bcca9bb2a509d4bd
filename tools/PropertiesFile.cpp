/*
 * Reads 'name = value ...' lines into the atomic fields of a TeapotProperties record. load()
 * isolates the name and the value words of each line, assignField() looks the name up, and the
 * field's type selects the assign() overload and the parseValue() specialization. These helpers
 * throw LineError without knowing the place, and load() turns it into an InputError with path and
 * line number. Fields are stored line by line, so when load() throws, the lines before the faulty
 * one have already changed the record.
 */
#include "tools/PropertiesFile.h"

#include <array>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "tools/InputError.h"

namespace {

// The carriage return is included so that lines with Windows endings are trimmed as well.
constexpr const char* kBlanks = " \t\r";

std::string_view trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(kBlanks);
    // For " a b\r" begin is 1 and end is 3, which gives the 3 characters "a b".
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> splitBlanks(std::string_view text)
{
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    std::string word;
    // Extraction skips runs of whitespace, so no word is empty, and blank text gives an empty list
    // that expectCount() reports as 0 values.
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// The fault of one line, without its place; the caller adds the file and line.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Declared without a general definition: each field type needs its own specialization below.
template <typename T>
T parseValue(const std::string& word);

template <>
bool parseValue<bool>(const std::string& word)
{
    if (word == "true" || word == "1") {
        return true;
    }
    if (word == "false" || word == "0") {
        return false;
    }
    throw LineError("'" + word + "' is not a boolean (true, false, 1 or 0)");
}

template <>
int32_t parseValue<int32_t>(const std::string& word)
{
    int32_t value = 0;
    const char* const end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error == std::errc::result_out_of_range) {
        throw LineError("'" + word + "' does not fit a 32-bit integer");
    }
    // Parsing stops at the first character that does not fit, so "12x" yields 12 with stop at the
    // x and is refused because the whole word was not used.
    if (error != std::errc() || stop != end) {
        throw LineError("'" + word + "' is not an integer");
    }
    return value;
}

template <>
float parseValue<float>(const std::string& word)
{
    float value = 0.0f;
    const char* const end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error == std::errc::result_out_of_range) {
        throw LineError("'" + word + "' does not fit a 32-bit float");
    }
    // from_chars also accepts "inf" and "nan", which isfinite() turns away.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        throw LineError("'" + word + "' is not a number");
    }
    return value;
}

void expectCount(const std::string& name, const std::vector<std::string>& words, std::size_t count)
{
    if (words.size() != count) {
        throw LineError(name + " takes " + std::to_string(count) + (count == 1 ? " value" : " values") +
                        ", got " + std::to_string(words.size()));
    }
}

template <typename T>
void assign(const std::string& name, std::atomic<T>& field, const std::vector<std::string>& words)
{
    expectCount(name, words, 1);
    field.store(parseValue<T>(words[0]));
}

template <typename T, std::size_t N>
void assign(const std::string& name, std::array<std::atomic<T>, N>& field, const std::vector<std::string>& words)
{
    expectCount(name, words, N);
    // All words are parsed before the first store, so a bad last word leaves the whole array field
    // unchanged.
    std::array<T, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = parseValue<T>(words[i]);
    }
    for (std::size_t i = 0; i < N; ++i) {
        field[i].store(values[i]);
    }
}

void assignField(const std::string& name, const std::vector<std::string>& words, TeapotProperties& record)
{
    bool known = false;
    // The lambda is generic because the member pointer's type differs from field to field;
    // assign() is resolved separately for each type.
    TeapotProperties::forEachField([&](const char* fieldName, auto member) {
        if (name == fieldName) {
            known = true;
            assign(name, record.*member, words);
        }
    });
    if (!known) {
        throw LineError("unknown field '" + name + "'");
    }
}

} // namespace

void PropertiesFile::load(const std::string& path, TeapotProperties& record)
{
    std::error_code ignored;
    // On Linux a directory can be opened as a stream and fails only on reading, so it is caught
    // beforehand. A missing path gives false here and is reported by the open below.
    if (std::filesystem::is_directory(path, ignored)) {
        throw InputError(path + ": cannot be read: is a directory");
    }
    std::ifstream file(path);
    if (!file) {
        throw InputError(path + ": cannot be read: " + std::generic_category().message(errno));
    }
    std::set<std::string> named;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        const std::string_view content = trim(line);
        // A # counts only at the start of a line; after a value it would be taken as a further
        // word.
        if (content.empty() || content.front() == '#') {
            continue;
        }
        try {
            // The first equals sign splits the line, so "a = 1 = 2" leaves the three words 1, =
            // and 2 as values.
            const auto equals = content.find('=');
            if (equals == std::string_view::npos) {
                throw LineError("expected 'name = value ...'");
            }
            const std::string name(trim(content.substr(0, equals)));
            if (name.empty()) {
                throw LineError("missing field name before '='");
            }
            // insert() reports false in second when the name was already there, so a repeated
            // field is an error instead of overriding the earlier line.
            if (!named.insert(name).second) {
                throw LineError("field '" + name + "' given twice");
            }
            assignField(name, splitBlanks(content.substr(equals + 1)), record);
        } catch (const LineError& error) {
            throw InputError(path + ":" + std::to_string(lineNumber) + ": " + error.what());
        }
    }
    // getline() ends the loop at the end of the file and on a read error alike; bad() tells the
    // error apart.
    if (file.bad()) {
        throw InputError(path + ": cannot be read");
    }
}
