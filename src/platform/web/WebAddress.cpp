// The address rules both web clients share (the native one on libcurl, the browser's on fetch):
// the scheme of an address, and our own relative file: addresses.

#include <cctype>
#include <optional>
#include <string>

#include "web/WebClient.hpp"

namespace sp::web {

std::string WebClient::SchemeOf(const std::string& address) {
  const auto colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = address.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char& c : scheme) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(u));
  }
  return scheme;
}

std::optional<std::string> WebClient::ResolveOwn(const std::string& base, const std::string& reference) {
  if (reference.empty() || !SchemeOf(reference).empty()) return reference;
  if (SchemeOf(base) != "file") return std::nullopt;
  // Our own relative file addresses: a sibling of the base document.
  const std::string path = base.substr(5);
  const auto slash = path.rfind('/');
  if (reference[0] == '/') return "file:" + reference;
  return "file:" + (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + reference;
}

} // namespace sp::web
