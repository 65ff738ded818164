#pragma once
#include <string>
#include <typeinfo>

namespace engine {

/// Readable class name of a dynamic type, for log lines.
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName(const T& object) {
    return TypeName(typeid(object));
}

}  // namespace engine
