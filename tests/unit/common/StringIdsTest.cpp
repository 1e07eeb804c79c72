
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "common/StringTable.h"
#include "platform/CodePage.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr AppLanguage kLanguages[] = {
    AppLanguage::German, AppLanguage::English, AppLanguage::French, AppLanguage::Polish, AppLanguage::Dutch};

std::string FileCode(AppLanguage language)
{
    return WideToUtf8(AppLanguageFileCode(language));
}

fs::path ShippedFile(AppLanguage language)
{
    return fs::path(VEL_SOURCE_DIR) / "res" / "strings" / (FileCode(language) + ".txt");
}

CStringTable ShippedTable(AppLanguage language)
{
    CStringTable table;
    table.LoadFromFile(ShippedFile(language));
    return table;
}

// The ids of a table file in the order of its lines.
std::vector<UINT> IdsOfTable(AppLanguage language)
{
    std::vector<UINT> ids;
    for (const std::string& line : vel::test::ReadFileLines(ShippedFile(language))) {
        if (!line.empty() && line[0] != '#')
            ids.push_back(static_cast<UINT>(std::stoul(line)));
    }
    return ids;
}

// The headers that name the ids: common/StringIds.h and one per subsystem.
std::vector<fs::path> StringIdHeaders()
{
    std::vector<fs::path> headers;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(VEL_SOURCE_DIR) / "src")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with("StringIds.h"))
            headers.push_back(entry.path());
    }
    std::sort(headers.begin(), headers.end());
    return headers;
}

struct SIdConstant
{
    std::string name;
    UINT id = 0;
    std::string header;
};

// The constants the headers define; a line that declares an id in any other form is returned
// under its own text with the value 0, so that it cannot pass unnoticed.
std::vector<SIdConstant> ConstantsOfTheHeaders()
{
    const std::regex constant(R"(^inline constexpr UINT (IDS_\w+) = (\d+);.*)");
    std::vector<SIdConstant> constants;
    for (const fs::path& header : StringIdHeaders()) {
        for (const std::string& line : vel::test::ReadFileLines(header)) {
            std::smatch match;
            if (std::regex_match(line, match, constant))
                constants.push_back({match[1], static_cast<UINT>(std::stoul(match[2])), header.filename().string()});
            else if (line.find("UINT") != std::string::npos && line.find("#include") == std::string::npos)
                constants.push_back({line, 0, header.filename().string()});
        }
    }
    return constants;
}

std::vector<UINT> AllStringIds()
{
    std::vector<UINT> ids;
    for (const SIdConstant& constant : ConstantsOfTheHeaders())
        ids.push_back(constant.id);
    return ids;
}

// Every id has one name in one header, and every line that names an id is read as one.
TEST(StringIds, EveryIdHasOneNameInOneHeader)
{
    const std::vector<SIdConstant> constants = ConstantsOfTheHeaders();
    ASSERT_GT(constants.size(), 100U);
    std::map<UINT, std::string> byId;
    std::set<std::string> names;
    for (const SIdConstant& constant : constants) {
        EXPECT_NE(constant.id, 0U) << "not read as an id: " << constant.name << " in " << constant.header;
        EXPECT_TRUE(names.insert(constant.name).second) << constant.name << " is named twice";
        const auto [at, added] = byId.emplace(constant.id, constant.name);
        EXPECT_TRUE(added) << constant.id << " has two names: " << at->second << " and " << constant.name;
    }
}

TEST(ShippedStringTables, HoldEveryIdInEveryLanguage)
{
    for (AppLanguage language : kLanguages) {
        const CStringTable table = ShippedTable(language);
        for (UINT id : AllStringIds()) {
            const std::optional<CString> text = table.Find(id);
            EXPECT_TRUE(text && !text->IsEmpty()) << FileCode(language) << ".txt lacks " << id;
        }
    }
}

// Every table holds the ids of the German one, ascending, and no others: a text only some
// languages have is a typing error in an id.
TEST(ShippedStringTables, HoldTheSameIdsInAscendingOrder)
{
    const std::vector<UINT> german = IdsOfTable(AppLanguage::German);
    EXPECT_TRUE(std::is_sorted(german.begin(), german.end()));
    for (AppLanguage language : kLanguages)
        EXPECT_EQ(IdsOfTable(language), german) << FileCode(language) << ".txt";
}

// The printf directives of a text in order; "%APPLICATIONNAME%" is no directive.
std::vector<std::string> Directives(const CString& text)
{
    std::string utf8 = WideToUtf8(text.Std());
    for (std::size_t at; (at = utf8.find("%APPLICATIONNAME%")) != std::string::npos;)
        utf8.erase(at, 17);
    static const std::regex directive(R"(%(%|[-+ #0]*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|I64|L)?[diouxXcsSfeEgGp]|.?))");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), directive); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// Callers fill the texts with Format: a translation must ask for the same arguments in the same
// order as the German text, or it would print the wrong value or none.
TEST(ShippedStringTables, TranslationsKeepTheGermanDirectives)
{
    const CStringTable german = ShippedTable(AppLanguage::German);
    for (AppLanguage language : kLanguages) {
        const CStringTable table = ShippedTable(language);
        for (UINT id : IdsOfTable(AppLanguage::German)) {
            const std::optional<CString> text = table.Find(id);
            if (text) {
                EXPECT_EQ(Directives(*text), Directives(*german.Find(id))) << FileCode(language) << ".txt, " << id;
            }
        }
    }
}

TEST(ShippedStringTables, DirectivesAreFoundAsCallersSeeThem)
{
    EXPECT_EQ(Directives(L"%APPLICATIONNAME%: %d von %d (%d%% fertig) %s, %ls"),
        (std::vector<std::string>{"%d", "%d", "%d", "%%", "%s", "%ls"}));
    EXPECT_EQ(Directives(L"zu 100%"), (std::vector<std::string>{"%"}));  // a lone sign counts too
}

}  // namespace
