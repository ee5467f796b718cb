#pragma once
// Colours the buttons and frames paint with, as colour references (0x00BBGGRR).

#include <QtGlobal>

namespace zeltan {

inline constexpr quint32 kWhite = 0x00FFFFFF;
inline constexpr quint32 kBlack = 0x00000000;

}  // namespace zeltan
