// The address rules both web clients share (the native one on libcurl, the browser's on fetch):
// the scheme of an address, our own relative file: addresses, and what a file: address names.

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

std::optional<std::string> WebClient::FilePathOf(const std::string& address, std::string& error) {
  const std::string scheme = SchemeOf(address);
  if (scheme == "http" || scheme == "https") return std::nullopt;
  if (scheme != "file") {
    error = scheme.empty() ? "the address has no scheme" : "the scheme \"" + scheme + "\" is not fetched";
    return std::nullopt;
  }
  std::string path = address.substr(5);
  if (path.rfind("//", 0) == 0) {
    // file://host/path: only the local host.
    const auto slash = path.find('/', 2);
    const std::string host = path.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (!host.empty() && host != "localhost") {
      error = "file addresses on another host are not fetched";
      return std::nullopt;
    }
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  if (path.empty()) {
    error = "the file address names no file";
    return std::nullopt;
  }
  return path;
}

} // namespace sp::web
