// The bookkeeping of black fills put off: checked against a model grid, cell
// by cell, over long random runs, and on the cases a frame meets.
#include "graphics/pending_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
std::vector<Rect> filled;
void Record(Rect r) {
    filled.push_back(r);
}

int AreaOf(const PendingFills& p) {
    int sum = 0;
    for (int i = 0; i < p.count; ++i)
        sum += (p.areas[i].right - p.areas[i].left) * (p.areas[i].bottom - p.areas[i].top);
    return sum;
}

TEST(PendingFillTest, AnIrisCutsTheClearIntoFourBandsAndCopiesInsideItNeedNoFill) {
    PendingFills p{};
    filled.clear();
    AddPending(&p, ScreenRect, Record);
    EXPECT_EQ(PendingAreaHolding(p, Rect{100, 100, 200, 200}), 0);
    EXPECT_EQ(PendingAreaHolding(p, Rect{600, 400, 641, 480}), -1) << "reaches outside";
    EXPECT_EQ(PendingAreaHolding(p, Rect{5, 5, 5, 10}), -1) << "empty";

    DropPending(&p, Rect{200, 150, 440, 330}, Record);  // the background inside the iris
    ASSERT_EQ(p.count, 4);
    EXPECT_EQ(AreaOf(p), 640 * 480 - 240 * 180);
    EXPECT_TRUE(filled.empty()) << "nothing needed black yet";
    EXPECT_EQ(PendingAreaHolding(p, Rect{300, 200, 310, 210}), -1) << "drawn already";
    EXPECT_GE(PendingAreaHolding(p, Rect{0, 0, 640, 150}), 0) << "the band above, whole";

    // A drop flying out over the black: only its own square is filled first.
    SettlePending(&p, Rect{100, 100, 108, 108}, Record);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].left, 100);
    EXPECT_EQ(filled[0].bottom, 108);
    EXPECT_EQ(AreaOf(p), 640 * 480 - 240 * 180 - 64);

    filled.clear();
    SettleAllPending(&p, Record);
    EXPECT_EQ(p.count, 0);
    int sum = 0;
    for (Rect r : filled) sum += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(sum, 640 * 480 - 240 * 180 - 64) << "the rest, each pixel once";
}

TEST(PendingFillTest, WithoutRoomTheLeftoverIsFilledAtOnce) {
    PendingFills p{};
    filled.clear();
    for (int i = 0; i < PendingFillCapacity; ++i)
        AddPending(&p, Rect{i * 10, 0, i * 10 + 8, 8}, Record);
    EXPECT_EQ(p.count, PendingFillCapacity);
    AddPending(&p, Rect{0, 100, 8, 108}, Record);
    ASSERT_EQ(filled.size(), 1u) << "no room: made black now";
    EXPECT_EQ(filled[0].top, 100);
    filled.clear();
    DropPending(&p, Rect{2, 2, 4, 4}, Record);  // four pieces, three of them without room
    EXPECT_EQ(p.count, PendingFillCapacity);
    EXPECT_EQ(filled.size(), 3u);
    EXPECT_EQ(
        AreaOf(p) +
            [] {
                int sum = 0;
                for (Rect r : filled) sum += (r.right - r.left) * (r.bottom - r.top);
                return sum;
            }(),
        PendingFillCapacity * 64 - 4);
}

// The model: which cells are black but not written yet. The bookkeeping may
// fill a pending cell early (it is black either way) but must never hold a
// cell pending that has been written, and must leave no cell of an area about
// to be drawn on unfilled.
TEST(PendingFillTest, LongRandomRunsKeepTheAreasDisjointAndTrueToTheModel) {
    constexpr int W = 40, H = 30;
    enum Cell : uint8_t { Written, Pending, Blackened };
    std::vector<uint8_t> model(W * H, Written);
    PendingFills p{};
    static std::vector<uint8_t>* grid;
    grid = &model;
    BlackFill blacken = [](Rect r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ASSERT_NE((*grid)[y * W + x], Written) << "a written pixel filled";
                (*grid)[y * W + x] = Blackened;
            }
    };
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (int step = 0; step < 20000; ++step) {
        Rect r{next(W), next(H), 0, 0};
        r.right = r.left + 1 + next(W - r.left);
        r.bottom = r.top + 1 + next(H - r.top);
        if (next(9) == 0) r = Rect{0, 0, W, H};
        switch (next(3)) {
            case 0:  // a black fill
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) model[y * W + x] = Pending;
                AddPending(&p, r, blacken);
                break;
            case 1:  // a plain copy or another colour over r
                DropPending(&p, r, blacken);
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) model[y * W + x] = Written;
                break;
            default:  // a keyed copy onto r: its pending cells must be black first
                SettlePending(&p, r, blacken);
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) {
                        ASSERT_NE(model[y * W + x], Pending) << "step " << step;
                        model[y * W + x] = Written;
                    }
                break;
        }
        // Every area is pending in the model, and none overlaps another.
        std::vector<int> cover(W * H, 0);
        for (int i = 0; i < p.count; ++i)
            for (int y = p.areas[i].top; y < p.areas[i].bottom; ++y)
                for (int x = p.areas[i].left; x < p.areas[i].right; ++x) {
                    ASSERT_EQ(model[y * W + x], Pending) << "step " << step;
                    ASSERT_EQ(++cover[y * W + x], 1) << "step " << step;
                }
        // A model-pending cell outside every area was filled when it left them.
        for (int i = 0; i < W * H; ++i)
            if (model[i] == Pending && cover[i] == 0) FAIL() << "lost black at step " << step;
        // A cell only blackened is written black: it counts as written from here.
        for (int i = 0; i < W * H; ++i)
            if (model[i] == Blackened) model[i] = Written;
    }
}
}  // namespace
