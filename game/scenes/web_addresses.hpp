#pragma once

#include <string>

// The web addresses the menus open: the maker's website, the maker's other game, and the page
// where the game is rated. They are build settings; a build without one hides the control that
// would open it. Tests put their own in place.
struct WebAddresses {
  std::string makerWebsite;
  std::string otherGame;
  std::string rate;

  // The addresses of this build, until a test replaces them.
  static WebAddresses& Current();
  // Those the build was configured with.
  static WebAddresses OfThisBuild();
};
