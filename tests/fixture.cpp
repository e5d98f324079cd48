#include "tests/fixture.h"

void HostTest::SetUp() {
    resetHost();
    setToday(Date());
    Tables::instance().openDatabase("");
}

void HostTest::TearDown() {
    Tables::instance().close();
    resetHost();
    setToday(Date());
}

void HostTest::expectNoLeaks(const std::vector<int>& allowedAreas) {
    auto leaks = Tables::instance().leaks(allowedAreas);
    for (const auto& l : leaks) ADD_FAILURE() << l;
}
