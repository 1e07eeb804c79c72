#pragma once

// The tour operators the test server's login hands out (its reference data), loaded into an
// operator model, so that a test's searches ask for operators the server's offers have; without
// any operator, every search is refused.

#include <string>

#include <json/value.h>

#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "search/VAModel.h"
#include "support/TestFiles.h"

namespace vel::test {

inline bool LoadServerTourOperators(CVAModel& model)
{
    Json::Value login;
    std::string errors;
    return ParseJsonText(ReadFixture(ServerDataFile("reference/login-touroperators.json")), login, errors) &&
        model.FromLoginJson(login) &&
        model.FromXml(CString(Utf8ToWide(ReadFixture(ServerDataFile("reference/touroperators.xml")))));
}

}  // namespace vel::test
