#pragma once

// Changes environment variables for the lifetime of the object and puts every one back as it
// was (set to its old value, or unset) when the object goes away, in reverse order.
//
// The environment is process-wide and setenv is not thread-safe: change it only while no other
// thread of the test runs.

#include <optional>
#include <string>
#include <vector>

namespace vel::test {

class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { Restore(); }

    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);

    // Puts everything back now; later changes are remembered afresh.
    void Restore();

    // The current value of a variable, nullopt when it is unset.
    static std::optional<std::string> Get(const std::string& name);

private:
    void Remember(const std::string& name);

    struct Saved
    {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> m_saved;
};

}  // namespace vel::test
