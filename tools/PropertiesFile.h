#pragma once

#include <string>

#include "model/TeapotProperties.h"

// Reads a properties file into a record. Each line is `name = value ...` with a field name of
// TeapotProperties, all elements of an array separated by blanks, booleans as true/false or
// 1/0; blank lines and lines starting with '#' are skipped; fields not named are left as they
// are. Throws InputError naming the file and line on the first fault.
class PropertiesFile {
public:
    static void load(const std::string& path, TeapotProperties& record);
};
