/*
 * Finds pictures by name, shares them between the nodes that show them, and draws either a picture
 * or a plain rectangle. setImage and draw both go through loadImageFile, whose cache holds only
 * for one version number of the engine's files. When that number changes, the next load empties
 * the cache, and each picture sprite looks its name up again the next time it is drawn.
 */
#include "engine/Sprite.h"

#include <dirent.h>

#include <map>
#include <set>
#include <vector>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Look.h"

namespace engine {

Sprite::Sprite() { setKindDefaults({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

std::shared_ptr<Image> loadImageFile(const std::string& file) {
    Engine& e = Engine::instance();
    // Buttons change images often: remember what each name found (a large
    // picture only while something shows it).
    struct Found {
        // Only one of the two is filled: kept owns a small picture, while shown merely watches a
        // large one, which goes when its last owner lets go.
        std::shared_ptr<Image> kept;
        std::weak_ptr<Image> shown;
    };
    static std::map<std::string, Found, std::less<>> found;
    static uint64_t version = ~0ull;
    if (version != e.files().version()) {
        found.clear();
        version = e.files().version();
    }
    auto it = found.find(file);
    if (it != found.end()) {
        if (it->second.kept) return it->second.kept;
        if (std::shared_ptr<Image> img = it->second.shown.lock()) return img;
        // The large picture was released in the meantime, so the stale entry goes and the file is
        // loaded again below.
        found.erase(it);
    }
    std::string path = e.files().fullPathFor(file);
    if (path.empty()) {
        e.platform().log("image not found: " + file);
        return nullptr;
    }
    std::shared_ptr<Image> img = e.backend()->loadImage(path);
    // A failure is not remembered: the next call for the same name tries the file again, and logs
    // again if it still fails.
    if (!img) e.platform().log("image could not be read: " + path + " (" + e.backend()->lastError() + ")");
    else found[file] = isLargePicture(*img) ? Found{nullptr, img} : Found{img, {}};
    return img;
}

bool isLargePicture(const Image& img) {
    Size s = imageSize(img);
    // The limit itself counts as large: 512 x 256 gives 131072 and is large, 400 x 300 gives
    // 120000 and is not.
    return s.width * s.height >= static_cast<float>(kLargePicturePixels);
}

void preloadImages(const std::string& only) {
    Engine& e = Engine::instance();
    if (!e.backend()) return;
    // Names as sprites ask for them, each found where a sprite would find it
    // (the first search folder that holds it).
    std::set<std::string> names;
    const std::vector<std::string>& given = e.files().searchPaths();
    const std::vector<std::string> folders = e.files().searchFolders();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // Both lists are matched by index, so with a filter set, a folder past the end of the
        // given names is skipped.
        if (!only.empty() && (i >= given.size() || given[i] != only)) continue;
        const std::string& folder = folders[i];
        DIR* d = opendir(folder.c_str());
        if (!d) continue;
        while (dirent* ent = readdir(d)) {
            std::string n = ent->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) names.insert(n);
        }
        closedir(d);
    }
    std::vector<std::string> paths;
    for (const std::string& n : names) {
        std::string p = e.files().fullPathFor(n);
        if (!p.empty()) paths.push_back(std::move(p));
    }
    e.backend()->preloadImages(paths);
}

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_unique<Sprite>();
    // A failed load destroys the new node here, so a caller never gets a sprite without its
    // picture.
    if (!s->setImage(file)) return nullptr;
    return s;
}

std::unique_ptr<Sprite> Sprite::createSolid(Size size, Color3B c) {
    auto s = std::make_unique<Sprite>();
    s->solid_ = true;
    s->setContentSize(size);
    s->setColor(c);
    return s;
}

bool Sprite::setImage(const std::string& file) {
    std::shared_ptr<Image> img = loadImageFile(file);
    if (!img) return false;
    image_ = std::move(img);
    file_ = file;
    filesVersion_ = Engine::instance().files().version();
    solid_ = false;
    noteVisualChange();
    setContentSize(imageSize(*image_));
    return true;
}

void Sprite::draw(DrawContext& ctx, const Affine& world) {
    Color4B tint(color(), opacity());
    Affine m = ctx.view * world;
    if (solid_) {
        ctx.backend->fillRect(Rect({0, 0}, contentSize()), m, painted(tint, Paint::Fill));
        return;
    }
    if (!image_) return;
    // The search folders changed (another look's pictures): the same name
    // may find another picture now.
    if (filesVersion_ != Engine::instance().files().version()) {
        // If the name finds nothing now, the old picture stays. The version is noted either way,
        // so a failed lookup is not repeated on every draw. The content size is left alone, so a
        // new picture of another size is drawn scaled into the old box.
        if (auto img = loadImageFile(file_)) image_ = std::move(img);
        filesVersion_ = Engine::instance().files().version();
    }
    tint = painted(tint, Paint::Tint);
    Size is = imageSize(*image_);
    if (is == contentSize()) ctx.backend->drawImage(*image_, m, tint, false);
    else ctx.backend->drawImageRect(*image_, Rect({0, 0}, contentSize()), m, tint, false);
}

} // namespace engine
