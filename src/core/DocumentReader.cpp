/*
 * Turns JSON text into typed values and reports failures as DocumentError with the document's
 * name. ParseJson builds the JSON tree; a DocumentReader then wraps one object of it, and its Read
 * overloads look a member up through Find, check its kind and convert it. A missing or null member
 * leaves the output as it was, so defaults must be in place before reading. Mismatches throw with
 * the member's path.
 */
#include "core/DocumentReader.h"

#include <fmt/format.h>

#include "engine/prefs/BoundedJson.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
const char* KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_float:
            return "a fractional number";
        default:
            return "a number";
    }
}

// Whole numbers written as 3 or 3.0 both count; 3.5 does not.
bool WholeNumber(const nlohmann::json& value, long double& out) {
    if (value.is_number_integer()) {
        // Reads through the type the parser stored: a value above the signed 64-bit maximum would
        // change if fetched as std::int64_t.
        out = value.is_number_unsigned() ? static_cast<long double>(value.get<std::uint64_t>())
                                         : static_cast<long double>(value.get<std::int64_t>());
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The finite test is needed because infinity equals its own floor and would pass as whole.
        if (!std::isfinite(d) || std::floor(d) != d) return false;
        out = d;
        return true;
    }
    return false;
}

template <class Int>
bool ReadInteger(const nlohmann::json& value, Int& out) {
    long double number = 0;
    if (!WholeNumber(value, number)) return false;
    // The range check must precede the casts: 3000000000 exceeds the int maximum of 2147483647, so
    // it returns false with `out` untouched instead of being narrowed.
    if (number < static_cast<long double>(std::numeric_limits<Int>::min()) ||
        number > static_cast<long double>(std::numeric_limits<Int>::max()))
        return false;
    // Integers keep full 64-bit precision; only whole floats go through long double.
    if (value.is_number_unsigned())
        out = static_cast<Int>(value.get<std::uint64_t>());
    else if (value.is_number_integer())
        out = static_cast<Int>(value.get<std::int64_t>());
    else
        out = static_cast<Int>(number);
    return true;
}
}  // namespace

// Holds a reference to `object`, not a copy, so the JSON must outlive the reader.
DocumentReader::DocumentReader(const nlohmann::json& object, std::string document, std::string path)
    : object_(object), document_(std::move(document)), path_(std::move(path)) {}

const nlohmann::json* DocumentReader::Find(const char* member) const {
    auto it = object_.find(member);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

// Path "LevelInfos[2]" and member "TargetScore" give "LevelInfos[2].TargetScore"; a root reader
// has an empty path and adds no leading dot.
std::string DocumentReader::Path(const char* member) const {
    return path_.empty() ? std::string(member) : path_ + "." + member;
}

void DocumentReader::Fail(const char* member, const char* expected, const nlohmann::json& found) const {
    FailAt(Path(member), expected, found);
}

void DocumentReader::FailAt(const std::string& path, const char* expected,
                            const nlohmann::json& found) const {
    throw DocumentError(document_,
                        fmt::format("member '{}' must be {}, found {}", path, expected, KindOf(found)));
}

void DocumentReader::Read(const char* member, bool& out) const {
    const nlohmann::json* value = Find(member);
    if (!value) return;
    if (!value->is_boolean()) Fail(member, "true or false", *value);
    out = value->get<bool>();
}

void DocumentReader::Read(const char* member, int& out) const {
    const nlohmann::json* value = Find(member);
    if (value && !ReadInteger(*value, out)) Fail(member, "a 32-bit integer", *value);
}

void DocumentReader::Read(const char* member, std::int64_t& out) const {
    const nlohmann::json* value = Find(member);
    if (value && !ReadInteger(*value, out)) Fail(member, "a 64-bit integer", *value);
}

void DocumentReader::Read(const char* member, float& out) const {
    const nlohmann::json* value = Find(member);
    if (!value) return;
    if (!value->is_number()) Fail(member, "a number", *value);
    // Beyond float's range a number would quietly become infinity.
    const double number = value->get<double>();
    // Written as a negated `<=` so that NaN, for which `<=` is false, is refused too; 1e39 is
    // refused since float ends near 3.4e38.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max()))
        Fail(member, "a number within the range of float", *value);
    out = static_cast<float>(number);
}

void DocumentReader::Read(const char* member, std::string& out) const {
    const nlohmann::json* value = Find(member);
    if (!value) return;
    if (!value->is_string()) Fail(member, "a string", *value);
    out = value->get<std::string>();
}

void DocumentReader::Read(const char* member, std::map<std::string, int>& out) const {
    const nlohmann::json* value = Find(member);
    if (!value) return;
    if (!value->is_object()) Fail(member, "an object of names and integers", *value);
    // The document's object replaces the default map instead of merging with it; an empty object
    // leaves an empty map.
    out.clear();
    for (const auto& [key, item] : value->items()) {
        int number = 0;
        // Unlike a null member, a null entry is an error here, reported with its key added to the
        // path.
        if (!ReadInteger(item, number)) FailAt(Path(member) + "." + key, "a 32-bit integer", item);
        out[key] = number;
    }
}

void DocumentReader::Read(const char* member, nlohmann::json& out) const {
    if (const nlohmann::json* value = Find(member)) out = *value;
}

int DocumentReader::ReadEnum(const char* member, const nlohmann::json& value,
                             const std::vector<std::pair<int, std::string_view>>& names) const {
    // Collects the choices as the loop passes them, such as "Rotate_N_Revolve (0), Rotate (1)",
    // for the message thrown when nothing matches.
    std::string known;
    for (const auto& [number, name] : names) {
        if (value.is_string() && value.get<std::string>() == name) return number;
        // Numbers match too: for AllowedRotations, 1 or 1.0 selects Rotate, but the string "1"
        // does not.
        int given = 0;
        if (ReadInteger(value, given) && given == number) return number;
        known += fmt::format("{}{} ({})", known.empty() ? "" : ", ", name, number);
    }
    throw DocumentError(
        document_, fmt::format("member '{}' must be one of {}, found {}", Path(member), known, value.dump()));
}

nlohmann::json ParseJson(std::string_view text, const std::string& document) {
    // The parse_error handler must stay ahead of the general one, since nlohmann's parse_error
    // derives from its exception class.
    try {
        return engine::ParseBoundedJson(text);
    } catch (const engine::JsonLimitError& error) {
        throw DocumentError(document, error.what());
    } catch (const nlohmann::json::parse_error& error) {
        // Turn the byte offset into the line and column an editor shows.
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw DocumentError(document, fmt::format("not valid JSON at line {}, column {}", line, column));
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double (1e400) is refused by the parser without a place.
        throw DocumentError(document, fmt::format("not readable JSON: {}", error.what()));
    }
}

}  // namespace game
