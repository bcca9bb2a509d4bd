/*
 * Turns a design and its file's path into the text of a recovery copy and back. Head, optional
 * path line and end line all start with #, around the design file's own text. Reading checks the
 * head and end first, then takes the path, and then has the design parsed and checked, so a text
 * cut short is refused before its fields are looked at.
 */
#include "app/RecoveryCopy.h"

#include "edit/ShowableDesign.h"
#include "model/DesignFile.h"

#include <sstream>
#include <utility>

namespace {

constexpr const char* kHead = "# Kettlewright recovery\n";
constexpr const char* kDesignPathPrefix = "# design file: ";
constexpr const char* kEnd = "# end of recovery\n";

// A design file's name on one comment line: backslashes and line breaks escaped.
std::string escaped(const std::string& path)
{
    std::string text;
    for (const char c : path) {
        // Keeps the path on one line: a line break becomes \n and a backslash becomes \\, so a
        // backslash followed by n in a real name is not read back as a line break.
        text += c == '\\' ? std::string("\\\\") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return text;
}

std::string unescaped(const std::string& text)
{
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Takes the character after a backslash with it, n giving a line break and others
        // themselves. A lone backslash at the end stays as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            path += text[++i] == 'n' ? '\n' : text[i];
        } else {
            path += text[i];
        }
    }
    return path;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::string RecoveryCopy::format(const TeapotProperties& design, const std::string& designPath)
{
    std::string text = kHead;
    if (!designPath.empty()) {
        text += kDesignPathPrefix + escaped(designPath) + "\n";
    }
    return text + DesignFile::format(design) + kEnd;
}

RecoveryCopy RecoveryCopy::parse(const std::string& text, const std::string& name)
{
    if (!startsWith(text, kHead) || !endsWith(text, kEnd)) {
        throw DesignFile::Error(name + ": not a whole recovery copy");
    }
    std::string designPath;
    const std::size_t second = std::string(kHead).size();
    // The path line is recognised only directly after the head; without it the path stays empty,
    // as for a design that had no file.
    if (text.compare(second, std::string(kDesignPathPrefix).size(), kDesignPathPrefix) == 0) {
        const std::size_t start = second + std::string(kDesignPathPrefix).size();
        // The line break is always found, since the text is known to end with one.
        designPath = unescaped(text.substr(start, text.find('\n', start) - start));
    }
    auto design = std::make_shared<TeapotProperties>();
    // The parser gets the whole text, so it has to let the lines starting with # pass.
    std::istringstream stream(text);
    const DesignFile::FieldLines lines = DesignFile::parse(stream, name, *design);
    ShowableDesign::check(*design, name, lines);
    return {designPath, std::move(design)};
}
