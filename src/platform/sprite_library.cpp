#include "platform/sprite_library.h"

#include <algorithm>

namespace sb {

float SpriteImage::AlphaAt(float u, float v) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height * 4))
        return 1;
    const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
    const int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
    return rgba[static_cast<std::size_t>((y * width + x) * 4 + 3)] / 255.0f;
}

void SpriteLibrary::Add(const std::string& name, SpriteImage image) {
    auto& slot = sprites_[name];
    image.version = slot.version + 1;
    slot = std::move(image);
}

const SpriteImage* SpriteLibrary::Find(const std::string& name) const {
    const auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace sb
