/*
 * Keeps one changeable set of addresses, filled from the build's macros on first use.
 */
#include "game/scenes/web_addresses.hpp"

WebAddresses WebAddresses::OfThisBuild() { return {OMBREL_MAKER_URL, OMBREL_OTHER_GAME_URL, OMBREL_RATE_URL}; }

WebAddresses& WebAddresses::Current() {
  static WebAddresses addresses = OfThisBuild();
  return addresses;
}
