/*
 * Provides the one shared teapot record and copies records field by field, with overloads of
 * copyValue choosing between a single atomic and an array of them.
 */
#include "model/TeapotProperties.h"

namespace {

template <typename T>
void copyValue(std::atomic<T>& target, const std::atomic<T>& source)
{
    target.store(source.load());
}

// Atomics cannot be copy-assigned, so neither can an array of them; a concurrent reader may see
// old and new elements mixed.
template <typename T, std::size_t N>
void copyValue(std::array<std::atomic<T>, N>& target, const std::array<std::atomic<T>, N>& source)
{
    for (std::size_t i = 0; i < N; ++i) {
        target[i].store(source[i].load());
    }
}

} // namespace

std::shared_ptr<TeapotProperties> TeapotProperties::instance()
{
    // Allocated apart from its reference count and released at exit; the static's
    // initialisation is thread-safe.
    static const std::shared_ptr<TeapotProperties> shared(std::make_unique<TeapotProperties>());
    return shared;
}

void TeapotProperties::copyFrom(const TeapotProperties& other)
{
    if (&other == this) {
        return;
    }
    forEachField([&](const char*, auto member) { copyValue(this->*member, other.*member); });
}
