// The fixture every test stands on: a fresh host with an in-memory database.
#pragma once

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/tables.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Fails the test when an operation left a lock, a query, a context or a work area behind.
    void expectNoLeaks(const std::vector<int>& allowedAreas = {});
};
