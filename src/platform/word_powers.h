#ifndef QVR_PLATFORM_WORD_POWERS_H_
#define QVR_PLATFORM_WORD_POWERS_H_

#include <array>

// The powers of a small base that fit a 128-bit word, worked out when
// compiled: the exact readings and quotients scale by them in one
// multiplication.
namespace qvr {

// base^0 to base^top; base^top must stay below 2^128.
template <unsigned kBase, int kTop>
constexpr std::array<unsigned __int128, kTop + 1> WordPowers() {
  std::array<unsigned __int128, kTop + 1> powers{};
  powers[0] = 1;
  for (int i = 1; i <= kTop; ++i) powers[i] = powers[i - 1] * kBase;
  return powers;
}

}  // namespace qvr

#endif  // QVR_PLATFORM_WORD_POWERS_H_
