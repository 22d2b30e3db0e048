/*
 * Turns a content path and an asset kind into a shared, loaded asset. LoadAsset checks the path,
 * looks in the cache, finds the file by folder and extension precedence, and hands it to a reader
 * for its kind; documents branch again into templates, scenes and data assets. Decoding a document
 * can come back into LoadAsset for the assets it names, so the set of keys being loaded stops
 * cycles while the cache lets several documents share one asset. Readers log their reason and
 * return null, and a failed load leaves nothing in the cache. Changing the root or the overlays
 * empties the cache, because the same path may then mean another file.
 */
#include "engine/resources/ResourceStore.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/BuildContext.h"
#include "engine/resources/DataAsset.h"
#include "engine/resources/DecodeContext.h"
#include "engine/resources/DocumentBuilder.h"
#include "engine/resources/DocumentCache.h"
#include "engine/resources/DocumentParser.h"
#include "engine/resources/FieldCodec.h"
#include "engine/resources/SceneAsset.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TypeRegistry.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Content is ours, but a runaway file must not exhaust memory.
constexpr uintmax_t kMaxFileBytes = uintmax_t{64} << 20;
// Enough for the chunks a WAV file puts before its samples.
constexpr size_t kAudioHeadBytes = 64 * 1024;
// Counts the executable's own folder, so the search climbs at most seven folders above it.
constexpr int kContentSearchLevels = 8;

// The order is a precedence within one folder: a sprite with both a .png and a .json there loads
// the .png. Kinds without a case of their own are documents and use .json.
const std::vector<std::string_view>& Extensions(AssetKind kind) {
    static const std::vector<std::string_view> kText{".json", ".txt"};
    static const std::vector<std::string_view> kSprite{".png", ".json"};
    static const std::vector<std::string_view> kAudio{".wav", ".ogg"};
    static const std::vector<std::string_view> kDocument{".json"};
    switch (kind) {
        case AssetKind::Text:
            return kText;
        case AssetKind::Sprite:
            return kSprite;
        case AssetKind::Audio:
            return kAudio;
        default:
            return kDocument;
    }
}

// Paths may come from outside; only printable characters reach the log.
std::string Printable(std::string_view text) {
    std::string out;
    // Works byte by byte, so a two-byte UTF-8 letter becomes two question marks. Text past 200
    // bytes is dropped.
    for (char c : text.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// Returns the reason for refusal, or null when the path is acceptable. It does not log, which lets
// Exists and ListAssets test paths quietly; CheckPath is the logging form.
const char* PathProblem(std::string_view path, bool allowEmpty) {
    if (path.empty()) return allowEmpty ? nullptr : "empty path";
    if (path.find('\0') != std::string_view::npos) return "NUL character";
    if (path.find('\\') != std::string_view::npos) return "backslash";
    if (path.front() == '/') return "absolute path";
    if (path.find(':') != std::string_view::npos) return "drive or scheme";
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "Maps/" the second round
    // starts at 5, equal to the size, and finds an empty segment. For "Maps" the next start is 5,
    // past the size of 4, and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) return "empty segment";
        if (segment == "..") return "parent segment";
        if (segment == ".") return "dot segment";
        start = end + 1;
    }
    return nullptr;
}

bool CheckPath(std::string_view path, bool allowEmpty) {
    const char* problem = PathProblem(path, allowEmpty);
    if (!problem) return true;
    Log::Error("Resources: refused path \"" + Printable(path) + "\": " + problem);
    return false;
}

// With limit 0 the whole file is read and the 64 MB cap applies. Any other limit reads at most
// that many bytes from the front, whatever the file's size. An empty file gives an empty string,
// not a failure.
std::optional<std::string> ReadFile(const fs::path& file, const std::string& relative, size_t limit = 0) {
    std::error_code ec;
    uintmax_t size = fs::file_size(file, ec);
    if (ec || (limit == 0 && size > kMaxFileBytes)) {
        Log::Error(relative + ": cannot be read" + (ec ? "" : " (larger than 64 MB)"));
        return std::nullopt;
    }
    // With a limit of 65536, a 10 MB file yields 65536 bytes and a 20000-byte file yields 20000.
    size_t wanted =
        limit == 0 ? static_cast<size_t>(size) : static_cast<size_t>(std::min<uintmax_t>(size, limit));
    std::ifstream in(file, std::ios::binary);
    std::string bytes(wanted, '\0');
    // A file that shrank after its size was taken gives a short read, which fails here instead of
    // returning zero padding.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(wanted))) {
        Log::Error(relative + ": cannot be read");
        return std::nullopt;
    }
    return bytes;
}

