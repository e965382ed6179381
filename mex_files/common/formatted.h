// printf-style formatting into a string as long as the text it makes, for
// messages that must never be cut short (a long path, a long quoted name).
#pragma once

#include <cstdarg>
#include <string>

namespace cofil {

// The text of format and args; the caller ends args. Empty when the format
// cannot be applied.
std::string vformatted(const char* format, va_list args);

// The same for the arguments after format.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cofil
