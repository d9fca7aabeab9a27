#pragma once
// One board per test, on the engine the test is instantiated for: an SQLite
// file in a folder of its own, or a database of its own in the run's
// PostgreSQL.
#include <gtest/gtest.h>

#include <memory>

#include "testing/board/board_client.h"
#include "testing/board/board_process.h"

class BoardTest : public testing::TestWithParam<std::string> {
  protected:
    std::string NewDatabase() {
        if (GetParam() == "postgresql") return SharedPostgres().NewDatabase();
        return folder.path + "/board" + std::to_string(++files) + ".sqlite";
    }
    TempFolder folder;
    int files = 0;
};

#define INSTANTIATE_ON_BOTH_ENGINES(Suite)                                            \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::Values("sqlite", "postgresql"), \
                             [](const auto& info) { return info.param; })