// The kind is part of the key because one path can name several assets: the same .json loaded as
// text and as a data asset gives two separate entries. The set of running loads uses the same
// keys.
std::string CacheKey(std::string_view path, AssetKind kind) {
    return std::to_string(static_cast<int>(kind)) + ":" + std::string(path);
}

std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Members left out keep their defaults, so an empty object gives a white rectangle of 1 by 1. An
// unknown member refuses the whole descriptor, which makes a misspelt name show up.
std::shared_ptr<Asset> ReadSpriteDescriptor(const std::string& relative, const std::string& text) {
    std::optional<JsonValue> json = Json::Parse(text);
    if (!json || !json->is_object()) {
        Log::Error(relative + ": broken sprite descriptor");
        return nullptr;
    }
    SpriteShape shape = SpriteShape::Rectangle;
    Vector2Int size{1, 1};
    Color color = Color::white();
    // No store is passed, unlike in ReadData: the three members are plain values that name no
    // assets.
    DecodeContext context(nullptr, nullptr);
    for (const auto& [key, value] : json->items()) {
        context.EnterMember(key);
        bool ok = key == "shape"   ? FieldCodec::DecodePlain(value, context, shape)
                  : key == "size"  ? FieldCodec::DecodePlain(value, context, size)
                  : key == "color" ? FieldCodec::DecodePlain(value, context, color)
                                   : context.Fail("unknown member");
        context.Leave();
        if (!ok) {
            Log::Error(relative + ": " + context.error());
            return nullptr;
        }
    }
    if (size.x <= 0 || size.y <= 0) {
        Log::Error(relative + ": size: expected positive pixel sizes");
        return nullptr;
    }
    return std::make_shared<Sprite>(shape, size, color);
}

// Only the head is read: the samples stay on disk for the audio backend.
std::shared_ptr<Asset> ReadAudio(const fs::path& file, const std::string& relative,
                                 const std::string& extension) {
    std::error_code ec;
    // The full size is needed beside the head, since the head stops at 64 KB and cannot tell how
    // long the file is.
    uintmax_t size = fs::file_size(file, ec);
    std::optional<std::string> head = ReadFile(file, relative, kAudioHeadBytes);
    if (!head || ec) return nullptr;
    if (extension == ".ogg") {
        if (head->rfind("OggS", 0) != 0) {
            Log::Error(relative + ": not an Ogg file");
            return nullptr;
        }
        // Ogg files get a signature check and nothing more, so their clip carries a default format
        // instead of a measured one.
        return std::make_shared<AudioClip>(file, AudioClip::WavFormat{});
    }
    std::optional<AudioClip::WavFormat> format = AudioClip::ReadWavHeader(*head, size);
    if (!format) {
        Log::Error(relative + ": not a readable WAV file");
        return nullptr;
    }
    return std::make_shared<AudioClip>(file, *format);
}

// Only the header is read, for the size; the pixels are the front end's business.
std::shared_ptr<Asset> ReadPngSprite(const fs::path& file, const std::string& relative) {
    // In a PNG the width and height end at byte 24, well inside the 64 bytes read.
    std::optional<std::string> head = ReadFile(file, relative, 64);
    if (!head) return nullptr;
    std::optional<Vector2Int> size = Sprite::PngSize(*head);
    if (!size) {
        Log::Error(relative + ": not a PNG image");
        return nullptr;
    }
    return std::make_shared<Sprite>(SpriteShape::Image, *size, Color::white(), file);
}

}  // namespace

