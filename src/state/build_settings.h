// Settings of the build: the interstitial unit the ad network issued for this game and the
// four outbound links. Release builds replace these placeholders with the real ones.
#pragma once

#include <string_view>

namespace tamsovar {

inline constexpr std::string_view interstitial_unit = "house-interstitial";

inline constexpr std::string_view link_discord = "https://tamsovar.example/community";
// the maker's other game, Quarrowind
inline constexpr std::string_view link_other_game = "https://tamsovar.example/quarrowind";
inline constexpr std::string_view link_privacy = "https://tamsovar.example/privacy";
inline constexpr std::string_view link_store_page = "https://tamsovar.example/store";

}  // namespace tamsovar
