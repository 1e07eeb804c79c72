#pragma once

// The shipped string tables (res/strings) in one language for the life of the object; the folder
// and language before it come back afterwards.

#include <filesystem>

#include "common/AppStrings.h"

namespace vel::test {

class ShippedStrings
{
public:
    explicit ShippedStrings(AppLanguage language = AppLanguage::German)
        : m_folder(GetAppStringFolder())
        , m_language(GetAppLanguage())
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(language);
    }
    ~ShippedStrings()
    {
        SetAppStringFolder(m_folder);
        SetAppLanguage(m_language);
    }
    ShippedStrings(const ShippedStrings&) = delete;
    ShippedStrings& operator=(const ShippedStrings&) = delete;

private:
    std::filesystem::path m_folder;
    AppLanguage m_language;
};

}  // namespace vel::test
