/*
 * Exercises the resource store on files that each test writes first and then loads by a path
 * without extension, the requested asset type deciding which file and decoder fit. The tests cover
 * lookup through overlays, folder and series loading, refused paths, the asset cache, and sizes
 * and lengths read from image and sound headers. The last test gives several engines one shared
 * cache of parsed documents, which is separate from the cache of loaded assets that each store
 * keeps.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"
#include "TestTypes.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/DocumentCache.h"
#include "engine/resources/SceneAsset.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextAsset.h"

using engine::test::ContentFixture;

namespace {

using engine::AudioClip;
using engine::LogCapture;
using engine::Sprite;
using engine::TextAsset;

using ResourceStoreTest = ContentFixture;

// A exists in all three places, B only in the root and C only in the first overlay, so each lookup
// shows a different fallback.
TEST_F(ResourceStoreTest, OverlaysReplaceOnlyTheFilesTheyHoldAndTheLastOverlayWins) {
    Write("Config/A.txt", "root-a");
    Write("Config/B.txt", "root-b");
    Write(folder("first"), "Config/A.txt", "first-a");
    Write(folder("first"), "Config/C.txt", "first-c");
    Write(folder("second"), "Config/A.txt", "second-a");
    // The order of these two calls decides the result: the overlay added last is searched first,
    // so swapping them would make A read first-a.
    store().AddOverlay(folder("first"));
    store().AddOverlay(folder("second"));

    EXPECT_EQ(store().Load<TextAsset>("Config/A")->text(), "second-a");
    EXPECT_EQ(store().Load<TextAsset>("Config/B")->text(), "root-b");
    EXPECT_EQ(store().Load<TextAsset>("Config/C")->text(), "first-c");
    // Raw text reads and existence checks must go through the same overlay lookup as loading.
    EXPECT_EQ(store().ReadText("Config/A"), "second-a");
    EXPECT_TRUE(store().Exists("Config/C"));
    EXPECT_FALSE(store().Exists("Config/D"));
}

// Loading a folder descends into subfolders, skips files of other kinds such as Notes.txt, and
// stays out of the neighbouring Musics folder.
TEST_F(ResourceStoreTest, LoadAllMergesRootAndOverlaysKeyedByAssetName) {
    Write("Sounds/Effects/Pop.wav", Wav(8000, 1, 1.0));
    Write("Sounds/Effects/Click.wav", Wav(8000, 1, 0.5));
    Write("Sounds/Effects/Loud/Boom.wav", Wav(8000, 2, 0.25));
    Write("Sounds/Effects/Notes.txt", "not a sound");
    Write("Sounds/Musics/Theme.wav", Wav(8000, 1, 2.0));
    Write(folder("overlay"), "Sounds/Effects/Pop.wav", Wav(8000, 1, 3.0));
    Write(folder("overlay"), "Sounds/Effects/Whistle.wav", Wav(8000, 1, 0.5));
    store().AddOverlay(folder("overlay"));

    auto clips = store().LoadAll<AudioClip>("Sounds/Effects");
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips) names.push_back(name);
    // The comparison also fixes the iteration order: entries come out sorted by name, whichever
    // folder or overlay they came from.
    EXPECT_EQ(names, (std::vector<std::string>{"Boom", "Click", "Pop", "Whistle"}));
    // The overlay's clip of 3 seconds replaces the root's clip of 1 second under the same key.
    EXPECT_FLOAT_EQ(clips["Pop"]->length(), 3.0f);
    EXPECT_EQ(clips["Boom"]->channels(), 2);
    // The key is the bare name Boom, while the asset's own path keeps the subfolder Loud.
    EXPECT_EQ(clips["Boom"]->path(), "Sounds/Effects/Loud/Boom");
    EXPECT_TRUE(store().LoadAll<AudioClip>("Sounds/None").empty());
}

// Both files are JSON, so the extension cannot tell them apart. The type named inside the document
// decides, and a different type is passed over rather than making the whole call fail.
TEST_F(ResourceStoreTest, LoadAllOfADataTypeSkipsDataAssetsOfOtherTypes) {
    Write("Data/One.json", R"({"type": "Catalogue", "fields": {"family": "Shield"}})");
    Write("Data/Two.json", R"({"type": "OtherData", "fields": {"text": "x"}})");
    auto all = store().LoadAll<engine::test::Catalogue>("Data");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.begin()->first, "One");
}

TEST_F(ResourceStoreTest, PathsThatCouldLeaveTheContentRootAreRefused) {
    Write(folder(""), "outside.txt", "secret");
    Write("inside.txt", "fine");
    // Some entries, such as a//b, ./inside and inside/, would stay within the root and are refused
    // all the same. The entry with a zero byte passes its length, 6 + 1 + 4 = 11, because a string
    // built from the bare literal would stop at the zero and become the valid path inside.
    const std::string cases[] = {"../outside",
                                 "/etc/passwd",
                                 "a/../../outside",
                                 "..\\outside",
                                 "a\\b",
                                 std::string("inside\0.txt", 11),
                                 "",
                                 "a//b",
                                 "./inside",
                                 "inside/",
                                 "C:/inside"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(store().Load<TextAsset>(path), nullptr);
        EXPECT_FALSE(store().ReadText(path).has_value());
        // A missing file also gives null but logs no error, so this message is what separates a
        // refused path from an absent file.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused path"));
        EXPECT_FALSE(store().Exists(path));
    }
    EXPECT_TRUE(store().LoadAll<TextAsset>("..").empty());
    // The plain spelling still loads, so the refusals above depend on the path and not on the file
    // or the state of the store.
    EXPECT_EQ(store().Load<TextAsset>("inside")->text(), "fine");
}

// Absence is an ordinary answer, so callers must check for null themselves. Errors are kept for
// files that exist but cannot be used, and for refused paths.
TEST_F(ResourceStoreTest, AMissingAssetIsNullWithoutAnError) {
    LogCapture log;
    EXPECT_EQ(store().Load<TextAsset>("Nothing/Here"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ResourceStoreTest, LoadedAssetsAreCachedUntilNobodyHoldsThem) {
    Write("Keep.txt", "keep");
    Write("Drop.txt", "drop");
    Write("Icons/Dot.json", R"({"shape": "Circle", "color": "#FF0000", "size": [8, 8]})");
    Write("Templates/Holder.json",
          R"({"name": "Holder", "components": [{"type": "Everything", "fields": {"_icon": "Icons/Dot"}}]})");

    // Holding this pointer is what keeps the entry in the cache when unused assets are unloaded
    // below.
    std::shared_ptr<TextAsset> keep = store().Load<TextAsset>("Keep");
    EXPECT_EQ(store().Load<TextAsset>("Keep"), keep);
    // The result is dropped at once, which leaves the cache as the sole holder.
    store().Load<TextAsset>("Drop");
    store().Load<engine::TemplateAsset>("Templates/Holder");
    // Four entries from three load calls: Keep, Drop, Holder, and the sprite Dot that Holder's
    // _icon field pulled in.
    EXPECT_EQ(store().cachedCount(), 4u);

    // The sprite is only held by the template: it goes once the template has gone.
    EXPECT_EQ(store().UnloadUnused(), 3u);
    // Drop, Holder and Dot all went in one call. Dot became unused just when Holder was removed,
    // so a single check of each entry could have left it behind.
    EXPECT_EQ(store().cachedCount(), 1u);
    // Comparing pointers shows that the same object is returned, not a fresh read of the file.
    EXPECT_EQ(store().Load<TextAsset>("Keep"), keep);
}

TEST_F(ResourceStoreTest, SpritesComeFromPngHeadersOrShapeDescriptors) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x00\0\0\0\x40\x08\x06\0\0\0";
    // The length comes from sizeof because the data contains zero bytes, at which a plain string
    // conversion would stop. One is subtracted for the terminator that the compiler adds to the
    // literal.
    std::string png(kPng, sizeof(kPng) - 1);
    Write("Sprites/Icon.png", png);
    Write("Sprites/Ball.json", R"({"shape": "Circle", "color": "#00FF0080", "size": [32, 16]})");
    Write("Sprites/Broken.png", "not a png at all, just text");

    auto icon = store().Load<Sprite>("Sprites/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->shape(), engine::SpriteShape::Image);
    // The file holds no pixel data, so the size has to come from the header alone.
    EXPECT_EQ(icon->size(), engine::Vector2Int(256, 64));
    // An image sprite keeps the full file path with its extension, unlike the asset path used to
    // load it.
    EXPECT_EQ(icon->imageFile(), root() / "Sprites/Icon.png");

    auto ball = store().Load<Sprite>("Sprites/Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->shape(), engine::SpriteShape::Circle);
    EXPECT_EQ(ball->size(), engine::Vector2Int(32, 16));
    // The fourth hex pair is alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(ball->color().a, 128.0f / 255.0f, 1e-6f);

    LogCapture log;
    EXPECT_EQ(store().Load<Sprite>("Sprites/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sprites/Broken.png: not a PNG image"));
}

TEST_F(ResourceStoreTest, AudioClipsReadTheirLengthFromWavHeaders) {
    Write("Sounds/Tone.wav", Wav(22050, 2, 0.5));
    std::string truncated = Wav(8000, 1, 1.0);
    // Keeps the 44 header bytes and 4000 bytes of sound, while the header still announces a full
    // second. At 8000 frames a second and 2 bytes a frame that is 2000 frames, or 0.25 seconds:
    // the length follows the data present, not the announced size.
    Write("Sounds/Cut.wav", truncated.substr(0, 44 + 4000));
    // Has the outer RIFF and WAVE marks but no usable content after them, so checking the marks
    // alone would let it through.
    Write("Sounds/Fake.wav", "RIFF....WAVEjunk");

    auto tone = store().Load<AudioClip>("Sounds/Tone");
    ASSERT_NE(tone, nullptr);
    // Two channels must not double the result: length counts frames, not single samples.
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    EXPECT_EQ(tone->frequency(), 22050);
    EXPECT_FLOAT_EQ(store().Load<AudioClip>("Sounds/Cut")->length(), 0.25f);

    LogCapture log;
    EXPECT_EQ(store().Load<AudioClip>("Sounds/Fake"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sounds/Fake.wav: not a readable WAV file"));
}

// The index is appended to the given prefix and counted upwards. With Map2 absent the series ends
// after Map0 and Map1, and Map3 is not reached.
TEST_F(ResourceStoreTest, ASeriesStopsAtTheFirstMissingIndex) {
    Write("Maps/Map0.txt", "0");
    Write("Maps/Map1.txt", "1");
    Write("Maps/Map3.txt", "3");
    auto maps = store().LoadSeries<TextAsset>("Maps/Map", 0);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[1]->name(), "Map1");
    // Starting on the gap gives an empty series even though Map3 exists.
    EXPECT_TRUE(store().LoadSeries<TextAsset>("Maps/Map", 2).empty());
}

// The main scene names the game's component types, which the engine alone does not know; the
// system tests load it whole.
TEST(DefaultContentRoot, IsFoundFromTheExecutableAndHoldsTheMainScene) {
    std::filesystem::path found = engine::ResourceStore::FindDefaultContentRoot();
    // An empty path means the search found nothing, and the steps below need a real folder.
    ASSERT_FALSE(found.empty());
    engine::Engine e;
    auto& store = e.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(found);
    EXPECT_TRUE(store.Exists("Scenes/Main", engine::AssetKind::Scene));
}

}  // namespace

// Engines started one after another on the same content (a run and its relaunch checks) parse each
// document once; a file rewritten in between is parsed again, and broken text is never kept.
TEST_F(ResourceStoreTest, EnginesSharingParsedDocumentsParseEachFileOnceAndAChangedFileAgain) {
    // Held by a shared pointer so that the stores of all three engines can use the same set of
    // documents.
    auto documents = std::make_shared<engine::DocumentCache>();
    Write("Templates/Cell.json", R"({"name": "Cell", "components": []})");
    Write("Templates/Broken.json", R"({"name": )");
    store().ShareDocuments(documents);
    ASSERT_NE(store().Load<engine::TemplateAsset>("Templates/Cell"), nullptr);
    EXPECT_EQ(documents->size(), 1u);

    // A new engine has no loaded assets yet, so its load cannot be answered from the first store's
    // asset cache and has to go through the shared documents.
    engine::Engine second;
    auto& other = second.GetSystem<engine::ResourceStore>();
    other.SetContentRoot(root());
    other.ShareDocuments(documents);
    auto cell = other.Load<engine::TemplateAsset>("Templates/Cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->root().name(), "Cell");
    EXPECT_EQ(documents->size(), 1u) << "read again, parsed once";

    engine::Engine third;
    auto& changed = third.GetSystem<engine::ResourceStore>();
    changed.SetContentRoot(root());
    changed.ShareDocuments(documents);
    // Rewritten while the shared cache still holds the old document, so returning that one would
    // give the name Cell instead of Cell2.
    Write("Templates/Cell.json", R"({"name": "Cell2", "components": []})");
    auto rewritten = changed.Load<engine::TemplateAsset>("Templates/Cell");
    ASSERT_NE(rewritten, nullptr);
    EXPECT_EQ(rewritten->root().name(), "Cell2");

    LogCapture log;
    EXPECT_EQ(changed.Load<engine::TemplateAsset>("Templates/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Templates/Broken.json: broken JSON text"));
    // The count of one also shows that the rewritten Cell took the place of its old document
    // rather than being added beside it.
    EXPECT_EQ(documents->size(), 1u) << "the broken file is not kept";
}
