#include "document/image_file_uri.h"

#include <filesystem>

namespace qvr::document {

namespace {

bool HasDriveLetter(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// Only the characters that would end or change a file URI's path are
// encoded; everything else, Chinese file names included, stays readable.
std::string EncodePath(const std::string& path) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    if (c == ' ' || c == '%' || c == '#' || c == '?') {
      const auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace

std::string ImageFileUri(const std::string& path) {
  // A drive-letter path, and the empty path a host may pass before its
  // picture exists, keep the reference as hosts have always received it.
  if (path.empty() || HasDriveLetter(path)) return "file:///" + path;
  return "file://" + EncodePath(std::filesystem::absolute(path).string());
}

}  // namespace qvr::document
