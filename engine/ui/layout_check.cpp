/*
 * Judges the UI from the list of draws the canvases give now and reports each fault as a line of
 * text. CheckLayout sorts the list into texts and buttons, works out where each text's ink lands
 * with PlaceText, drops what is covered, then compares the rest with the screen, the framed panels
 * and one another. A draw's index is its depth, so the list must stay unchanged while the checks
 * run. Keys are checked apart from the draws.
 */
#include "engine/ui/layout_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_frame.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace engine {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr float kSlack = 1.0f;
// An image at least this opaque that covers a text whole hides it (a dimmer, a pop-up's panel).
constexpr float kHidingAlpha = 0.5f;

const Rect kScreen{{0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight}};
// A text closer than this to the screen's edge looks cut off, and a phone's rounded corners and
// cases eat into it.
constexpr float kScreenMargin = 12.0f;

std::string Describe(const Rect& r) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "[%.0f,%.0f %.0fx%.0f]", r.min.x, r.min.y, r.Size().x, r.Size().y);
  return buffer;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// Overlap by more than the slack in both directions: touching edges are fine.
bool Cross(const Rect& a, const Rect& b) {
  // Negative when the rectangles lie apart. Spans 0 to 100 and 99 to 200 share 1, which is still
  // within the slack; if the second starts at 98 they share 2 and cross.
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > kSlack && h > kSlack;
}

// The slack applies here too: a rectangle that shows a strip of 1 px or less counts as off the
// screen.
bool OffScreen(const Rect& r) { return !Cross(r, kScreen); }

const Object& ObjectOf(const UiDrawItem& item) { return item.source->GetObject(); }

// A draw kept for the checks. `item` points into the draw list and `order` is its index there. For
// a button `placed.ink` is its whole rectangle, so one test for being hidden serves both kinds.
struct Shown {
  const UiDrawItem* item;
  std::size_t order;
  PlacedText placed;
  std::string name;  // for the messages: the object's name and what it says
};

// The framed panel under a rectangle: the last framed image drawn before `order` that holds the
// rectangle's centre.
const UiDrawItem* PanelUnder(const std::vector<UiDrawItem>& draws, std::size_t order, const Rect& r) {
  // The loop runs on after a match, because a later panel lies on top of an earlier one. Only the
  // centre has to be inside, so a rectangle that sticks out of its panel is still matched to it
  // and can be reported.
  const UiDrawItem* panel = nullptr;
  for (std::size_t i = 0; i < order && i < draws.size(); ++i) {
    const UiDrawItem& d = draws[i];
    if (d.kind != UiDrawItem::Kind::Image || d.source == nullptr) continue;
    if (ObjectOf(d).GetComponent<UiFrame>() == nullptr) continue;
    if (d.rect.Contains(r.Center())) panel = &d;
  }
  return panel;
}

void CheckOnPanel(const std::vector<UiDrawItem>& draws, std::size_t order, const Rect& r, const std::string& what,
                  std::vector<std::string>& faults) {
  const UiDrawItem* panel = PanelUnder(draws, order, r);
  if (panel == nullptr) return;
  const UiFrame& frame = *ObjectOf(*panel).GetComponent<UiFrame>();
  const Rect content = frame.ContentRect(panel->rect);
  const std::string on = "panel '" + ObjectOf(*panel).Name() + "' " + Describe(panel->rect);
  // The corners are tried only for a rectangle inside the content area, so one item gives at most
  // one fault here.
  if (!Inside(r, content)) {
    faults.push_back(what + " " + Describe(r) + " crosses the frame of " + on + ", whose inside is " +
                     Describe(content));
  } else if (frame.TouchesCorner(panel->rect, r)) {
    faults.push_back(what + " " + Describe(r) + " reaches into a corner ornament of " + on);
  }
}

// Also true when both draws come from the same object. The checks pass images as well as buttons,
// so that a text is not held against what it belongs to.
bool IsLabelOf(const UiDrawItem& text, const UiDrawItem& button) {
  return ObjectOf(text).GetTransform().IsChildOf(ObjectOf(button).GetTransform()) || &ObjectOf(text) == &ObjectOf(button);
}

