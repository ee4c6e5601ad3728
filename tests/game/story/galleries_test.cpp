/*
 * Opens the achievements gallery and the report gallery from the game's own scenes over a fresh
 * set of default saves, and checks what they show and how they answer taps. A test first writes
 * the player's progress into Stats() and then calls Open, which loads the scene and steps one
 * frame so that the gallery reflects that progress. Some tests call a manager or a button
 * directly, others click at screen points so that the UI system picks the target. Language, input
 * device and prefs live outside the scene, so a test sets them itself where they matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/scenes.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/story/achievements_manager.hpp"
#include "game/story/dupin_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace {

// The two galleries, loaded from the game's own scenes.
class StoryGalleriesTest : public GameDataFixture {
 protected:
  // Names of the analytics events in the order sent; their parameters are dropped.
  std::vector<std::string> events;

  void SetUp() override {
    GameDataFixture::SetUp();
    RegisterScenes();
    // Installed after the base SetUp, so nothing sent while the default saves are written is
    // recorded. The lambda holds `this`, which is why TearDown takes it out first.
    engine::Platform::SetAnalyticsSink(
        [this](const std::string& name, const engine::Platform::AnalyticsParameters&) { events.push_back(name); });
  }
  void TearDown() override {
    engine::Platform::SetAnalyticsSink(nullptr);
    GameDataFixture::TearDown();
  }
  // Loads `scene` and returns its manager, which belongs to that scene, so the reference is good
  // until the next Open. The checks are EXPECT and not ASSERT because ASSERT_ macros return
  // without a value and cannot be used in a function that returns one.
  template <class T>
  T& Open(const std::string& scene) {
    EXPECT_TRUE(world->LoadSceneNow(scene));
    backend->Step(1);
    T* manager = engine::Find::ObjectOfType<T>();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
};

TEST_F(StoryGalleriesTest, CountersAreCappedAtTheirTargets) {
  struct Case {
    int laudano, fish, ink;
    const char* texts[6];  // laudano /15 /35, fish /15 /50, ink /5 /15
  };
  // One counter feeds two labels with different targets, and each label is capped on its own: 16
  // laudano reads 15/15 on the first and 16/35 on the second. The second row sits exactly on a
  // target (15 and 5) and one below it (14), the third is past them all.
  const Case cases[] = {
      {16, 0, 0, {"15/15", "16/35", "0/15", "0/50", "0/5", "0/15"}},
      {15, 14, 5, {"15/15", "15/35", "14/15", "14/50", "5/5", "5/15"}},
      {40, 60, 20, {"15/15", "35/35", "15/15", "50/50", "5/5", "15/15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laudano);
    Stats().playerStats.laudanoCounter = c.laudano;
    Stats().playerStats.fishesCounter = c.fish;
    Stats().playerStats.inkCounter = c.ink;
    auto& gallery = Open<AchievementsManager>("Achievements");
    // The order must match that of `texts`, since both are read with the same index.
    const engine::UiText* labels[] = {gallery.textLaudanoCounter, gallery.textLaudanoCounter2, gallery.textFishCounter,
                                      gallery.textFishCounter2,   gallery.textInkCounter,      gallery.textInkCounter2};
    for (int i = 0; i < 6; ++i) {
      ASSERT_NE(labels[i], nullptr);
      EXPECT_EQ(labels[i]->Text(), c.texts[i]) << i;
    }
  }
}

TEST_F(StoryGalleriesTest, WonAchievementsShowTheirIconAndTheOthersTheLock) {
  // The first and the last of the ten, so an index off by one at either end shows up.
  Stats().playerStats.achievemenents[0] = true;
  Stats().playerStats.achievemenents[9] = true;
  auto& gallery = Open<AchievementsManager>("Achievements");
  ASSERT_EQ(gallery.achievementsIcons.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const bool won = i == 0 || i == 9;
    EXPECT_EQ(gallery.achievementsIcons[i]->ActiveSelf(), won) << i;
    EXPECT_EQ(gallery.lockedAchievementsIcons[i]->ActiveSelf(), !won) << i;
  }
}

TEST_F(StoryGalleriesTest, ALockedReportShowsItsLockAndItsButtonTakesNoClick) {
  // Clears what the default saves hold, so exactly reports 0 and 3 are open.
  Stats().playerStats.dupinReports = {};
  Stats().playerStats.dupinReports[0] = true;
  Stats().playerStats.dupinReports[3] = true;
  auto& gallery = Open<DupinManager>("Dupin");
  for (size_t i = 0; i < 9; ++i) {
    const bool open = i == 0 || i == 3;
    EXPECT_EQ(gallery.dupinIcons[i]->ActiveSelf(), open) << i;
    EXPECT_EQ(gallery.lockedDupinIcons[i]->ActiveSelf(), !open) << i;
    // The button is looked up through the icon's parents, so it is found for a locked report too,
    // whose icon is switched off.
    auto* button = gallery.dupinIcons[i]->GetComponentInParent<engine::UiButton>();
    ASSERT_NE(button, nullptr);
    // Click tells whether the button took it. The loop clicks all nine in order, so report 0 opens
    // first and report 3 then replaces it.
    EXPECT_EQ(button->Click(), open) << i;
  }
  // The last click that went through was report 3's.
  EXPECT_TRUE(gallery.panelDupin->ActiveSelf());
  EXPECT_EQ(gallery.textTitleDupinReport->Text(), engine::Localization::Get("Dupin_Title_fish"));
  EXPECT_EQ(gallery.textDupinReport->Text(), engine::Localization::Get("Dupin_Text_fish"));
  // Report 0's picture was shown earlier in the loop, so it must have been switched off when
  // report 3 opened.
  EXPECT_TRUE(gallery.dupinImages[3]->ActiveSelf());
  EXPECT_FALSE(gallery.dupinImages[0]->ActiveSelf());
}

// A tap on a locked report is answered: its lock shakes and the line beside Back says what opens
// it, in either language, until a moment later; an open report still opens on a tap.
TEST_F(StoryGalleriesTest, ATapOnALockedReportSaysWhatOpensItAndOpensNothing) {
  Stats().playerStats.dupinReports = {};
  Stats().playerStats.dupinReports[0] = true;
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    engine::Localization::SetCurrentLanguage(language);
    auto& gallery = Open<DupinManager>("Dupin");
    engine::UiText* hint = nullptr;
    // The line starts hidden, so it is searched for among all objects. Destroyed ones are skipped
    // because the second language loads the scene again.
    for (const auto& o : world->Objects()) {
      if (!o->IsDestroyed() && o->Name() == "LockedHint") hint = o->GetComponent<engine::UiText>();
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->GetObject().ActiveInHierarchy());
    // The point on the screen where a player would tap the object.
    auto centre = [](const engine::Object& o) { return o.GetComponent<engine::RectTransform>()->ScreenRect().Center(); };
    // Report 0 is the open one; 1 to 8 are locked, and each has its own text under Dupin_Locked_
    // and the report's name.
    for (int i = 1; i < 9; ++i) {
      SCOPED_TRACE(i);
      engine::Object& lock = *gallery.lockedDupinIcons[static_cast<size_t>(i)];
      // Copied before the tap, as the shake moves the lock itself.
      const engine::Vec3 rest = lock.GetTransform().LocalPosition();
      engine::UiSystem::Of(*world).ClickAt(centre(lock));
      backend->Step(2);
      EXPECT_FALSE(gallery.panelDupin->ActiveSelf()) << "a locked report does not open";
      EXPECT_TRUE(hint->GetObject().ActiveInHierarchy());
      const std::string key = "Dupin_Locked_" + DupinManager::GetDupinName(i);
      EXPECT_TRUE(engine::Localization::Has(key));
      EXPECT_EQ(hint->Text(), engine::Localization::Get(key));
      EXPECT_NE(lock.GetTransform().LocalPosition().x, rest.x) << "the lock shakes";
      backend->Step(40);
      // Compared exactly: the shake has to put the lock back on its starting place, or repeated
      // taps would make it drift.
      EXPECT_EQ(lock.GetTransform().LocalPosition().x, rest.x);
    }
    // Another 240 frames with no tap, after which the line must have gone by itself.
    backend->Step(4 * 60);
    EXPECT_FALSE(hint->GetObject().ActiveInHierarchy()) << "the line goes after a moment";
    engine::UiSystem::Of(*world).ClickAt(centre(*gallery.dupinIcons[0]));
    backend->Step();
    EXPECT_TRUE(gallery.panelDupin->ActiveSelf());
  }
  // SetUp clears the log, so this covers both languages and all the taps above.
  EXPECT_FALSE(engine::Log::Contains("Missing localization key"));
}

TEST_F(StoryGalleriesTest, TheReportPanelClosesAfterItsAnimationAndCanOpenAgainAtOnce) {
  Stats().playerStats.dupinReports[1] = true;
  auto& gallery = Open<DupinManager>("Dupin");
  gallery.ShowDupinReportPanel(1);
  backend->Step(30);
  gallery.HideDupinPanel();
  // The panel is still there 2 frames after the close is asked for, while its animation plays, and
  // gone by frame 42.
  backend->Step(2);
  EXPECT_TRUE(gallery.panelDupin->ActiveSelf());
  backend->Step(40);
  EXPECT_FALSE(gallery.panelDupin->ActiveSelf());

  // Opened again while it is closing: the pending close must not take the new report away.
  gallery.ShowDupinReportPanel(1);
  backend->Step(30);
  gallery.HideDupinPanel();
  backend->Step(2);
  gallery.ShowDupinReportPanel(0);
  // The first close was done within 42 frames, so 60 frames are enough for a close left pending
  // from report 1 to strike, if it had not been called off.
  backend->Step(60);
  EXPECT_TRUE(gallery.panelDupin->ActiveSelf());
  EXPECT_EQ(gallery.textTitleDupinReport->Text(), engine::Localization::Get("Dupin_Title_reddeath"));
}

TEST_F(StoryGalleriesTest, TheFeatherReportIsReportedOnceAcrossRestarts) {
  Stats().playerStats.dupinReports[8] = true;
  auto& gallery = Open<DupinManager>("Dupin");
  gallery.ShowDupinReportPanel(8);
  gallery.ShowDupinReportPanel(8);
  // Shown twice, sent once: the first showing also stores DupinFeatherReaded, which holds back the
  // second.
  EXPECT_EQ(events, std::vector<std::string>{"DupinFeather"});
  EXPECT_EQ(engine::Log::Count("Enviado evento de DupinFeather"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("DupinFeatherReaded", 0), 1);

  engine::Prefs::Reload();  // as after a restart
  // A new scene brings a new manager, so only the stored pref can keep the event from being sent
  // again.
  auto& again = Open<DupinManager>("Dupin");
  again.ShowDupinReportPanel(8);
  EXPECT_EQ(events.size(), 1u);

  // With the pref gone the same manager sends the event once more, so the pref alone decides and
  // the manager keeps no memory of its own.
  engine::Prefs::DeleteAll();
  again.ShowDupinReportPanel(8);
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace

namespace {

// Gives null when no object of that name is found, which the tests use to check that a text is not
// on show.
engine::UiText* TextNamed(const std::string& name) {
  engine::Object* o = engine::Find::ByName(name);
  return o == nullptr ? nullptr : o->GetComponent<engine::UiText>();
}

TEST_F(StoryGalleriesTest, ATappedAchievementSaysWhatItAsksInTheLanguageShown) {
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    engine::Localization::SetCurrentLanguage(language);
    Open<AchievementsManager>("Achievements");
    ASSERT_NE(TextNamed("DetailsHint"), nullptr);
    EXPECT_EQ(TextNamed("Details"), nullptr);  // nothing tapped yet
    // Card 0 comes between two others so that the highlight has to move both down and up the list.
    for (int card : {4, 0, 9}) {
      const std::string n = std::to_string(card);
      engine::Object* tap = engine::Find::ByName("CardTap" + n);
      ASSERT_NE(tap, nullptr);
      ASSERT_TRUE(tap->GetComponent<engine::UiButton>()->Click());
      // The details take the place of the invitation, which is gone from the first tap on.
      EXPECT_EQ(TextNamed("DetailsHint"), nullptr);
      ASSERT_NE(TextNamed("Details"), nullptr);
      EXPECT_EQ(TextNamed("Details")->Text(), engine::Localization::Get("Title_achievement" + n) + ": " +
                                                  engine::Localization::Get("Text_achievement" + n));
      // Only the tapped card's name stands out.
      EXPECT_NE(TextNamed("Name" + n)->GetColor(), TextNamed(card == 0 ? "Name1" : "Name0")->GetColor());
    }
  }
}

TEST_F(StoryGalleriesTest, TheGalleriesInvitationsNameTheControlInUse) {
  struct Case {
    engine::InputDevice device;
    const char* suffix;
  };
  for (const Case k : {Case{engine::InputDevice::Mouse, "_Mouse"}, Case{engine::InputDevice::Touch, ""},
                       Case{engine::InputDevice::Controller, "_Controller"}}) {
    SCOPED_TRACE(k.suffix);
    // The scene opens with the mouse in use each time, so for touch and controller the hint has to
    // change while it is on the screen.
    engine::Input::SetLastDevice(engine::InputDevice::Mouse);
    Open<DupinManager>("Dupin");
    engine::Input::SetLastDevice(k.device);  // the player changes hands on the screen
    backend->Step(1);
    // Touch uses the plain key, UI_ReportsHint; the other two add their suffix to it.
    EXPECT_EQ(TextNamed("Hint")->Key(), std::string("UI_ReportsHint") + k.suffix);
    EXPECT_EQ(TextNamed("Hint")->Text(), engine::Localization::Get(std::string("UI_ReportsHint") + k.suffix));
    Open<AchievementsManager>("Achievements");
    EXPECT_EQ(TextNamed("DetailsHint")->Key(), std::string("UI_AchievementsHint") + k.suffix);
  }
  // The last device outlives the scene, so it is put back for the tests that follow.
  engine::Input::SetLastDevice(engine::InputDevice::Mouse);
}

}  // namespace
