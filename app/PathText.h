#pragma once

#include <wx/string.h>

#include <string>

// A path or a text naming files, as the toolkit shows it: file names are bytes in the file
// system's encoding, which need not be UTF-8.
wxString pathText(const std::string& path);
