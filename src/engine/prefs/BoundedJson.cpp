/*
 * Turns text into a JSON value within JsonLimits: size is checked before parsing starts, nesting
 * while it runs. One entry point throws, and the other wraps it and turns its exceptions into a
 * reason.
 */
#include "engine/prefs/BoundedJson.h"

#include <fmt/format.h>

namespace engine {

nlohmann::json ParseBoundedJson(std::string_view text) {
    if (text.size() > JsonLimits::kMaxBytes)
        throw JsonLimitError(fmt::format("is larger than {} bytes", JsonLimits::kMaxBytes));
    // The callback sees each list and object as it opens, with the number of those around it.
    const nlohmann::json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t event,
                                                       nlohmann::json&) {
        // The outermost list or object opens at depth 0, so 64 nested ones open at depths 0 to 63
        // and a 65th throws.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= JsonLimits::kMaxDepth)
            throw JsonLimitError(
                fmt::format("nests lists or objects deeper than {} levels", JsonLimits::kMaxDepth));
        return true;
    };
    return nlohmann::json::parse(text, limit);
}

std::optional<nlohmann::json> TryParseBoundedJson(std::string_view text, std::string* problem) {
    try {
        return ParseBoundedJson(text);
    } catch (const JsonLimitError& error) {
        // JsonLimitError is not one of the library's exceptions, so it needs a handler of its own.
        if (problem) *problem = error.what();
    } catch (const nlohmann::json::exception&) {
        if (problem) *problem = "is not valid JSON";
    }
    return std::nullopt;
}

}  // namespace engine
