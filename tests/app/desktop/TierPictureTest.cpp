#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/velquin/GameStart.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/app/desktop/WindowShot.h"
#include "tests/support/BoardText.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using velquin::test::Picture;

// The families of the board with their tier counts, in MergeFamily values.
struct Family {
    const char* name;
    int value;
    int tiers;
};
constexpr Family kResource{"Resource", 4, 8}, kAttack{"Attack", 5, 6}, kDefense{"Defense", 6, 6},
    kShield{"Shield", 2, 4}, kHelmet{"Helmet", 3, 4}, kSpeed{"Speed", 7, 4};

// A cell of the main board as the picture shows it: colours sampled on a grid spanning the cell's
// tile and up to an item's height.
constexpr int kSamples = 24;
using CellPicture = std::vector<engine::Color32>;

CellPicture Sample(const Picture& shot, const engine::Camera& camera, const engine::Transform& slot) {
    CellPicture cell;
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            const float u = (i + 0.5f) / kSamples - 0.5f, v = (j + 0.5f) / kSamples - 0.5f;
            const engine::Vector3 p =
                camera.WorldToScreenPoint(slot.position() + engine::Vector3(u, 0.0f, v) * 0.95f +
                                          engine::Vector3(0.0f, 0.4f * (u + 0.5f), 0.0f));
            cell.push_back(shot.At({p.x, p.y}));
        }
    return cell;
}

// The mean difference of two samplings of one cell, summed over the three channels (0 to 765).
double Difference(const CellPicture& a, const CellPicture& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum +=
            std::abs(int(a[i].r) - b[i].r) + std::abs(int(a[i].g) - b[i].g) + std::abs(int(a[i].b) - b[i].b);
    return sum / static_cast<double>(a.size());
}

using Item = std::pair<int, int>;  // (family, tier)

// Every tier of `families`, one after the other.
std::vector<Item> Sequence(const std::vector<Family>& families) {
    std::vector<Item> items;
    for (const Family& f : families)
        for (int t = 0; t < f.tiers; ++t) items.push_back({f.value, t});
    return items;
}

// Puts `items` on the main board from cell (0, 0) on, photographs the home screen and gives the
// samplings of those cells and of the board's last cell, which stays empty.
void Shoot(const std::vector<Item>& items, std::vector<CellPicture>& cells, CellPicture& empty) {
    ASSERT_LE(items.size(), 28u) << "room for the first launch's item and one empty cell";
    engine::test::TempDirectory dir;
    const fs::path data = dir.Path() / "data";
    std::map<std::pair<int, int>, std::pair<int, int>> filled;
    for (size_t i = 0; i < items.size(); ++i)
        filled[{int(i) % 5, int(i) / 5}] = {items[i].second, items[i].first};
    {
        ASSERT_TRUE(engine::DataDirectory::Prepare(data));
        engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(engine::DataDirectory::StoreFile(data)));
        store.SetString("MergeGridMain1", engine::test::BoardText(filled));
    }
    Picture shot;
    std::string log;
    ASSERT_TRUE(velquin::test::Shoot(dir.Path() / "tiers.png", 60, "--seed 3 --data-dir " + data.string(),
                                     shot, &log))
        << log;

    // The same scene headless on a screen of the picture's size, to ask where the cells are.
    engine::Engine engine;
    engine.screen().width = velquin::test::kShotWidth;
    engine.screen().height = velquin::test::kShotHeight;
    velquin::Options options;
    options.dataDir = (dir.Path() / "layout").string();
    options.seed = 3;
    options.seedGiven = true;
    ASSERT_TRUE(velquin::StartGame(engine, options));
    engine.RunFrames(1, options.dt);
    const engine::Camera* camera = engine::Camera::main(engine);
    Velquin::Game* game = Velquin::VQBehaviour::GAME.get();
    ASSERT_TRUE(camera && game && game->mainMergeGrid);
    auto cell = [&](int i) {
        const Velquin::MergeGridSlot* slot = game->mainMergeGrid->GetSlot(i % 5, i / 5, true);
        return slot ? Sample(shot, *camera, *slot->transform()) : CellPicture{};
    };
    cells.clear();
    for (size_t i = 0; i < items.size(); ++i) cells.push_back(cell(int(i)));
    empty = cell(29);
    engine.Quit();
}

// Each item is photographed in the cell where the next one of the sequence is photographed too, so
// the two compare through the same view: what differs is the items, not the perspective.
TEST(TierPicture, EveryTierOfEveryFamilyStandsApartFromTheNextInThePicture) {
    if (!velquin::test::HaveXvfbRun())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    const char* names[8] = {"", "CubeTest", "Shield", "Helmet", "Resource", "Attack", "Defense", "Speed"};
    auto name = [&](Item i) { return std::string(names[i.first]) + " tier " + std::to_string(i.second); };
    for (const std::vector<Family>& group :
         {std::vector<Family>{kResource, kAttack, kDefense}, std::vector<Family>{kShield, kHelmet, kSpeed}}) {
        const std::vector<Item> items = Sequence(group);
        const std::vector<Item> next(items.begin() + 1, items.end());
        std::vector<CellPicture> these, following;
        CellPicture empty, emptyToo;
        Shoot(items, these, empty);
        Shoot(next, following, emptyToo);
        if (HasFatalFailure()) return;
        // Two pictures of one frame differ by nothing where they hold the same.
        EXPECT_LT(Difference(empty, emptyToo), 2.0);
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            const double d = Difference(these[i], following[i]);
            EXPECT_GT(d, 30.0) << name(items[i]) << " and " << name(items[i + 1]) << " look alike: " << d;
            EXPECT_GT(Difference(these[i], empty), 30.0) << name(items[i]) << " shows on its tile";
        }
    }
}

}  // namespace
