#pragma once
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

/// std::from_chars, also for numbers with a fraction where the C++ library lacks it (the browser build's):
/// there the same grammar (an optional '-', no blanks, no '+', no hexadecimal) is read by strtod in the C
/// locale.
template <class Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& out) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<Number>) {
        std::string text(first, last);
        auto startsNumber = [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                   std::isalpha(static_cast<unsigned char>(c));
        };
        if (text.empty() ||
            !(startsNumber(text[0]) || (text[0] == '-' && text.size() > 1 && startsNumber(text[1]))))
            return {first, std::errc::invalid_argument};
        if (const auto x = text.find_first_of("xX"); x != std::string::npos) text.resize(x);
        char* stop = nullptr;
        errno = 0;
        const double value = std::strtod(text.c_str(), &stop);
        if (stop == text.c_str()) return {first, std::errc::invalid_argument};
        const char* after = first + (stop - text.c_str());
        if (errno == ERANGE ||
            (std::isfinite(value) && std::fabs(value) > std::numeric_limits<Number>::max()))
            return {after, std::errc::result_out_of_range};
        out = static_cast<Number>(value);
        return {after, std::errc{}};
    } else {
        return std::from_chars(first, last, out);
    }
#else
    return std::from_chars(first, last, out);
#endif
}

}  // namespace engine
