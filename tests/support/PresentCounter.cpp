/*
 * Swaps the loaded present pointer for a counting wrapper and puts it back afterwards.
 */
#include "tests/support/PresentCounter.h"

#include "render/VulkanLoader.h"

namespace {

long presented = 0;
PFN_vkQueuePresentKHR realPresent = nullptr;

VkResult countingPresent(VkQueue queue, const VkPresentInfoKHR* info)
{
    ++presented;
    return realPresent(queue, info);
}

} // namespace

PresentCounter::PresentCounter()
{
    presented = 0;
    // The pointer must be loaded by now. A second counter alive at once would save the wrapper
    // itself, which would then call itself without end.
    realPresent = vkQueuePresentKHR;
    vkQueuePresentKHR = &countingPresent;
}

PresentCounter::~PresentCounter()
{
    vkQueuePresentKHR = realPresent;
}

long PresentCounter::frames() const
{
    return presented;
}

void PresentCounter::reset()
{
    presented = 0;
}
