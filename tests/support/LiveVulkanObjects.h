#pragma once

#include <cstddef>
#include <map>
#include <string>

// Every kind of object the renderer keeps in holders, counted by the holders themselves: the
// validation layer reports leaks only when a device is destroyed, which this program never does.
std::map<std::string, std::ptrdiff_t> liveVulkanObjects();
