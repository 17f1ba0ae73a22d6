// Host file names (UTF-8) and the code-page-437 names the program works with.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The code-page-437 spelling of a host name when each of its characters has one (ASCII
/// stays as it is); nothing for a name with other characters or that is no UTF-8.
std::optional<std::string> Cp437NameOf(std::string_view hostName);
/// The host name in code page 437 where each character has a form there, "_" elsewhere.
std::string DosSpellingOf(std::string_view hostName);
/// The name the program sees for a host name: its code-page-437 spelling, else its 8.3 form
/// (ShortNameOf), through which it is opened.
std::string DosNameOf(std::string_view hostName);
/// A code-page-437 name (or path) as the host spells it, in UTF-8.
std::string HostNameOf(std::string_view dosName);
/// Host text such as a command-line argument in code page 437: each "/"-separated part as
/// DosNameOf gives it.
std::string DosTextOfHost(std::string_view hostText);

}  // namespace platform
