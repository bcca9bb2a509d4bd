#pragma once

#include "model/TeapotProperties.h"

#include <memory>
#include <string>

// What a recovery copy holds, and its text: the design file's text between a head, which names
// the design's own file, and an end line, without which the copy is incomplete. No toolkit here,
// so the reader can be fuzzed on its own.
struct RecoveryCopy {
    std::string designPath; // the design's own file, empty when it had none
    std::shared_ptr<const TeapotProperties> design;

    static std::string format(const TeapotProperties& design, const std::string& designPath);
    // Reads such a text (`name` stands for it in messages); throws DesignFile::Error when it is
    // incomplete or holds a design the editor refuses.
    static RecoveryCopy parse(const std::string& text, const std::string& name);
};
