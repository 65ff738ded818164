#pragma once
#include <string>
#include <typeinfo>

namespace engine {

/// Readable class name of a dynamic type, for log lines (and the default names of components); each type's
/// name is worked out once.
const std::string& TypeName(const std::type_info& type);
template <class T>
const std::string& TypeName(const T& object) {
    return TypeName(typeid(object));
}

}  // namespace engine