fs::path ResourceStore::FindDefaultContentRoot() {
    std::error_code ec;
    // This link to the running program exists on Linux; where it cannot be read, the result is an
    // empty path.
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return {};
    // For /src/build/bin/game the folders tried are /src/build/bin, /src/build, /src and then /,
    // each with content/Resources added.
    for (int level = 0; level < kContentSearchLevels && !dir.empty(); ++level) {
        fs::path candidate = dir / "content" / "Resources";
        if (fs::is_directory(candidate, ec)) return candidate;
        // The file system root is its own parent, so climbing further would repeat the same test.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

void ResourceStore::SetContentRoot(fs::path root) {
    _root = std::move(root);
    // Assets already handed out live on with their holders. The next load of the same path makes a
    // new object, so old and new copies can exist side by side.
    _cache.clear();
}

void ResourceStore::AddOverlay(fs::path folder) {
    _overlays.push_back(std::move(folder));
    _cache.clear();
}

void ResourceStore::ClearOverlays() {
    _overlays.clear();
    _cache.clear();
}

// With overlays A then B and root R, the order is B, A, R. An unset root is left out, since
// joining a path to an empty folder would search the working directory.
std::vector<fs::path> ResourceStore::SearchOrder() const {
    std::vector<fs::path> order(_overlays.rbegin(), _overlays.rend());
    if (!_root.empty()) order.push_back(_root);
    return order;
}

// Callers must have checked the path first, because it is joined to the folders as it stands.
// Folders are the outer loop, so an overlay's .json sprite wins over a .png of the same path in
// the root. File system errors count as not found.
std::optional<ResourceStore::FoundFile> ResourceStore::Find(std::string_view path, AssetKind kind) const {
    std::error_code ec;
    for (const fs::path& folder : SearchOrder()) {
        for (std::string_view ext : Extensions(kind)) {
            std::string relative = std::string(path) + std::string(ext);
            fs::path file = folder / relative;
            if (fs::is_regular_file(file, ec)) return FoundFile{file, relative, std::string(ext)};
        }
    }
    return std::nullopt;
}

bool ResourceStore::Exists(std::string_view path) const {
    if (PathProblem(path, false)) return false;
    // These three kinds cover the rest as well: documents use .json, which the text kind already
    // tries.
    for (AssetKind kind : {AssetKind::Text, AssetKind::Sprite, AssetKind::Audio})
        if (Find(path, kind)) return true;
    return false;
}

bool ResourceStore::Exists(std::string_view path, AssetKind kind) const {
    return !PathProblem(path, false) && Find(path, kind).has_value();
}

std::optional<std::string> ResourceStore::ReadText(std::string_view path) const {
    if (!CheckPath(path, false)) return std::nullopt;
    std::optional<FoundFile> found = Find(path, AssetKind::Text);
    if (!found) return std::nullopt;
    return ReadFile(found->file, found->relative);
}

// Null stands for a refused, missing or broken asset, and a missing one is not logged here.
// Failures are not remembered, so a later call tries the file again.
std::shared_ptr<Asset> ResourceStore::LoadAsset(std::string_view path, AssetKind kind) {
    if (!CheckPath(path, false)) return nullptr;
    const std::string key = CacheKey(path, kind);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    std::optional<FoundFile> found = Find(path, kind);
    if (!found) return nullptr;
    // If A names B and B names A, the inner load of A finds its key already present and is
    // refused; without this the two would recurse without end.
    if (!_loading.insert(key).second) {
        Log::Error(found->relative + ": refers back to itself through the assets it names");
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Read(*found, kind);
    // Must come before the null check, or a broken file would be reported as a cycle on its next
    // load.
    _loading.erase(key);
    if (!asset) return nullptr;
    // Path and name are set after Read returns, so a data asset's Link and OnLoaded run before it
    // has either.
    asset->_path = std::string(path);
    asset->_name = LastSegment(path);
    _cache.emplace(key, asset);
    return asset;
}

std::shared_ptr<Asset> ResourceStore::Read(const FoundFile& found, AssetKind kind) {
    if (kind == AssetKind::Audio) return ReadAudio(found.file, found.relative, found.extension);
    if (kind == AssetKind::Sprite && found.extension == ".png")
        return ReadPngSprite(found.file, found.relative);
    std::optional<std::string> text = ReadFile(found.file, found.relative);
    if (!text) return nullptr;
    // Text assets keep the raw bytes, so a .json loaded as text is never parsed here and may be
    // malformed.
    if (kind == AssetKind::Text) return std::make_shared<TextAsset>(std::move(*text));
    if (kind == AssetKind::Sprite) return ReadSpriteDescriptor(found.relative, *text);
    return ReadDocument(found, kind, *text);
}

std::shared_ptr<Asset> ResourceStore::ReadDocument(const FoundFile& found, AssetKind kind,
                                                   const std::string& text) {
    std::shared_ptr<const JsonValue> json =
        _documents ? _documents->Parse(found.file.string(), text) : Json::ParseShared(text);
    if (!json) {
        Log::Error(found.relative + ": broken JSON text");
        return nullptr;
    }
    if (kind == AssetKind::Template) return ReadTemplate(found, *json);
    if (kind == AssetKind::Scene) return ReadScene(found, *json);
    return ReadData(found, *json);
}

std::shared_ptr<Asset> ResourceStore::ReadTemplate(const FoundFile& found, const JsonValue& json) {
    std::string error;
    // The parser receives the store so that it can load the assets the document names, which may
    // re-enter LoadAsset.
    std::shared_ptr<DocumentDef> def = DocumentParser::ParseTemplate(json, found.relative, *this, error);
    if (!def) {
        Log::Error(error);
        return nullptr;
    }
    // The object tree is built while def is still owned here; the next line moves it into the
    // asset, which keeps both.
    std::unique_ptr<GameObject> root = DocumentBuilder::BuildTemplate(engine(), *def);
    return std::make_shared<TemplateAsset>(std::move(root), std::move(def));
}

std::shared_ptr<Asset> ResourceStore::ReadScene(const FoundFile& found, const JsonValue& json) {
    std::string error;
    std::shared_ptr<DocumentDef> def = DocumentParser::ParseScene(json, found.relative, *this, error);
    if (!def) {
        Log::Error(error);
        return nullptr;
    }
    // A scene keeps its parsed definition, and no objects are built at load time.
    return std::make_shared<SceneAsset>(std::move(def));
}

std::shared_ptr<Asset> ResourceStore::ReadData(const FoundFile& found, const JsonValue& json) {
    auto refuse = [&](const std::string& reason) -> std::shared_ptr<Asset> {
        Log::Error(found.relative + ": " + reason);
        return nullptr;
    };
    if (!json.is_object() || !json.contains("type") || !json.at("type").is_string())
        return refuse("expected a data asset document {\"type\": ..., \"fields\": {...}}");
    for (const auto& [key, value] : json.items()) {
        (void)value;
        if (key != "type" && key != "fields") return refuse("unknown member \"" + key + "\"");
    }
    const std::string typeName = json.at("type").get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    // A registered component or record name is refused too, as it cannot be made as a data asset.
    if (!type || type->kind() != TypeKind::DataAsset) return refuse("unknown data asset type " + typeName);
    std::vector<FieldApplier> fields;
    if (json.contains("fields")) {
        DecodeContext context(this, nullptr);
        // Decoding only collects setters. The asset is made once all fields have decoded, so a bad
        // field never leaves a half-filled object. Without a "fields" member the asset keeps its
        // constructor's values.
        if (!FieldCodec::DecodeFields(json.at("fields"), *type, context, fields))
            return refuse("data asset " + typeName + ": field " + context.error());
    }
    std::shared_ptr<DataAsset> asset = type->MakeDataAsset();
    BuildContext build;
    // The setters cast this untyped pointer straight to the registered class, so they need that
    // class's own address, which can differ from the DataAsset pointer under multiple inheritance.
    void* target = type->FieldTarget(asset.get());
    for (const FieldApplier& apply : fields) apply(target, build);
    asset->_typeName = type->name();
    // Runs after the fields are set and may still refuse the asset by returning a reason; an empty
    // string accepts it. OnLoaded therefore sees only assets whose links were accepted.
    if (std::string refusal = asset->Link(); !refusal.empty())
        return refuse("data asset " + typeName + ": field " + refusal);
    asset->OnLoaded();
    return asset;
}

std::vector<std::string> ResourceStore::ListAssets(std::string_view folder, AssetKind kind) const {
    if (!CheckPath(folder, true)) return {};
    // The set sorts the paths and merges duplicates: a file present in both an overlay and the
    // root is listed once, and loading it later picks the overlay's.
    std::set<std::string> paths;
    const auto& extensions = Extensions(kind);
    for (const fs::path& base : SearchOrder()) {
        std::error_code ec;
        fs::path dir = folder.empty() ? base : base / std::string(folder);
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string ext = it->path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
            // Taken relative to the content folder, not the folder asked for, so listing "Maps"
            // gives "Maps/Map0", which can be passed to LoadAsset unchanged.
            fs::path relative = it->path().lexically_relative(base);
            relative.replace_extension();
            std::string path = relative.generic_string();
            // A file whose name holds a colon or backslash is skipped, since LoadAsset would
            // refuse its path.
            if (!PathProblem(path, false)) paths.insert(std::move(path));
        }
    }
    return {paths.begin(), paths.end()};
}

size_t ResourceStore::UnloadUnused() {
    size_t released = 0;
    bool changed = true;
    // Releasing an asset may leave the assets it held unused in turn.
    while (changed) {
        changed = false;
        for (auto it = _cache.begin(); it != _cache.end();) {
            // A count of one means the cache is the last holder. If a data asset holds a sprite
            // and the sprite is visited first, its count is 2 and it stays; the data asset goes,
            // and the next pass releases the sprite, giving 2 in total.
            if (it->second.use_count() == 1) {
                it = _cache.erase(it);
                ++released;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

void ResourceStore::LogWrongType(const Asset& asset, std::type_index wanted) const {
    std::string what;
    // For data assets the message adds the document type actually found beside the one the caller
    // asked for.
    if (auto* data = dynamic_cast<const DataAsset*>(&asset)) what = " (a " + data->typeName() + ")";
    Log::Error("Resources: " + asset.path() + what + " is not a " + TypeRegistry::Instance().NameOf(wanted));
}

}  // namespace engine
