#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A record's members are listed once, and that one list serves reading and writing alike:
//
//     DOCUMENT_FIELDS(StoreItem, Cost, Currency, Key)
//
// after the struct, in its namespace, defines `VisitFields(record, visit)`, which calls
// `visit("Cost", record.Cost)` and so on in the list's order. A member's name in the document is its name in
// the record. To add a field, add the member (with its default) to the struct and its name to the record's
// list. The member's type picks its rule: bool, int, std::int64_t, float, std::string, an enumeration with
// EnumNames, std::map<std::string, int>, nlohmann::json, another listed record (an object), a std::vector of
// them, or a std::optional of any of these (empty when the document leaves the member out).
#define DOCUMENT_FIELDS(Record, ...)                           \
    template <class Self, class Visit>                         \
    requires std::is_same_v<std::remove_const_t<Self>, Record> \
    void VisitFields(Self& record, Visit&& visit) {            \
        DOCUMENT_FOR_EACH(DOCUMENT_VISIT_FIELD, __VA_ARGS__)   \
    }

#define DOCUMENT_VISIT_FIELD(member) visit(#member, record.member);

// Applies `macro` to each argument in turn: up to 86 of them; a longer list does not compile.
#define DOCUMENT_FOR_EACH(macro, ...) __VA_OPT__(DOCUMENT_EXPAND(DOCUMENT_FOR_EACH_NEXT(macro, __VA_ARGS__)))
#define DOCUMENT_FOR_EACH_NEXT(macro, first, ...) \
    macro(first) __VA_OPT__(DOCUMENT_FOR_EACH_AGAIN DOCUMENT_PARENS(macro, __VA_ARGS__))
#define DOCUMENT_FOR_EACH_AGAIN() DOCUMENT_FOR_EACH_NEXT
#define DOCUMENT_PARENS ()
// Each level rescans four times what the one below it does: enough scans for 86 arguments.
#define DOCUMENT_EXPAND(...) \
    DOCUMENT_EXPAND3(DOCUMENT_EXPAND3(DOCUMENT_EXPAND3(DOCUMENT_EXPAND3(__VA_ARGS__))))
#define DOCUMENT_EXPAND3(...) \
    DOCUMENT_EXPAND2(DOCUMENT_EXPAND2(DOCUMENT_EXPAND2(DOCUMENT_EXPAND2(__VA_ARGS__))))
#define DOCUMENT_EXPAND2(...) \
    DOCUMENT_EXPAND1(DOCUMENT_EXPAND1(DOCUMENT_EXPAND1(DOCUMENT_EXPAND1(__VA_ARGS__))))
#define DOCUMENT_EXPAND1(...) __VA_ARGS__

namespace game {

/// Names of an enumeration's values, in the order of their numbers.
template <class E>
struct EnumNames;

/// A struct whose members DOCUMENT_FIELDS lists.
template <class T>
concept DocumentRecord = requires(T& record) {
    VisitFields(record, [](const char*, auto&) {});
};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

/// The JSON value of a listed record (an object with every listed member), of a list of them, or of one
/// member: what DocumentReader reads back as the same value. Enumerations are written by name.
template <class T>
nlohmann::json DocumentValue(const T& value) {
    if constexpr (DocumentRecord<const T>) {
        nlohmann::json object = nlohmann::json::object();
        VisitFields(value,
                    [&](const char* member, const auto& field) { object[member] = DocumentValue(field); });
        return object;
    } else if constexpr (std::is_enum_v<T>) {
        for (const auto& [number, name] : EnumNames<T>::values)
            if (number == static_cast<int>(value)) return std::string(name);
        return static_cast<int>(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? DocumentValue(*value) : nlohmann::json();
    } else if constexpr (IsList<T>::value) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& item : value) list.push_back(DocumentValue(item));
        return list;
    } else {
        return nlohmann::json(value);
    }
}

}  // namespace game
