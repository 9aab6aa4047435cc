#include "platform/ui_components.h"

namespace sb {

TextColumns SplitColumns(const std::string& text, char mark) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) return {text, {}};
    std::string head = text.substr(0, at);
    // The padding only ever made sense in the font it was counted for.
    head.erase(head.find_last_not_of(' ') + 1);
    return {std::move(head), text.substr(at)};
}

}  // namespace sb
