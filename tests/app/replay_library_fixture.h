#pragma once
// The replays folder of the test's own data folder, emptied for each test,
// and sealed games with any scores to put in it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/replay_library.h"
#include "platform/data_folder.h"
#include "replay/replay_format.h"

class ReplayLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(MakeReplayFolder(ReplayFolder()));
        folder = std::filesystem::u8path(ReplayFolder());
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
    }

    // A game of `frames` frames with those scores, sealed as the game seals it.
    static std::unique_ptr<Replay> Game(const int32_t rounds[3], int32_t total, int64_t finishedAt,
                                        uint32_t frames = 300) {
        auto r = std::make_unique<Replay>();
        r->format = ReplayFormatVersion;
        std::strcpy(r->version, ReplayGameVersion());
        r->finishedAt = finishedAt;
        r->start = ReplayStart{{1u, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0};
        r->frames = frames;
        r->buttonRuns = 1;
        r->buttons[0] = {0, frames};
        r->checkpoints = static_cast<int>(frames / ReplayCheckpointInterval);
        for (int i = 0; i < 3; ++i) r->roundScores[i] = rounds[i];
        r->finalScore = total;
        return r;
    }
    void Put(const std::string& name, const std::unique_ptr<Replay>& game) const {
        const std::vector<unsigned char> bytes = EncodeReplay(*game);
        std::ofstream(folder / (name + ReplaySuffix), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder;
};
