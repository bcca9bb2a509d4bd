/*
 * Compares two records through a visitor: the member pointers it is handed are loaded from both,
 * and the names of unequal values are collected in visiting order.
 */
#include "tests/support/RecordFields.h"

namespace {

struct FieldComparer {
    const TeapotProperties& a;
    const TeapotProperties& b;
    // The caller's vector, held by reference so that copies of the visitor still add to it.
    std::vector<std::string>& names;

    template <typename T> void operator()(const char* name, std::atomic<T> TeapotProperties::*field) const
    {
        if ((a.*field).load() != (b.*field).load()) {
            names.push_back(name);
        }
    }
    // The index counts from 0: a differing fourth element of bodyDeltas is named "bodyDeltas3".
    template <typename T, size_t N>
    void operator()(const char* name, std::array<std::atomic<T>, N> TeapotProperties::*field) const
    {
        for (size_t i = 0; i < N; ++i) {
            if ((a.*field)[i].load() != (b.*field)[i].load()) {
                names.push_back(name + std::to_string(i));
            }
        }
    }
};

} // namespace

std::vector<std::string> differingFields(const TeapotProperties& a, const TeapotProperties& b)
{
    std::vector<std::string> names;
    TeapotProperties::forEachField(FieldComparer {a, b, names});
    return names;
}
