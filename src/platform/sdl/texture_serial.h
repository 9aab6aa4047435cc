#pragma once

#include <cstdint>

namespace sb {

/// A number no other texture of this process had or will have, unlike its address: a freed
/// texture's memory comes back for the next picture. Never 0.
inline std::uint64_t NextTextureSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace sb
