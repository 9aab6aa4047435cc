#include "platform/ui_components.h"

namespace sb {

TextColumns SplitColumns(const std::string& text, char mark) {
    const auto [head, tail] = SplitColumnViews(text, mark);
    return {std::string(head), std::string(tail)};
}

std::pair<std::string_view, std::string_view> SplitColumnViews(std::string_view text, char mark) {
    const std::size_t at = text.find(mark);
    if (at == std::string_view::npos) return {text, {}};
    std::string_view head = text.substr(0, at);
    // The padding only ever made sense in the font it was counted for.
    const std::size_t end = head.find_last_not_of(' ');
    head = head.substr(0, end == std::string_view::npos ? 0 : end + 1);
    return {head, text.substr(at)};
}

}  // namespace sb
