/*
 * Supplies the text to show, keeping a key's localized text in text_ until the localization
 * version changes.
 */
#include "engine/ui/ui_text.hpp"

#include <utility>

#include "engine/localization.hpp"

namespace engine {

UiText::UiText(std::string text, float fontSize, TextAlignment alignment)
    : text_(std::move(text)), fontSize_(fontSize), alignment_(alignment) {}

const std::string& UiText::Text() const {
  if (!key_.empty() && version_ != Localization::Version()) {
    text_ = Localization::Get(key_);
    version_ = Localization::Version();
  }
  return text_;
}

void UiText::SetText(std::string_view text) {
  // Without a key, Text() never looks up the localization, so the text set here stays.
  key_.clear();
  text_.assign(text);
}

void UiText::SetKey(std::string key) {
  key_ = std::move(key);
  version_ = 0;  // read on the next Text()
}

}  // namespace engine
