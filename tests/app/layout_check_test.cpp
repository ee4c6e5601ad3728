// The layout check itself, on small screens built for it and measured in the game's real font.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_frame.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "tests/support/real_font_measurer.hpp"

namespace {

using engine::Object;
using engine::Vec2;

// For a widget placed right on the canvas, the centre counts from the screen's top left corner,
// while the faults quote the rectangle's own top left: centre 640,360 and size 300x40 come out as
// [490,340 300x40].
Object& Widget(Object& parent, const std::string& name, Vec2 center, Vec2 size) {
  return engine::CreateUiObject(name, &parent.GetTransform(), center, size);
}

// Hands back the text component, so a case can go on to set its alignment or key. The default of
// 32 px lies above the 28 px limit, so a case that leaves the size out does not trip the size rule
// by accident.
engine::UiText& Text(Object& parent, const std::string& name, Vec2 center, Vec2 size, const std::string& text,
                     float fontSize = 32) {
  return Widget(parent, name, center, size).AddComponent<engine::UiText>(text, fontSize);
}

// A framed panel as the menus draw them: an inner line at 5 % of each side, 10 % corners.
Object& Panel(Object& canvas, Vec2 center, Vec2 size) {
  Object& panel = Widget(canvas, "Panel", center, size);
  panel.AddComponent<engine::UiImage>("panel");
  panel.AddComponent<engine::UiFrame>(Vec2{0.05f, 0.05f}, Vec2{0.1f, 0.1f});
  return panel;
}

struct LayoutCase {
  const char* what;
  std::function<void(Object& canvas)> build;
  // Words every fault line must hold; none: the screen is clean.
  std::vector<std::string> expected;
};

class LayoutCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts outlive a single test, so what an earlier one left is cleared first.
    engine::Localization::Clear();
    for (const char* language : {"English", "Spanish"}) {
      engine::Localization::SetText(language, "Title", "Title");
    }
    // This key stands in the table for all the cases, the faultless ones too: it becomes a fault
    // only once a text uses it.
    engine::Localization::SetText("English", "OnlyEnglish", "Alone");
    ASSERT_TRUE(measurer.Open());
  }
  void TearDown() override { engine::Localization::Clear(); }

  // A fresh screen for each case, measured by the one measurer.
  std::vector<std::string> Check(const std::function<void(Object&)>& build) {
    // The engine lives only for this call, so no widget of one case can overlap those of the next;
    // the faults come back as strings that outlive it.
    engine::Engine world;
    world.BuildBatch([&] {
      Object& canvas = world.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      build(canvas);
    });
    world.Frame(1.0 / 60);
    return engine::CheckLayout(world, measurer.Texts(), {"English", "Spanish"});
  }

  RealFontMeasurer measurer;
};

