// printf-style formatting into a string as long as the text it makes, for
// messages that must never be cut short (a long path, a long quoted name).
#pragma once

#include <cstdarg>
#include <string>

namespace cofil {

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same from a va_list, which it leaves to the caller to end.
std::string vformatted(const char* format, va_list args);

}  // namespace cofil
