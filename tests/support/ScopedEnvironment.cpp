/*
 * Records a variable's present value before each change and replays the records backwards in
 * Restore, which the destructor also calls.
 */
#include "support/ScopedEnvironment.h"

#include <cstdlib>

namespace vel::test {

void ScopedEnvironment::Restore()
{
    // Reverse order, so that a variable changed twice ends with its value from before the first change.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
        if (saved->value) {
            setenv(saved->name.c_str(), saved->value->c_str(), 1);
        } else {
            unsetenv(saved->name.c_str());
        }
    }
    // Emptied so that the destructor, after an explicit call, does not put the old values back a
    // second time.
    m_saved.clear();
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value)
{
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::Unset(const std::string& name)
{
    Remember(name);
    unsetenv(name.c_str());
}

std::optional<std::string> ScopedEnvironment::Get(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return std::nullopt;
    // Copied, because a later setenv or unsetenv may invalidate the pointer getenv returned.
    return std::string(value);
}

void ScopedEnvironment::Remember(const std::string& name)
{
    m_saved.push_back({name, Get(name)});
}

}  // namespace vel::test
