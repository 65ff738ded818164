#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DocumentFields.h"

namespace game {

/// A packed or stored document that cannot be read into its record types.
class DocumentError : public std::runtime_error {
  public:
    DocumentError(const std::string& document, const std::string& problem)
        : std::runtime_error(document + ": " + problem), document_(document) {}
    const std::string& document() const { return document_; }

  private:
    std::string document_;
};

class DocumentReader;

/// Reads every member that DOCUMENT_FIELDS lists for `record` from the reader's object, by the reader's
/// rules.
template <DocumentRecord T>
void ReadRecord(const DocumentReader& reader, T& record);

/// Reads one JSON object member by member into a record: members the record does not know are ignored,
/// absent (or null) members keep the record's default, a member of the wrong type throws DocumentError
/// naming the document and the member's path ("LevelInfos[2].TargetScore").
class DocumentReader {
  public:
    DocumentReader(const nlohmann::json& object, std::string document, std::string path = {});

    void Read(const char* member, bool& out) const;
    void Read(const char* member, int& out) const;
    void Read(const char* member, std::int64_t& out) const;
    void Read(const char* member, float& out) const;
    void Read(const char* member, std::string& out) const;
    void Read(const char* member, std::map<std::string, int>& out) const;
    /// Any JSON value, kept as it is (members whose type the documents leave open).
    void Read(const char* member, nlohmann::json& out) const;

    template <class E>
    requires std::is_enum_v<E>
    void Read(const char* member, E& out) const {
        const nlohmann::json* value = Find(member);
        if (!value) return;
        out = static_cast<E>(ReadEnum(member, *value, EnumNames<E>::values));
    }

    /// A record of its own, an object in the document.
    template <DocumentRecord T>
    void Read(const char* member, T& out) const {
        const nlohmann::json* value = Find(member);
        if (!value) return;
        if (!value->is_object()) Fail(member, "an object", *value);
        ReadRecord(DocumentReader(*value, document_, Path(member)), out);
    }

    /// A member the document may leave out: empty then, else read by the rule of `T`.
    template <class T>
    void Read(const char* member, std::optional<T>& out) const {
        if (!Find(member)) return;
        T value{};
        Read(member, value);
        out = std::move(value);
    }

    /// A list of records, each read by `ReadRecord(DocumentReader&, T&)`.
    template <class T>
    void Read(const char* member, std::vector<T>& out) const {
        const nlohmann::json* value = Find(member);
        if (!value) return;
        if (!value->is_array()) Fail(member, "a list", *value);
        out.clear();
        out.reserve(value->size());
        for (std::size_t i = 0; i < value->size(); ++i) {
            const auto& item = (*value)[i];
            const std::string itemPath = Path(member) + "[" + std::to_string(i) + "]";
            if (!item.is_object()) FailAt(itemPath, "an object", item);
            T record{};
            DocumentReader reader(item, document_, itemPath);
            ReadRecord(reader, record);
            out.push_back(std::move(record));
        }
    }

    const std::string& document() const { return document_; }

  private:
    const nlohmann::json* Find(const char* member) const;
    std::string Path(const char* member) const;
    int ReadEnum(const char* member, const nlohmann::json& value,
                 const std::vector<std::pair<int, std::string_view>>& names) const;
    [[noreturn]] void Fail(const char* member, const char* expected, const nlohmann::json& found) const;
    [[noreturn]] void FailAt(const std::string& path, const char* expected,
                             const nlohmann::json& found) const;

    const nlohmann::json& object_;
    std::string document_;
    std::string path_;
};

/// Parses a whole document: DocumentError when the text is not JSON, is not an object, or a member has the
/// wrong type.
template <class T>
T ParseDocument(std::string_view text, const std::string& document);

/// The JSON value of a whole text, or DocumentError with the line and column of the first fault.
nlohmann::json ParseJson(std::string_view text, const std::string& document);

template <DocumentRecord T>
void ReadRecord(const DocumentReader& reader, T& record) {
    VisitFields(record, [&](const char* member, auto& value) { reader.Read(member, value); });
}

template <class T>
T ParseDocument(std::string_view text, const std::string& document) {
    const nlohmann::json root = ParseJson(text, document);
    if (!root.is_object()) throw DocumentError(document, "the document must be one JSON object");
    T result{};
    DocumentReader reader(root, document);
    ReadRecord(reader, result);
    return result;
}

}  // namespace game
