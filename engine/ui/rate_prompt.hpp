#pragma once

#include <functional>
#include <string>

#include "engine/component.hpp"

namespace engine {

class UiButton;
class UiText;

// The "rate this game" prompt: a modal panel with a title, a message and two buttons over a
// dimmed screen. While it is shown nothing else on any canvas can be clicked. Choosing either
// button closes the prompt, then runs that button's handler.
class RatePrompt : public Component {
 public:
  struct Choice {
    std::string text;
    std::function<void()> onChosen;
  };

  static constexpr int kSortOrder = 30000;

  // Shows the prompt in the current scene, replacing the texts of one already shown.
  static RatePrompt& Show(const std::string& title, const std::string& message, Choice rate, Choice later);
  // The prompt shown now, or null.
  static RatePrompt* Current();

  void Close();
  bool IsShown() const;

  UiText& Title() const { return *title_; }
  UiText& Message() const { return *message_; }
  UiButton& RateButton() const { return *rate_; }
  UiButton& LaterButton() const { return *later_; }

 private:
  void Build();
  void Choose(const std::function<void()>& handler);

  UiText* title_ = nullptr;
  UiText* message_ = nullptr;
  UiButton* rate_ = nullptr;
  UiButton* later_ = nullptr;
  std::function<void()> onRate_;
  std::function<void()> onLater_;
};

}  // namespace engine