// Goes through the objects instead of the draws, so a text that is not drawn now is checked too.
// Each missing language adds its own line.
void CheckKeys(const Engine& engine, const std::vector<std::string>& languages, std::vector<std::string>& faults) {
  for (const auto& object : engine.Objects()) {
    if (object->IsDestroyed()) continue;
    for (const auto& c : object->Components()) {
      const auto* text = dynamic_cast<const UiText*>(c.get());
      if (text == nullptr || !text->FollowsKey()) continue;
      for (const std::string& language : languages) {
        if (!Localization::HasIn(language, text->Key())) {
          faults.push_back("text '" + object->Name() + "' has the key '" + text->Key() + "', missing in " + language);
        }
      }
    }
  }
}

}  // namespace

PlacedText PlaceText(const UiDrawItem& item, const TextMeasurer& measurer) {
  PlacedText placed;
  const float width = item.rect.Size().x;
  const FittedText fitted = FitText(*item.text, item.fontSize, item.rect.Size(), kSmallestFontSize, measurer);
  const Vec2 size = fitted.size;
  placed.widestWord = fitted.widestWord;
  placed.fontSize = fitted.fontSize;
  // Centred unless the alignment is 0 (left) or 2 (right). In a rectangle from 100 to 300, ink 120
  // wide starts at 140, 100 or 180 respectively.
  float x = item.rect.min.x + (width - size.x) / 2;
  if (item.alignment == 0) x = item.rect.min.x;
  if (item.alignment == 2) x = item.rect.max.x - size.x;
  const float y = item.rect.min.y + (item.rect.Size().y - size.y) / 2;
  placed.ink = {{x, y}, {x + size.x, y + size.y}};
  return placed;
}