// Each faulty screen has to break one rule and no other, since the loop at the end wants exactly
// one fault line from it.
TEST_F(LayoutCheckTest, FindsEachKindOfFaultAndNamesTheTextsAndRectangles) {
  const std::vector<LayoutCase> cases = {
      {"texts that fit, apart, on a panel's inside",
       [](Object& c) {
         Panel(c, {640, 360}, {800, 500});
         Text(c, "Title", {640, 200}, {500, 60}, "A title");
         Text(c, "Body", {640, 320}, {500, 120}, "A longer text that wraps onto a second line");
         auto& b = Widget(c, "Button", {640, 520}, {240, 80}).AddComponent<engine::UiButton>("stamp");
         Text(b.GetObject(), "ButtonLabel", {0, 0}, {240, 80}, "Play");
       },
       {}},
      {"a text too long for its rectangle, even wrapped",
       [](Object& c) { Text(c, "Caption", {640, 360}, {300, 40}, "Far too many words for one small line here"); },
       {"text 'Caption'", "Far too many words", "more than its rectangle [490,340 300x40]"}},
      {"a long label set smaller to fit its button is no fault",
       [](Object& c) {
         auto& b = Widget(c, "Button", {640, 360}, {300, 76}).AddComponent<engine::UiButton>("stamp");
         Text(b.GetObject(), "ButtonLabel", {0, 0}, {300, 76}, "Borrar el progreso guardado", 36);
       },
       {}},
      {"a text set under the smallest size a phone shows well",
       [](Object& c) { Text(c, "Note", {640, 360}, {600, 60}, "Fine print", 22); },
       {"text 'Note'", "is set at 22 px, under the smallest size (28 px)"}},
      {"a word wider than the rectangle",
       [](Object& c) { Text(c, "Word", {640, 360}, {120, 200}, "Extraordinarily"); },
       {"text 'Word'", "a word wider than its rectangle [580,260 120x200]"}},
      {"two texts over each other",
       [](Object& c) {
         Text(c, "Upper", {640, 300}, {600, 60}, "The final battle");
         Text(c, "Lower", {640, 320}, {600, 60}, "The Man of the Crowd");
       },
       {"text 'Upper' (\"The final battle\")", "overlaps text 'Lower' (\"The Man of the Crowd\")"}},
      {"a text over a button that is not its own",
       [](Object& c) {
         // Unlike the labels above, the hint hangs on the canvas and not on the button, so it
         // counts as a stranger there: its rectangle runs down from 330 to 390 and the button
         // starts at 360.
         Widget(c, "Play", {640, 400}, {240, 80}).AddComponent<engine::UiButton>("stamp");
         Text(c, "Hint", {640, 360}, {600, 60}, "Hold to fly");
       },
       {"text 'Hint'", "overlaps button 'Play' [520,360 240x80]"}},
      {"an icon drawn over part of a label",
       [](Object& c) {
         Text(c, "Chapter", {640, 360}, {400, 60}, "The Man of the Crowd");
         Widget(c, "LockIcon", {800, 350}, {52, 52}).AddComponent<engine::UiImage>("lock");
       },
       {"text 'Chapter'", "partly hidden by 'LockIcon' [774,324 52x52]"}},
      {"a text on the frame of its panel",
       [](Object& c) {
         Panel(c, {640, 360}, {800, 500});
         // The rectangle runs from 105 to 145, so the text sits across the inner line at 135.
         Text(c, "Title", {640, 125}, {500, 40}, "On the line");
       },
       {"text 'Title'", "crosses the frame of panel 'Panel' [240,110 800x500]"}},
      {"a text reaching into a corner ornament",
       [](Object& c) {
         // The text starts at 640 - 358 = 282, just past the line at 280, and its top at 140 is
         // below the line at 135. Only the corner, which reaches to 320 across and 160 down, is
         // left to touch.
         Panel(c, {640, 360}, {800, 500});
         // Inside the inner line, but at its very start, where the ornament curls.
         Text(c, "Title", {640, 160}, {716, 40}, "Corner").SetAlignment(engine::TextAlignment::Left);
       },
       {"text 'Title'", "corner ornament of panel 'Panel'"}},
      {"a button on the bottom line of its panel",
       [](Object& c) {
         Panel(c, {640, 360}, {800, 500});
         Widget(c, "Play", {640, 590}, {240, 80}).AddComponent<engine::UiButton>("stamp");
       },
       {"button 'Play' [520,550 240x80] crosses the frame of panel 'Panel'"}},
      {"two buttons over each other",
       [](Object& c) {
         Widget(c, "Continue", {600, 400}, {240, 80}).AddComponent<engine::UiButton>("stamp");
         Widget(c, "Reports", {700, 400}, {240, 80}).AddComponent<engine::UiButton>("stamp");
       },
       {"button 'Continue' [480,360 240x80] overlaps button 'Reports' [580,360 240x80]"}},
      {"a text off the edge of the screen",
       [](Object& c) { Text(c, "Edge", {1250, 360}, {300, 60}, "Edge"); },
       {"text 'Edge'", "leaves the screen"}},
      {"a text on the screen but crowding its edge",
       [](Object& c) {
         // The rectangle ends at 1214 + 60 = 1274, on the screen but 6 px from its right edge, and
         // the right alignment sets the word against that end. At 28 px it is just large enough.
         Text(c, "Name", {1214, 360}, {120, 40}, "Edge", 28).SetAlignment(engine::TextAlignment::Right);
       },
       {"text 'Name'", "px from the screen's edge"}},
      {"texts under a dimmer are out of sight, and a view slid off the screen is not looked at",
       [](Object& c) {
         // Each pair overlaps by 50 px and would be a fault if it were looked at. The first is
         // built before the dimmer and lies under it; the second starts at 2000 - 300 = 1700,
         // beyond the screen's 1280.
         Text(c, "Under", {640, 300}, {600, 60}, "Hidden below");
         Text(c, "Under2", {640, 310}, {600, 60}, "Hidden too");
         Widget(c, "Dimmer", {640, 360}, {1280, 720}).AddComponent<engine::UiImage>("", engine::Color{0, 0, 0, 0.6f});
         Text(c, "Away", {2000, 300}, {600, 60}, "Slid away");
         Text(c, "Away2", {2000, 310}, {600, 60}, "Slid away too");
       },
       {}},
      {"a key missing in one language",
       [](Object& c) {
         auto& t = Text(c, "Lonely", {640, 100}, {600, 60}, "");
         t.SetKey("OnlyEnglish");
         t.GetObject().SetActive(false);  // looked at even when not shown
       },
       {"text 'Lonely' has the key 'OnlyEnglish', missing in Spanish"}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> faults = Check(c.build);
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    if (c.expected.empty()) {
      EXPECT_TRUE(faults.empty()) << all;
      continue;
    }
    // Fatal, because the next line reads the first fault; the cases after a failing one are then
    // not run.
    ASSERT_EQ(faults.size(), 1u) << all;
    for (const std::string& words : c.expected) EXPECT_NE(faults[0].find(words), std::string::npos) << words << all;
  }
}

}  // namespace
