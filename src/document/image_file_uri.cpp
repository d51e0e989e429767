#include "document/image_file_uri.h"

#include <string_view>

namespace qvr::document {

namespace {

bool HasDriveLetter(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// The ASCII characters a URI path carries as they stand: the unreserved
// ones, the sub-delimiters, ":", "@" and the "/" between segments.
bool StaysInPath(char c) {
  static constexpr std::string_view kKept = "-._~!$&'()*+,;=:@/";
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         kKept.find(c) != std::string_view::npos;
}

std::string EncodePath(const std::string& path) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || StaysInPath(c)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    }
  }
  return encoded;
}

// A relative reference whose first segment holds a colon would be read as a
// scheme ("chart:1.svg"); a leading "./" keeps it a path.
std::string RelativeReference(const std::string& path) {
  const std::string encoded = EncodePath(path);
  const std::size_t colon = encoded.find(':');
  if (colon != std::string::npos && colon < encoded.find('/')) return "./" + encoded;
  return encoded;
}

}  // namespace

std::string ImageFileUri(const std::string& path) {
  if (path.empty() || HasDriveLetter(path)) return "file:///" + path;
  if (path.front() == '/') return "file://" + EncodePath(path);
  return RelativeReference(path);
}

}  // namespace qvr::document