std::vector<std::string> CheckLayout(const Engine& engine, const TextMeasurer& measurer,
                                     const std::vector<std::string>& languages) {
  std::vector<std::string> faults;
  std::vector<UiDrawItem> draws;
  UiSystem::Of(const_cast<Engine&>(engine)).CollectDraws(draws);

  std::vector<Shown> texts;
  std::vector<Shown> buttons;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const UiDrawItem& d = draws[i];
    if (d.source == nullptr || OffScreen(d.rect)) continue;
    if (d.kind == UiDrawItem::Kind::Text) {
      Shown s{&d, i, PlaceText(d, measurer), ""};
      s.name = "text '" + ObjectOf(d).Name() + "' (\"" + *d.text + "\")";
      texts.push_back(std::move(s));
    } else if (dynamic_cast<const UiButton*>(d.source) != nullptr) {
      buttons.push_back(Shown{&d, i, PlacedText{d.rect, 0}, "button '" + ObjectOf(d).Name() + "'"});
    }
  }

  // What an opaque image drawn later covers whole is out of sight.
  const auto hidden = [&draws](const Shown& s) {
    for (std::size_t j = s.order + 1; j < draws.size(); ++j) {
      const UiDrawItem& d = draws[j];
      if (d.kind == UiDrawItem::Kind::Image && d.color.a >= kHidingAlpha && Inside(s.placed.ink, d.rect) &&
          !IsLabelOf(*s.item, d)) {
        return true;
      }
    }
    return false;
  };
  // Hidden entries go before any comparison, so a text behind a pop-up raises no overlap with the
  // pop-up's own. `order` stays valid because `draws` itself is not shortened.
  std::erase_if(texts, hidden);
  std::erase_if(buttons, hidden);

  for (const Shown& t : texts) {
    const Rect own = t.item->rect;
    // The text's own size: an entry animation scales the drawn one for a moment.
    const auto* ownText = dynamic_cast<const UiText*>(t.item->source);
    const float asked = ownText != nullptr ? ownText->FontSize() : t.item->fontSize;
    if (asked < kSmallestFontSize) {
      char size[64];
      std::snprintf(size, sizeof size, " is set at %.0f px, under the smallest size (%.0f px)", asked, kSmallestFontSize);
      faults.push_back(t.name + size);
    }
    // FitText leaves this width at 0 when the text fits on one line, so such a text passes. In a
    // rectangle 200 wide a word of 201 passes and one of 202 does not.
    if (t.placed.widestWord > own.Size().x + kSlack) {
      faults.push_back(t.name + " has a word wider than its rectangle " + Describe(own));
    }
    if (!Inside(t.placed.ink, own)) {
      faults.push_back(t.name + " needs " + Describe(t.placed.ink) + ", more than its rectangle " + Describe(own));
    }
    if (!Inside(t.placed.ink, kScreen)) {
      faults.push_back(t.name + " " + Describe(t.placed.ink) + " leaves the screen");
    } else {
      // The smallest of the four gaps. With the slack the limit is 11: ink starting at x = 5 is
      // reported, at x = 11.5 it passes.
      const float edge = std::min({t.placed.ink.min.x, t.placed.ink.min.y, kScreen.max.x - t.placed.ink.max.x,
                                   kScreen.max.y - t.placed.ink.max.y});
      if (edge < kScreenMargin - kSlack) {
        char near[96];
        std::snprintf(near, sizeof near, " stands %.0f px from the screen's edge (%.0f px at least)", edge, kScreenMargin);
        faults.push_back(t.name + " " + Describe(t.placed.ink) + near);
      }
    }
    CheckOnPanel(draws, t.order, t.placed.ink, t.name, faults);
    for (std::size_t j = t.order + 1; j < draws.size(); ++j) {
      const UiDrawItem& d = draws[j];
      if (d.kind != UiDrawItem::Kind::Image || d.source == nullptr || IsLabelOf(*t.item, d)) continue;
      if (dynamic_cast<const UiButton*>(d.source) != nullptr) continue;  // told as an overlap below
      // Only a partial cover counts. A whole cover by an image of alpha 0.5 or more has removed
      // the text above, and a fainter one is let through as a tint. The alpha is not looked at
      // here, so even a faint image across half a word is reported.
      if (Cross(t.placed.ink, d.rect) && !Inside(t.placed.ink, d.rect)) {
        faults.push_back(t.name + " " + Describe(t.placed.ink) + " is partly hidden by '" + ObjectOf(d).Name() + "' " +
                         Describe(d.rect));
      }
    }
  }
  // Starting `b` after `a` reports each pair once. The ink is compared and not the rectangles, so
  // two boxes may overlap as long as their words do not.
  for (std::size_t a = 0; a < texts.size(); ++a) {
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      if (Cross(texts[a].placed.ink, texts[b].placed.ink)) {
        faults.push_back(texts[a].name + " " + Describe(texts[a].placed.ink) + " overlaps " + texts[b].name + " " +
                         Describe(texts[b].placed.ink));
      }
    }
    for (const Shown& b : buttons) {
      // The button counts with its whole rectangle, not just its label.
      if (!IsLabelOf(*texts[a].item, *b.item) && Cross(texts[a].placed.ink, b.item->rect)) {
        faults.push_back(texts[a].name + " " + Describe(texts[a].placed.ink) + " overlaps " + b.name + " " +
                         Describe(b.item->rect));
      }
    }
  }
  for (std::size_t a = 0; a < buttons.size(); ++a) {
    CheckOnPanel(draws, buttons[a].order, buttons[a].item->rect, buttons[a].name, faults);
    for (std::size_t b = a + 1; b < buttons.size(); ++b) {
      if (Cross(buttons[a].item->rect, buttons[b].item->rect)) {
        faults.push_back(buttons[a].name + " " + Describe(buttons[a].item->rect) + " overlaps " + buttons[b].name + " " +
                         Describe(buttons[b].item->rect));
      }
    }
  }
  CheckKeys(engine, languages, faults);
  return faults;
}

}  // namespace engine
