/*
 * Decodes a path's bytes with the toolkit's file name converter.
 */
#include "app/PathText.h"

wxString pathText(const std::string& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}
