// Reads a printed invoice back: the values of its lines and its "Razem" row.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/runtime/value.h"

struct PrintedInvoice {
    int lines = 0;
    bool linesAddUp = true;              // every line's net plus VAT is its gross value
    double net = 0, vat = 0, gross = 0;  // summed over the lines
    bool hasTotals = false;
    double totalNet = 0, totalVat = 0, totalGross = 0;  // as the "Razem" row prints them
};

inline double printedAmount(const std::string& t) { return std::stod(replaceAll(t, ",", ".")); }

inline PrintedInvoice readPrintedInvoice(const std::string& text) {
    PrintedInvoice p;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::istringstream ls(l);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        const std::size_t n = w.size();
        if (n == 4 && w[0] == "Razem" && std::isdigit(static_cast<unsigned char>(w[1][0]))) {
            p.hasTotals = true;
            p.totalNet = printedAmount(w[1]);
            p.totalVat = printedAmount(w[2]);
            p.totalGross = printedAmount(w[3]);
        } else if (n >= 5 && std::isdigit(static_cast<unsigned char>(w[0][0])) && w[n - 4].back() == '%') {
            const double net = printedAmount(w[n - 3]), vat = printedAmount(w[n - 2]), gross = printedAmount(w[n - 1]);
            if (std::abs(net + vat - gross) > 0.001) p.linesAddUp = false;
            p.net += net;
            p.vat += vat;
            p.gross += gross;
            ++p.lines;
        }
    }
    return p;
}

// The lines add up, and the "Razem" row is their sum.
inline void expectTotalsAgree(const PrintedInvoice& f, int lines) {
    EXPECT_EQ(f.lines, lines);
    EXPECT_TRUE(f.linesAddUp);
    ASSERT_TRUE(f.hasTotals);
    EXPECT_NEAR(f.totalNet, f.net, 0.001);
    EXPECT_NEAR(f.totalVat, f.vat, 0.001);
    EXPECT_NEAR(f.totalGross, f.gross, 0.001);
}
